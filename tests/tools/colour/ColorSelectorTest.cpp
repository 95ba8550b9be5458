// The colour selector as a user drives it: the popup with its buttons and the panel without, the
// input boxes and the wheel following each other, Ok, Cancel and the close box, the colour set by
// the program shown in the boxes and the swatch, and a panel whose window closes and is shown again.
#include "tools/colour/ColorSelector.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "ColourTestSupport.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "tools/colour/ColorWheel.h"

namespace Corv::ColourTests {
namespace {

class ColorSelectorTest : public ParentWindowTest {
protected:
    void TearDown() override {
        if (popup != nullptr) popup->GetWindow()->CloseWindow();  // frees the popup with its window
        ParentWindowTest::TearDown();
    }

    ColorSelector* MakePopup(const ckw& options = kwNone) {
        popup = new ColorSelector(100, 100, options);
        CTestDriver::WaitIdle();
        return popup;
    }
    static std::string BoxText(ColorSelector& s, int channel) { return s.GetInputBox(channel)->GetText(); }
    static void TypeInto(CEditBox* box, const wchar_t* text) {
        box->ClearText();
        box->SetFocus();
        CTestDriver::WaitIdle();
        CTestDriver::TypeText(text);
        CTestDriver::PressKey(VK_RETURN);
        CTestDriver::WaitIdle();
    }
    static void Click(CButton* button) {
        const PackedPair size = button->GetSize();
        CTestDriver::Click(button->GetWindowHandle(), PackedLow(size) / 2, PackedHigh(size) / 2);
        CTestDriver::WaitIdle();
    }

    // What a panel shows, its wheel and boxes included.
    static Platform::CPixelImage Picture(ColorSelector& s) {
        CTestDriver::WaitIdle();
        Platform::CPixelImage image;
        EXPECT_TRUE(CTestDriver::ReadWindow(s.GetWindow()->GetWindowHandle(), &image));
        return image;
    }
    static int Differing(const Platform::CPixelImage& a, const Platform::CPixelImage& b) {
        if (a.width != b.width || a.height != b.height) return -1;
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) differing += a.At(x, y) != b.At(x, y);
        return differing;
    }
    // The parent closed by its close box, to be shown again.
    void CloseByTheBox() {
        parent->SetAutoHide(true);
        SendMessageW(parent->GetWindowHandle(), WM_CLOSE, 0, 0);
    }

