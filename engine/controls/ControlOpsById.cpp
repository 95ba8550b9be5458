// The by-id operations of the toolkit's button, slider and generic control handles (WinEngine.h,
// "Controls by id"). They run on the caller's thread on a pinned record; what must happen on the
// control's own thread (moves of buttons, focus, swapping the bound buffers) is sent there.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/base/EngineMessage.h"
#include "engine/base/WindowDc.h"
#include "engine/controls/ButtonMove.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/SliderProc.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// The bound buffers change hands on the control's thread, between two of its messages.
struct BindRequest {
    ControlRecord* record;
    uint8_t* flag;
    void* value;
    bool button;
};

void Bind(void* data) {
    auto* request = static_cast<BindRequest*>(data);
    ControlRecord& r = *request->record;
    if (request->button) {
        r.button->boundPressed = request->flag;
        r.button->boundChecked = static_cast<uint8_t*>(request->value);
        r.button->boundCallback = nullptr;
    } else {
        r.ctl.boundFlag = request->flag;
        r.ctl.boundInt = static_cast<int32_t*>(request->value);
        r.ctl.boundChanged.Clear();
    }
}

bool BindBuffers(ControlRecord& record, uint8_t* flag, void* value, bool button) {
    BindRequest request{&record, flag, value, button};
    RunOnControlThread(record, Bind, &request);
    return true;
}

}  // namespace

// ---- Generic controls ----------------------------------------------------------------------------

bool CEngineControls::ControlShowWindow(ControlNumber number, int command) {
    CRecordPin record = FindControl(number.Id().value);
    if (!record) return false;
    ShowWindow(record->handle, command);
    record->hiddenState = command == SW_HIDE ? 1 : 0;
    return true;
}

bool CEngineControls::ButtonShowWindow(RecordId id, bool show) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    ShowWindow(record->handle, show ? SW_SHOW : SW_HIDE);
    record->hiddenState = show ? 0 : 1;
    return true;
}

bool CEngineControls::SetFocusById(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->handle == nullptr) return false;
    // A button takes the request itself; other controls through the window they sit in, which
    // hands the focus to the control named in the message.
    if (record->type == kControlButton)
        SendMessageW(record->handle, kEngineMessage, kSubSetFocus, 0);
    else if (record->parentHandle != nullptr)
        SendMessageW(record->parentHandle, kEngineMessage, kSubSetFocus,
                     reinterpret_cast<LPARAM>(record->handle));
    return true;
}

// ---- Buttons -------------------------------------------------------------------------------------

bool CEngineControls::ButtonSetLocation(RecordId id, int32_t x, int32_t y) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->handle == nullptr) return false;
    ButtonMoveRequest move{x, y, 1};
    return SendMessageW(record->handle, kEngineMessage, kButtonMoveSubCode,
                        reinterpret_cast<LPARAM>(&move)) != 0;
}

bool CEngineControls::ButtonSetSize(RecordId id, int32_t width, int32_t height) {
    if (width < 0 || height < 0) return false;
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (width > 0) record->ctl.fixedWidth = width;
    if (height > 0) record->ctl.fixedHeight = height;
    RebuildButtonBitmaps(*record);
    SizeControlToText(record.get(), false, nullptr);
    RedrawControl(*record);
    return true;
}

bool CEngineControls::ButtonSetFont(RecordId id, HFONT font) {
    if (font == nullptr) return false;
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    record->ctl.font = font;
    if (record->button) record->button->fontGiven = 1;
    SendMessageW(record->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RebuildButtonBitmaps(*record);
    SizeControlToText(record.get(), false, nullptr);
    RedrawControl(*record);
    return true;
}

bool CEngineControls::ButtonRebuild(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    RebuildButtonBitmaps(*record);
    RedrawControl(*record);
    return true;
}

bool CEngineControls::ButtonClearSize(RecordId id, bool clearWidth, bool clearHeight) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (clearWidth) record->ctl.fixedWidth = 0;
    if (clearHeight) record->ctl.fixedHeight = 0;
    return true;
}

bool CEngineControls::ButtonPressed(RecordId id, bool peek) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlButton);
    if (!record || !record->button->pressedEvent) return false;
    if (peek) return true;
    ButtonDrawPart& b = *record->button;
    b.pressedEvent = 0;
    if (b.pressedByNumber > 0) {
        if (CRecordPin box = FindControlOfType(ControlNumber(b.pressedByNumber), kControlEditBox)) {
            box->edit->eventFlag = 0;
            box->edit->returnPressed = 0;
        }
        b.pressedByNumber = 0;
    }
    return true;
}

bool CEngineControls::ButtonSetPressed(RecordId id) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlButton);
    if (!record) return false;
    record->button->pressedEvent = 1;
    return true;
}

bool CEngineControls::ButtonUnpressed(RecordId id, bool peek) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlButton);
    if (!record || !record->button->releaseEvent) return false;
    if (!peek) record->button->releaseEvent = 0;
    return true;
}

bool CEngineControls::ButtonSetHoverTracking(RecordId id, int32_t hoverTime) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlButton);
    if (!record || record->handle == nullptr) return false;
    record->button->autoRepeat = 1;
    // 0 (or less) asks for the platform's default hover time before the first repeat.
    record->button->repeatDelay = std::max(hoverTime, 0);
    return true;
}

bool CEngineControls::ButtonBindStateBuffer(RecordId id, uint8_t* pressed, uint8_t* checked) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlButton);
    return record && BindBuffers(*record, pressed, checked, true);
}

bool CEngineControls::SliderBindValueBuffer(RecordId id, uint8_t* changed, int32_t* value) {
    CRecordPin record = FindControlOfType(ControlNumber(id.value + 1), kControlSlider);
    return record && BindBuffers(*record, changed, value, false);
}

