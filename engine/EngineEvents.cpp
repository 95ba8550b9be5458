// Raising events and waiting for them.
//
// The event-wait word orders a waiter's set-up against raises: the waiter takes it, registers its
// thread and hands the word with the request (sub-code 4) to the GUI thread, which suspends the
// waiter and releases the word. A raise sets the pending flag first and then tries the word once:
// when it is held the set-up (which checks the flag after releasing the word) raises again, so no
// wake-up is lost. Every raise wakes every waiting thread.
#include <atomic>

#include "engine/EngineMessage.h"
#include "engine/EngineServices.h"
#include "engine/WinEngine.h"
#include "engine/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

struct WaitRequest {
    HANDLE thread;
    int32_t windowId;  // 0-based
};

bool TakeWord(std::atomic<int64_t>& word) {
    int64_t expected = 0;
    return word.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
}

}  // namespace

void CWinEngine::AddEventListener(const EventListener& listener) {
    std::lock_guard<std::mutex> lock(listenerMutex);
    listeners.push_back(listener);
}

bool CWinEngine::SetGlobalEventCallback(void (*function)(void*)) {
    globalCallback = function;
    return true;
}

void CWinEngine::ResumeWaiters() {
    std::vector<HANDLE> woken;
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        woken.swap(waitingThreads);
    }
    if (!woken.empty()) eventPending = 0;  // the waiters consume this event
    for (HANDLE thread : woken) {
        ResumeThread(thread);
        CloseHandle(thread);
    }
}

int CWinEngine::RaiseEvent(int32_t, HWND window, ControlRecord* record) {
    for (size_t i = 0;; ++i) {
        EventListener listener{};
        {
            std::lock_guard<std::mutex> lock(listenerMutex);
            if (i >= listeners.size()) break;
            listener = listeners[i];
        }
        if (!listener.disabled && listener.function != nullptr)
            listener.function(window, listener.user, listener.argument);
    }
    if (record != nullptr) {
        CRecordPin linked = record->eventLink.kind == 2 ? PinRecord(record->eventLink.linked) : CRecordPin();
        if (linked && linked->inUse) {
            CEngineWindow* lw = linked->type == kControlWindow ? linked->win.engineWindow : nullptr;
            if (lw != nullptr) eventPending = 1;
            if (linked->handle != window) {
                linked->DispatchEvent(21);
                if (lw != nullptr && lw->ownerEventFunction != nullptr && lw->ownerWindow != nullptr) {
                    lw->ownerEventFunction(lw->ownerWindow, lw->ownerEventData);
                    if (GetEngineServices().updateMouseRegion != nullptr)
                        GetEngineServices().updateMouseRegion(lw->ownerWindow);
                }
            }
        }
        SendMessageW(window, kEngineMessage, kSubEvent, 0);
    }
    eventPending.store(1);
    if (!TakeWord(eventWaitWord)) return 0;
    ResumeWaiters();
    eventWaitWord.store(0, std::memory_order_release);
    return 1;
}

int CWinEngine::WaitForWindowEvent(int32_t windowId) {
    if (OnGuiThread()) return 4;
    while (!TakeWord(eventWaitWord)) Sleep(0);
    CRecordPin record = FindControl(windowId - 1);
    if (!record || record->type != kControlWindow) {
        eventWaitWord.store(0, std::memory_order_release);
        return 4;
    }
    if (record->win.engineWindow != nullptr && eventPending.exchange(0)) {
        eventWaitWord.store(0, std::memory_order_release);
        return 0;
    }
    WaitRequest request{nullptr, windowId - 1};
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &request.thread, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    MSG msg;
    PeekMessageW(&msg, statusWindow, 0, 0, PM_NOREMOVE);
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        waitingThreads.push_back(request.thread);
    }
    // The word passes to the GUI thread with the request; this thread stops before the send
    // returns and goes on when a raise resumes it.
    SendMessageW(statusWindow, kEngineMessage, kSubEventWait, reinterpret_cast<LPARAM>(&request));
    return 0;
}

// Runs on the GUI thread for sub-code 4; the waiter is blocked in its send meanwhile.
void CWinEngine::SuspendWaiterOnGuiThread(LPARAM lParam) {
    auto* request = reinterpret_cast<WaitRequest*>(lParam);
    if (request == nullptr) return;
    SuspendThread(request->thread);
    CRecordPin record = FindRecordInUse(request->windowId);
    HWND window = record ? record->handle : nullptr;
    // Sequentially consistent, so the release cannot pass the pending check below: a raise that
    // found the word still held has set the flag before its failed attempt, and either its attempt
    // sees the word free or this check sees the flag.
    eventWaitWord.store(0, std::memory_order_seq_cst);
    if (eventPending.load()) RaiseEvent(24, window, nullptr);
}

// ---- Sub-code 23 on a window: the window's event notification ------------------------------------

void RunWindowEventCallbacks(CWinEngine& engine, ControlRecord& record) {
    record.DispatchEvent(21);
    if (auto callback = engine.GlobalCallback()) callback(&engine);
    CEngineWindow* w = record.win.engineWindow;
    if (w == nullptr) return;
    if (w->ownerEventFunction != nullptr) {
        if (w->ownerWindow == nullptr) return;
        if (GetEngineServices().updateMouseRegion != nullptr)
            GetEngineServices().updateMouseRegion(w->ownerWindow);
        w->ownerEventFunction(w->ownerWindow, w->ownerEventData);
    } else if (w->windowEventFunction != nullptr) {
        w->windowEventFunction(w, w->windowEventData);
    }
}

}  // namespace Corv
