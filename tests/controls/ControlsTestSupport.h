// Shared set-up of the control tests: a toolkit window (WindowTest, tests/window) to put controls
// on, and what a user does to them through the test driver: clicks, keys, the wheel, and waiting
// until the GUI thread has handled it all.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/host/EngineCore.h"
#include "engine/records/RecordList.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "window/Window.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {

using Corv::Platform::CTestDriver;

// The control's window centre in its own client coordinates.
inline POINT CentreOf(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    return POINT{r.right / 2, r.bottom / 2};
}

inline void ClickCentre(HWND control) {
    const POINT c = CentreOf(control);
    CTestDriver::Click(control, c.x, c.y);
    CTestDriver::WaitIdle();
}

// Keys typed into the control after it got the focus.
inline void TypeInto(HWND control, const std::wstring& text) {
    ClickCentre(control);
    CTestDriver::TypeText(text);
    CTestDriver::WaitIdle();
}

inline void PressKey(UINT key) {
    CTestDriver::PressKey(key);
    CTestDriver::WaitIdle();
}

// One wheel notch over the control (delta 120 turns away from the user).
inline void WheelOver(HWND control, int delta) {
    const POINT c = CentreOf(control);
    CTestDriver::MoveMouseTo(control, c.x, c.y);
    CTestDriver::Wheel(delta);
    CTestDriver::WaitIdle();
}

// The engine record of a control by its 1-based id, pinned while the holder lives.
inline Corv::CRecordPin RecordOf(CWindow* window, int32_t id) {
    return window->GetEngine()->FindRecordInUse(id - 1);
}

inline std::string WindowTextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace CorvTest
