// The control class procedures, the dispatchers and raw hooks through which the control steps reach
// the handlers, the handler bases of sliders, list boxes and combo boxes, and the hover capture of
// controls with a hover text.
#include "engine/ControlEventPaths.h"

#include <mutex>

#include "engine/ButtonProc.h"
#include "engine/ComboProc.h"
#include "engine/EditBoxProc.h"
#include "engine/EngineMessage.h"
#include "engine/ListProc.h"
#include "engine/SliderProc.h"
#include "engine/WinEngine.h"
#include "engine/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Waits until no other thread runs a slot of the handler (a slot on this thread is the handler
// destroying itself and is not waited for).
void WaitUntilUnused(const void* handler, std::atomic<int32_t>& inUse) {
    // The slot running on this thread holds the count above zero itself, so waiting here would
    // never end.
    if (CHandlerRegistry::InsideOwnSlot(handler)) return;
    while (inUse.load() > 0) Sleep(0);
}

// Sliders, list boxes and combo boxes share one handler field in the record, so the record's type
// decides which class the pointer is cast to. A type that does not match gives null, which the
// callers treat like a missing handler.
template <typename Handler>
Handler* HandlerOf(ControlRecord& record);
template <>
CButtonHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlButton ? record.buttonHandler : nullptr;
}
template <>
CEditBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlEditBox ? record.editHandler : nullptr;
}
template <>
CSliderHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlSlider ? static_cast<CSliderHandler*>(record.controlHandler) : nullptr;
}
template <>
CListBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlListBox ? static_cast<CListBoxHandler*>(record.controlHandler) : nullptr;
}
template <>
CComboBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlComboBox ? static_cast<CComboBoxHandler*>(record.controlHandler) : nullptr;
}

// Calls `slot` on the live record's handler with its in-use count raised (taken under the record
// lock, so a handler detached afterwards waits for this call); `absent` without a handler.
template <typename Handler, typename Slot>
int CallHandler(ControlRecord& record, int absent, Slot slot) {
    // Looks the handler up, raises its count, runs the slot and lowers the count again. A record
    // without an engine, a record that is no longer live, another control type and an empty
    // handler field all end in `absent`: kHandlerNormal for the event dispatchers, 0 for the raw
    // hooks.
    Handler* handler = nullptr;
    if (record.engine != nullptr) {
        // The lock covers only the lookup and the count. It must be free again before the slot
        // runs, because a slot may attach or destroy a handler, and both take the record lock,
        // which a thread cannot take twice.
        std::lock_guard<std::mutex> lock(record.engine->RecordLock());
        if (record.IsLive()) handler = HandlerOf<Handler>(record);
        if (handler != nullptr) handler->info.inUse.fetch_add(1);
    }
    if (handler == nullptr) return absent;
    CHandlerRegistry::EnterSlot(handler);
    int answer = slot(*handler);
    CHandlerRegistry::LeaveSlot(handler);
    CHandlerRegistry::EndCall(handler, handler->info.inUse);
    return answer;
}

// Shared by the three attach calls. An unknown id or a control of another type gives false and
// changes nothing. A null handler empties the field and still gives true.
template <typename Handler>
bool AttachTo(CWinEngine& engine, int32_t id, int32_t type, Handler* handler, void* userData) {
    CRecordPin record = engine.FindControl(id);
    if (!record || record->type != type) return false;
    {
        // CallHandler reads this field under the same lock, so a call on another thread sees
        // either the old handler or the new one.
        std::lock_guard<std::mutex> lock(engine.RecordLock());
        record->controlHandler = handler;
    }
    if (handler != nullptr) {
        // The handler's destructor uses this pointer to take itself out of the records, so it has
        // to be set for every attached handler.
        handler->info.engine = &engine;
        handler->info.userData = userData;
        handler->Init(userData);
    }
    return true;
}

// The slot and the step are template arguments, so each instance is a plain window procedure that
// Windows can call, with the standard procedure and the engine's step paired at compile time.
template <StandardClassSlot Slot,
          LRESULT (*Step)(ControlContext&, ControlRecord&, HWND, UINT, WPARAM, LPARAM)>
LRESULT ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWinEngine* engine = GetEngineGlobals().engine.load();
    auto* stored = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pin keeps the record's memory while the step runs, also when the step destroys it.
    CRecordPin record = engine != nullptr && stored != nullptr ? engine->PinRecord(stored) : CRecordPin();
    // A deleted record is accepted for WM_DESTROY alone, so that its step can still detach it. For
    // example, with `deleted` set a WM_PAINT goes straight to the standard procedure, while
    // WM_DESTROY still reaches the step.
    bool usable = record && (record->inUse || record->deleted) && !(record->deleted && message != WM_DESTROY);
    if (usable && Slot == kStandardButton) usable = record->window != nullptr;
    if (!usable) {
        // CallStandard reads just these four values, so the context needs no record here.
        ControlContext plain;
        plain.hwnd = hwnd;
        plain.message = message;
        plain.wParam = wParam;
        plain.lParam = lParam;
        return plain.CallStandard(Slot);
    }
    ControlContext context;
    context.Init(record.get(), hwnd, message, wParam, lParam);
    return Step(context, *record.get(), hwnd, message, wParam, lParam);
}