    ColorSelector* popup = nullptr;
};

TEST_F(ColorSelectorTest, PopupHasOkAndCancelAndAPanelHasNeither) {
    ColorSelector* s = MakePopup();
    ASSERT_TRUE(s->isValid());
    EXPECT_TRUE(s->IsPopup());
    ASSERT_NE(s->GetOkButton(), nullptr);
    ASSERT_NE(s->GetCancelButton(), nullptr);
    EXPECT_TRUE(s->GetWindow()->isVisible());

    auto* panel = new ColorSelector(parent, 10, 10);  // freed with the parent
    CTestDriver::WaitIdle();
    ASSERT_TRUE(panel->isValid());
    EXPECT_FALSE(panel->IsPopup());
    EXPECT_EQ(panel->GetOkButton(), nullptr);
    EXPECT_FALSE(panel->OkPressed(true));
    EXPECT_FALSE(panel->CancelPressed());
    // The panel is sized around the wheel: 150 wider, 40 taller.
    const PackedPair wheel = panel->GetWheel()->GetSize();
    EXPECT_EQ(panel->GetWindow()->GetWindowSize(), PackPair(PackedLow(wheel) + 150, PackedHigh(wheel) + 40));
}

TEST_F(ColorSelectorTest, InvalidOnTheEmptyWindow) {
    ColorSelector s(&EmptyWindow(), 0, 0);
    EXPECT_FALSE(s.isValid());
    EXPECT_EQ(s.GetRGBValue(), (RgbColor{0, 0, 0}));
    EXPECT_FALSE(s.SetRGBValue(RgbColor{1, 2, 3}));
    EXPECT_FALSE(s.OkPressed(true));
    EXPECT_FALSE(s.WindowClosed(true));
    EXPECT_FALSE(s.DisableClose(true));
    EXPECT_FALSE(s.Show(true));
}

TEST_F(ColorSelectorTest, ProgramColourShowsInTheBoxesAndTheSwatch) {
    ColorSelector* s = MakePopup();
    EXPECT_TRUE(s->SetRGBValue(RgbColor{10, 20, 30}));
    CTestDriver::WaitIdle();
    EXPECT_EQ(BoxText(*s, 0), "10");
    EXPECT_EQ(BoxText(*s, 1), "20");
    EXPECT_EQ(BoxText(*s, 2), "30");
    EXPECT_EQ(s->GetRGBValue(), (RgbColor{10, 20, 30}));
    const POINT swatch = s->SwatchOrigin();
    HWND hwnd = s->GetWindow()->GetWindowHandle();
    EXPECT_EQ(Pixel(hwnd, swatch.x + 40, swatch.y + 40), (RgbColor{10, 20, 30}));
    EXPECT_EQ(Pixel(hwnd, swatch.x + 1, swatch.y + 40), (RgbColor{255, 255, 255}));  // the frame
    EXPECT_FALSE(s->ValueChanged(true));
}

TEST_F(ColorSelectorTest, TypedValueGoesIntoTheWheelAndIsReportedOnce) {
    ColorSelector* s = MakePopup();
    s->SetRGBValue(RgbColor{0, 0, 0});
    CTestDriver::WaitIdle();
    TypeInto(s->GetInputBox(0), L"200");
    EXPECT_EQ(s->GetRGBValue(), (RgbColor{200, 0, 0}));
    EXPECT_EQ(s->GetWheel()->GetRGBValue(), (RgbColor{200, 0, 0}));
    EXPECT_TRUE(s->ValueChanged(true));
    EXPECT_TRUE(s->ValueChanged());
    EXPECT_FALSE(s->ValueChanged());
}

// The boxes' mouse-wheel range (0..255) is also their entry range: the edit box refuses 300 with
// its range message, and the wheel keeps its colour.
TEST_F(ColorSelectorTest, OutOfRangeEntryIsRefusedByTheBox) {
    ColorSelector* s = MakePopup();
    s->SetRGBValue(RgbColor{5, 6, 7});
    CTestDriver::WaitIdle();
    CTestDriver::ResetMessageBoxes();
    TypeInto(s->GetInputBox(0), L"300");
    const auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Value out of Range");
    EXPECT_EQ(s->GetRGBValue(), (RgbColor{5, 6, 7}));
    EXPECT_FALSE(s->ValueChanged());
}

TEST_F(ColorSelectorTest, MouseWheelOverABoxStepsItsChannel) {
    ColorSelector* s = MakePopup();
    s->SetRGBValue(RgbColor{10, 20, 30});
    CTestDriver::WaitIdle();
    CEditBox* green = s->GetInputBox(1);
    green->SetFocus();
    CTestDriver::MoveMouseTo(green->GetWindowHandle(), 5, 5);
    CTestDriver::Wheel(-120);
    CTestDriver::WaitIdle();
    EXPECT_EQ(s->GetRGBValue(), (RgbColor{10, 21, 30}));
    EXPECT_EQ(BoxText(*s, 1), "21");
    EXPECT_TRUE(s->ValueChanged());
}

TEST_F(ColorSelectorTest, WheelClickShowsItsColourInTheBoxes) {
    auto* panel = new ColorSelector(parent, 10, 10);
    CTestDriver::WaitIdle();
    CColorWheelWidget* wheel = panel->GetWheel();
    ColorWheelGeometry g;
    ASSERT_TRUE(g.Load());
    const int before = counter.count.load();
    CTestDriver::Click(wheel->GetWindowHandle(), int(g.Centre().x - g.Radius()), int(g.Centre().y));  // cyan
    CTestDriver::WaitIdle();
    const RgbColor c = panel->GetRGBValue();
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.g, 240);
    EXPECT_EQ(BoxText(*panel, 0), std::to_string(c.r));
    EXPECT_EQ(BoxText(*panel, 1), std::to_string(c.g));
    EXPECT_EQ(BoxText(*panel, 2), std::to_string(c.b));
    EXPECT_TRUE(panel->ValueChanged());
    // The panel told its parent, as itself.
    EXPECT_GT(counter.count.load(), before);
    EXPECT_EQ(counter.lastSender.load(), panel->GetWindow());
}

TEST_F(ColorSelectorTest, OkAndCancelAreReadAndClearedUnlessPeeked) {
    ColorSelector* s = MakePopup();
    Click(s->GetOkButton());
    EXPECT_TRUE(s->OkPressed(true));
    EXPECT_TRUE(s->OkPressed(true));
    EXPECT_TRUE(s->OkPressed());
    EXPECT_FALSE(s->OkPressed());
    EXPECT_FALSE(s->CancelPressed());
    Click(s->GetCancelButton());
    EXPECT_TRUE(s->CancelPressed());
    EXPECT_FALSE(s->CancelPressed());
    EXPECT_TRUE(s->GetWindow()->isVisible());  // the buttons do not close it
}

