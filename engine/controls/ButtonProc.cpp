/*
 * Runs the engine's part of each button message. ButtonProc offers the message to the handler's
 * hook through BeginStep, acts on it, and hands what is left to EndStep. Clicks, space and Enter
 * meet in ButtonPress, which checks the validation group, asks the handler, and only then changes
 * the record and raises event 6 on the owner. The handler's answer steers each path: skip ends it
 * early, handled suppresses the events, and call-again brings one second call through Repeat.
 * Hover messages serve both auto-repeat and hover capture, told apart by hoverTracking and the
 * bits of hover.state, so these must be cleared in step with the tracking.
 */
#include "engine/controls/ButtonProc.h"

#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/base/WindowDc.h"
#include "engine/controls/ButtonMove.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/HandlerCall.h"
#include "engine/records/ControlKind.h"
#include "engine/records/NameCompare.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Bit 0 of hover.state. WM_MOUSEHOVER starts hover capture only while it is set; a press, a
// handled double click or moving with the left button down clears it.
constexpr int32_t kHoverArmed = 1;
// Hover time for each repeat after the first, so a held button fires again about every 25 ms, at
// most some 40 times a second.
constexpr DWORD kRepeatMs = 25;

// The type test matters because ButtonAttachHandler accepts any record type; on a record that is
// not a button the attached handler is ignored.
CButtonHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlButton ? record.buttonHandler : nullptr;
}

// Calls the slot of one button event code; codes without a slot answer 1.
int CallSlot(CButtonHandler& h, int code, int value) {
    // Code 0 serves both the first press and each auto-repeat. Code 5 passes 0, 0, so a handler
    // that needs the pointer's position must read it itself or take it from OnMessage.
    switch (code) {
        case 0:
            return h.OnPressed();
        case 2:
            return h.OnDoubleClick();
        case 3:
            return h.OnChar(value & 0xFF);
        case 5:
            return h.OnMouseMove(0, 0);
        case 9:
            return h.OnButtonUp();
        default:
            return kHandlerNormal;
    }
}

// Style 2 is a check box and style 3 a radio button; every other value is treated as a push button
// here.
bool IsCheckBox(const ControlRecord& r) {
    return r.ctl.style == 2;
}
bool IsRadio(const ControlRecord& r) {
    return r.ctl.style == 3;
}
// Checkable buttons never auto-repeat, and only they get BM_SETCHECK after a press.
bool IsCheckable(const ControlRecord& r) {
    return IsCheckBox(r) || IsRadio(r);
}

// Calls the handler's slot once more with the second-call flag set (answer 3).
void Repeat(ControlRecord& record, int answer, int code, int value = 0) {
    // The second call's answer is dropped, so a handler that keeps asking to be called again gets
    // one extra call and not a loop.
    if (answer != kHandlerCallAgain) return;
    SetControlSecondCall(record);
    record.DispatchButtonEvent(code, value);
}

// The 0-based ids of the edit boxes in every engine window's groups of that name.
std::vector<int32_t> ValidationGroupMembers(CEngineCore& engine, const char* name) {
    // Works in two passes: window ids first, then each window pinned again and rechecked, since it
    // may have gone in between. Ids rather than pointers are returned, so the caller can validate
    // without holding the record lock. Members of other kinds can be in the list; the caller
    // filters them.
    std::vector<int32_t> windows, members;
    for (int32_t id = 0, count = engine.RecordCount(); id < count; ++id)
        if (CRecordPin r = engine.FindControl(id); r && r->type == kControlWindow) windows.push_back(id);
    for (int32_t id : windows) {
        CRecordPin r = engine.FindControl(id);
        if (!r || r->win.engineWindow == nullptr) continue;
        // Guards the walk over groups and members. Declared after the pin, so the lock is released
        // before the pin is dropped.
        std::lock_guard<std::mutex> lock(engine.RecordLock());
        for (ControlGroup* g = r->win.engineWindow->Groups(); g != nullptr; g = g->next)
            if (NamesEqualNoCase(g->name, name))
                for (const ControlGroupMember& m : g->members) members.push_back(m.controlId);
    }
    return members;
}