// Calls the callback unchecked, so HasHover must have been true before. `hide` is false to show
// the text and true to take it down.
void CallHover(ControlRecord& record, bool hide) {
    record.hover.callback(record.hover.host, hide, record.hover.text.GetText());
}

// An empty text counts as no hover text, just like a missing callback or host.
bool HasHover(const ControlRecord& record) {
    const char* text = record.hover.text.GetText();
    return text != nullptr && *text != '\0' && record.hover.callback != nullptr &&
           record.hover.host != nullptr;
}

constexpr int32_t kHoverArmed = 1, kHoverCaptured = 2;

}  // namespace

// ---- Handler bases -------------------------------------------------------------------------------

CSliderHandler::CSliderHandler() {
    CHandlerRegistry::Add(this);
}
CSliderHandler::~CSliderHandler() {
    // The order matters: detaching first keeps new calls from finding the handler, the wait then
    // lets calls already running on other threads finish, and only after that does the handler
    // leave the registry.
    if (info.engine != nullptr) info.engine->DetachControlHandler(this);
    WaitUntilUnused(this, info.inUse);
    CHandlerRegistry::Remove(this);
}
CListBoxHandler::CListBoxHandler() {
    CHandlerRegistry::Add(this);
}
CListBoxHandler::~CListBoxHandler() {
    // Detach, wait, then unregister, for the same reasons as in the slider handler's destructor.
    if (info.engine != nullptr) info.engine->DetachControlHandler(this);
    WaitUntilUnused(this, info.inUse);
    CHandlerRegistry::Remove(this);
}
CComboBoxHandler::CComboBoxHandler() {
    CHandlerRegistry::Add(this);
}
CComboBoxHandler::~CComboBoxHandler() {
    // The order of the slider handler's destructor applies here too.
    if (info.engine != nullptr) info.engine->DetachControlHandler(this);
    WaitUntilUnused(this, info.inUse);
    CHandlerRegistry::Remove(this);
}

bool CWinEngine::SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData) {
    return AttachTo(*this, id, kControlSlider, handler, userData);
}
bool CWinEngine::ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData) {
    return AttachTo(*this, id, kControlListBox, handler, userData);
}
bool CWinEngine::ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData) {
    return AttachTo(*this, id, kControlComboBox, handler, userData);
}

// Walks the whole list instead of stopping at the first match, because one handler may be attached
// to several controls. Button and edit box handlers sit in fields of their own and are not
// touched.
void CWinEngine::DetachControlHandler(const void* handler) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next)
        if (r->controlHandler == handler) r->controlHandler = nullptr;
}

// ---- Dispatchers and hooks ---------------------------------------------------------------------

void ControlRecord::PrepareControlHandler() {
    // BeginStep runs this for each message that enters a step, so the handler sees the current id,
    // name and owner. A control without a user id is reported as -1.
    auto prepare = [this](HandlerInfo& info) {
        SetHandlerInfo(info, hasUserId ? userId : -1, name.GetText(), ownerWrapper, false);
    };
    // At most one of these lookups succeeds, because each one asks for a different record type.
    if (CButtonHandler* h = HandlerOf<CButtonHandler>(*this)) prepare(h->info);
    if (CEditBoxHandler* h = HandlerOf<CEditBoxHandler>(*this)) prepare(h->info);
    if (CSliderHandler* h = HandlerOf<CSliderHandler>(*this)) prepare(h->info);
    if (CListBoxHandler* h = HandlerOf<CListBoxHandler>(*this)) prepare(h->info);
    if (CComboBoxHandler* h = HandlerOf<CComboBoxHandler>(*this)) prepare(h->info);
}

// Maps the engine's event codes to the button handler's slots. A code without a slot answers
// kHandlerNormal, the same as a button without a handler.
int ControlRecord::DispatchButtonEvent(int code, int value) {
    return CallHandler<CButtonHandler>(*this, kHandlerNormal, [code, value](CButtonHandler& h) {
        switch (code) {
            case 0:
                return h.OnPressed();
            case 2:
                return h.OnDoubleClick();
            case 3:
                // The mask keeps the low byte, so a character that was sign-extended on its way
                // arrives in the range 0 to 255: -28 becomes 228.
                return h.OnChar(value & 0xFF);
            case 5:
                // The pointer's position is not passed on; the slot gets zeros for both
                // coordinates.
                return h.OnMouseMove(0, 0);
            case 9:
                return h.OnButtonUp();
            default:
                // The lambda's return type is deduced, so this return has to be an int like the
                // others.
                return static_cast<int>(kHandlerNormal);
        }
    });
}

