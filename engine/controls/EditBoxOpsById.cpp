// The by-id operations of the toolkit's edit-box handle (WinEngine.h, "Controls by id"): text,
// ranges and number modes, wheel stepping, colours, geometry and the Return flag. Caller's thread;
// what the box's own thread also writes (its text copies, its bound buffer) is changed there.
//
// Only edit boxes carry the edit-box block. Given the id of a control of another kind, the setters
// of the block answer true and store nothing, and its getters read 0, as from a box never set:
// nothing but a box's own paths reads the block.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/controls/EngineControls.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// SetWindowPos ignores the zero width and height that EditBoxSetLocation passes because of
// SWP_NOSIZE; without it the move would shrink the box to nothing.
constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

// A bound held to the int range (0 for NaN).
int32_t IntBound(double value) {
    // The NaN test and the clamp must both come before the cast, since converting a NaN or an
    // out-of-range double to int32_t is undefined. A bound of 1e12 becomes 2147483647.
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
// The whole-number bounds inside float bounds, which a box in whole numbers (its check and its
// wheel) keeps to: the least whole number at or above the minimum, the greatest at or below the
// maximum. Bounds with no whole number between them leave the minimum above the maximum.
int32_t WholeMin(double min) {
    // Rounds up, towards the inside of the range: 1.5 gives 2 and -1.5 gives -1.
    return IntBound(std::ceil(min));
}
int32_t WholeMax(double max) {
    // Rounds down: 8.5 gives 8 and -1.5 gives -2. A range of 2.2..2.8 therefore ends up as minimum
    // 3 and maximum 2.
    return IntBound(std::floor(max));
}

// "Redraw" of an edit box: its own switch (autoRedrawOff) stands for the control's.
void RedrawBox(ControlRecord& record) {
    // A record without the edit block has no switch to consult, so it is redrawn whenever it has a
    // window.
    if ((record.edit && record.edit->autoRedrawOff) || record.handle == nullptr) return;
    record.UpdateRect(true);
    InvalidateRect(record.handle, nullptr, TRUE);
}

// Reads the whole style word and changes the one bit, so the window's other style bits survive.
void SetStyleBit(HWND window, LONG bit, bool on) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, on ? style | bit : style & ~bit);
}

// Passes the address of a local callable through the plain function pointer. This holds only
// because RunOnControlThread waits until the work has run, which also lets callers capture their
// locals by reference.
template <typename Work>
void OnBoxThread(ControlRecord& record, Work work) {
    RunOnControlThread(
        record, [](void* data) { (*static_cast<Work*>(data))(); }, &work);
}

}  // namespace

const char* CEngineControls::EditBoxGetText(RecordId id, int32_t* length) {
    // Cleared before any check, so a failed lookup reports length 0 along with the null result. An
    // empty box also has length 0, but returns a non-null pointer.
    if (length != nullptr) *length = 0;
    CRecordPin record = FindControl(id.value);
    if (!record || record->type != kControlEditBox) return nullptr;
    const char* text = "";
    // The read is done on the box's thread, which also writes the text copies; the lambda hands
    // the pointer back through the captured local.
    OnBoxThread(*record, [&] { text = ReadEditText(*record); });
    if (length != nullptr) *length = static_cast<int32_t>(std::strlen(text));
    return text;
}

bool CEngineControls::EditBoxSetText(RecordId id, const char* text) {
    // Null and empty text are refused and leave the box as it is; emptying a box goes through
    // EditBoxClearText.
    if (text == nullptr || *text == 0) return false;
    CRecordPin record = FindControl(id.value);
    if (!record || record->type != kControlEditBox) return false;
    // Needs no OnBoxThread: for a window of the same process this sends WM_SETTEXT, which the
    // window's own thread handles before the call returns.
    SetWindowTextA(record->handle, text);
    return true;
}

bool CEngineControls::EditBoxClearText(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->type != kControlEditBox) return false;
    OnBoxThread(*record, [&] { ClearEditBox(*record); });
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxEnable(RecordId id, bool enable) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    EnableWindow(record->handle, enable ? TRUE : FALSE);
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetAutoUpdate(RecordId id, bool on, bool redrawNow) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    // Stored inverted, and before the redraw below, because RedrawBox tests this flag and would
    // otherwise still skip the box.
    if (record->edit) record->edit->autoRedrawOff = on ? 0 : 1;
    if (on && redrawNow) RedrawBox(*record);
    return true;
}