// False when an edit box of the button's validation group refuses its text (it shows its message).
bool ValidationGroupAccepts(ControlRecord& button) {
    // No group name, or no engine to search, means there is nothing to validate and the press goes
    // ahead.
    if (button.button->validationGroup[0] == '\0' || button.engine == nullptr) return true;
    // Stops at the first refusal, so the boxes after it are not validated. Members that have
    // vanished since the list was made, or are not edit boxes, are passed over.
    for (int32_t id : ValidationGroupMembers(*button.engine, button.button->validationGroup)) {
        CRecordPin member = button.engine->FindControl(id);
        if (member && member->type == kControlEditBox && member->ValidateEditBox(true) != 0) return false;
    }
    return true;
}

// The engine's own request to paint a draw-on-cursor button as hot, at once.
void DrawOnCursor(ControlContext& context, ControlRecord& record) {
    // Builds the same request that Windows sends for an owner-drawn button and gives it straight
    // to the window's drawing code, without waiting for a paint. The DC object lives to the end of
    // the function, so request.hDC is valid during the call. The draw's result goes to a local,
    // leaving context.result for WM_SETCURSOR alone.
    if (context.window == nullptr) return;
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_BUTTON;
    request.CtlID = static_cast<UINT>(GetWindowLongW(context.hwnd, GWL_ID));
    request.itemAction = ODA_DRAWENTIRE;
    request.itemState = ODS_HOTLIGHT;
    request.hwndItem = context.hwnd;
    CWindowDc dc(context.hwnd);
    request.hDC = dc.Get();
    GetClientRect(context.hwnd, &request.rcItem);
    LRESULT ignored = 0;
    context.window->DrawControlItem(WM_DRAWITEM, request.CtlID, &request, &ignored);
    (void)record;
}

