// CWindow tests' shared set-up: the toolkit started once per test process (never torn down), windows
// opened through the engine host and destroyed by the engine after each test (whose record callback
// frees the CWindow), and what a person would see of them: pixels and the box of the drawn ones.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace CorvTest {

using Corv::CWindow;
using Corv::Platform::CTestDriver;

inline Corv::CWinEngineHost* Host() {
    Corv::CCorvane::Create();
    return Corv::GetEngineGlobals().host.load();
}

// Destroys an engine window on the GUI thread; the record callback deletes its CWindow.
inline void DestroyEngineWindow(HWND hwnd) {
    if (hwnd != nullptr && IsWindow(hwnd))
        SendMessageW(Host()->GetEngine()->Status().Window(), Corv::kEngineMessage, Corv::kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
}

// Whether two colours are within `tolerance` in every channel.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kBlack = 0x000000;

    // A top-level window, cleared to white with black text, updating only when asked.
    CWindow* Open(int width = 240, int height = 160, const Corv::ckw& options = Corv::kwNone) {
        CWindow* window = Corv::NewWindow(Host(), 60, 60, width, height, "window test", options);
        EXPECT_TRUE(window->isValid());
        Track(window);
        if (window->isValid()) {
            window->SetAutoUpdate(0);
            window->Cls(Corv::RgbColor{255, 255, 255});
            window->SetFgColor(Corv::RgbColor{0, 0, 0});
            window->SetFont("Arial,16");
        }
        return window;
    }
    void Track(CWindow* window) {
        if (window != nullptr && window->GetWindowHandle() != nullptr)
            m_opened.push_back(window->GetWindowHandle());
    }
    void TearDown() override {
        for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) DestroyEngineWindow(*it);
        m_opened.clear();
    }

    // What the window shows: its pixels after a forced update.
    static Corv::Platform::CPixelImage Shown(CWindow* window) {
        window->Update(0);
        Corv::Platform::CPixelImage image;
        CTestDriver::ReadWindow(window->GetWindowHandle(), &image);
        return image;
    }
    static COLORREF At(const Corv::Platform::CPixelImage& image, int x, int y) {
        const uint32_t rgb = image.At(x, y);  // 0x00RRGGBB
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    // The box of pixels that differ from the background by more than the tolerance; empty (left >
    // right) when there is none.
    static RECT InkBox(const Corv::Platform::CPixelImage& image, COLORREF background, int tolerance = 60) {
        return InkBoxIn(image, background, RECT{0, 0, image.width, image.height}, tolerance);
    }
    // The same inside an area (right and bottom exclusive).
    static RECT InkBoxIn(const Corv::Platform::CPixelImage& image, COLORREF background, RECT area,
                         int tolerance = 60) {
        RECT box{image.width, image.height, -1, -1};
        area.right = std::min<LONG>(area.right, image.width);
        area.bottom = std::min<LONG>(area.bottom, image.height);
        for (int y = std::max<LONG>(area.top, 0); y < area.bottom; ++y)
            for (int x = std::max<LONG>(area.left, 0); x < area.right; ++x)
                if (!Near(At(image, x, y), background, tolerance)) {
                    box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }
    static bool Empty(const RECT& box) { return box.left > box.right; }

private:
    std::vector<HWND> m_opened;
};

}  // namespace CorvTest
