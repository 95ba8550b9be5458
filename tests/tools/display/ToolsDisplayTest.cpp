// Tools on a real X display (Xvfb started by this executable), as the screen shows them: the rows a
// dev panel grows into, and a colour selector placed inside a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../window/WindowTestSupport.h"
#include "controls/kinds/EditBox.h"
#include "options/KeywordConstructors.h"
#include "platform/sdl/SdlTestSupport.h"
#include "tools/colour/ColorSelector.h"
#include "tools/devpanel/DevControls.h"

namespace {

using namespace Corv;
using Corv::Platform::CPixelImage;
using Corv::Platform::CTestDriver;
using CorvSdlTest::ClientOnScreen;
using CorvSdlTest::CXvfbEnvironment;
using CorvSdlTest::Server;

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class ToolsOnDisplay : public CorvTest::WindowTest {
protected:
    // What the screen shows of an area of a window's client area, once the top-level window it
    // lies in is presented.
    static CPixelImage Screen(CWindow* window, RECT area, CWindow* topLevel = nullptr) {
        window->Update(0);
        EXPECT_TRUE(CTestDriver::WaitIdle());
        EXPECT_TRUE(CTestDriver::FlushDisplay((topLevel != nullptr ? topLevel : window)->GetWindowHandle()));
        const POINT origin = ClientOnScreen(window->GetWindowHandle(), area.left, area.top);
        CPixelImage image;
        EXPECT_TRUE(Server().ReadScreen(
            RECT{origin.x, origin.y, origin.x + area.right - area.left, origin.y + area.bottom - area.top}, &image));
        return image;
    }
    static int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
};

// An input box after a button starts below the panel's old bottom: the rows between show the
// navy-to-black gradient going on, not a black band.
TEST_F(ToolsOnDisplay, RowsADevPanelGrowsIntoShowItsGradient) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    CWindow* main = Open(200, 100);
    auto* panel = new CDevControls(main, "Grow", kwNone);
    ASSERT_NE(panel->GetWindow(), nullptr);
    Track(panel->GetWindow());
    panel->SetBgGradient(RgbColor{0, 0, 128}, RgbColor{0, 0, 0}, true);
    panel->AddButton("One");
    const int32_t oldBottom = PackedHigh(panel->GetWindow()->GetWindowSize());
    panel->AddInputBox("Value");
    const int32_t boxY = panel->Records().back().y;
    ASSERT_GT(boxY, oldBottom);
    const CPixelImage rows = Screen(panel->GetWindow(), RECT{100, oldBottom - 1, 101, boxY});
    ASSERT_EQ(rows.height, boxY - oldBottom + 1);
    const int above = Blue(rows.At(0, 0));
    EXPECT_GT(above, 90);  // still mostly navy this high up
    for (int y = 1; y < rows.height; ++y)
        EXPECT_NEAR(Blue(rows.At(0, y)), above, 3) << "row " << oldBottom - 1 + y;
}

// Placed with at=, the selector shows the labels of its three boxes as it does without.
TEST_F(ToolsOnDisplay, AColourSelectorPlacedInAWindowShowsItsBoxLabels) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    CWindow* window = Open(420, 300);
    window->Update(0);
    auto* selector = new ColorSelector(window, 0, 0, kw::At(20, 20));
    CTestDriver::WaitIdle();
    CWindow* panel = selector->GetWindow();
    ASSERT_EQ(panel->GetWindowPos(), PackPair(20, 20));
    const PackedPair size = panel->GetWindowSize();
    const CPixelImage image = Screen(panel, RECT{0, 0, PackedLow(size), PackedHigh(size)}, window);
    for (int channel = 0; channel < 3; ++channel) {
        const ControlLabel& label = selector->GetInputBox(channel)->GetLabelRect();
        int ink = 0;
        for (int y = label.y; y < label.y + label.height; ++y)
            for (int x = label.x; x < label.x + 30; ++x) ink += CorvTest::Near(image.At(x, y), 0xFFFFFF, 60) ? 0 : 1;
        EXPECT_GT(ink, 10) << "no label beside box " << channel;
    }
    if (const char* dir = std::getenv("CORV_SNAPSHOT_DIR"))
        CTestDriver::SaveWindowPng(panel->GetWindowHandle(), std::string(dir) + "/colour-selector-at.png");
}

}  // namespace