// Sub-codes of the engine message on a button: focus, move and font.
bool OnEngineMessage(ControlContext& context, ControlRecord& record) {
    // True means context.result is the final answer; false lets the message go on to EndStep.
    switch (context.wParam) {
        case kSubSetFocus:
            SetFocus(context.hwnd);
            context.result = 0;
            return true;
        case kButtonMoveSubCode: {
            // {x, y, realign}: the button moves within its parent (ControlRecord::MoveButton).
            auto* move = reinterpret_cast<const ButtonMoveRequest*>(context.lParam);
            // lParam points into the sender's stack, so this request has to be sent and not
            // posted. The answer is 1 when the button moved, otherwise 0.
            if (move == nullptr) return false;
            context.result = record.MoveButton(move->x, move->y, move->realign != 0) ? 1 : 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void StartHoverTracking(ControlRecord& record, DWORD flags, DWORD hoverTime) {
    // TME_CANCEL is the top bit, so a cancel request is negative as a signed value and is turned
    // away here; StopHoverTracking is the way to cancel.
    if (static_cast<int32_t>(flags) < 0) return;
    // While this is set, WM_MOUSEHOVER means auto-repeat and not hover capture.
    record.button->hoverTracking = 1;
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, record.handle, hoverTime};
    TrackMouseEvent(&track);
}

void StopHoverTracking(ControlRecord& record) {
    // Safe to call when no repeat is running, as WM_LBUTTONUP and WM_MOUSELEAVE do on each
    // message.
    if (!record.button->hoverTracking) return;
    record.button->hoverTracking = 0;
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE | TME_HOVER, record.handle, 0};
    TrackMouseEvent(&track);
}

// Returns 0 only when validation refuses the press; 1 lets the message go on. A skip answer leaves
// the record unchanged. A handled answer still toggles the check and closes closeOnPress, but sets
// no event, writes no bound byte and raises nothing on the owner. Example: an unchecked check box
// with a normal answer ends with checked 1, both bound bytes 1 and event 6 raised.
int ButtonPress(ControlContext& context, ControlRecord& record) {
    if (!ValidationGroupAccepts(record)) return 0;
    int answer = record.DispatchButtonEvent(0);
    if (answer == kHandlerSkip) return 1;
    ButtonDrawPart& b = *record.button;
    // Starts the wait before the first repeat: repeatDelay milliseconds, or the system's hover
    // time when it is 0 or less. Later repeats use kRepeatMs.
    if (!b.hoverTracking && !IsCheckable(record) && b.autoRepeat)
        StartHoverTracking(record, TME_HOVER | TME_LEAVE,
                           b.repeatDelay > 0 ? static_cast<DWORD>(b.repeatDelay) : HOVER_DEFAULT);
    // After a press by key these hold the WM_CHAR values, so pressLParam is not always a mouse
    // position.
    b.pressWParam = context.wParam;
    b.pressLParam = context.lParam;
    b.pressMessage = context.message;
    // A press ends a hover capture in progress and disarms the next one.
    if (record.hover.state & 2) {
        EndHoverCapture(record, kAnyPoint);
        record.hover.state &= ~kHoverArmed;
    }
    // Pressing a radio button that is already checked must not uncheck it. Such a press sets no
    // event either; only the handler has been called.
    if (!(IsRadio(record) && record.ctl.checked)) {
        if (answer != kHandlerHandled) {
            b.pressedEvent = 1;
            b.clicked = 1;
        }
        // Toggles for push buttons too, so their boundChecked byte alternates between 1 and 0 from
        // press to press.
        record.ctl.checked = !record.ctl.checked;
        // The bytes are written before the callback, so it can read the new values. The callback
        // runs only if at least one of the two bytes is bound.
        if (answer != kHandlerHandled && (b.boundPressed != nullptr || b.boundChecked != nullptr)) {
            if (b.boundPressed != nullptr) *b.boundPressed = 1;
            if (b.boundChecked != nullptr) *b.boundChecked = record.ctl.checked ? 1 : 0;
            if (b.boundCallback != nullptr) b.boundCallback(b.boundFirst, b.boundSecond);
        }
        // Called for every style, once the button's own checked state has its new value.
        if (record.window != nullptr) record.window->UncheckRadioSiblings(&record);
        if (IsCheckable(record)) {
            // Brings the window's check state in line with the record, which is the one that was
            // toggled.
            SendMessageW(context.hwnd, BM_SETCHECK, record.ctl.checked, 0);
            InvalidateRect(context.hwnd, nullptr, FALSE);
        }
        // Sent, not posted, so the other window has dealt with WM_CLOSE before the owner hears of
        // event 6.
        if (b.closeOnPress != nullptr) SendMessageW(b.closeOnPress, WM_CLOSE, 0, 0);
        if (answer == kHandlerHandled) return 1;
        context.RaiseOnOwner(6);
    }
    // The second call comes after the state change and the owner's event, so the handler then sees
    // the new checked state.
    Repeat(record, answer, 0);
    return 1;
}

// Opaque and draw-on-cursor buttons return false and leave the erasing to the rest of the step.
bool ButtonPaintBackground(ControlContext& context, ControlRecord& record) {
    context.result = 1;
    ButtonDrawPart& b = *record.button;
    if (!b.transparent || b.drawOnCursor) return false;
    HDC dc = reinterpret_cast<HDC>(context.wParam);
    RECT client{};
    GetClientRect(context.hwnd, &client);
    if (b.bgFromParent && context.window != nullptr) {
        // The parent's pixels under the button, captured again whenever the button has moved.
        RECT r = client;
        // Compares in the parent's coordinates, so a plain repaint reuses the captured bitmap.
        // Example: an 80 by 24 button moved from x 10 to x 50 maps to left 50, right 130; that
        // differs from lastRect, so x becomes 50, width 80, and the background is captured anew.
        MapWindowPoints(context.hwnd, record.parentHandle, reinterpret_cast<POINT*>(&r), 2);
        if (r.left != b.lastRect.left || r.top != b.lastRect.top || r.right != b.lastRect.right ||
            r.bottom != b.lastRect.bottom || record.ctl.background == nullptr) {
            b.lastRect = r;
            record.x = r.left;
            record.y = r.top;
            record.width = r.right - r.left;
            record.height = r.bottom - r.top;
            record.ctl.captureBackground = 1;
            CaptureControlBackground(record);
        }
        if (record.DrawBackgroundBitmap(dc, client)) return true;
    }
    // Reached when the background does not come from the parent, or when its bitmap could not be
    // drawn. The pen has the brush's colour, so Rectangle leaves no visible outline.
    HBRUSH brush = CreateSolidBrush(record.ctl.bgColor);
    HPEN pen = CreatePen(PS_SOLID, 1, record.ctl.bgColor);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    // The old objects go back first, because GDI objects must not be deleted while selected into a
    // DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    return true;
}

LRESULT ButtonProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam) {
    // The handler's message hook comes first; when BeginStep returns true the message is already
    // answered.
    if (context.BeginStep(&ControlRecord::CallButtonMessageHook, kStandardButton)) return context.result;
    ButtonDrawPart& b = *record.button;
    switch (message) {
        case WM_DESTROY:
            // Nothing below uses the record's button part after this; the message goes straight on
            // to EndStep.
            CEngineWindows::ReleaseRecord(*context.record);
            break;
        case WM_PAINT:
            // Widens a partial update to the whole client area, background included, before the
            // paint goes on.
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_ERASEBKGND:
            if (ButtonPaintBackground(context, record)) return context.result;
            break;
        case WM_SETCURSOR:
            if (b.drawOnCursor) DrawOnCursor(context, record);
            // Asks for WM_MOUSELEAVE once per visit of the pointer, since Windows drops the
            // request after delivering it. The repaint marks the pointer's arrival.
            if (!b.leaveTracking) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                b.leaveTracking = 1;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            break;
        case WM_CHAR: {
            int character = static_cast<int>(wParam & 0xFF);
            // The handler is asked before the key acts as a press, so a skip answer stops space
            // and Enter from pressing. ButtonPress's result is not used: a refused validation does
            // not swallow the character.
            int answer = record.DispatchButtonEvent(3, character);
            // The press is the engine's; the standard procedure still sees the character.
            if (answer != kHandlerSkip && (character == ' ' || character == '\r'))
                ButtonPress(context, record);
            Repeat(record, answer, 3, character);
            break;
        }
        case WM_MOUSEMOVE: {
            int answer = record.DispatchButtonEvent(5);
            if (answer != kHandlerSkip) {
                // A negative key state means the left button is down; dragging over the button
                // must not arm a hover.
                if (GetKeyState(VK_LBUTTON) < 0)
                    record.hover.state &= ~kHoverArmed;
                else
                    ArmHoverTracking(record, lParam);
            }
            Repeat(record, answer, 5);
            break;
        }
        case WM_LBUTTONDOWN:
            if (ButtonPress(context, record) == 0) return context.result;
            break;
        case WM_LBUTTONUP: {
            // Read before StopHoverTracking clears the flag, because the redraw at the end depends
            // on it.
            bool wasTracking = b.hoverTracking != 0;
            StopHoverTracking(record);
            int answer = record.DispatchButtonEvent(9);
            if (answer != kHandlerSkip) {
                // A handled answer keeps the release from the owner and rules out a second call,
                // but the redraw still follows.
                if (answer != kHandlerHandled) {
                    b.releaseEvent = 1;
                    context.RaiseOnOwner(6);
                    Repeat(record, answer, 9);
                }
                if (wasTracking) InvalidateRect(hwnd, nullptr, FALSE);
            }
            break;
        }
        case WM_LBUTTONDBLCLK:
            // Without double-click support the second click of a fast pair counts as an ordinary
            // press, so quick clicking loses no presses.
            if (b.doubleClick) {
                int answer = record.DispatchButtonEvent(2);
                if (answer != kHandlerSkip) {
                    EndHoverCapture(record, kAnyPoint);
                    record.hover.state &= ~kHoverArmed;
                    Repeat(record, answer, 2);
                }
            } else if (ButtonPress(context, record) == 0) {
                return context.result;
            }
            break;
        case WM_CAPTURECHANGED:
            EndHoverCapture(record, kAnyPoint);
            break;
        case WM_MOUSEHOVER:
            if (b.hoverTracking) {
                // Windows reports a hover once per request, so the next one is asked for before
                // the handler runs. If the left button is no longer down nothing is asked for and
                // the repeat dies out. A repeat calls the handler and raises event 6, but leaves
                // checked and the bound bytes alone.
                if (GetKeyState(VK_LBUTTON) < 0 && !IsCheckable(record)) {
                    StartHoverTracking(record, TME_HOVER, kRepeatMs);
                    int answer = record.DispatchButtonEvent(0);
                    if (answer != kHandlerSkip && answer != kHandlerHandled) {
                        b.pressedEvent = 1;
                        context.RaiseOnOwner(6);
                    }
                    Repeat(record, answer, 0);
                }
            } else if (record.hover.state & kHoverArmed) {
                StartHoverCapture(record, lParam);
            }
            break;
        case WM_MOUSELEAVE:
            // Ends repeat and hover together; clearing leaveTracking lets the next WM_SETCURSOR
            // ask for a leave message again.
            StopHoverTracking(record);
            b.leaveTracking = 0;
            record.hover.state = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case kEngineMessage:
            if (OnEngineMessage(context, record)) return context.result;
            break;
        default:
            break;
    }
    return context.EndStep(kStandardButton);
}

