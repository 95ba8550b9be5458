// The engine's part of every control's window procedure, shared by the control kinds.
//
// Each engine control is a superclassed standard control: its class procedure (RunControlStep) finds
// the control's record and hands the message to the step of its kind (buttons: ButtonProc.h; edit
// boxes: EditBoxProc.h; sliders: SliderProc.h; list and combo boxes: ListProc.h, ComboProc.h), which
// asks the handler's raw hook, handles what the engine takes over, raises engine events on the
// owning window and finally lets the standard procedure of the base class run.
//
// Threads: everything runs on the thread that owns the control (the GUI thread); a raised event
// wakes a thread that waits for events. Handler slots are called with their in-use count raised.
#pragma once

#include <cstdint>

#include "engine/records/ControlKind.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineCore;
class CEngineWindow;
struct ControlRecord;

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
    CEngineCore* engine = nullptr;
    ControlMessageHook hook = nullptr;  // set by BeginStep
    int hookAnswer = 0;                 // the hook's first answer (0 when it was not asked)

    void Init(ControlRecord* control, HWND controlWindow, UINT msg, WPARAM wp, LPARAM lp);
    // The base class's procedure for this message.
    LRESULT CallStandard(StandardClassSlot slot) const;
    // Raises an engine event on the owning window.
    void RaiseOnOwner(int code) const;
    HWND OwnerWindow() const;

    // The handler's raw hook brackets the engine's step. BeginStep prepares the handler and asks
    // the hook first; true when the hook settled the message, with the answer in `result`: its own
    // answer (1) or the base class's (2).
    // EndStep asks a hook that wanted to be called again once more (not on WM_DESTROY or
    // WM_NCDESTROY: the record is detached by then) and returns the base class's answer.
    bool BeginStep(ControlMessageHook messageHook, StandardClassSlot slot);
    LRESULT EndStep(StandardClassSlot slot);
};

// A kind's step for one message of a control whose record is usable.
using ControlStep = LRESULT (*)(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message,
                                WPARAM wParam, LPARAM lParam);

// The class procedure of every engine control: pins the control's record (so its memory stays while
// the step runs, also when the step destroys it) and runs the kind's step when the record is usable:
// in use, or deleted and the message is WM_DESTROY, and with an engine window when `needsWindow`.
// Any other message goes to the base class's procedure.
LRESULT RunControlStep(StandardClassSlot slot, ControlStep step, bool needsWindow, HWND hwnd, UINT message,
                       WPARAM wParam, LPARAM lParam);

// Sets the second-call flag of the control's handler before a slot is called once more. Taken under
// the record lock, so a handler detached meanwhile is not touched.
void SetControlSecondCall(ControlRecord& record);

// Hover texts of controls (shown through the record's hover callback in the host's hover window).
// The hover state word: bit 0 armed (tracking the pointer's rest), bit 1 captured (the text is up).
bool ArmHoverTracking(ControlRecord& record, LPARAM point);
bool StartHoverCapture(ControlRecord& record, LPARAM point);
bool EndHoverCapture(ControlRecord& record, LPARAM point);
inline constexpr LPARAM kAnyPoint = -1;

}  // namespace Corv
