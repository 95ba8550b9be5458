// The engine's part of every control's window procedure.
//
// Each engine control is a superclassed standard control: its class procedure finds the control's
// record and hands the message to the engine's step for its type (buttons: ButtonProc.h; edit
// boxes: EditBoxProc.h; sliders: SliderProc.h; list and combo boxes: ListProc.h, ComboProc.h),
// which asks the handler's raw hook, handles what the engine takes over, raises engine events on
// the owning window and finally lets the standard procedure of the base class run.
//
// Threads: everything runs on the thread that owns the control (the GUI thread); a raised event
// wakes a thread that waits for events. Handler slots are called with their in-use count raised.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWinEngine;
class CEngineWindow;
struct ControlRecord;

// The saved procedures of the standard classes, in the order the engine keeps them.
enum StandardClassSlot : int {
    kStandardButton = 0,
    kStandardStatic = 1,
    kStandardTrackbar = 2,
    kStandardEdit = 3,
    kStandardComboBox = 4,
    kStandardListBox = 5,
};

// The raw message slot of one kind of control handler (ControlRecord::Call...MessageHook).
using ControlMessageHook = int (ControlRecord::*)(UINT message, WPARAM wParam, LPARAM lParam,
                                                  LRESULT* result);

// One message of a control on its way through the engine's step.
struct ControlContext {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    HWND hwnd = nullptr;
    ControlRecord* record = nullptr;
    ControlRecord* owner = nullptr;   // the owning window's record
    CEngineWindow* window = nullptr;  // the engine window the control sits in
    LRESULT result = 0;
    bool internalCall = false;  // the engine forwards the message itself: the raw hook is not asked
    CWinEngine* engine = nullptr;
    ControlMessageHook hook = nullptr;  // set by BeginStep
    int hookAnswer = 0;                 // the hook's first answer (0 when it was not asked)

    void Init(ControlRecord* control, HWND controlWindow, UINT msg, WPARAM wp, LPARAM lp);
    // The base class's procedure for this message.
    LRESULT CallStandard(StandardClassSlot slot) const;
    // Raises an engine event on the owning window.
    void RaiseOnOwner(int code) const;
    HWND OwnerWindow() const;

    // The handler's raw hook brackets the engine's step. BeginStep prepares the handler and asks
    // the hook first (not for a message the engine forwards itself); true when the hook settled
    // the message, with the answer in `result`: its own answer (1) or the base class's (2).
    // EndStep asks a hook that wanted to be called again once more (not on WM_DESTROY or
    // WM_NCDESTROY: the record is detached by then) and returns the base class's answer.
    bool BeginStep(ControlMessageHook messageHook, StandardClassSlot slot);
    LRESULT EndStep(StandardClassSlot slot);
};

// The class procedures of "ce_MirButton", "ce_MirEditBox", "ce_MirTrackbar", "ce_MirListBox" and
// "ce_MirComboBox": a message without a usable record goes to the base class's procedure.
LRESULT ButtonClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_DESTROY of a control: releases the engine's blocks, detaches the record from its window and
// calls the record's delete callback with its user data.
void DetachDestroyedControl(ControlContext& context);

// Hover texts of controls (shown through the record's hover callback in the host's hover window).
// The hover state word: bit 0 armed (tracking the pointer's rest), bit 1 captured (the text is up).
bool ArmHoverTracking(ControlRecord& record, LPARAM point);
bool StartHoverCapture(ControlRecord& record, LPARAM point);
bool EndHoverCapture(ControlRecord& record, LPARAM point);
inline constexpr LPARAM kAnyPoint = -1;

}  // namespace Corv