// ---- The handler and the kind ------------------------------------------------------------------

CButtonHandler::CButtonHandler() {
    CHandlerRegistry::Add(info);
}

CButtonHandler::~CButtonHandler() {
    // Undoes the constructor's registration; the callback has an engine's windows drop their
    // pointers to this handler before it is gone.
    RetireHandler<CButtonHandler>(this, info, [](CEngineCore& engine, const CButtonHandler* handler) {
        engine.Windows().DetachButtonHandler(handler);
    });
}

bool CEngineControls::ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData) {
    // Any record type is accepted here, unlike the combo box; HandlerOf does the type check at
    // call time.
    return AttachRecordHandler(*this, id, kAnyRecordType, &ControlRecord::buttonHandler, handler, userData);
}

int ControlRecord::DispatchButtonEvent(int code, int value) {
    return CallRecordHandler<CButtonHandler>(
        *this, static_cast<int>(kHandlerNormal), HandlerOf,
        [code, value](CButtonHandler& h) { return CallSlot(h, code, value); });
}

int ControlRecord::CallButtonMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallMessageSlot<CButtonHandler>(*this, HandlerOf, message, wParam, lParam, result);
}

LRESULT ButtonSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A button whose window went first (destroyed with its parent) still releases its record and
    // calls its delete callback at its own WM_DESTROY.
    return RunControlStep(kStandardButton, ButtonProc, message != WM_DESTROY, hwnd, message, wParam, lParam);
}

const ControlKind& ButtonKind() {
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const ControlKind kind{
        kControlButton,
        L"Button",
        L"ce_MirButton",
        ButtonSubclassProc,
        0,
        0,
        kStandardButton,
        [](ControlRecord& r) -> HandlerInfo* {
            return r.buttonHandler != nullptr ? &r.buttonHandler->info : nullptr;
        },
        [](ControlRecord& r) {
            // The callback is cleared before the button part that holds it is released.
            r.button->pressCallback.Clear();
            ReleaseButtonPart(*r.button);
        },
        // A button's record removal hides its label window; the button itself stays as it is.
        [](ControlRecord& r) {
            if (r.ctl.labelWindow != nullptr) ShowWindow(r.ctl.labelWindow, SW_HIDE);
        },
        ReleaseButtonLook,
        RestoreButtonLook,
    };
    return kind;
}

}  // namespace Corv
