// The ring of a thread's queue: posted and input messages in arrival order, and how many of them
// are posted messages, which are limited to kPostedQuota. Implemented in user/MessageRing.cpp.
// Private to the platform layer (platform/shared/ holds what several of its folders share; the
// toolkit never includes it).
//
// Not thread-safe: the owner CThreadInfo's Lock() guards it (CThreadQueue::ring).
//
// Memory: the ring doubles when full and gives memory back once a burst is over: when a retrieval
// finds it empty, or after it has stayed far below its capacity for as many retrievals as it has
// room for. A burst that is drained and refilled without a pause therefore keeps its memory, and
// a steady trickle stays in the smallest ring without reallocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/user/User.h"

namespace Corv::Platform {

// Mouse input queued as it arrived, not yet routed to a window. The thread that takes it from its
// queue hit-tests it there and then (input/MouseRouting.cpp), so an injected event costs that
// thread one wake-up; what it becomes takes its place in the ring. Such an entry keeps the screen
// point in msg.pt, the arrival time in msg.time, the MK_ flags (for a wheel: MAKEWPARAM of the
// flags and the delta) in msg.wParam and, for a button, its MouseButton in msg.lParam.
enum class RawMouse : uint8_t { None, Move, ButtonDown, ButtonUp, Wheel, HorizontalWheel, Leave };

// An entry of the ring: a posted message, input with what it changes in the key state when it is
// retrieved, or mouse input still to be routed.
struct CQueuedMessage {
    MSG msg;
    uint8_t keyVk;        // 0: none
    uint8_t keyDown;      // 1 down, 0 up
    bool posted = false;  // counted against kPostedQuota (PostMessageW, PostThreadMessageW)
    RawMouse raw = RawMouse::None;
    // Raw input only: windows already looked through (they answered HTTRANSPARENT) when another
    // thread passed the input on to this one; usually null.
    std::shared_ptr<const std::vector<HWND>> lookedThrough = nullptr;
};

// At most this many posted messages wait in one thread's ring; a post past it fails with
// ERROR_NOT_ENOUGH_QUOTA. Input (InputRouter) and the characters TranslateMessage makes from it
// are queued with `posted` false: they are never refused and do not use up the quota.
constexpr size_t kPostedQuota = 10000;

class CMessageRing {
public:
    size_t Count() const { return m_count; }
    size_t PostedCount() const { return m_posted; }
    // Entries it has room for before it must grow.
    size_t Capacity() const { return m_slots.size(); }

    // i counts from the oldest entry; i < Count().
    CQueuedMessage& At(size_t i) { return m_slots[(m_head + i) & (m_slots.size() - 1)]; }

    // The paths every message takes stay inline; growing, shrinking and closing a gap do not.
    void PushBack(const CQueuedMessage& message) {
        if (m_count == m_slots.size()) Grow();
        m_slots[(m_head + m_count) & (m_slots.size() - 1)] = message;
        ++m_count;
        m_posted += message.posted;
    }
    // Ahead of everything waiting (the character of a key being translated).
    void PushFront(const CQueuedMessage& message) {
        if (m_count == m_slots.size()) Grow();
        m_head = (m_head - 1) & (m_slots.size() - 1);
        m_slots[m_head] = message;
        ++m_count;
        m_posted += message.posted;
    }
    // Before entry i (i <= Count()): where routed input goes, in place of its raw entry.
    void InsertAt(size_t i, const CQueuedMessage& message);
    void RemoveAt(size_t i) {
        m_posted -= At(i).posted;
        if (i == 0)
            m_head = (m_head + 1) & (m_slots.size() - 1);
        else
            CloseGap(i);
        --m_count;
        if (m_slots.size() > kKeptCapacity) AfterRemovalFromLargeRing();
    }
    // A retrieval found nothing to take: an empty ring larger than the kept size shrinks to it.
    void TrimIfEmpty() {
        if (m_count == 0 && m_slots.size() > kKeptCapacity) Resize(kKeptCapacity);
    }
    // Drops every entry and frees the memory (the thread has ended).
    void Clear();

private:
    // The first allocation, and the size the ring is never shrunk below: a steady trickle of
    // messages stays within it and never reallocates. Every size is a power of two, so an index
    // wraps with a mask.
    static constexpr size_t kFirstCapacity = 64;
    static constexpr size_t kKeptCapacity = 256;

    void Grow();
    void CloseGap(size_t i);
    void AfterRemovalFromLargeRing();
    void Resize(size_t capacity);

    std::vector<CQueuedMessage> m_slots;
    size_t m_head = 0;
    size_t m_count = 0;
    size_t m_posted = 0;       // entries with `posted` set
    size_t m_lowRemovals = 0;  // retrievals in a row with the ring at most an eighth full
};

}  // namespace Corv::Platform
