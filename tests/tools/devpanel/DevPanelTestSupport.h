// Dev-panel tests' shared set-up: the toolkit started once per process, panels made on the hidden
// main window (top-level) or on an ordinary window (child mode), and every window made by a test
// destroyed after it (the panel goes with its window through its clean-up callback).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/PackedPair.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace CorvTest {

using namespace Corv;
using Corv::Platform::CTestDriver;

class DevPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        ASSERT_TRUE(CCorvane::IsReady());
    }
    void TearDown() override {
        CTestDriver::MouseUp();
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (*it != nullptr && IsWindow(*it))
                SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                             reinterpret_cast<LPARAM>(*it));
        m_windows.clear();
        CTestDriver::WaitIdle();
    }

    static CEngineCore* Engine() { return GetEngineGlobals().host.load()->GetEngine(); }
    static CWindow* Main() { return CCorvane::GetMainWindow(); }

    // A top-level panel on the main window.
    CDevControls* Panel(const char* title = nullptr, const ckw& options = kwNone) {
        CDevControls* panel = new CDevControls(Main(), title, options);
        EXPECT_NE(panel->GetWindow(), nullptr);
        if (panel->GetWindow() != nullptr) Track(panel->GetWindow());
        return panel;
    }
    // A program's top-level window, shown: it counts as a primary window.
    CWindow* Window(int width = 600, int height = 500) {
        CWindow* window = CCorvane::NewWindow(40, 40, width, height);
        EXPECT_TRUE(window->isValid());
        window->Show(true);
        Track(window);
        CTestDriver::WaitIdle();
        return window;
    }
    void Track(CWindow* window) { m_windows.push_back(window->GetWindowHandle()); }

    static int32_t ClientWidth(CWindow* w) { return PackedLow(w->GetWindowSize()); }
    static int32_t ClientHeight(CWindow* w) { return PackedHigh(w->GetWindowSize()); }
    static RECT RectIn(HWND control, HWND parent) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Whether two colours are within the tolerance in every channel (gradients and blends).
    static bool Near(COLORREF a, COLORREF b, int tolerance = 6) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }
    static COLORREF Pixel(CWindow* w, int x, int y) {
        w->Update(0);
        CTestDriver::WaitIdle();
        return CTestDriver::WindowPixel(w->GetWindowHandle(), x, y);
    }

private:
    std::vector<HWND> m_windows;
};

}  // namespace CorvTest
