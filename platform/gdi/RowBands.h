// The rows of one large pixel copy shared between the calling thread and a helper thread. Showing
// a whole large picture (a video frame going into a back buffer and onto its window) is limited by
// how fast one core moves memory, not by the memory itself: two cores moving disjoint bands of
// rows finish it in little more than half the time. Internal to the platform layer's GDI.
//
// Threads: the helper is one thread for the process, started by the first large copy and never
// ended; it sleeps between copies. It takes bands of a copy only while the caller is still
// working through them, and the caller returns only after the helper has left the copy, so the
// caller's locks cover every write. A copy made while the helper serves another caller, or that
// the caller finishes before the helper wakes, is done by the caller alone: on a busy machine it
// costs what copying alone costs.
#pragma once

#include <cstddef>
#include <type_traits>

namespace Corv::Platform {

// Copies of fewer bytes of target rows than this are done by the caller alone.
inline constexpr size_t kSharedRowsBytes = size_t{2} << 20;

// Calls band(context, from, to) for disjoint bands of rows that together cover [top, bottom), each
// once, in any order, some of them on the helper thread when the rows hold kSharedRowsBytes or
// more (rowBytes each); returns when every band is done. `band` must not throw.
void ForRowBands(int top, int bottom, size_t rowBytes, void (*band)(void* context, int from, int to),
                 void* context);

// The same with a callable taking (from, to).
template <class F>
void ForRowBands(int top, int bottom, size_t rowBytes, F&& band) {
    using Band = std::remove_reference_t<F>;
    ForRowBands(
        top, bottom, rowBytes,
        [](void* context, int from, int to) { (*static_cast<Band*>(context))(from, to); },
        const_cast<void*>(static_cast<const void*>(&band)));
}

}  // namespace Corv::Platform
