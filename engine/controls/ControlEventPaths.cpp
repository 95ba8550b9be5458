// The control class procedure, the context every control step works in, the generic steps of
// WM_DESTROY and of the handler's preparation, and the hover capture of controls with a hover text.
#include "engine/controls/ControlEventPaths.h"

#include <mutex>

#include "engine/host/EngineGlobals.h"
#include "engine/records/HandlerInfo.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// The information block of the record's handler, asked of the record's kind.
HandlerInfo* HandlerInfoOf(ControlRecord& record) {
    // Null when the record's type has no registered kind or the kind offers no block. Both callers
    // then leave the handler untouched.
    const ControlKind* kind = FindControlKind(record.type);
    return kind != nullptr && kind->handlerInfo != nullptr ? kind->handlerInfo(record) : nullptr;
}

// Only for a record that passed HasHover, since neither the callback nor the text is checked again
// here.
void CallHover(ControlRecord& record, bool hide) {
    record.hover.show(hide, record.hover.text.GetText());
}

bool HasHover(const ControlRecord& record) {
    const char* text = record.hover.text.GetText();
    return text != nullptr && *text != '\0' && record.hover.show && record.hover.show.data != nullptr;
}

// Separate bits: an armed control whose text goes up holds 3, and taking the text down leaves 1.
constexpr int32_t kHoverArmed = 1, kHoverCaptured = 2;

}  // namespace

// Both under the record lock, as the slot is written (AttachRecordHandler) and emptied (the
// handler's destructor detaches it under that lock before it waits): the handler found is complete
// and alive while its information is written.
void ControlRecord::PrepareControlHandler() {
    // The lock belongs to the engine, so this test has to come first.
    if (engine == nullptr) return;
    std::lock_guard<std::mutex> lock(engine->RecordLock());
    if (!IsLive()) return;
    // A record without a user id hands its handler -1 in place of one.
    if (HandlerInfo* info = HandlerInfoOf(*this))
        SetHandlerInfo(*info, hasUserId ? userId : -1, name.GetText(), ownerWrapper, false);
}

void SetControlSecondCall(ControlRecord& record) {
    if (record.engine == nullptr) return;
    std::lock_guard<std::mutex> lock(record.engine->RecordLock());
    if (!record.IsLive()) return;
    if (HandlerInfo* info = HandlerInfoOf(record)) SetHandlerSecondCall(*info, true);
}

// ---- The context and the class procedure ---------------------------------------------------------

void ControlContext::Init(ControlRecord* control, HWND controlWindow, UINT msg, WPARAM wp, LPARAM lp) {
    record = control;
    hwnd = controlWindow;
    message = msg;
    wParam = wp;
    lParam = lp;
    // The context only borrows these pointers. The caller's pin on the record must outlast it, and
    // `control` must not be null.
    window = control->window;
    owner = window != nullptr ? window->Record() : nullptr;
    engine = control->engine;
    result = 0;
}

// Reads only the window and message fields, so it also works on a context without a record. With
// no procedure saved for the slot, the system default answers.
LRESULT ControlContext::CallStandard(StandardClassSlot slot) const {
    WNDPROC standard = GetEngineGlobals().savedProcs[slot];
    return standard != nullptr ? CallWindowProcW(standard, hwnd, message, wParam, lParam)
                               : DefWindowProcW(hwnd, message, wParam, lParam);
}

// The parent handle stands in when the control has no owner record or the owner's window handle is
// null.
HWND ControlContext::OwnerWindow() const {
    if (owner != nullptr && owner->handle != nullptr) return owner->handle;
    return record != nullptr ? record->parentHandle : nullptr;
}

void ControlContext::RaiseOnOwner(int code) const {
    if (engine != nullptr) engine->Windows().RaiseEvent(code, OwnerWindow(), owner);
}

bool ControlContext::BeginStep(ControlMessageHook messageHook, StandardClassSlot slot) {
    hook = messageHook;
    // Done before the hook is asked, so that the handler already carries its id, name and owner
    // when it runs.
    record->PrepareControlHandler();
    LRESULT hookResult = 0;
    hookAnswer = (record->*hook)(message, wParam, lParam, &hookResult);
    // The standard procedure runs here and the hook's own result is dropped. The step must then
    // return `result` without calling EndStep, or the standard procedure would see the message
    // twice.
    if (hookAnswer == 2) {
        result = CallStandard(slot);
        return true;
    }
    if (hookAnswer == 1) {
        result = hookResult;
        return true;
    }
    // Every other answer lets the step go on. It stays in `hookAnswer`, where EndStep looks for
    // the wish to be called again.
    return false;
}