int32_t CEngineControls::EditBoxGetID(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record) return 0;
    // Three outcomes: 0 for an unknown id, -1 for a control that was given no user id, otherwise
    // the user id itself.
    return record->hasUserId ? record->userId : -1;
}

POINT CEngineControls::EditBoxGetLocation(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record) return POINT{0, 0};
    // Refreshes the geometry first, so the position is current even if the box was moved without a
    // redraw.
    const ControlBox box = record->UpdateRect();
    return POINT{box.x, box.y};
}

SIZE CEngineControls::EditBoxGetSize(RecordId id) {
    CRecordPin record = FindControl(id.value);
    if (!record) return SIZE{0, 0};
    const ControlBox box = record->UpdateRect();
    return SIZE{box.width, box.height};
}

SIZE CEngineControls::EditBoxGetCachedSize(RecordId id) {
    CRecordPin record = FindControl(id.value);
    // Reads the size as last stored in the record and does not call UpdateRect, unlike
    // EditBoxGetSize. The width and height getters go through here too.
    return record ? SIZE{record->width, record->height} : SIZE{0, 0};
}

int32_t CEngineControls::EditBoxGetWidth(RecordId id) {
    return EditBoxGetCachedSize(id).cx;
}

int32_t CEngineControls::EditBoxGetHeight(RecordId id) {
    return EditBoxGetCachedSize(id).cy;
}

bool CEngineControls::EditBoxGetFrameSizes(RecordId id, SIZE* border, SIZE* clientEdge) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    const RECT& b = record->ctl.borderInsets;
    const RECT& c = record->ctl.clientEdgeInsets;
    // The insets are kept as a rectangle and reported as totals per axis: edges at -2 and 2 give
    // 4. Either output may be null, and an unknown id leaves both untouched.
    if (border != nullptr) *border = SIZE{b.right - b.left, b.bottom - b.top};
    if (clientEdge != nullptr) *clientEdge = SIZE{c.right - c.left, c.bottom - c.top};
    return true;
}

int32_t CEngineControls::EditBoxGetWheelValue(RecordId id) {
    CRecordPin record = FindControl(id.value);
    // Reading the steps does not clear wheelMoved; a caller that polls for movement consumes the
    // flag through EditBoxWheelMoved.
    return record && record->edit ? record->edit->lastWheelSteps : 0;
}

bool CEngineControls::EditBoxWheelMoved(RecordId id, bool peek) {
    CRecordPin record = FindControl(id.value);
    if (!record || !record->edit || !record->edit->wheelMoved) return false;
    // Without peek the flag is consumed, so the next call answers false until the flag is set
    // again.
    if (!peek) record->edit->wheelMoved = 0;
    return true;
}

bool CEngineControls::EditBoxShowWindow(ControlNumber number, bool hide) {
    CRecordPin record = FindControl(number.Id().value);
    if (!record) return false;
    ShowWindow(record->handle, hide ? SW_HIDE : SW_SHOW);
    // hiddenState is kept in step with the ShowWindow call by hand; change one and the other must
    // follow.
    record->hiddenState = hide ? 1 : 0;
    return true;
}

bool CEngineControls::EditBoxShow(ControlNumber number, bool show) {
    return EditBoxShowWindow(number, !show);
}

