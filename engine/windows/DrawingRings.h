// CDrawingRings: the colour ring and the font ring of an engine window, the stacks that push the
// current colours or font before a change and pop them back. A part of CEngineWindow.
//
// Each ring holds a fixed number of entries; a push on a full ring is refused, a pop takes at most
// what is stored. The drawing thread alone changes them (no lock), as it alone pushes and pops
// around its own drawing. The rings (about 1 KB) are made when first used: most windows never push.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/base/Types.h"

namespace Corv {

template <typename Entry, int32_t Capacity>
class CRingStack {
public:
    static constexpr int32_t kCapacity = Capacity;

    bool Full() const { return m_stored >= Capacity; }
    int32_t Stored() const { return m_stored; }
    // Stores the entry at the next index; false (nothing stored) when full.
    bool Push(const Entry& entry) {
        if (Full()) return false;
        m_entries[static_cast<size_t>(m_next)] = entry;
        m_next = (m_next + 1) % Capacity;
        ++m_stored;
        return true;
    }
    // Pops up to `count` entries (clamped to 1..capacity, never more than stored); the last one
    // popped, none when the ring was empty.
    std::optional<Entry> Pop(int32_t count) {
        if (count < 1) count = 1;
        if (count > Capacity) count = Capacity;
        std::optional<Entry> last;
        for (; count > 0 && m_stored > 0; --count, --m_stored) {
            m_next = m_next == 0 ? Capacity - 1 : m_next - 1;
            last = m_entries[static_cast<size_t>(m_next)];
        }
        return last;
    }

private:
    std::array<Entry, static_cast<size_t>(Capacity)> m_entries{};
    int32_t m_stored = 0;
    int32_t m_next = 0;
};

// A pushed pair of colours (-1 for a half that was not set).
struct ColourPair {
    int32_t background;
    int32_t text;
};

class CDrawingRings {
public:
    static constexpr int32_t kCapacity = 64;

    CDrawingRings() = default;
    ~CDrawingRings() { delete m_rings.load(std::memory_order_acquire); }
    CDrawingRings(const CDrawingRings&) = delete;
    CDrawingRings& operator=(const CDrawingRings&) = delete;

    // Each makes the rings when they do not exist yet (std::bad_alloc when they cannot be made).
    CRingStack<ColourPair, kCapacity>& Colours() { return Rings().colours; }
    CRingStack<HFONT, kCapacity>& Fonts() { return Rings().fonts; }
    // Whether the rings were made.
    bool Made() const { return m_rings.load(std::memory_order_acquire) != nullptr; }

private:
    struct Stacks {
        CRingStack<ColourPair, kCapacity> colours;
        CRingStack<HFONT, kCapacity> fonts;
    };
    // A thread that would make them while another does (two threads drawing into one window) keeps
    // the other's: the rings, once made, stay until the window goes.
    Stacks& Rings() {
        Stacks* rings = m_rings.load(std::memory_order_acquire);
        if (rings != nullptr) return *rings;
        auto* made = new Stacks;
        if (m_rings.compare_exchange_strong(rings, made, std::memory_order_acq_rel)) return *made;
        delete made;
        return *rings;
    }

    std::atomic<Stacks*> m_rings{nullptr};
};

}  // namespace Corv
