// What the panel's repaints leave on its canvas and on the screen: the rows below each new control
// are the background again whatever was drawn there, and each add ends with the screen showing the
// canvas.
#include <cstring>

#include "DevPanelTestSupport.h"
#include "core/Bitmap.h"
#include "engine/windows/EngineWindow.h"

namespace CorvTest {
namespace {

// Whether two read-backs hold the same pixels.
bool SamePixels(const CBitmap& a, const CBitmap& b) {
    if (a.pixels == nullptr || b.pixels == nullptr || a.width != b.width || a.height != b.height)
        return false;
    const size_t bytes = static_cast<size_t>((a.width * 3 + 3) & ~3) * a.height;
    return std::memcmp(a.pixels, b.pixels, bytes) == 0;
}

CBitmap Rows(CWindow* w, int32_t top, int32_t bottom, bool fromScreen = false) {
    return w->GetWindowBitmap(PackPair(0, top), PackPair(400, bottom - top), fromScreen);
}

// A panel paints its background only as far down as it shows: rows past the panel cost nothing.
TEST_F(DevPanelTest, TheRowsOfANewControlAreTheFreshBackgroundAgain) {
    struct Case {
        const char* name;
        RgbColor top, bottom;
        bool bar;
    };
    const Case cases[] = {
        {"default look", RgbColor{}, RgbColor{}, true},
        {"gradient, no bar", RgbColor{200, 40, 40}, RgbColor{20, 40, 160}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDevControls* panel = Panel("Repaint");
        CDevControls* clean = Panel("Clean");
        for (CDevControls* p : {panel, clean}) {
            if (c.top.isValid()) p->SetBgGradient(c.top, c.bottom, c.bar);
            for (int i = 0; i < 4; ++i) p->AddButton("Before");
        }
        CWindow* w = panel->GetWindow();
        const int32_t y = panel->Layout().nextY;
        // Scribbles where the next control goes: its repaint must wipe them.
        w->FillRectangle(0, y, 1000, 760 - y, RgbColor2::FromRgb(RgbColor{255, 0, 255}));
        ASSERT_NE(panel->AddButton("After"), nullptr);
        ASSERT_NE(clean->AddButton("After"), nullptr);
        const int32_t bottom = panel->Layout().nextY;
        ASSERT_EQ(bottom, clean->Layout().nextY);
        ASSERT_GT(bottom, y);
        EXPECT_TRUE(SamePixels(Rows(w, y, bottom), Rows(clean->GetWindow(), y, bottom)));
        EXPECT_EQ(PackedHigh(w->GetWindowSize()), bottom);
    }
}

// An input box after a button starts below the rows the panel grows into: those rows are the
// gradient as a full repaint of the background draws it, not a band of its bottom colour.
TEST_F(DevPanelTest, RowsThePanelGrowsIntoAboveANewControlShowTheGradient) {
    CDevControls* panel = Panel("Grow");
    CWindow* w = panel->GetWindow();
    panel->SetBgGradient(RgbColor{0, 0, 128}, RgbColor{0, 0, 0}, true);
    panel->AddButton("One");
    const int32_t oldBottom = ClientHeight(w);
    panel->AddInputBox("Value");
    const int32_t boxY = panel->Records().back().y;
    ASSERT_GT(boxY, oldBottom);  // the case at hand: a gap between the old bottom and the box
    const CBitmap grown = Rows(w, oldBottom, boxY);
    // Colour 2 is black; the gradient there is still mostly navy.
    EXPECT_GT(GetBValue(Pixel(w, 100, (oldBottom + boxY) / 2)), 90);
    panel->SetBgGradient(RgbColor{0, 0, 128}, RgbColor{0, 0, 0}, true);
    EXPECT_TRUE(SamePixels(grown, Rows(w, oldBottom, boxY)));
}

TEST_F(DevPanelTest, EachAddEndsWithTheScreenShowingTheCanvas) {
    CDevControls* panel = Panel("Screen");
    CWindow* w = panel->GetWindow();
    panel->AddButton("One");
    panel->AddInputBox("A label drawn after the box");
    panel->AddComboBox("Red\nGreen", kw::Title("Colour"));
    panel->AddRadioButtons("One\nTwo", kw::Horz(true));
    CTestDriver::WaitIdle();
    const int32_t bottom = panel->Layout().nextY;
    EXPECT_TRUE(SamePixels(Rows(w, 0, bottom, true), Rows(w, 0, bottom, false)));
}

TEST_F(DevPanelTest, AnAddLeavesUpdatesOffWhenTheProgramTurnedThemOff) {
    CDevControls* panel = Panel("Held");
    CWindow* w = panel->GetWindow();
    panel->AddButton("One");
    CTestDriver::WaitIdle();
    const int32_t top = panel->Layout().nextY;
    ASSERT_TRUE(w->DontUpdate(true));
    panel->AddButton("Two");
    CTestDriver::WaitIdle();
    EXPECT_FALSE(w->GetWindowData()->Updates().Enabled());
    // The new button is on the canvas but not yet on the screen.
    EXPECT_FALSE(SamePixels(Rows(w, top, top + 24, true), Rows(w, top, top + 24, false)));
    ASSERT_TRUE(w->DontUpdate(false));
    panel->AddButton("Three");
    CTestDriver::WaitIdle();
    EXPECT_TRUE(w->GetWindowData()->Updates().Enabled());
}

}  // namespace
}  // namespace CorvTest