bool CEngineControls::EditBoxSetFont(ControlNumber number, HFONT font) {
    if (font == nullptr) return false;
    CRecordPin record = FindControl(number.Id().value);
    if (!record) return false;
    // The handle itself is stored and no new font is created, so the font must stay valid for as
    // long as the box uses it.
    record->ctl.font = font;
    // FALSE asks for no immediate repaint, as the box is fitted to the new font right after.
    SendMessageW(record->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    FitEditBoxToFont(record.get(), nullptr);
    return true;
}

bool CEngineControls::EditBoxSetLocation(RecordId id, int32_t x, int32_t y) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    SetWindowPos(record->handle, nullptr, x, y, 0, 0, kMoveOnly);
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetSize(RecordId id, int32_t width, int32_t height) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    // A height of -1 keeps the present one. The window rectangle is the outer size, the same
    // measure SetWindowPos takes: top 100 and bottom 124 give 24.
    if (height == -1) {
        RECT r{};
        GetWindowRect(record->handle, &r);
        height = r.bottom - r.top;
    }
    SetWindowPos(record->handle, nullptr, 0, 0, width, height, kSizeOnly);
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetBgColor(RecordId id, COLORREF colour) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    record->ctl.bgColor = colour;
    record->ctl.colorChanged = 1;
    // Clearing this marks the colour as the box's own; all three fields are set before the redraw
    // so that the repaint sees them together.
    record->ctl.usesWindowColors = 0;
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetTextColor(RecordId id, COLORREF colour) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    record->ctl.textColor = colour;
    // colorChanged is left alone here; the setters that replace the background colour raise it.
    record->ctl.usesWindowColors = 0;
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxUseWindowColors(RecordId id, int32_t* background, int32_t* text) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (record->window != nullptr) {
        // Takes a snapshot of the colours now selected in the window's drawing context. Later
        // changes there are not followed, which is why usesWindowColors is cleared below.
        HDC dc = record->window->GetDrawingDc();
        record->ctl.bgColor = GetBkColor(dc);
        record->ctl.textColor = GetTextColor(dc);
    }
    // Reported from the record, so a control without a window still returns the colours it already
    // had.
    if (background != nullptr) *background = static_cast<int32_t>(record->ctl.bgColor);
    if (text != nullptr) *text = static_cast<int32_t>(record->ctl.textColor);
    record->ctl.usesWindowColors = 0;
    record->ctl.colorChanged = 1;
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetBorder(RecordId id, bool on) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    SetStyleBit(record->handle, WS_BORDER, on);
    RedrawBox(*record);
    return true;
}

bool CEngineControls::EditBoxSetAutoHScroll(RecordId id, bool on) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    SetStyleBit(record->handle, ES_AUTOHSCROLL, on);
    return true;
}

bool CEngineControls::EditBoxSetNumbersOnly(RecordId id, bool on) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    // Switches only the whole-number flag; the bounds and floatMode keep their values.
    if (record->edit) record->edit->intMode = on ? 1 : 0;
    return true;
}

// The bound setters pick the number mode; the last setter wins.
bool CEngineControls::EditBoxSetMin(RecordId id, int32_t value) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    // Both forms of the bound are written, because the wheel setters narrow from the float one.
    // Every int32_t fits a double exactly.
    e.intMin = value;
    e.floatMin = value;
    e.minPresent = 1;
    e.intMode = 1;
    e.floatMode = 0;
    return true;
}

bool CEngineControls::EditBoxSetMax(RecordId id, int32_t value) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    e.intMax = value;
    e.floatMax = value;
    e.maxPresent = 1;
    e.intMode = 1;
    e.floatMode = 0;
    return true;
}

bool CEngineControls::EditBoxSetMinf(RecordId id, double value) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    e.floatMin = value;
    // A minimum of 1.5 is kept as 1.5 in floatMin and as 2 in intMin.
    e.intMin = WholeMin(value);
    e.minPresent = 1;
    // Float mode is intMode and floatMode together; intMode alone means whole numbers.
    e.intMode = 1;
    e.floatMode = 1;
    return true;
}

bool CEngineControls::EditBoxSetMaxf(RecordId id, double value) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    e.floatMax = value;
    // Rounded inwards like the minimum: 8.5 stays in floatMax while intMax becomes 8.
    e.intMax = WholeMax(value);
    e.maxPresent = 1;
    e.intMode = 1;
    e.floatMode = 1;
    return true;
}

