// DispatchContext: one message of an engine window on its way through the main handler.
//
// Built on the stack by the procedure that received the message, on the thread that owns the
// window. The main handler offers the message to the raw hook, turns Windows messages into engine
// events for the handler objects, updates the window's state flags, raises events and finally lets
// DefWindowProcW run unless a step consumed the message.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CEngineCore;
class CCloseState;
class CEngineWindow;
struct ControlRecord;

class DispatchContext {
public:
    void Init(CEngineCore* engine, ControlRecord* record);
    LRESULT HandleMessage(ControlRecord* record, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Engine message 1046 on an engine window; true when the sub-code consumed the message.
    bool OnEngineMessage();

    HWND hwnd = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT message = 0;
    ControlRecord* record = nullptr;
    LRESULT result = 0;
    CEngineWindow* window = nullptr;
    bool hookSuppressed = false;
    CEngineCore* engine = nullptr;

private:
    // Each returns true when the message is consumed (the result is in `result`).
    bool Handle();
    bool OnDestroy();
    bool OnClose();
    bool PressCloseControl(CCloseState& close);
    bool OnCommand();
    bool OnSysCommand();
    bool OnSize();
    bool OnSizing();
    bool OnChar();
    bool OnKeyDown();
    bool OnMouse();  // mouse messages and capture changes (windows/MouseInput.cpp)
    // Messages of the window's controls (controls/WindowControlMessages.cpp).
    bool OnControlCommand(ControlRecord& control, int notification);
    bool OnSliderScroll();
    bool OnControlColor();
    bool OnNotify();
    // A toolkit control handle lets go of the state buffers its record writes into.
    void OnReleaseLink();
    bool OnMouseMove(int x, int y);
    bool OnResizeRequest(int32_t width, int32_t height, bool notify);
    void KeepClientInDrawableArea();
    // Delivers an event; answer 3 sets the primary's second-call flag and delivers it again.
    int Deliver(int code, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
    void Repeat(int answer, int code, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
};

}  // namespace Corv
