// The steps of each kind of engine control (button, edit box, slider, list box, combo box) that the
// engine's generic paths ask of it: the control's window class, its handler's information block, what
// the kind frees when its window is destroyed, what it hides when its record is removed and what it
// gives back while the window it lies in is closed. Each control's unit describes its own kind
// (controls/ControlKinds.h gathers them); the engine host registers them before it builds the
// engine. So the class registration, the WM_DESTROY path, the record list and a closed window's
// release never switch over the kinds.
//
// Registered on the GUI thread before any control exists; read without a lock afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/user/User.h"

namespace Corv {

struct ControlRecord;
struct HandlerInfo;

// The saved procedures of the standard classes, in the order the engine keeps them.
enum StandardClassSlot : int {
    kStandardButton = 0,
    kStandardStatic = 1,
    kStandardTrackbar = 2,
    kStandardEdit = 3,
    kStandardComboBox = 4,
    kStandardListBox = 5,
};

struct ControlKind {
    int32_t type;  // ControlType
    // The engine's window class: a superclass of a standard class, whose saved procedure goes to
    // `slot`, with the class styles changed and `classProcedure` as its procedure.
    const wchar_t* baseClass;
    const wchar_t* className;
    WNDPROC classProcedure;
    UINT addStyle;
    UINT removeStyle;
    StandardClassSlot slot;
    // The information block of the record's handler; null when the record has none. Called with
    // the engine's record lock held (the lock the handler slots are written under).
    HandlerInfo* (*handlerInfo)(ControlRecord& record);
    // WM_DESTROY of the control: frees the blocks the kind's part of the record owns (may be null).
    void (*release)(ControlRecord& record);
    // Removal of the record: hides what the control shows (null: the control's own window).
    void (*hide)(ControlRecord& record);
    // The window the control lies in closed: frees the pictures of the kind's part that are made
    // from the window's pixels (the captured background is the engine's), and, when the window is
    // shown again, makes them anew from its pixels (either may be null). On the control's thread.
    void (*releasePictures)(ControlRecord& record);
    void (*restorePictures)(ControlRecord& record);
};

// Adds a kind, or replaces the kind of the same type.
void RegisterControlKind(const ControlKind& kind);
// The kind of a record type; null for windows, menus and unregistered types.
const ControlKind* FindControlKind(int32_t type);
// The registered kinds in the order of registration.
const std::vector<ControlKind>& RegisteredControlKinds();

}  // namespace Corv
