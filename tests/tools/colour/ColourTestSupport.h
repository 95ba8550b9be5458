// What the colour-tool tests share: a started toolkit with a parent window whose handler counts
// the notifications it receives, and the user's mouse on a window.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/WindowHandler.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv::ColourTests {

using Platform::CTestDriver;

// The fixture gives a test a live window to act on: set-up starts the toolkit, opens a parent
// under the engine's host, hooks the counter in as its secondary handler and waits until the
// toolkit is idle. The mouse helpers send their input and then wait for idle too, so a test can
// read the counter or a pixel straight after calling one. Tear-down releases the mouse before it
// closes the window.
inline const RgbColor kParentBackground{40, 60, 90};

// Counts code-0 notifications and remembers their sender (GUI thread writes, tests read).
class NotificationCounter : public CWindowHandler {
public:
    int OnNotify(CWindow* sender, int code) override {
        if (code == 0) {
            // Stored before the count goes up, so a test that has seen the new count doesn't read
            // a sender older than it.
            lastSender = sender;
            ++count;
        }
        return kHandlerNormal;
    }
    std::atomic<int> count{0};
    std::atomic<CWindow*> lastSender{nullptr};
};

class ParentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        parent = NewWindow(GetEngineGlobals().host.load(), 60, 60, 560, 420, "colours",
                           kw::bgColor(kParentBackground));
        ASSERT_TRUE(parent->isValid());
        parent->Cls(kParentBackground);
        parent->Show(true);
        // The window gets the address of a fixture member, so TearDown has to close it before the
        // fixture goes away.
        parent->SetSecondaryHandler(&counter, nullptr);
        CTestDriver::WaitIdle();
    }
    void TearDown() override {
        // A test may end after Press with the button still down, which would carry over into the
        // next one.
        CTestDriver::MouseUp();
        CTestDriver::WaitIdle();
        parent->CloseWindow();
        CTestDriver::WaitIdle();
    }

    static void MoveTo(HWND hwnd, int x, int y) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::WaitIdle();
    }
    static void Press(HWND hwnd, int x, int y) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::MouseDown();
        CTestDriver::WaitIdle();
    }
    static void Release() {
        CTestDriver::MouseUp();
        CTestDriver::WaitIdle();
    }
    static RgbColor Pixel(HWND hwnd, int x, int y) {
        return RgbColor::FromColorRef(CTestDriver::WindowPixel(hwnd, x, y));
    }

    CWindow* parent = nullptr;
    NotificationCounter counter;
};

}  // namespace Corv::ColourTests
