// The message queue of one thread: sent messages waiting for it, posted and input messages, the
// quit request, its timers, and which of its windows have focus and activation. Implemented in
// user/; the input router queues input here and the test driver watches the queues go idle. Private
// to the platform layer (platform/shared/ holds what several of its folders share; the toolkit
// never includes it).
//
// Locking: queue contents are guarded by the owner CThreadInfo's Lock(); the window list, focus
// and active window by UserLock(). Take UserLock() before a queue lock, never the other way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/ThreadInfo.h"
#include "platform/shared/MessageRing.h"
#include "platform/user/User.h"

namespace Corv::Platform {

class CWindowObject;

// A message sent to another thread, or a function run there. Lives on the sender's stack until
// `done`; the receiver must not touch it after setting `done`.
struct CSentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT (*call)(void*) = nullptr;  // when set: run call(callArgument) instead of a procedure
    void* callArgument = nullptr;
    LRESULT result = 0;
    std::shared_ptr<CThreadInfo> sender;  // kept alive for the wake after `done`
    std::atomic<bool> done{false};
    CSentMessage* next = nullptr;
};

struct CTimer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    TIMERPROC proc;
    int64_t due;  // process clock, ms
    bool hover;   // the hover tracking of TrackMouseEvent, not a timer
};

class CThreadQueue final : public CThreadExtension {
public:
    explicit CThreadQueue(CThreadInfo* info) : m_info(info) {}
    void OnThreadExit() override;
    void OnThreadFinished() override;

    CThreadInfo& Info() { return *m_info; }

    // Info lock:
    CSentMessage* sentHead = nullptr;
    CSentMessage* sentTail = nullptr;
    CMessageRing ring;  // posted and input messages
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<CTimer> timers;
    bool finished = false;

    // User lock:
    std::vector<CWindowObject*> windows;  // creation order
    // The windows that were given an update region (some may have been validated since), so that
    // looking for one to paint does not walk every window of the thread: a program keeps every
    // window the user closed, hidden, as long as it runs.
    std::vector<CWindowObject*> updating;
    HWND focus = nullptr;
    HWND active = nullptr;

    std::atomic<bool> paintPending{false};  // some window of this thread may need WM_PAINT
    std::atomic<bool> busy{false};          // retrieved a message and has not come back for more
    std::atomic<int> handlingSent{0};       // inside a sent message's procedure
    std::atomic<bool> waitingForMessages{false};
    // Raw mouse input taken from the ring and being routed (hit test, cursor, activation): not in
    // the ring, not yet the message it becomes, but still work the thread has to do.
    std::atomic<int> routingInput{0};

    // Info lock held.
    void PushBack(const CQueuedMessage& message) { ring.PushBack(message); }
    void PushFront(const CQueuedMessage& message) { ring.PushFront(message); }

private:
    CThreadInfo* m_info;
};

// The calling thread's queue (created on first use).
CThreadQueue& CurrentQueue();
// A thread's queue, created if missing (any thread).
CThreadQueue& QueueOf(CThreadInfo& info);

// Runs fn(argument) on the thread `target` (directly when it is the caller) and returns its result;
// while waiting the caller handles messages sent to it. Returns 0 when the target has ended.
LRESULT RunOnThread(CThreadInfo& target, LRESULT (*fn)(void*), void* argument);

// Calling thread's queue: routes the raw mouse input waiting in it (hit test, cursor, activation)
// and leaves the messages it becomes queued, taking none of them.
void RouteWaitingInput(CThreadQueue& queue);

// Handles every sent message waiting for the calling thread; true when it handled any.
bool DeliverSentMessages(CThreadQueue& queue);

// A nested message loop on the calling thread (menus, the move/size loop, modal boxes): until
// done() holds, each retrieved message is offered to filter() (true: it took the message) and
// otherwise translated and dispatched; when the queue is empty, idleStop() (may be null) can end
// the loop. Sent messages are handled as they come. WM_QUIT ends the loop and is posted again for
// the outer loop (the result is then false). done() and idleStop() may be asked more than once.
// The loop is a wait for the user (user/UserWaits.h).
bool RunModalLoop(const std::function<bool(MSG&)>& filter, const std::function<bool()>& done,
                  const std::function<bool()>& idleStop);

// Counts queue activity (posts, sends, retrievals) so the test driver can see a quiet moment.
uint64_t QueueActivity();
void NoteQueueActivity();

// No work left for the queue's thread: nothing sent or posted waiting, no message being handled
// or input being routed, no visible window of its own waiting for WM_PAINT. Any thread.
bool QueueIdle(CThreadQueue& queue);
// Every queue but that of `self` (which may be null) is idle.
bool OtherQueuesIdle(const CThreadInfo* self);
// Waits, polling, until every other thread's queue stays idle over two looks with no queue
// activity between them. With `ownTurn`, it runs before each look on the caller's queue, which must
// be idle too; without it the caller's queue is left out (a thread at exit takes no messages).
// False when the time ran out first. Never blocks on another thread, so a thread that never comes
// back for messages costs the time-out, not a hang.
bool WaitForQueuesToSettle(int timeoutMs, void (*ownTurn)() = nullptr);

}  // namespace Corv::Platform
