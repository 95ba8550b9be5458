// The engine's step for button messages: hover and leave tracking, the background of transparent
// buttons, and the press path (validation of the button's edit-box group, the handler, the pressed
// and checked state, the bound bytes and callbacks, engine event 6 on the owning window), with
// auto-repeat while a push button is held. GUI thread only. And the button handler base.
#pragma once

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlKind;
struct ControlRecord;

class CButtonHandler {
public:
    CButtonHandler();
    virtual ~CButtonHandler();
    CButtonHandler(const CButtonHandler&) = delete;
    CButtonHandler& operator=(const CButtonHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* userData) { info.userData = userData; }
    virtual int OnPressed() { return kHandlerNormal; }
    virtual int OnButtonUp() { return kHandlerNormal; }
    virtual int OnDoubleClick() { return kHandlerNormal; }
    virtual int OnChar(int /*character*/) { return kHandlerNormal; }
    virtual int OnMouseMove(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

// The button kind ("ce_MirButton", a superclass of "Button").
const ControlKind& ButtonKind();
LRESULT ButtonSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT ButtonProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam);
// WM_LBUTTONDOWN of a button; 0 consumes the message.
int ButtonPress(ControlContext& context, ControlRecord& record);
// WM_ERASEBKGND; true when it painted (context.result is then the answer).
bool ButtonPaintBackground(ControlContext& context, ControlRecord& record);
void StartHoverTracking(ControlRecord& record, DWORD flags, DWORD hoverTime);
void StopHoverTracking(ControlRecord& record);

}  // namespace Corv
