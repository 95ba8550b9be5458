// Raising events and waiting for them.
//
// The event-wait word orders a waiter's set-up against raises: the waiter takes it, registers its
// thread and hands the word with the request (sub-code 4) to the GUI thread, which suspends the
// waiter and releases the word. A raise sets the pending flags first and then tries the word once:
// when it is held the set-up (which checks the waiters' flags after releasing the word) raises
// again, so no wake-up is lost. Every raise wakes every waiting thread; a thread that was not
// waiting finds the raise pending at its next wait (the flags are per thread, EventWait.h).
#include <atomic>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/GlobalCallbackRuns.h"
#include "engine/windows/WindowHandler.h"
#include "platform/user/UserWaits.h"
#include "platform/win32.h"

namespace Corv {

namespace {

struct WaitRequest {
    HANDLE thread;
    int32_t windowId;  // 0-based
};

// Releases the word a thread took for its wait check without stopping. A raise that found the word
// held meanwhile has woken nobody: the threads stopped before are woken here (each release is
// sequentially consistent, as in SuspendWaiterOnGuiThread).
void ReleaseCheckedWord(CEventWait& events) {
    events.ReleaseWord(std::memory_order_seq_cst);
    while (events.WaiterPending()) {
        if (!events.TryTakeWord()) return;  // its holder wakes them or looks again after its release
        events.ResumeWaiters();
        events.ReleaseWord(std::memory_order_seq_cst);
    }
}

}  // namespace

bool CEngineWindows::SetGlobalEventCallback(void (*function)(void*)) {
    m_events.SetGlobalCallback(function);
    return true;
}

int CEngineWindows::RaiseEvent(int32_t, HWND window, ControlRecord* record) {
    m_events.CallListeners(window);
    if (record != nullptr) {
        // The link is read under the record lock: SetSourceWindow writes it there, and the removal
        // of the linked record clears it there.
        CRecordPin linked = m_records.PinPicked(
            [record] { return record->eventLink.kind == 2 ? record->eventLink.linked : nullptr; });
        if (linked && linked->InUse()) {
            CEngineWindow* lw = linked->type == kControlWindow ? linked->win.engineWindow : nullptr;
            if (lw != nullptr) m_events.SetPending();
            if (linked->handle != window) {
                linked->DispatchEvent(21);
                const CWindowCallbacks* callbacks = lw != nullptr ? &lw->Callbacks() : nullptr;
                if (callbacks != nullptr && callbacks->HasOwnerEvent() && callbacks->Owner() != nullptr) {
                    callbacks->CallOwnerEvent();
                    if (GetEngineServices().updateMouseRegion != nullptr)
                        GetEngineServices().updateMouseRegion(callbacks->Owner());
                }
            }
        }
        SendMessageW(window, kEngineMessage, kSubEvent, 0);
    }
    m_events.SetPending();
    if (!m_events.TryTakeWord()) return 0;
    m_events.ResumeWaiters();
    m_events.ReleaseWord();
    return 1;
}

int CEngineWindows::WaitForWindowEvent(int32_t windowId) {
    if (OnGuiThread()) return 4;
    while (!m_events.TryTakeWord()) Sleep(0);
    CRecordPin record = FindControl(windowId - 1);
    if (!record || record->type != kControlWindow) {
        ReleaseCheckedWord(m_events);
        return 4;
    }
    if (record->win.engineWindow != nullptr && m_events.TakePending()) {
        ReleaseCheckedWord(m_events);
        return 0;
    }
    WaitRequest request{nullptr, windowId - 1};
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &request.thread, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    MSG msg;
    PeekMessageW(&msg, m_status.Window(), 0, 0, PM_NOREMOVE);
    m_events.AddWaiter(request.thread);
    // The word passes to the GUI thread with the request; this thread stops before the send
    // returns and goes on when a raise resumes it.
    SendMessageW(m_status.Window(), kEngineMessage, kSubEventWait, reinterpret_cast<LPARAM>(&request));
    return 0;
}

// Runs on the GUI thread for sub-code 4; the waiter is blocked in its send meanwhile.
void CEngineWindows::SuspendWaiterOnGuiThread(LPARAM lParam) {
    auto* request = reinterpret_cast<WaitRequest*>(lParam);
    if (request == nullptr) return;
    SuspendThread(request->thread);
    CRecordPin record = FindRecordInUse(request->windowId);
    HWND window = record ? record->handle : nullptr;
    // Sequentially consistent, so the release cannot pass the pending check below: a raise that
    // found the word still held has counted itself before its failed attempt, and either its
    // attempt sees the word free or this check sees a waiter's flag set.
    m_events.ReleaseWord(std::memory_order_seq_cst);
    if (m_events.WaiterPending()) RaiseEvent(24, window, nullptr);
}

// ---- Sub-code 23 on a window: the window's event notification ------------------------------------

namespace {

// The global callback on the calling thread: whether it runs, and how many user waits the thread
// was inside when it began.
struct GlobalCallbackRun {
    bool running = false;
    int userWaits = 0;
    int nested = 0;  // runs of the callback on the thread, this one and those it is inside
};
// How deep the callback may be entered again through waits for the user that began inside it: a
// callback that shows a dialog at every event would otherwise nest a dialog inside a dialog until
// the thread's stack ran out. Deeper, the user's events reach the dialog but not the callback.
constexpr int kMostNestedRuns = 8;
thread_local GlobalCallbackRun globalCallbackRun;

// The global callback is not entered again on a thread while it runs there: what its own calls
// set off (a window it opens, shows, sizes or closes raises events at once, inside the call) would
// otherwise enter it from inside itself, and a callback that opens a window on every event would
// nest until the thread's stack ran out. Those notifications are dropped, not kept for later (kept,
// each call would set off the next for ever); the events stay raised for the waits and the pending
// flag. A wait for the user that began inside it (a dialog or a message box it shows) lets the
// user's events of the other windows in, as a dialog's callers expect; those of the dialog itself
// (its buttons, its closing) are the answer to the callback's own call, and do not call it. Other
// threads are not held back.
void CallGlobalCallback(CEngineWindows& engine, HWND window) {
    const auto callback = engine.GlobalCallback();
    if (callback == nullptr || InGlobalCallbackWork()) return;
    GlobalCallbackRun& run = globalCallbackRun;
    if (run.running && (run.nested >= kMostNestedRuns || Platform::IsWindowOfUserWait(window, run.userWaits)))
        return;
    struct Restore {
        GlobalCallbackRun& run;
        const GlobalCallbackRun outer;
        ~Restore() { run = outer; }
    } restore{run, run};
    run = GlobalCallbackRun{true, Platform::UserWaitDepth(), run.running ? run.nested + 1 : 1};
    callback(&engine);
}

}  // namespace

bool InGlobalCallbackWork() {
    const GlobalCallbackRun& run = globalCallbackRun;
    return run.running && Platform::UserWaitDepth() <= run.userWaits;
}

CGlobalCallbackEcho::CGlobalCallbackEcho()
    : m_running(globalCallbackRun.running), m_userWaits(globalCallbackRun.userWaits) {
    globalCallbackRun = GlobalCallbackRun{true, Platform::UserWaitDepth(), globalCallbackRun.nested};
}

CGlobalCallbackEcho::~CGlobalCallbackEcho() {
    globalCallbackRun = GlobalCallbackRun{m_running, m_userWaits, globalCallbackRun.nested};
}

void RunWindowEventCallbacks(CEngineWindows& engine, ControlRecord& record) {
    record.DispatchEvent(21);
    CallGlobalCallback(engine, record.handle);
    CEngineWindow* w = record.win.engineWindow;
    if (w == nullptr) return;
    const CWindowCallbacks& callbacks = w->Callbacks();
    if (callbacks.HasOwnerEvent()) {
        if (callbacks.Owner() == nullptr) return;
        if (GetEngineServices().updateMouseRegion != nullptr)
            GetEngineServices().updateMouseRegion(callbacks.Owner());
        callbacks.CallOwnerEvent();
    } else {
        callbacks.CallWindowEvent(w);
    }
}

}  // namespace Corv
