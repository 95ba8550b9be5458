// Text widgets and title labels as a person sees them: where they sit, how big they are, what shows
// through them, how they fade and follow a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <thread>

#include "controls/ControlsTestSupport.h"
#include "options/KeywordConstructors.h"
#include "window/TextWidget.h"

namespace CorvTest {
namespace {

using namespace Corv;

class TextWidgets : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override {
        window = Open(400, 300);
        window->SetFont("Arial,16");
    }

    // The widget's own pixels (its window, after its screen copy).
    static Platform::CPixelImage Pixels(CTextWidget* widget) {
        CTestDriver::WaitIdle();
        Platform::CPixelImage image;
        CTestDriver::ReadWindow(widget->GetWindowHandle(), &image);
        return image;
    }
    static int Darkest(const Platform::CPixelImage& image) {
        int darkest = 255;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) darkest = std::min<int>(darkest, image.At(x, y) & 0xFF);
        return darkest;
    }
};

TEST_F(TextWidgets, AutomaticSizesFollowTheTextAndTheFont) {
    const int textWidth = PackedLow(window->GetTextSize(static_cast<HFONT>(nullptr), "Measure me"));
    const int fontHeight = window->GetFontHeight();
    ASSERT_GT(textWidth, 0);
    struct Case {
        int width, height;
        const char* text;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, "Measure me", textWidth, fontHeight},
        {-20, 0, "Measure me", textWidth + 20, fontHeight},
        {-9000, 0, "Measure me", textWidth + 5000, fontHeight},
        {0, 0, "", 200, fontHeight},
        {120, -300, "Measure me", 120, fontHeight + 200},
    };
    for (const Case& c : cases) {
        CTextWidget* widget = window->TextWidget(10, 10, c.width, c.height, c.text, kw::Font("Arial,16"));
        ASSERT_TRUE(widget->IsBound());
        EXPECT_EQ(PackedLow(widget->GetSize()), c.expectedWidth) << c.width;
        EXPECT_EQ(PackedHigh(widget->GetSize()), c.expectedHeight) << c.height;
        RECT client{};
        GetClientRect(widget->GetWindowHandle(), &client);
        EXPECT_EQ(client.right, c.expectedWidth);
        EXPECT_EQ(client.bottom, c.expectedHeight);
        delete widget;
    }
}

TEST_F(TextWidgets, BottomRightWithNegativePadsSitsInsideTheCorner) {
    CTextWidget* widget = window->TextWidget(
        0, 0, 100, 20, "Corner",
        kw::Just("bottomright") + kw::PadX(-10) + kw::PadY(-10) + kw::bgColor(RgbColor{255, 255, 255}));
    EXPECT_EQ(widget->GetPosition(), PackPair(290, 270));
    RECT box{};
    GetWindowRect(widget->GetWindowHandle(), &box);
    POINT corner{box.left, box.top};
    ScreenToClient(window->GetWindowHandle(), &corner);
    EXPECT_EQ(corner.x, 290);
    EXPECT_EQ(corner.y, 270);
    // Right-aligned text ends 5 pixels from the widget's right edge (ink may stop a pixel short).
    const RECT ink = InkBox(Pixels(widget), kWhite);
    ASSERT_FALSE(Empty(ink));
    EXPECT_GE(ink.right, 100 - 5 - 3);
    EXPECT_LE(ink.right, 100 - 5);
    delete widget;
}