bool CEngineControls::EditBoxSetMouseWheel(RecordId id, int32_t add, int32_t sub, int32_t min, int32_t max) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    // The bounds set before are narrowed as the program gave them (floats included), never
    // widened: float bounds of 1.5..8.5 keep the box to 2..8, not to their cut ends 1..8.
    // A NaN bound counts as 0, as the whole-number check reads it.
    const double before[2] = {e.minPresent && !std::isnan(e.floatMin) ? e.floatMin : 0,
                              e.maxPresent && !std::isnan(e.floatMax) ? e.floatMax : 0};
    // An empty or reversed range, such as 0 and 0, counts as no range: bounds already present stay
    // unchanged, and absent ones are not marked present.
    const bool valid = min < max;
    // Must be worked out before minPresent is updated below, since it asks whether a bound existed
    // earlier. With 1.5..8.5 set before and 0..10 requested, low stays 1.5 and high stays 8.5, so
    // the whole bounds become 2 and 8.
    const double low = e.minPresent ? (valid ? std::max(before[0], double(min)) : before[0]) : min;
    const double high = e.maxPresent ? (valid ? std::min(before[1], double(max)) : before[1]) : max;
    e.floatWheelOn = 0;
    // Wheel stepping needs both steps to be non-zero. The float wheel is switched off first, so at
    // most one of the two kinds is on.
    e.intWheelOn = add != 0 && sub != 0;
    e.iAdd = add;
    e.iSub = sub;
    e.floatMin = low;
    e.floatMax = high;
    e.intMin = WholeMin(low);
    e.intMax = WholeMax(high);
    // Once present, a bound stays present; a call with no valid range does not remove it.
    e.minPresent = e.minPresent || valid;
    e.maxPresent = e.maxPresent || valid;
    e.intMode = 1;
    e.floatMode = 0;
    return true;
}

bool CEngineControls::EditBoxSetMouseWheelf(RecordId id, double add, double sub, double min, double max) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    if (!record->edit) return true;
    EditBoxPart& e = *record->edit;
    if (!e.minPresent) e.floatMin = 0;
    if (!e.maxPresent) e.floatMax = 0;
    // A NaN on either side makes the comparison false, so it too counts as no range given.
    const bool valid = min < max;
    // The tighter bound wins on each side: 0.5..9.5 set before and 1.25..20 requested give
    // 1.25..9.5, with whole bounds 2..9.
    const double low = e.minPresent ? (valid ? std::max(e.floatMin, min) : e.floatMin) : min;
    const double high = e.maxPresent ? (valid ? std::min(e.floatMax, max) : e.floatMax) : max;
    e.intWheelOn = 0;
    e.floatWheelOn = add != 0 && sub != 0;
    e.fAdd = add;
    e.fSub = sub;
    e.floatMin = low;
    e.floatMax = high;
    e.intMin = WholeMin(low);
    e.intMax = WholeMax(high);
    e.minPresent = e.minPresent || valid;
    e.maxPresent = e.maxPresent || valid;
    e.intMode = 1;
    e.floatMode = 1;
    return true;
}

bool CEngineControls::EditBoxReturnPressed(RecordId id, bool peek) {
    CRecordPin record = FindControl(id.value);
    if (!record || !record->edit || !record->edit->returnPressed) return false;
    // Peeking leaves before anything is cleared, so the same press can still be taken by a later
    // call.
    if (peek) return true;
    EditBoxPart& e = *record->edit;
    e.eventFlag = 0;
    e.returnPressed = 0;
    // Taking the Return press also clears the press fields of the box's default button, so a later
    // check of them does not find this press again. Numbers of 0 or below mean no button, and one
    // that is no longer found is skipped.
    if (e.defaultButtonNumber > 0)
        if (CRecordPin button = FindControlOfType(ControlNumber(e.defaultButtonNumber), kControlButton)) {
            button->button->pressedEvent = 0;
            button->button->pressedByNumber = 0;
        }
    return true;
}

bool CEngineControls::EditBoxBindValueBuffer(RecordId id, char* buffer, int32_t capacity) {
    CRecordPin record = FindControl(id.value);
    if (!record || record->type != kControlEditBox) return false;
    // Changed on the box's thread so that pointer, text and capacity switch together as seen by
    // the code that writes through them.
    OnBoxThread(*record, [&] {
        EditBoxPart& e = *record->edit;
        // Byte 0 of the buffer is the flag and the text starts at byte 1. The record keeps raw
        // pointers, so the buffer must outlive the binding; binding null ends it.
        e.boundFlag = reinterpret_cast<uint8_t*>(buffer);
        e.boundText = buffer != nullptr ? buffer + 1 : nullptr;
        e.boundCapacity = buffer != nullptr ? capacity : 0;
        // Clears capacity bytes after the flag byte, so the buffer must hold capacity + 1 bytes:
        // 17 for a capacity of 16. The flag byte itself is left as the caller set it.
        if (buffer != nullptr && capacity > 0) std::memset(buffer + 1, 0, static_cast<size_t>(capacity));
    });
    return true;
}

}  // namespace Corv
