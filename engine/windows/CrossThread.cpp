// Running functions on the GUI thread for a caller that waits, and the paint-hold handshake (the one
// handshake behind both HoldWindowPaint and WindowReleasePaint).
//
// The caller stages the call on its own stack, duplicates its thread handle into it and sends the
// request to the status window; the GUI thread suspends the caller (which stops before its send
// returns), runs the function, sets the done flag and resumes it. On the GUI thread itself the
// function is called directly: nothing ever suspends the GUI thread.
#include <atomic>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

HANDLE DuplicateCurrentThread() {
    HANDLE real = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &real, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return real;
}

void WaitDone(CrossThreadCall& call) {
    while (std::atomic_ref<int32_t>(call.done).load() == 0) Sleep(50);
}

}  // namespace

void CEngineWindows::RunCallOnGuiThread(CrossThreadCall* call, bool valueForm) {
    if (call == nullptr) return;
    if (call->callerThread != nullptr) SuspendThread(call->callerThread);
    LRESULT result = 0;
    if (call->function != nullptr) {
        call->function(call->object, call->data);
    } else if (valueForm && call->valueFunction != nullptr) {
        result = static_cast<LRESULT>(call->valueFunction(call->data));
    } else if (call->voidFunction != nullptr) {
        call->voidFunction(call->data);
    }
    call->result = result;
    std::atomic_ref<int32_t>(call->done).store(1);
    if (call->callerThread != nullptr) {
        ResumeThread(call->callerThread);
        CloseHandle(call->callerThread);
    }
}

int CEngineWindows::RunOnGuiThread(int32_t windowId, void (*function)(void*, void*), void* object,
                                   void* data) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || function == nullptr) return 0;
    if (OnGuiThread()) {
        function(object, data);
        return 0;
    }
    CrossThreadCall call{};
    call.function = function;
    call.object = object;
    call.data = data;
    call.callerThread = DuplicateCurrentThread();
    SendMessageW(m_status.Window(), kEngineMessage, kSubRunFunction, reinterpret_cast<LPARAM>(&call));
    WaitDone(call);
    return 0;
}

namespace {

LRESULT RunFunctionObject(CEngineCore& engine, CrossThreadCall& call) {
    CRecordPin first = engine.FindControl(0);
    if (!first || first->type != kControlWindow) return 0;
    if (CEngineCore::OnGuiThread()) {
        if (call.valueFunction != nullptr) return static_cast<LRESULT>(call.valueFunction(call.data));
        call.voidFunction(call.data);
        return 0;
    }
    call.callerThread = DuplicateCurrentThread();
    LRESULT result = SendMessageW(engine.Status().Window(), kEngineMessage, kSubRunFunctionObject,
                                  reinterpret_cast<LPARAM>(&call));
    WaitDone(call);
    return result;
}

}  // namespace

LRESULT CEngineWindows::RunFunctionOnGuiThread(void (*function)(void* data), void* data) {
    if (function == nullptr) return 0;
    CrossThreadCall call{};
    call.voidFunction = function;
    call.data = data;
    return RunFunctionObject(*this, call);
}

LRESULT CEngineWindows::RunValueOnGuiThread(int64_t (*function)(void* data), void* data) {
    if (function == nullptr) return 0;
    CrossThreadCall call{};
    call.valueFunction = function;
    call.data = data;
    return RunFunctionObject(*this, call);
}

bool CEngineWindows::HoldWindowPaint(ControlNumber number, bool hold) {
    CRecordPin record = FindControlOfType(number, kControlWindow);
    if (!record || record->win.engineWindow == nullptr) return false;
    CEngineWindow* w = record->win.engineWindow;
    if (hold) {
        if (w->Updates().PaintHeld()) return true;
        if (OnGuiThread()) {
            w->Updates().SetPaintHeld(true);
            return true;
        }
        PostMessageW(w->Handle(), kEngineMessage, kSubHoldPaint, 0);
        while (!w->Updates().PaintHeld()) {
            if (!IsWindow(w->Handle())) return false;  // destroyed before the hold arrived
            Sleep(0);
        }
        return true;
    }
    // The flag goes first: a forced copy skips a held window.
    w->Updates().SetPaintHeld(false);
    FlushWindowNow(number.value);
    return true;
}

int CEngineWindows::FlushWindowNow(int32_t windowId) {
    CRecordPin record = FindControl(windowId - 1);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    CEngineWindow* w = record->win.engineWindow;
    w->Updates().SetEnabled(true);
    if (!w->Updates().BackBufferReady()) return 0;
    int32_t now = Platform::ClockMs();
    w->Updates().Stamp(now);
    CDrawLock lock(*w, kLockUpdate);
    if (!lock) return 0;
    bool copied = false;
    for (int attempt = 0; attempt < 100 && !copied; ++attempt) {
        copied = w->FlushToWindow(true) != 0;
        if (!copied) Sleep(0);
    }
    return copied ? 1 : 0;
}

}  // namespace Corv
