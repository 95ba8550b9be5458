#include "platform/shared/MessageRing.h"

#include <algorithm>
#include <bit>

namespace Corv::Platform {

void CMessageRing::Resize(size_t capacity) {
    std::vector<CQueuedMessage> resized(capacity);
    for (size_t i = 0; i < m_count; ++i) resized[i] = At(i);
    m_slots.swap(resized);
    m_head = 0;
    m_lowRemovals = 0;
}

void CMessageRing::Grow() {
    Resize(std::max(kFirstCapacity, m_slots.size() * 2));
}

void CMessageRing::InsertAt(size_t i, const CQueuedMessage& message) {
    if (i == 0) {
        PushFront(message);
        return;
    }
    if (m_count == m_slots.size()) Grow();
    ++m_count;
    for (size_t j = m_count - 1; j > i; --j) At(j) = At(j - 1);
    At(i) = message;
    m_posted += message.posted;
}

// Entry i is being removed from the middle (a filtered retrieval): the later ones move up.
void CMessageRing::CloseGap(size_t i) {
    for (size_t j = i; j + 1 < m_count; ++j) At(j) = At(j + 1);
}

// A queue that stays far below its capacity without ever running empty: shrink once it has done
// so for a whole ring's worth of retrievals, so the copy is paid for many times over and the tail
// of a burst being drained (an eighth of the ring) never triggers it.
void CMessageRing::AfterRemovalFromLargeRing() {
    if (m_count > m_slots.size() / 8) {
        m_lowRemovals = 0;
    } else if (++m_lowRemovals >= m_slots.size()) {
        Resize(std::max(kKeptCapacity, std::bit_ceil(m_count * 2)));
    }
}

void CMessageRing::Clear() {
    m_slots = {};
    m_head = 0;
    m_count = 0;
    m_posted = 0;
    m_lowRemovals = 0;
}

}  // namespace Corv::Platform
