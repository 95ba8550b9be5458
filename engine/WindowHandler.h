// The handler bases through which programs customise engine windows and controls.
//
// A handler is registered with a record (CWinEngine::AttachHandler and its twins), which stores the
// engine and the user data in it and calls Init. The engine calls the slots on the thread that owns
// the window, inside the window's message lock, with the in-use count raised. Before each message it
// refreshes the control id, name and owner and clears the second-call flag.
//
// Destruction detaches the handler from every record under the engine's record lock and then waits
// until no slot of it runs on another thread (a handler may also be destroyed from inside its own
// slot: that thread does not wait for itself, and the engine stops touching the object once the slot
// returns).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/ControlType.h"
#include "platform/base/Types.h"

namespace Corv {

class CWinEngine;
class CWindow;

// The per-call information shared by every handler base.
struct HandlerInfo {
    CWinEngine* engine = nullptr;
    int32_t controlId = -1;
    void* userData = nullptr;
    const char* name = nullptr;
    bool secondCall = false;
    std::atomic<int32_t> inUse{0};
    void* owner = nullptr;
};

// Keeps track of live handler objects, so that the engine never lowers the in-use count of a
// handler that destroyed itself inside its slot.
class CHandlerRegistry {
public:
    static void Add(const void* handler);
    static void Remove(const void* handler);
    // Lowers the count when the handler still exists.
    static void EndCall(const void* handler, std::atomic<int32_t>& inUse);
    // Whether the calling thread is inside a slot of the handler right now.
    static bool InsideOwnSlot(const void* handler);
    static void EnterSlot(const void* handler);
    static void LeaveSlot(const void* handler);
};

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

class CEditBoxHandler {
public:
    // ValidateText's "no verdict": the engine applies its own checks.
    static constexpr int kNoVerdict = 7;

    CEditBoxHandler();
    virtual ~CEditBoxHandler();
    CEditBoxHandler(const CEditBoxHandler&) = delete;
    CEditBoxHandler& operator=(const CEditBoxHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    virtual int OnChar(int /*character*/) { return kHandlerNormal; }
    virtual int OnMouseWheel(int /*steps*/) { return kHandlerNormal; }
    virtual int ValidateText(const char* /*text*/) { return kNoVerdict; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

// Per-call information the engine stores before each message (second call cleared by passing 0).
void SetHandlerInfo(HandlerInfo& info, int32_t controlId, const char* name, void* owner, bool secondCall);
inline void SetHandlerSecondCall(HandlerInfo& info, bool value) {
    info.secondCall = value;
}

}  // namespace Corv