// Where a placement puts the widget in its 400x300 parent (asked for at 7,9) and where it puts the
// text inside the 200x60 widget: 'L'eft/'R'ight/'C'entre across, 'T'op/'B'ottom/'C'entre down.
TEST_F(TextWidgets, PlacementsPutTheWidgetAndItsText) {
    const int fontHeight = window->GetFontHeight();
    struct Case {
        const char* just;      // the widget's placement by name, or null
        const char* textJust;  // the text's placement by name, or null
        bool centerXY;
        int x, y;
        char across, down;
    } cases[] = {
        {nullptr, nullptr, false, 7, 9, 'L', 'C'},
        {"topleft", nullptr, false, 0, 0, 'L', 'C'},
        {"topcenter", nullptr, false, 100, 0, 'C', 'C'},
        {"topright", nullptr, false, 200, 0, 'R', 'C'},
        {"bottomright", nullptr, false, 200, 240, 'R', 'C'},
        {"bottomcenter", nullptr, false, 100, 240, 'C', 'C'},
        {"bottomleft", nullptr, false, 0, 240, 'L', 'C'},
        {"center", nullptr, false, 100, 9, 'C', 'C'},
        {"centery", nullptr, false, 7, 120, 'C', 'C'},
        {"leftcenter", nullptr, false, 7, 9, 'L', 'C'},
        {nullptr, nullptr, true, 100, 120, 'C', 'C'},
        {nullptr, "rightcenter", false, 7, 9, 'R', 'C'},
        {nullptr, "topcenter", false, 7, 9, 'L', 'T'},
        {nullptr, "bottomcenter", false, 7, 9, 'L', 'B'},
        {"topright", "leftcenter", false, 200, 0, 'L', 'C'},
        {"bottomleft", "center", false, 0, 240, 'C', 'C'},
    };
    for (const Case& c : cases) {
        ckwList<4> options;
        options.Add(kw::bgColor(RgbColor{255, 255, 255}));
        if (c.just != nullptr) options.Add(kw::Just(c.just));
        if (c.textJust != nullptr) options.Add(kw::TextJust(c.textJust));
        if (c.centerXY) options.Add(kw::CenterXY(true));
        CTextWidget* widget = window->TextWidget(7, 9, 200, 60, "Placed", options);
        const std::string name = std::string(c.just ? c.just : "-") + " / " + (c.textJust ? c.textJust : "-");
        EXPECT_EQ(widget->GetPosition(), PackPair(c.x, c.y)) << name;
        const RECT ink = InkBox(Pixels(widget), kWhite);
        ASSERT_FALSE(Empty(ink)) << name;
        const int middle = (ink.left + ink.right) / 2;
        switch (c.across) {
            case 'L':
                EXPECT_LE(ink.left, 3) << name;
                break;
            case 'R':
                EXPECT_GE(ink.right, 200 - 5 - 3) << name;
                EXPECT_LE(ink.right, 200 - 5) << name;
                break;
            default:
                EXPECT_NEAR(middle, 100, 3) << name;
                break;
        }
        switch (c.down) {
            case 'T':
                EXPECT_LE(ink.bottom, fontHeight) << name;
                break;
            case 'B':
                EXPECT_GE(ink.top, 60 - fontHeight) << name;
                break;
            default:
                EXPECT_GE(ink.top, (60 - fontHeight) / 2) << name;
                EXPECT_LE(ink.bottom, (60 + fontHeight) / 2 + 1) << name;
                break;
        }
        delete widget;
    }
}

