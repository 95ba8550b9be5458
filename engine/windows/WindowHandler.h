// CWindowHandler: the handler base through which programs customise engine windows (the handler
// bases of the controls sit with their controls' steps). How handlers are attached, called and
// destroyed: records/HandlerInfo.h.
#pragma once

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

class CWindow;

class CWindowHandler {
public:
    CWindowHandler();
    virtual ~CWindowHandler();
    CWindowHandler(const CWindowHandler&) = delete;
    CWindowHandler& operator=(const CWindowHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    virtual int OnClose() { return kHandlerNormal; }
    virtual int OnCaptureChanged() { return kHandlerNormal; }
    virtual int OnLButtonDown(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnNcLButtonDown(int /*screenX*/, int /*screenY*/) { return kHandlerNormal; }
    virtual int OnLButtonUp(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnRButtonDown(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnRButtonUp(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnMouseMove(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnNcMouseMove(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnKeyDown(int /*keyClass*/, int /*repeat*/) { return kHandlerNormal; }
    virtual int OnChar(int /*character*/, int /*repeat*/) { return kHandlerNormal; }
    virtual int OnMouseWheel(int /*steps*/, int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnNotify(CWindow* /*sender*/, int /*value*/) { return kHandlerNormal; }
    virtual int OnEvent() { return kHandlerNormal; }
    virtual int OnBroadcast(int /*value*/) { return kHandlerNormal; }
    virtual int OnMoving(int /*x*/, int /*y*/) { return kHandlerNormal; }
    virtual int OnSizing(int /*width*/, int /*height*/) { return kHandlerNormal; }
    virtual int OnSysCommand(int /*id*/) { return kHandlerNormal; }
    virtual int OnSysMenuItem(int /*id*/) { return kHandlerNormal; }
    virtual int OnSize(int /*width*/, int /*height*/) { return kHandlerNormal; }
    virtual int OnMenuItem(int /*id*/) { return kHandlerNormal; }
    virtual bool ReservedTrue() { return true; }
    // Raw hook, called first for every message: 0 continue, 1 return *result at once, 2 pass the
    // message to DefWindowProcW at once, 3 continue and call again after the engine's handling.
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

}  // namespace Corv