bool CEngineControls::UnbindControlLink(HWND control) {
    if (control == nullptr) return false;
    // A removed control's record still holds the buffers until its window goes.
    CRecordPin record = FindControlByHwnd(control, true);
    if (!record || (record->type != kControlButton && record->type != kControlSlider)) return false;
    return BindBuffers(*record, nullptr, nullptr, record->type == kControlButton);
}

// ---- Sliders -------------------------------------------------------------------------------------

bool CEngineControls::SliderSetLocation(RecordId id, int32_t x, int32_t y) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->handle == nullptr) return false;
    SetWindowPos(record->handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    record->UpdateRect(true);
    RefreshSlider(*record, true);
    RedrawControl(*record);
    return true;
}

namespace {

// A position set by the program, stored and given to the trackbar in one step on the slider's own
// thread, where the user's moves change them too: a move is never half applied under a set. The
// value is stored before the trackbar repaints, so the paint shows the new one.
struct SliderPositionSet {
    ControlRecord* record;
    int32_t position;
    double value;
    bool asValue;  // a float position: the value is stored as given, even between two steps
};

void ApplySliderPosition(void* data) {
    auto& set = *static_cast<SliderPositionSet*>(data);
    ControlPart& c = set.record->ctl;
    set.record->SetSliderPosition(set.position);
    if (set.asValue)
        set.record->SetSliderValue(set.value);
    else if (c.asFloat)
        SliderValueFromPosition(*set.record, set.position);  // a step given: the value of that step
    else
        c.intValue = set.position;
    SendMessageW(set.record->handle, TBM_SETPOS, TRUE, set.position);
}

}  // namespace

bool CEngineControls::SliderSetPos(RecordId id, int32_t position) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->handle == nullptr) return false;
    SliderPositionSet set{record.get(), position, 0.0, false};
    RunOnControlThread(*record, ApplySliderPosition, &set);
    RedrawControl(*record);
    return true;
}

bool CEngineControls::SliderSetPosf(RecordId id, double value) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->handle == nullptr || std::isnan(value)) return false;
    const ControlPart& c = record->ctl;
    const double a = c.min, b = c.max;
    value = std::clamp(value, std::min(a, b), std::max(a, b));
    const int32_t last = std::max(c.steps, 1) - 1;
    double step = 0;
    if (b != a) step = std::trunc((value - a) / (b - a) * last);  // a range of width 0 gives step 0
    const auto position = static_cast<int32_t>(std::clamp(step, 0.0, static_cast<double>(last)));
    SliderPositionSet set{record.get(), position, value, true};
    RunOnControlThread(*record, ApplySliderPosition, &set);
    RedrawControl(*record);
    return true;
}

bool CEngineControls::SliderMoved(ControlRecord* record, bool peek) {
    CRecordPin pinned = PinRecord(record);
    if (!pinned || !pinned->inUse || pinned->type != kControlSlider || !pinned->ctl.moved) return false;
    if (!peek) pinned->ctl.moved = 0;
    return true;
}

int32_t CEngineControls::SliderGetPos(HWND slider) {
    return slider != nullptr ? static_cast<int32_t>(SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
}

namespace {

// The height of a line of the slider's texts in its font (measured on its parent's DC).
int SliderTextLineHeight(HWND slider, HFONT font) {
    if (font == nullptr) return 0;
    SIZE extent{};
    CWindowDc dc(GetParent(slider));
    CDcSelection selected(dc.Get(), font);
    GetTextExtentPoint32A(dc.Get(), "ghpAZq", 6, &extent);
    return extent.cy;
}

// A vertical slider keeps its channel over the height it was made with and grows by a band below
// the channel's end for its label and value, a line each: the trackbar leaves that band free.
void FitVerticalSliderBand(HWND slider, const SliderPart& s) {
    RECT client{};
    GetClientRect(slider, &client);
    const int area = client.bottom - static_cast<int>(SendMessageW(slider, TBM_GETENDMARGIN, 0, 0));
    const int lines = (s.showLabel && s.label[0] != 0 ? 1 : 0) + (s.showValue ? 1 : 0);
    const int band = lines > 0 ? lines * SliderTextLineHeight(slider, s.font) + kVerticalSliderBandPad : 0;
    SendMessageW(slider, TBM_SETENDMARGIN, static_cast<WPARAM>(band), 0);
    SetWindowPos(slider, nullptr, 0, 0, client.right, std::max(area, 0) + band,
                 SWP_NOMOVE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool CEngineControls::FitSliderHeight(ControlRecord* record, bool invalidate) {
    if (record == nullptr || record->handle == nullptr || !record->slider) return false;
    HWND slider = record->handle;
    const SliderPart& s = *record->slider;
    if (record->ctl.vertical) {
        FitVerticalSliderBand(slider, s);
    } else {
        const bool textShown = (s.showLabel && s.label[0] != 0) || s.showValue;
        RECT box{}, thumb{};
        GetWindowRect(slider, &box);
        SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        int height = thumb.bottom;
        if (textShown) height += SliderTextLineHeight(slider, s.font) + 1;
        // This trackbar keeps its ticks inside the margin below the thumb, where the other trackbar
        // needed the strip the thumb offset (-5 small, -8 otherwise) takes off; a 2-pixel margin
        // stays so the thumb and the text line are never cut.
        height += 2;
        SetWindowPos(slider, nullptr, 0, 0, box.right - box.left, height,
                     SWP_NOMOVE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    record->UpdateRect();
    if (invalidate) {
        const LRESULT length = SendMessageW(slider, TBM_GETTHUMBLENGTH, 0, 0);
        SendMessageW(slider, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length), 0);
        InvalidateRect(GetParent(slider), nullptr, TRUE);
    }
    return true;
}

}  // namespace Corv
