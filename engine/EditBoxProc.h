// The engine's step for edit-box messages: characters (typing block, Tab order, the number-only
// filter, Escape, Enter with validation, the bound buffer and the default button), the wheel
// stepping of number boxes, and the Ctrl+C break request. GUI thread only.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlRecord;

LRESULT EditBoxProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                    LPARAM lParam);
// WM_CHAR; 0 consumes the character.
int EditBoxChar(ControlContext& context, ControlRecord& record);
// WM_MOUSEWHEEL; 0 consumes the message.
int EditBoxWheel(ControlContext& context, ControlRecord& record);
// Empties the box and frees its text copies; redraws unless its updates are off.
bool ClearEditBox(ControlRecord& record);

}  // namespace Corv