TEST_F(ColorSelectorTest, CloseBoxHidesAndReadsAsCancelUnlessCloseIsDisabled) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "close disabled" : "close enabled");
        ColorSelector* s = MakePopup(kw::NoClose(disabled));
        ASSERT_TRUE(CTestDriver::ClickFrameButton(s->GetWindow()->GetWindowHandle(), HTCLOSE));
        CTestDriver::WaitIdle();
        EXPECT_EQ(s->GetWindow()->isVisible(), disabled);
        EXPECT_TRUE(s->WindowClosed(true));
        EXPECT_TRUE(s->WindowClosed());
        EXPECT_FALSE(s->WindowClosed());
        EXPECT_TRUE(s->CancelPressed());
        EXPECT_FALSE(s->OkPressed());
        s->GetWindow()->CloseWindow();
        CTestDriver::WaitIdle();
        popup = nullptr;
    }
}

TEST_F(ColorSelectorTest, MovedPanelTakesTheParentsPixelsAtTheNewPlace) {
    const RgbColor lower{200, 180, 30};
    parent->FillRectangleFast(0, 170, 560, 250, RgbColor2::FromRgb(lower), RgbColor2::FromRgb(RgbColor{}));
    parent->Update();
    auto* panel = new ColorSelector(parent, 10, 0);
    CTestDriver::WaitIdle();
    HWND hwnd = panel->GetWindow()->GetWindowHandle();
    const int corner = PackedLow(panel->GetWindow()->GetWindowSize()) - 3;
    EXPECT_EQ(Pixel(hwnd, corner, 3), kParentBackground);
    ASSERT_TRUE(panel->SetLocation(10, 170));
    CTestDriver::WaitIdle();
    EXPECT_EQ(Pixel(hwnd, corner, 3), lower);
    EXPECT_EQ(panel->GetWindow()->GetWindowPos(), PackPair(10, 170));
}

