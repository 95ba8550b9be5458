// A running toolkit with a stand-in for the dev-controls panel (a plain child window that records
// how it was made), and helpers that read where a form's windows really are.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "options/Keyword.h"
#include "options/KeywordValues.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/quickform/QuickFormEngine.h"
#include "tools/quickform/QuickFormPanels.h"
#include "window/Window.h"

namespace Corv::QuickFormTesting {

// Records what the form asked of a panel. Its starting values differ from what the tests expect,
// so a call that was never made shows up.
struct FakePanel {
    CWindow* window = nullptr;
    bool childMode = false;
    bool transparent = false;
    bool hasBgColor = false;
    RgbColor bgColor;
    int32_t padX = 0, padY = 0;
    int shows = 0, redraws = 0;
    bool topmost = true;
};

// Hands out FakePanel addresses under the CDevControls pointer type. Such a pointer may only be
// passed back to this maker or to Fake; calling a CDevControls member on it would be undefined
// behaviour.
class CFakePanelMaker final : public IQuickFormPanelMaker {
public:
    CDevControls* NewDevWindow(CWindow& parent, int32_t x, int32_t y, const ckw& options) override {
        kwTable table;
        kwTable::Fill(options, table);
        auto panel = std::make_unique<FakePanel>();
        // A fixed starting size that the form is expected to replace with the one its edges give.
        panel->window = parent.ChildWindow(x, y, 250, 700);
        // An option that was not given comes back as null and counts as false.
        const bool* childMode = table.Get<bool>(kwId::Keyword204);
        panel->childMode = childMode != nullptr && *childMode;
        const bool* transparent = table.Get<bool>(kwId::Transparent);
        panel->transparent = transparent != nullptr && *transparent;
        if (const auto* colour = table.Get<kwValue::BgColor>(kwId::bgColor)) {
            panel->hasBgColor = true;
            panel->bgColor = colour->first;
        }
        if (const int32_t* pad = table.Get<int32_t>(kwId::PadX)) panel->padX = *pad;
        if (const int32_t* pad = table.Get<int32_t>(kwId::PadY)) panel->padY = *pad;
        panels.push_back(std::move(panel));
        // The address is that of the heap object, not of the vector's element, so it stays good
        // when later panels make the vector grow.
        return reinterpret_cast<CDevControls*>(panels.back().get());
    }
    CWindow* GetWindow(CDevControls& panel) override { return Fake(&panel)->window; }
    void RedrawBackground(CDevControls& panel) override { ++Fake(&panel)->redraws; }
    void SetTopmost(CDevControls& panel, bool on) override { Fake(&panel)->topmost = on; }
    void Show(CDevControls& panel) override { ++Fake(&panel)->shows; }
    // The same address on every call, so tests can compare a result slot with it.
    CDevControls* EmptyPanel() override { return reinterpret_cast<CDevControls*>(&empty); }

    static FakePanel* Fake(CDevControls* panel) { return reinterpret_cast<FakePanel*>(panel); }

    std::vector<std::unique_ptr<FakePanel>> panels;
    FakePanel empty;
};

// Where a child window's frame lies in its parent's client area (read from the platform).
inline RECT PlaceInParent(CWindow* window) {
    RECT rect{};
    HWND hwnd = window->GetWindowHandle();
    GetWindowRect(hwnd, &rect);
    // Treats the rectangle as two points, its top left and bottom right corners, and maps both
    // from screen coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

inline SIZE ClientSize(CWindow* window) {
    RECT rect{};
    GetClientRect(window->GetWindowHandle(), &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

inline std::string TitleOf(CWindow* window) {
    // Zeroed first, so a failed read gives an empty title. Titles over 511 characters are cut.
    wchar_t buffer[512] = {};
    GetWindowTextW(window->GetWindowHandle(), buffer, 512);
    std::string out;
    // Characters outside ASCII become question marks.
    for (const wchar_t* p = buffer; *p; ++p) out += static_cast<char>(*p < 128 ? *p : '?');
    return out;
}

// The colour of a client pixel as r, g, b.
inline RgbColor PixelOf(CWindow* window, int x, int y) {
    const COLORREF colour = Platform::CTestDriver::WindowPixel(window->GetWindowHandle(), x, y);
    // A COLORREF holds red in its lowest byte, so 0x0000FF gives r = 255.
    return RgbColor{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                    static_cast<int>((colour >> 16) & 0xFF)};
}

inline bool Near(const RgbColor& a, const RgbColor& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class QuickFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        ASSERT_TRUE(CCorvane::IsReady());
        // The maker is a member of the fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetQuickFormPanelMaker(&maker);
    }
    void TearDown() override {
        // Windows are closed and the messages run down while the maker is still in place, in case
        // closing a form calls on it. A window that the test has already closed is skipped.
        for (CWindow* window : mains)
            if (window->isValid()) window->CloseWindow();
        Platform::CTestDriver::WaitIdle();
        SetQuickFormPanelMaker(nullptr);
    }
    // Keeps the form's main window to close it at the end.
    void Keep(CWindow* main) {
        if (main != nullptr && main->isValid()) mains.push_back(main);
    }

    CFakePanelMaker maker;
    std::vector<CWindow*> mains;
};

}  // namespace Corv::QuickFormTesting