LRESULT ControlContext::EndStep(StandardClassSlot slot) {
    // Neither the return value nor the result of this second call counts: the message's answer
    // comes from the standard procedure below.
    if (hookAnswer == kHandlerCallAgain && message != WM_DESTROY && message != WM_NCDESTROY) {
        LRESULT ignored = 0;
        (record->*hook)(message, wParam, lParam, &ignored);
    }
    return CallStandard(slot);
}

LRESULT RunControlStep(StandardClassSlot slot, ControlStep step, bool needsWindow, HWND hwnd, UINT message,
                       WPARAM wParam, LPARAM lParam) {
    CEngineCore* engine = GetEngineGlobals().engine.load();
    auto* stored = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The window stores a bare pointer, so no field is read through it until PinRecord has given a
    // pin.
    CRecordPin record = engine != nullptr && stored != nullptr ? engine->PinRecord(stored) : CRecordPin();
    const bool deleted = record && record->IsDeleted();
    // A deleted record passes for WM_DESTROY alone: a WM_PAINT that still reaches its window takes
    // the plain path below, even if the record counts as in use.
    bool usable = record && (record->InUse() || deleted) && !(deleted && message != WM_DESTROY);
    if (usable && needsWindow) usable = record->window != nullptr;
    // A kind's step reads the part of its own kind: only a record of the class's kind reaches it.
    if (usable) {
        const ControlKind* kind = FindControlKind(record->type);
        usable = kind != nullptr && kind->slot == slot;
    }
    // Messages that arrive before the window's user data is set also end here, as the stored
    // pointer is still null.
    if (!usable) {
        ControlContext plain;
        plain.hwnd = hwnd;
        plain.message = message;
        plain.wParam = wParam;
        plain.lParam = lParam;
        return plain.CallStandard(slot);
    }
    // Each message gets its own context on the stack, so a message sent from inside a step does
    // not disturb the outer one.
    ControlContext context;
    context.Init(record.get(), hwnd, message, wParam, lParam);
    return step(context, *record.get(), hwnd, message, wParam, lParam);
}

// ---- Hover capture --------------------------------------------------------------------------------

bool ArmHoverTracking(ControlRecord& record, LPARAM point) {
    if (!HasHover(record)) return false;
    if ((record.hover.state & kHoverCaptured) && (point == kAnyPoint || point != record.hover.pressPoint)) {
        CallHover(record, true);
        record.hover.state &= ~kHoverCaptured;
        ReleaseCapture();
    }
    record.hover.state &= ~kHoverCaptured;
    record.hover.state |= kHoverArmed;
    // The hover time is 1000 milliseconds. Windows ends the tracking once it has posted
    // WM_MOUSEHOVER or the pointer has left, so each further hover needs a new call.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, record.handle, 1000};
    TrackMouseEvent(&track);
    return true;
}

bool StartHoverCapture(ControlRecord& record, LPARAM point) {
    // Kept even when there is no text to show.
    record.hover.pressPoint = point;
    if (!HasHover(record)) return false;
    CallHover(record, false);
    record.hover.state |= kHoverCaptured;
    // With the capture, pointer moves outside the control's edges still reach it, so it can take
    // the text down.
    SetCapture(record.handle);
    return true;
}

bool EndHoverCapture(ControlRecord& record, LPARAM point) {
    if (!HasHover(record)) return false;
    // No text is up, so there is nothing to end, and the answer is the same as after a real end.
    if (!(record.hover.state & kHoverCaptured)) return true;
    // A move reported at the press point is not a real move, and the text stays up. With kAnyPoint
    // the text goes down wherever the pointer is.
    if (point != kAnyPoint && point == record.hover.pressPoint) return false;
    CallHover(record, true);
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and a
    // step run by it should find the capture already ended.
    record.hover.state &= ~kHoverCaptured;
    ReleaseCapture();
    return true;
}

}  // namespace Corv
