// What an engine window's main handler does for the messages its controls send it: list-box and
// combo-box commands, slider scrolling, control colours, a slider's custom-draw notification and
// owner-drawn items. Runs on the thread that owns the window, inside its message lock.
#include <mutex>
#include <utility>

#include "engine/base/EngineMessage.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/SliderProc.h"
#include "engine/windows/DispatchContext.h"
#include "engine/windows/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

bool Normal(int answer) {
    return answer == kHandlerNormal || answer == kHandlerCallAgain;
}

// A brush of the control's stored background colour: remade (and selected into dc) when missing or
// marked changed; without a dc the stored brush as it is.
HBRUSH ControlBrush(CEngineCore& engine, ControlRecord& record, HDC dc) {
    return engine.Controls().GetControlBrush(&record, dc);
}

void SetControlColours(const ControlRecord& record, HDC dc) {
    if (dc == nullptr) return;
    SetBkColor(dc, record.ctl.bgColor);
    SetTextColor(dc, record.ctl.textColor);
}

}  // namespace

// The record's references into the toolkit object are its bound state buffers (a button's pressed
// and checked flags and callback, a slider's flag, value and callback): cleared here, between two
// messages of the control, so the engine writes into them no more.
void DispatchContext::OnReleaseLink() {
    auto* link = reinterpret_cast<ControlLink*>(lParam);
    if (link != nullptr) engine->Controls().UnbindControlLink(link->window);
}

// A list box's or combo box's notification; the standard handling follows in every case.
bool DispatchContext::OnControlCommand(ControlRecord& control, int notification) {
    control.PrepareControlHandler();
    if (control.type == kControlComboBox && notification == CBN_SELCHANGE) {
        int selection = static_cast<int>(SendMessageW(control.handle, CB_GETCURSEL, 0, 0));
        int answer = control.DispatchComboBoxEvent(23, selection);
        if (Normal(answer)) {
            control.ctl.selection = selection;
            control.ctl.selected = selection;
            control.ctl.selectionChanged = 1;
            engine->Windows().RaiseEvent(9, hwnd, record);
        }
        if (answer == kHandlerCallAgain) {
            SetControlSecondCall(control);
            control.DispatchComboBoxEvent(23, selection);
        }
    } else if (control.type == kControlListBox && notification == LBN_SELCHANGE) {
        int selection = static_cast<int>(SendMessageW(control.handle, LB_GETCURSEL, 0, 0));
        control.DispatchListBoxEvent(23, selection);
        control.ctl.selection = selection;
    } else if (control.type == kControlListBox && notification == LBN_DBLCLK) {
        int selection = static_cast<int>(SendMessageW(control.handle, LB_GETCURSEL, 0, 0));
        int answer = control.DispatchListBoxEvent(2, selection);
        if (Normal(answer)) {
            control.ctl.selectedFlag = 1;
            control.ctl.selected = selection;
            control.ctl.selection = selection;
            engine->Windows().RaiseEvent(8, hwnd, record);
        }
        if (answer == kHandlerCallAgain) {
            SetControlSecondCall(control);
            control.DispatchListBoxEvent(2, selection);
        }
    }
    return false;
}

// WM_HSCROLL, or WM_VSCROLL from a vertical one, from a slider: the handler hears of the end of a
// track and of moves, the bindings and the slider's callback follow the position, and the
// slider's window gets the event.
bool DispatchContext::OnSliderScroll() {
    CRecordPin slider = engine->FindControlByHwnd(reinterpret_cast<HWND>(lParam), false);
    if (!slider || slider->type != kControlSlider) return false;
    ControlRecord& s = *slider.get();
    ControlPart& c = s.ctl;
    HWND handle = s.handle;
    s.PrepareControlHandler();
    const int old = c.position;
    int position = static_cast<int>(SendMessageW(handle, TBM_GETPOS, 0, 0));
    if (GetAsyncKeyState(VK_CONTROL) != 0) {
        position = old < position ? old + 1 : old - 1;
        SendMessageW(handle, TBM_SETPOS, TRUE, position);
    }
    auto bind = [&] {
        if (c.boundFlag != nullptr) {
            *c.boundFlag = 1;
            if (c.boundInt != nullptr) *c.boundInt = position;
        } else if (c.boundInt != nullptr) {
            *c.boundInt = position;
        }
        if (c.boundFlag != nullptr || c.boundInt != nullptr) c.boundChanged();
    };
    bool changed = false;
    int endAnswer = kHandlerNormal, moveAnswer = kHandlerNormal;
    if ((wParam & 0xFFFF) == TB_ENDTRACK) {
        endAnswer = s.DispatchSliderTrack(true, position, old);
        if (endAnswer != kHandlerSkip) {
            c.endTracked = 1;
            bind();
            changed = true;
        }
    }
    if (position != old) {
        moveAnswer = s.DispatchSliderTrack(false, position, old);
        if (moveAnswer != kHandlerSkip) {
            c.moved = 1;
            bind();
            changed = true;
        }
    }
    s.SetSliderPosition(position);
    // A float slider takes the value of the step the thumb moved to (the default position gives
    // the default value); a notification that left the thumb where it was (a click on it, the end
    // of a track) keeps the value the program set, which may lie between two steps.
    if (!c.asFloat)
        c.intValue = position;
    else if (position != old)
        SliderValueFromPosition(s, position);
    if (changed) {
        InvalidateRect(handle, nullptr, FALSE);
        engine->Windows().RaiseEvent(11, hwnd, record);
    }
    if (endAnswer == kHandlerCallAgain) {
        SetControlSecondCall(s);
        s.DispatchSliderTrack(true, position, c.moved);
    }
    if (moveAnswer == kHandlerCallAgain) {
        SetControlSecondCall(s);
        s.DispatchSliderTrack(false, position, old);
    }
    result = 0;
    return true;
}

// WM_CTLCOLOR*: the brush the control paints its background with (null: the default), and its
// colours in the control's DC.
bool DispatchContext::OnControlColor() {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    CRecordPin found = engine->FindControlByHwnd(control, false);
    if (!found && message == WM_CTLCOLORLISTBOX) found = engine->FindComboOfList(control);
    if (!found) return false;
    ControlRecord& r = *found.get();
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (r.type == kControlEditBox && r.ctl.usesWindowColors) return false;
            if (r.type != kControlEditBox && r.type != kControlComboBox && r.type != kControlListBox)
                return false;
            result = reinterpret_cast<LRESULT>(ControlBrush(*engine, r, dc));
            SetControlColours(r, dc);
            return true;
        case WM_CTLCOLORBTN:
            if (r.type != kControlButton || r.ctl.hasStyleBitmaps) return false;
            result = reinterpret_cast<LRESULT>(ControlBrush(*engine, r, dc));
            return true;
        case WM_CTLCOLORSTATIC:
            if (r.type != kControlSlider) return false;
            if (r.ctl.colorChanged || r.ctl.brush == nullptr) ControlBrush(*engine, r, dc);
            result =
                reinterpret_cast<LRESULT>(r.ctl.grayBackground ? GetStockObject(GRAY_BRUSH) : r.ctl.brush);
            return true;
        default:
            return false;
    }
}

// WM_NOTIFY: a slider's notifications (custom drawing) go through the slider's step.
bool DispatchContext::OnNotify() {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) return false;
    CRecordPin slider = engine->FindControlByHwnd(header->hwndFrom, false);
    if (!slider || slider->type != kControlSlider) return false;
    result = SliderForwardNotify(*slider.get(), wParam, lParam);
    return true;
}

}  // namespace Corv
