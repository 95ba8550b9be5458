// The engine's step for button messages: hover and leave tracking, the background of transparent
// buttons, and the press path (validation of the button's edit-box group, the handler, the pressed
// and checked state, the bound bytes and callbacks, engine event 6 on the owning window), with
// auto-repeat while a push button is held. GUI thread only.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlRecord;

LRESULT ButtonProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam);
// WM_LBUTTONDOWN of a button; 0 consumes the message.
int ButtonPress(ControlContext& context, ControlRecord& record);
// WM_ERASEBKGND; true when it painted (context.result is then the answer).
bool ButtonPaintBackground(ControlContext& context, ControlRecord& record);
void StartHoverTracking(ControlRecord& record, DWORD flags, DWORD hoverTime);
void StopHoverTracking(ControlRecord& record);

}  // namespace Corv
