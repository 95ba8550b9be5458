// Tools on a real X display (Xvfb started by this executable), as the screen shows them: the rows a
// dev panel grows into, a dev panel's radio buttons clicked by a person, and a colour selector
// placed inside a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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
    // What the screen shows of a button's client area right of its first `fromX` columns.
    static CPixelImage ScreenOfButton(CWindow* panel, HWND button, int fromX) {
        EXPECT_TRUE(CTestDriver::WaitIdle());
        EXPECT_TRUE(CTestDriver::FlushDisplay(panel->GetWindowHandle()));
        RECT client{};
        GetClientRect(button, &client);
        const POINT origin = ClientOnScreen(button, fromX, 0);
        CPixelImage image;
        EXPECT_TRUE(Server().ReadScreen(
            RECT{origin.x, origin.y, origin.x + client.right - fromX, origin.y + client.bottom}, &image));
        return image;
    }
    // Pixels unlike the last one of their row (the background beside a caption).
    static int Ink(const CPixelImage& image) {
        int ink = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ink += CorvTest::Near(image.At(x, y), image.At(image.width - 1, y), 60) ? 0 : 1;
        return ink;
    }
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

// A person rests the pointer on a radio button of a dev panel, clicks it and leaves the pointer
// there: it is checked, and every button of the group still shows its caption as before.
TEST_F(ToolsOnDisplay, ARadioButtonClickedWithThePointerLeftOnItKeepsItsCaption) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    CWindow* main = Open(200, 100);
    auto* panel = new CDevControls(main, "Radios", kwNone);
    ASSERT_NE(panel->GetWindow(), nullptr);
    Track(panel->GetWindow());
    const ButtonGroup group = panel->AddRadioButtons("One\nTwo\nThree");
    constexpr int kCaptionFrom = 16;  // right of the mark
    std::vector<HWND> buttons;
    std::vector<CPixelImage> before;
    for (int k = 0; k < 3; ++k) {
        buttons.push_back(group.GetButton(k)->GetWindowHandle());
        ASSERT_NE(buttons.back(), nullptr);
        before.push_back(ScreenOfButton(panel->GetWindow(), buttons.back(), kCaptionFrom));
        ASSERT_GT(Ink(before.back()), 20) << "no caption on button " << k;
    }

    RECT client{};
    GetClientRect(buttons[2], &client);
    const POINT on = ClientOnScreen(buttons[2], client.right / 2, client.bottom / 2);
    ASSERT_TRUE(Server().MovePointer(on.x, on.y));
    Sleep(300);
    ASSERT_TRUE(Server().Button(1, true));
    Sleep(100);
    ASSERT_TRUE(Server().Button(1, false));
    Sleep(300);
    CTestDriver::WaitIdle();
    EXPECT_EQ(group.GetChecked(), 2);
    for (int k = 0; k < 3; ++k) {
        const CPixelImage after = ScreenOfButton(panel->GetWindow(), buttons[k], kCaptionFrom);
        ASSERT_EQ(after.width, before[k].width);
        int changed = 0;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x)
                changed += CorvTest::Near(after.At(x, y), before[k].At(x, y)) ? 0 : 1;
        EXPECT_EQ(changed, 0) << "the caption of button " << k << " changed";
    }
    if (const char* dir = std::getenv("CORV_SNAPSHOT_DIR"))
        CTestDriver::SaveWindowPng(panel->GetWindow()->GetWindowHandle(),
                                   std::string(dir) + "/radio-clicked.png");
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