TEST_F(TextWidgets, WithoutABackgroundColourTheParentShowsThrough) {
    window->Cls(RgbColor{0, 0, 255});
    window->Update(0);
    CTextWidget* clear = window->TextWidget(20, 20, 150, 30, "See through");
    CTextWidget* red = window->TextWidget(20, 80, 150, 30, "Red", kw::bgColor(RgbColor{255, 0, 0}));
    RgbColor invalid{-1, 300, 0};
    CTextWidget* invalidColour = window->TextWidget(20, 140, 150, 30, "Still clear", kw::bgColor(invalid));
    EXPECT_TRUE(clear->IsTransparent());
    EXPECT_FALSE(red->IsTransparent());
    EXPECT_TRUE(invalidColour->IsTransparent());
    EXPECT_TRUE(Near(At(Pixels(clear), 145, 2), RGB(0, 0, 255)));
    EXPECT_TRUE(Near(At(Pixels(red), 145, 2), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(At(Pixels(invalidColour), 145, 2), RGB(0, 0, 255)));
    for (CTextWidget* w : {clear, red, invalidColour}) delete w;
}

TEST_F(TextWidgets, OpacityFadesTheTextTowardTheBackground) {
    // d = 50 * 255 / 100 = 127, e = 128: black text over white becomes (0 * 127 + 255 * 128) / 255.
    CTextWidget* solid = window->TextWidget(20, 20, 200, 40, "WWWW",
                                            kw::bgColor(RgbColor{255, 255, 255}) + kw::Font("Arial,30,bold"));
    CTextWidget* faded = window->TextWidget(
        20, 80, 200, 40, "WWWW",
        kw::bgColor(RgbColor{255, 255, 255}) + kw::Font("Arial,30,bold") + kw::Opacity(50));
    CTextWidget* tooMuch = window->TextWidget(
        20, 140, 200, 40, "WWWW",
        kw::bgColor(RgbColor{255, 255, 255}) + kw::Font("Arial,30,bold") + kw::Opacity(400));
    EXPECT_EQ(Darkest(Pixels(solid)), 0);
    EXPECT_EQ(Darkest(Pixels(faded)), 128);
    EXPECT_EQ(Darkest(Pixels(tooMuch)), 0);  // clamped to 100: no fading
    for (CTextWidget* w : {solid, faded, tooMuch}) delete w;
}

TEST_F(TextWidgets, TitleLabelsSitCentredBelowOrAboveTheirChildWindow) {
    CWindow* big = Open(1100, 600);
    CWindow* child = big->NewChildWindow(100, 50, 800, 200, "", kw::Opts("child,nocaption,innersize"));
    ASSERT_TRUE(child->isValid());
    ASSERT_EQ(child->GetWindowPos(), PackPair(100, 50));
    ASSERT_TRUE(child->SetTitleLabel("Title", kw::Font("Arial,16")));
    // The label is the other child window of the window's parent.
    HWND labelWindow = nullptr;
    for (const auto& info : CTestDriver::ListWindows())
        if (info.parent == big->GetWindowHandle() && info.hwnd != child->GetWindowHandle())
            labelWindow = info.hwnd;
    ASSERT_NE(labelWindow, nullptr);
    RECT frame{};
    GetWindowRect(labelWindow, &frame);
    POINT at{frame.left, frame.top};
    ScreenToClient(big->GetWindowHandle(), &at);
    const int labelHeight = frame.bottom - frame.top;
    const int gap = std::max(labelHeight / 3, 7);
    EXPECT_EQ(frame.right - frame.left, 500);
    EXPECT_EQ(at.x, 250);
    EXPECT_EQ(at.y, 50 + 200 + gap);
    EXPECT_TRUE(IsWindowVisible(labelWindow));

    ASSERT_TRUE(child->SetTitleLabel("Title", kw::JustTopCenter(true) + kw::Font("Arial,16")));
    GetWindowRect(labelWindow, &frame);
    at = POINT{frame.left, frame.top};
    ScreenToClient(big->GetWindowHandle(), &at);
    EXPECT_EQ(at.y, 50 - gap - labelHeight);

    // Moved and resized, the label follows on a refresh and stays above the window.
    ASSERT_TRUE(child->SetWindowSize(600, 300));
    ASSERT_TRUE(child->SetPos(150, 120));
    EXPECT_TRUE(child->RefreshLabel());
    GetWindowRect(labelWindow, &frame);
    at = POINT{frame.left, frame.top};
    ScreenToClient(big->GetWindowHandle(), &at);
    EXPECT_EQ(at.x, 150 + (600 - 500) / 2);
    EXPECT_EQ(at.y, 120 - gap - labelHeight);
    EXPECT_FALSE(big->RefreshLabel());  // no label to place

    // A top-level window has no parent to hold a label: nothing is made, and the answer is true.
    const size_t before = CTestDriver::ListWindows().size();
    EXPECT_TRUE(window->SetTitleLabel("Top"));
    EXPECT_EQ(CTestDriver::ListWindows().size(), before);
}

TEST_F(TextWidgets, DraggedWidgetKeepsShowingTheParentAtItsNewPlace) {
    // The window's first paint fills its canvas with its background: it must be over before the
    // picture under the widget is drawn.
    UpdateWindow(window->GetWindowHandle());
    CTestDriver::WaitIdle();
    window->Cls(RgbColor{0, 160, 0});
    CBitmap red = CBitmap::Create(200, 300);
    red.Fill(RgbColor{160, 0, 0});
    window->DisplayBitmap(200, 0, red);
    window->Update(0);
    CTestDriver::WaitIdle();
    CTextWidget* widget = window->TextWidget(20, 20, 120, 30, "Drag me", kw::AllowDrag(true));
    EXPECT_TRUE(Near(At(Pixels(widget), 118, 2), RGB(0, 160, 0)));
    ASSERT_TRUE(CTestDriver::DragClient(widget->GetWindowHandle(), 60, 15, 220, 0));
    CTestDriver::WaitIdle();
    RECT frame{};
    GetWindowRect(widget->GetWindowHandle(), &frame);
    POINT at{frame.left, frame.top};
    ScreenToClient(window->GetWindowHandle(), &at);
    EXPECT_EQ(at.x, 240);
    EXPECT_TRUE(Near(At(Pixels(widget), 118, 2), RGB(160, 0, 0)));
    EXPECT_EQ(widget->GetPosition(), PackPair(240, 20));  // placement does not pull it back
    delete widget;
}

// The background a see-through widget captured goes with the pixels of a window closed by its close
// button; shown again, the widget's next text shows what the window has under it then.
TEST_F(TextWidgets, AWidgetShownAgainAfterItsWindowClosedShowsTheWindowsPixelsOfThen) {
    window->Cls(RgbColor{0, 0, 255});
    window->Update(0);
    CTextWidget* widget = window->TextWidget(20, 20, 150, 30, "See through");
    ASSERT_TRUE(Near(At(Pixels(widget), 145, 2), RGB(0, 0, 255)));
    window->SetAutoHide(true);  // as a program's window: its close button hides it
    ASSERT_TRUE(CTestDriver::ClickFrameButton(window->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    ASSERT_FALSE(IsWindowVisible(window->GetWindowHandle()));
    widget->Write("Closed");  // draws nothing and captures nothing

    window->Show(true);
    window->Cls(RgbColor{255, 0, 0});
    window->Update(0);
    widget->Write("Again");
    EXPECT_TRUE(Near(At(Pixels(widget), 145, 2), RGB(255, 0, 0)));
    EXPECT_STREQ(widget->GetStoredText(), "Again");
    delete widget;
}

// The program writes on its own thread while the user closes the window and the program shows it
// again: a text drawn as the background goes finishes on the picture it holds.
TEST_F(TextWidgets, WritingWhileTheWindowClosesAndShowsAgainEndsOnTheWindowsPixels) {
    window->SetAutoHide(true);
    CTextWidget* widget = window->TextWidget(20, 20, 150, 30, "See through");
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) widget->Write(i % 2 ? "odd" : "even");
    });
    for (int i = 0; i < 10; ++i) {
        CTestDriver::ClickFrameButton(window->GetWindowHandle(), HTCLOSE);
        window->Show(true);
    }
    stop = true;
    writer.join();
    window->Cls(RgbColor{0, 255, 0});
    window->Update(0);
    widget->UpdateBg(true);
    EXPECT_TRUE(Near(At(Pixels(widget), 145, 2), RGB(0, 255, 0)));
    delete widget;
}

TEST_F(TextWidgets, AWidgetOfAClosedWindowDrawsMovesAndShowsNothing) {
    window->Cls(RgbColor{255, 255, 255});
    CTextWidget* widget = window->TextWidget(10, 10, 160, 30, "", kw::Font("Arial,16"));
    ASSERT_TRUE(widget->IsBound());
    widget->Write("Before");
    ASSERT_LT(Darkest(Pixels(widget)), 128);  // the text shows
    const PackedPair at = widget->GetWindowPos();
    ASSERT_TRUE(window->CloseWindow());
    widget->Write("");
    widget->Move(50, 80);
    EXPECT_FALSE(widget->Show(true));
    EXPECT_FALSE(widget->UpdateBg(true));
    EXPECT_FALSE(widget->SetSize(PackPair(40, 20)));
    EXPECT_FALSE(widget->GetWidget()->isValid());
    EXPECT_FALSE(widget->GetWidget()->SetLocation(60, 90));
    // Nothing was taken in (a closed window's pixels are given back, so they tell nothing).
    EXPECT_STREQ(widget->GetStoredText(), "Before");
    EXPECT_EQ(widget->GetWindowPos(), at);
}

}  // namespace
}  // namespace CorvTest