// Placed with At, a panel is made elsewhere and moved: it looks as one made at that place, its
// boxes' labels included.
TEST_F(ColorSelectorTest, APanelPlacedWithAtLooksAsOneMadeThere) {
    auto picture = [](ColorSelector* panel) {
        CTestDriver::WaitIdle();
        Platform::CPixelImage image;
        EXPECT_TRUE(CTestDriver::ReadWindow(panel->GetWindow()->GetWindowHandle(), &image));
        return image;
    };
    auto* made = new ColorSelector(parent, 20, 20);
    const Platform::CPixelImage there = picture(made);
    // Each label is written on the panel: ink to the right of its box.
    for (int channel = 0; channel < 3; ++channel) {
        const ControlLabel& label = made->GetInputBox(channel)->GetLabelRect();
        int ink = 0;
        for (int y = label.y; y < label.y + label.height; ++y)
            for (int x = label.x; x < label.x + 30; ++x)
                ink += !(Pixel(made->GetWindow()->GetWindowHandle(), x, y) == kParentBackground);
        EXPECT_GT(ink, 10) << channel;
    }
    made->GetWindow()->CloseWindow();
    CTestDriver::WaitIdle();

    auto* placed = new ColorSelector(parent, 0, 0, kw::At(20, 20));
    ASSERT_EQ(placed->GetWindow()->GetWindowPos(), PackPair(20, 20));
    const Platform::CPixelImage moved = picture(placed);
    ASSERT_EQ(moved.width, there.width);
    ASSERT_EQ(moved.height, there.height);
    int differing = 0;
    for (int y = 0; y < there.height; ++y)
        for (int x = 0; x < there.width; ++x) differing += moved.At(x, y) != there.At(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(ColorSelectorTest, ThePanelAndAWheelOfAClosedWindowAnswerAsGone) {
    auto* panel = new ColorSelector(parent, 10, 0);
    auto* wheel = new CColorWheelWidget(parent, 300, 40);
    CTestDriver::WaitIdle();
    RgbColor green{0, 200, 0};
    ASSERT_TRUE(panel->SetRGBValue(green));
    ASSERT_TRUE(wheel->SetRGBValue(green));
    CTestDriver::WaitIdle();
    const double hue = wheel->HueAngle();
    const PackedPair panelAt = panel->GetWindow()->GetWindowPos();
    ASSERT_TRUE(parent->CloseWindow());

    RgbColor blue{0, 0, 255};
    EXPECT_FALSE(panel->SetRGBValue(blue));
    EXPECT_EQ(panel->GetRGBValue(), (RgbColor{0, 0, 0}));
    EXPECT_FALSE(panel->SetLocation(50, 50));
    EXPECT_FALSE(panel->Show(true));
    EXPECT_FALSE(panel->DisableClose(true));
    EXPECT_FALSE(panel->ValueChanged(true));
    EXPECT_FALSE(panel->GetWidget()->isValid());
    EXPECT_FALSE(wheel->SetRGBValue(blue));
    EXPECT_EQ(wheel->GetRGBValue(), (RgbColor{-1, -1, -1}));
    EXPECT_FALSE(wheel->SetLocation(50, 50));
    EXPECT_FALSE(wheel->Show(true));
    EXPECT_FALSE(wheel->ValueChanged(true));
    EXPECT_FALSE(wheel->GetWidget()->isValid());
    CTestDriver::WaitIdle();
    // Nothing reached them.
    EXPECT_EQ(wheel->HueAngle(), hue);
    EXPECT_EQ(panel->GetWindow()->GetWindowPos(), panelAt);
    EXPECT_EQ(panel->GetWheel()->GetRGBValue(), green);  // its own wheel lies in its own open window
}

// Closed, the panel's window lets go of the parent's pixels it was cleared with; shown again it
// takes them anew and draws its labels and swatch on them, and the wheel and the boxes still work.
TEST_F(ColorSelectorTest, APanelShownAgainLooksAsBeforeAndStillPicksColours) {
    auto* panel = new ColorSelector(parent, 20, 20);
    ASSERT_TRUE(panel->SetRGBValue(RgbColor{10, 120, 200}));
    const Platform::CPixelImage before = Picture(*panel);
    CloseByTheBox();
    CTestDriver::WaitIdle();
    parent->Show(true);
    EXPECT_EQ(Differing(Picture(*panel), before), 0) << "the panel is not shown as it was";

    // A click on the ring at 9 o'clock turns the hue to cyan (saturation and lightness stay).
    ColorWheelGeometry g;
    ASSERT_TRUE(g.Load());
    CTestDriver::Click(panel->GetWheel()->GetWindowHandle(), int(g.Centre().x - g.Radius()), int(g.Centre().y));
    CTestDriver::WaitIdle();
    const RgbColor picked = panel->GetRGBValue();
    EXPECT_NEAR(picked.g, picked.b, 3);
    EXPECT_LT(picked.r + 50, picked.g);
    EXPECT_EQ(BoxText(*panel, 0), std::to_string(picked.r));
    EXPECT_EQ(BoxText(*panel, 1), std::to_string(picked.g));
    EXPECT_EQ(BoxText(*panel, 2), std::to_string(picked.b));
    EXPECT_TRUE(panel->ValueChanged());
    const POINT swatch = panel->SwatchOrigin();
    EXPECT_EQ(Pixel(panel->GetWindow()->GetWindowHandle(), swatch.x + 40, swatch.y + 40), picked);
}

// The program sets colours and moves the panel on its own thread while its window closes and shows
// again on the GUI thread; put back, closed and shown once more, the panel looks as before.
TEST_F(ColorSelectorTest, ClosingAndShowingWhileTheProgramSetsAndMovesLeaveTheLastWordToTheWindow) {
    auto* panel = new ColorSelector(parent, 20, 20);
    const RgbColor colour{10, 120, 200};
    ASSERT_TRUE(panel->SetRGBValue(colour));
    const Platform::CPixelImage before = Picture(*panel);
    std::atomic<bool> stop{false};
    std::thread program([&] {
        for (int i = 0; !stop; ++i) {
            panel->SetRGBValue(RgbColor{i % 256, 40, 200});
            panel->SetLocation(20 + i % 50, 20);
        }
    });
    for (int i = 0; i < 20; ++i) {
        CloseByTheBox();
        parent->Show(true);
    }
    stop = true;
    program.join();
    panel->SetLocation(20, 20);
    panel->SetRGBValue(colour);
    CTestDriver::WaitIdle();
    CloseByTheBox();
    parent->Show(true);
    EXPECT_EQ(Differing(Picture(*panel), before), 0) << "the panel is not shown as it was";
}

TEST_F(ColorSelectorTest, SnapshotOfThePopup) {
    ColorSelector* s = MakePopup();
    s->SetRGBValue(RgbColor{200, 120, 40});
    CTestDriver::WaitIdle();
    const char* dir = std::getenv("CORV_SNAPSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "set CORV_SNAPSHOT_DIR to write the picture";
    EXPECT_TRUE(CTestDriver::SaveWindowPng(s->GetWindow()->GetWindowHandle(),
                                           std::string(dir) + "/colour-selector.png"));
}

}  // namespace
}  // namespace Corv::ColourTests