int ControlRecord::DispatchEditBoxEvent(int code, int value) {
    return CallHandler<CEditBoxHandler>(*this, kHandlerNormal, [code, value](CEditBoxHandler& h) {
        if (code == 3) return h.OnChar(value & 0xFF);
        // The wheel value is read as a signed byte, so that the direction survives: 255 arrives as
        // -1, and 1 stays 1.
        if (code == 16) return h.OnMouseWheel(static_cast<int8_t>(value));
        return static_cast<int>(kHandlerNormal);
    });
}

int ControlRecord::DispatchSliderEvent(int code, void* request) {
    // Other codes leave before the record lock is taken.
    if (code != 8) return kHandlerNormal;
    return CallHandler<CSliderHandler>(*this, kHandlerNormal,
                                       [request](CSliderHandler& h) { return h.OnCustomDraw(request); });
}

// One entry for both track slots: `endTrack` picks OnEndTrack, otherwise OnMoved is called, with
// the same two positions.
int ControlRecord::DispatchSliderTrack(bool endTrack, int position, int previous) {
    return CallHandler<CSliderHandler>(*this, kHandlerNormal, [=](CSliderHandler& h) {
        return endTrack ? h.OnEndTrack(position, previous) : h.OnMoved(position, previous);
    });
}

// Code 2 reports a selection and code 23 a change of it; other codes answer kHandlerNormal.
int ControlRecord::DispatchListBoxEvent(int code, int value) {
    return CallHandler<CListBoxHandler>(*this, kHandlerNormal, [code, value](CListBoxHandler& h) {
        if (code == 2) return h.OnSelect(value);
        if (code == 23) return h.OnSelectionChange(value);
        return static_cast<int>(kHandlerNormal);
    });
}

int ControlRecord::DispatchComboBoxEvent(int code, int value) {
    if (code != 23) return kHandlerNormal;
    return CallHandler<CComboBoxHandler>(*this, kHandlerNormal,
                                         [value](CComboBoxHandler& h) { return h.OnSelectionChange(value); });
}

// Without a handler the answer is 0, which BeginStep reads as not settled, so the engine's step
// goes on.
int ControlRecord::CallButtonMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallHandler<CButtonHandler>(
        *this, 0, [&](CButtonHandler& h) { return h.OnMessage(message, wParam, lParam, result); });
}

// Serves sliders as well as edit boxes; the record's type decides which handler class is asked.
int ControlRecord::CallEditBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (type == kControlSlider)
        return CallHandler<CSliderHandler>(
            *this, 0, [&](CSliderHandler& h) { return h.OnMessage(message, wParam, lParam, result); });
    return CallHandler<CEditBoxHandler>(
        *this, 0, [&](CEditBoxHandler& h) { return h.OnMessage(message, wParam, lParam, result); });
}

int ControlRecord::CallListBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallHandler<CListBoxHandler>(
        *this, 0, [&](CListBoxHandler& h) { return h.OnMessage(message, wParam, lParam, result); });
}

int ControlRecord::CallComboBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallHandler<CComboBoxHandler>(
        *this, 0, [&](CComboBoxHandler& h) { return h.OnMessage(message, wParam, lParam, result); });
}

// ---- The context and the class procedures -------------------------------------------------------

void ControlContext::Init(ControlRecord* control, HWND controlWindow, UINT msg, WPARAM wp, LPARAM lp) {
    record = control;
    hwnd = controlWindow;
    message = msg;
    wParam = wp;
    lParam = lp;
    // A control without an engine window gets no owner record either, and OwnerWindow then falls
    // back to the parent handle. `control` must not be null.
    window = control->window;
    owner = window != nullptr ? window->record : nullptr;
    engine = control->engine;
    result = 0;
    internalCall = false;
}

