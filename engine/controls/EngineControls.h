// CEngineControls: the engine's controls facet, a layer over the windows facet
// (windows/EngineWindows.h) and through it over the engine's core (host/EngineCore.h).
//
// It creates list boxes, edit boxes and sliders (the controls layer creates buttons and combo
// boxes), and keeps the operations on controls by number and by id that the toolkit's control
// handles call, and the edit box's break request. Code holding the core reaches it as
// core.Controls().
#pragma once

#include <cstdint>

#include "engine/windows/EngineWindows.h"

namespace Corv {

// Where the Parts know one operation by two names, the second is an inline forwarder beside the first.
class CEngineControls : public CEngineWindows {
public:
    // ---- Handlers of the control kinds (controls/*Proc.cpp) ----
    // As AttachHandler: the handler goes into the slot of the live record with the 0-based id; a
    // null handler empties the slot. False for an id without a live record.
    bool EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData);
    bool ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData);
    bool SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData);
    bool ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData);
    bool ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData);

    // ---- Controls by number (controls/ControlCreators.cpp, controls/ControlOps.cpp) ----
    // The creators of list boxes, edit boxes and sliders; RegisterRecordCreators installs them as
    // the creators of their types.
    static void RegisterRecordCreators();
    HWND BuildListBox(ControlRecord& request);
    HWND BuildEditBox(ControlRecord& request);
    HWND BuildSlider(ControlRecord& request);
    // The creators of buttons and combo boxes; the controls layer defines them and installs them as
    // the creators of their types (controls/creation/), since they build the controls' styles.
    HWND BuildButton(ControlRecord& request);
    HWND BuildComboBox(ControlRecord& request);
    // Sizes the control to its text (or to its fixed size) and notes where the text goes; runs on
    // the thread that owns the control, which paints from what it notes (the caller waits).
    bool SizeControlToText(ControlRecord* record, bool redraw, HDC dc);
    bool SetControlFont(ControlRecord* record, const char* fontText);
    HBRUSH GetControlBrush(ControlRecord* record, HDC dc);
    const char* GetButtonText(int32_t number);
    const char* ButtonGetText(int32_t number) { return GetButtonText(number); }
    bool RedrawButton(int32_t number);
    bool ButtonRedraw(int32_t number) { return RedrawButton(number); }
    bool SetButtonBgColor(int32_t number, COLORREF colour);
    bool ButtonSetBgColor(int32_t number, COLORREF colour) { return SetButtonBgColor(number, colour); }
    bool SetButtonTextColor(int32_t number, COLORREF colour);
    bool ButtonSetTextColor(int32_t number, COLORREF colour) { return SetButtonTextColor(number, colour); }
    bool IsButtonChecked(int32_t number);

    // ==== Controls by id: what the toolkit's control handles call ====
    // (controls/ControlOpsById.cpp, controls/EditBoxOpsById.cpp; the record-level steps they share
    // are in controls/ControlRecordOps.h.) Each finds the live record with the id (in use, not
    // deleted) and gives false, 0 or a zero pair without one; unless a comment says otherwise the
    // record's type is not checked. "Redraw" refreshes the geometry (copied to the window) and
    // invalidates with erasing unless the control's redraws are suppressed.

    // Generic controls.
    bool ControlShowWindow(ControlNumber number, int command);
    bool ButtonShowWindow(RecordId id, bool show);
    // Sub-code 16 to the control window: the thread that owns it gives it the focus.
    bool SetFocusById(RecordId id);

    // Buttons. The move is handed to the button's own thread (sub-code 0, the button lays itself
    // out); true when that send answered non-zero.
    bool ButtonSetLocation(RecordId id, int32_t x, int32_t y);
    // Halves of 0 keep the current request, a negative half refuses the call; re-renders a styled
    // look, sizes the button to its text and redraws.
    bool ButtonSetSize(RecordId id, int32_t width, int32_t height);
    bool ButtonSetFont(RecordId id, HFONT font);
    bool ButtonRebuild(RecordId id);
    bool ButtonClearSize(RecordId id, bool clearWidth, bool clearHeight);
    // The pressed flag (set by a press); unless peek it is cleared, and the edit box whose Enter
    // pressed the button loses its event and Return flags, so the two count once.
    bool ButtonPressed(RecordId id, bool peek);
    // The pressed flag set without an event (live button records only).
    bool ButtonSetPressed(RecordId id);
    // The released flag, cleared unless peek.
    bool ButtonUnpressed(RecordId id, bool peek);
    // Hover tracking with the hover time (ms): the button window hears hover and leave.
    bool ButtonSetHoverTracking(RecordId id, int32_t hoverTime);
    // The bound state buffer of a button (flag byte, state byte) or slider (flag byte, int32 value)
    // and its change callback; null buffers unbind. Changed on the control's thread, so a write in
    // progress never meets a buffer that goes away.
    bool ButtonBindStateBuffer(RecordId id, uint8_t* pressed, uint8_t* checked);
    bool SliderBindValueBuffer(RecordId id, uint8_t* changed, int32_t* value);
    // Clears the bound buffers of the button or slider whose window this is, removed or not (what a
    // control link's release asks for); false when no such record exists.
    bool UnbindControlLink(HWND control);

    // Sliders.
    bool SliderSetLocation(RecordId id, int32_t x, int32_t y);
    bool SliderSetPos(RecordId id, int32_t position);
    // Clamped into the float range (either order of its bounds); the step is the value's place
    // among the slider's resolution steps (0 for a range of width 0).
    bool SliderSetPosf(RecordId id, double value);
    // The moved flag of an in-use slider record, cleared unless peek.
    bool SliderMoved(ControlRecord* record, bool peek);
    int32_t SliderGetPos(HWND slider);
    // Fits a horizontal slider's height to its thumb and, when shown, its value or title line.
    bool FitSliderHeight(ControlRecord* record, bool invalidate);

    // Edit boxes: ids 0-based unless the parameter is a number.
    const char* EditBoxGetText(RecordId id, int32_t* length);
    bool EditBoxSetText(RecordId id, const char* text);
    bool EditBoxClearText(RecordId id);
    bool EditBoxEnable(RecordId id, bool enable);
    bool EditBoxSetAutoUpdate(RecordId id, bool on, bool redrawNow);
    int32_t EditBoxGetID(RecordId id);
    POINT EditBoxGetLocation(RecordId id);
    SIZE EditBoxGetSize(RecordId id);
    SIZE EditBoxGetCachedSize(RecordId id);
    int32_t EditBoxGetWidth(RecordId id);
    int32_t EditBoxGetHeight(RecordId id);
    bool EditBoxGetFrameSizes(RecordId id, SIZE* border, SIZE* clientEdge);
    int32_t EditBoxGetWheelValue(RecordId id);
    bool EditBoxWheelMoved(RecordId id, bool peek);
    bool EditBoxShowWindow(ControlNumber number, bool hide);
    bool EditBoxShow(ControlNumber number, bool show);
    bool EditBoxSetFont(ControlNumber number, HFONT font);
    bool EditBoxSetLocation(RecordId id, int32_t x, int32_t y);
    bool EditBoxSetSize(RecordId id, int32_t width, int32_t height);
    bool EditBoxSetBgColor(RecordId id, COLORREF colour);
    bool EditBoxSetTextColor(RecordId id, COLORREF colour);
    bool EditBoxUseWindowColors(RecordId id, int32_t* background, int32_t* text);
    bool EditBoxSetBorder(RecordId id, bool on);
    bool EditBoxSetAutoHScroll(RecordId id, bool on);
    bool EditBoxSetNumbersOnly(RecordId id, bool on);
    bool EditBoxSetMin(RecordId id, int32_t value);
    bool EditBoxSetMax(RecordId id, int32_t value);
    bool EditBoxSetMinf(RecordId id, double value);
    bool EditBoxSetMaxf(RecordId id, double value);
    bool EditBoxSetMouseWheel(RecordId id, int32_t add, int32_t sub, int32_t min, int32_t max);
    bool EditBoxSetMouseWheelf(RecordId id, double add, double sub, double min, double max);
    // The Return flag; unless peek, when it was set, the box's event and Return flags and the
    // pressed flag of the default button it pressed are cleared.
    bool EditBoxReturnPressed(RecordId id, bool peek);
    // The program's buffer: byte 0 the entered flag, then `capacity` bytes of text (cleared here).
    bool EditBoxBindValueBuffer(RecordId id, char* buffer, int32_t capacity);
    // ==== End of controls by id ====

    // The break request of an edit box's Ctrl+C: system command 32 to the window unless the break is
    // disabled (controls/EditBoxProc.cpp); whether it was sent.
    bool BreakRequest(HWND window);
    bool SendBreakCommand(HWND window) { return BreakRequest(window); }

protected:
    CEngineControls(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance)
        : CEngineWindows(ownerWindow, ownerWindow2, instance) {}
    ~CEngineControls() = default;
};

inline CEngineControls& CEngineCore::Controls() {
    return static_cast<CEngineControls&>(*this);
}

}  // namespace Corv