LRESULT ControlContext::CallStandard(StandardClassSlot slot) const {
    // The engine's class replaced this procedure, so it is called through CallWindowProcW. If none
    // was saved for the slot, the system's default procedure answers instead.
    WNDPROC standard = GetEngineGlobals().savedProcs[slot];
    return standard != nullptr ? CallWindowProcW(standard, hwnd, message, wParam, lParam)
                               : DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND ControlContext::OwnerWindow() const {
    if (owner != nullptr && owner->handle != nullptr) return owner->handle;
    return record != nullptr ? record->parentHandle : nullptr;
}

void ControlContext::RaiseOnOwner(int code) const {
    if (engine != nullptr) engine->RaiseEvent(code, OwnerWindow(), owner);
}

bool ControlContext::BeginStep(ControlMessageHook messageHook, StandardClassSlot slot) {
    hook = messageHook;
    record->PrepareControlHandler();
    // A forwarded message leaves hookAnswer untouched, and EndStep tests internalCall again, so
    // the hook is not asked at either end.
    if (internalCall) return false;
    LRESULT hookResult = 0;
    hookAnswer = (record->*hook)(message, wParam, lParam, &hookResult);
    // On answer 2 the standard procedure has already run here, so the step must return `result` at
    // once and not call EndStep, which would run it a second time.
    if (hookAnswer == 2) {
        result = CallStandard(slot);
        return true;
    }
    if (hookAnswer == 1) {
        result = hookResult;
        return true;
    }
    // Any other answer, kHandlerCallAgain among them, lets the step go on; hookAnswer keeps it for
    // EndStep.
    return false;
}

LRESULT ControlContext::EndStep(StandardClassSlot slot) {
    if (!internalCall && hookAnswer == kHandlerCallAgain && message != WM_DESTROY &&
        message != WM_NCDESTROY) {
        // The second call only informs the handler: its answer and its result are dropped, and the
        // standard procedure still runs and gives the message's result.
        LRESULT ignored = 0;
        (record->*hook)(message, wParam, lParam, &ignored);
    }
    return CallStandard(slot);
}

LRESULT ButtonClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ClassProc<kStandardButton, ButtonProc>(hwnd, message, wParam, lParam);
}
LRESULT EditBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ClassProc<kStandardEdit, EditBoxProc>(hwnd, message, wParam, lParam);
}
LRESULT TrackbarClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ClassProc<kStandardTrackbar, SliderProc>(hwnd, message, wParam, lParam);
}
LRESULT ListBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ClassProc<kStandardListBox, ListBoxProc>(hwnd, message, wParam, lParam);
}
LRESULT ComboBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ClassProc<kStandardComboBox, ComboBoxProc>(hwnd, message, wParam, lParam);
}

void DetachDestroyedControl(ControlContext& context) {
    ControlRecord& record = *context.record;
    // Read before RemoveRecord, so that the call at the end does not depend on what is left in the
    // record.
    void (*callback)(void*) = record.deleteCallback;
    void* userData = record.userData;
    if (record.type == kControlButton) {
        record.button.pressCallback = nullptr;
        ReleaseButtonPart(record.button);
    }
    if (record.type == kControlEditBox) ReleaseEditBoxPart(record.edit);
    if (record.engine != nullptr) record.engine->RemoveRecord(&record);
    // Called last, when the engine has already let go of the record.
    if (callback != nullptr) callback(userData);
}

// ---- Hover capture --------------------------------------------------------------------------------

bool ArmHoverTracking(ControlRecord& record, LPARAM point) {
    if (!HasHover(record)) return false;
    // The text is up and the pointer has left the spot where it was shown, or the caller passed
    // kAnyPoint: take the text down before waiting for the next rest.
    if ((record.hover.state & kHoverCaptured) && (point == kAnyPoint || point != record.hover.pressPoint)) {
        CallHover(record, true);
        // ReleaseCapture sends WM_CAPTURECHANGED to the control before it returns. The bit is
        // cleared first, so an EndHoverCapture reached from that message does not hide the text
        // again.
        record.hover.state &= ~kHoverCaptured;
        ReleaseCapture();
    }
    record.hover.state &= ~kHoverCaptured;
    record.hover.state |= kHoverArmed;
    // Windows posts WM_MOUSEHOVER once the pointer has rested for 1000 ms. The request is used up
    // by that message, so tracking must be armed again for the next one.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, record.handle, 1000};
    TrackMouseEvent(&track);
    return true;
}

bool StartHoverCapture(ControlRecord& record, LPARAM point) {
    // Remembered as the reference point for the later comparisons, even if the control has no
    // hover text.
    record.hover.pressPoint = point;
    if (!HasHover(record)) return false;
    CallHover(record, false);
    record.hover.state |= kHoverCaptured;
    // With the capture the control also receives mouse moves outside its own area, so it can
    // notice that the pointer has left the point.
    SetCapture(record.handle);
    return true;
}

// False means that there is no hover text, or that the pointer is still on the point where it was
// shown and the text stays. True means that no text is up any more. For example, after a start at
// x 10, y 20 (0x0014000A) the same value keeps the text, while 0x0014000B or kAnyPoint takes it
// down.
bool EndHoverCapture(ControlRecord& record, LPARAM point) {
    if (!HasHover(record)) return false;
    if (!(record.hover.state & kHoverCaptured)) return true;
    if (point != kAnyPoint && point == record.hover.pressPoint) return false;
    CallHover(record, true);
    record.hover.state &= ~kHoverCaptured;
    ReleaseCapture();
    return true;
}

}  // namespace Corv
