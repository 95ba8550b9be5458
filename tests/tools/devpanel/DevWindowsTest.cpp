// Text rows, text widgets, labelled child windows and bitmaps on a panel; hostile input; and a look
// at a panel holding a mix of controls.
#include <cstdlib>
#include <string>

#include "DevPanelTestSupport.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "window/TextWidget.h"

namespace CorvTest {
namespace {

// Checks the rows a panel makes from text, text widgets, child windows and bitmaps by comparing
// what the panel records with where the real windows stand and which pixels they show. Each test
// starts with a new panel that already holds one button, so the rows under test follow a used row.
// Rows stack downwards, so the order of the adds matters: expected positions come from the next
// free y or the last record, read just before the next add. Tests that look at pixels let the
// drawing settle first.
class DevWindowsTest : public DevPanelTest {
protected:
    // The base set-up starts the toolkit and must run first, because the panel is made on the
    // toolkit's main window.
    void SetUp() override {
        DevPanelTest::SetUp();
        panel = Panel("Windows");
        panel->AddButton("Start");
    }
    // The reference points into the panel's records, so a test that needs a row after adding
    // another one copies the record first, as with head and m.
    const DevControlRecord& Last() const { return panel->Records().back(); }
    CDevControls* panel = nullptr;
};

TEST_F(DevWindowsTest, WindowIsLabelledAndSizedToItsLines) {
    const int32_t y = panel->Layout().nextY;
    CWindow* window = panel->AddWindow(nullptr, 0);
    ASSERT_TRUE(window->isValid());
    EXPECT_EQ(panel->Counters().windows, 1);  // "Dev Window 1"
    EXPECT_EQ(ClientWidth(window), 380);
    // Zero lines gives a window ten lines high, measured in the panel's own "12" font rather than
    // a fixed pixel count.
    const int32_t ch = PackedHigh(panel->GetWindow()->GetTextMetrics(panel->GetWindow()->GetFont("12")));
    EXPECT_EQ(ClientHeight(window), ch * 10);
    const RECT r = RectIn(window->GetWindowHandle(), panel->GetWindow()->GetWindowHandle());
    EXPECT_GT(r.top, y);  // room for the label line

    // An empty label, unlike a null one, takes no label line, so this window starts exactly at the
    // next free y.
    const int32_t y2 = panel->Layout().nextY;
    CWindow* plain = panel->AddWindow("", 2);
    ASSERT_TRUE(plain->isValid());
    EXPECT_EQ(RectIn(plain->GetWindowHandle(), panel->GetWindow()->GetWindowHandle()).top, y2);
    EXPECT_EQ(panel->AddWindow("x", -1), &EmptyWindow());
}

// Height 0 means the row is measured from its text, while 30 is taken as it is. The bounds on
// three lines are loose: if one line measures 20, the three must come to between 41 and 79.
TEST_F(DevWindowsTest, TextRowIsMeasuredAtItsWidthAndRaisesTheWindowCounter) {
    CWindow* one = panel->AddText(0, "one line");
    CWindow* three = panel->AddText(0, "first\nsecond\nthird");
    ASSERT_TRUE(one->isValid());
    ASSERT_TRUE(three->isValid());
    EXPECT_GT(ClientHeight(three), ClientHeight(one) * 2);
    EXPECT_LT(ClientHeight(three), ClientHeight(one) * 4);
    EXPECT_EQ(ClientHeight(panel->AddText(0, "padded", kw::PadY(6))), ClientHeight(one) + 6);
    EXPECT_EQ(ClientHeight(panel->AddText(30, "fixed")), 30);
    panel->AddWindow(nullptr, 1);
    EXPECT_EQ(panel->Counters().windows, 5);  // four text rows, then "Dev Window 5"
}

TEST_F(DevWindowsTest, TextRowShowsItsTextInItsColour) {
    CWindow* row = panel->AddText(0, "WWWW", kw::fgColor(RgbColor{255, 255, 0}) + kw::Font("Arial,20"));
    ASSERT_TRUE(row->isValid());
    row->Update(0);
    CTestDriver::WaitIdle();
    Platform::CPixelImage image;
    ASSERT_TRUE(CTestDriver::ReadWindow(row->GetWindowHandle(), &image));
    int yellow = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight. The limits
            // let blended glyph edges count, while white fails on its blue.
            if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 80) ++yellow;
        }
    EXPECT_GT(yellow, 20);
}

TEST_F(DevWindowsTest, TextWidgetPrefixesMergeRowsOrKeepMarkup) {
    CTextWidget* first = panel->AddTextWidgetEx("Heading", 0);
    ASSERT_NE(first, nullptr);
    const DevControlRecord head = Last();
    CTextWidget* merged = panel->AddTextWidgetEx("{+}after the brace", 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_STREQ(merged->GetStoredText(), "after the brace");
    // Rows normally stand 10 apart, so after a heading at 60 with height 20 the merged row starts
    // at 80, not 90.
    EXPECT_EQ(Last().y, head.y + head.height);  // 10 closer
    CTextWidget* markup = panel->AddTextWidgetEx("{red}coloured", 0);
    EXPECT_STREQ(markup->GetStoredText(), "{red}coloured");
    const DevControlRecord m = Last();
    CTextWidget* dash = panel->AddTextWidgetEx("-joined", 0);
    EXPECT_STREQ(dash->GetStoredText(), "joined");
    EXPECT_EQ(Last().y, m.y + m.height);
    // Only the first dash is taken off, so doubling it stores a text that itself begins with a
    // dash.
    CTextWidget* kept = panel->AddTextWidgetEx("--kept", 0);
    EXPECT_STREQ(kept->GetStoredText(), "-kept");
    EXPECT_EQ(Last().width, 380);
}

// padY moves a text row down once: the row and the rows after it follow the widget where it stands.
TEST_F(DevWindowsTest, APaddedTextWidgetRowIsWhereItsWidgetStands) {
    const HWND window = panel->GetWindow()->GetWindowHandle();
    CTextWidget* first = panel->AddTextWidgetEx("first", 0);
    ASSERT_NE(first, nullptr);
    const DevControlRecord above = Last();
    CTextWidget* padded = panel->AddTextWidgetEx("padded", 0, kw::PadY(20));
    ASSERT_NE(padded, nullptr);
    const RECT at = RectIn(padded->GetWindowHandle(), window);
    // With the row above at 60 and 20 high, the padded widget stands at 60 + 20 + 10 + 20 = 110.
    EXPECT_EQ(at.top, above.y + above.height + 10 + 20);
    EXPECT_EQ(Last().y, at.top);
    CTextWidget* next = panel->AddTextWidgetEx("next", 0);
    ASSERT_NE(next, nullptr);
    // Measured from the widget's real bottom, so a pad counted twice would show here as a row 20
    // too low.
    EXPECT_EQ(RectIn(next->GetWindowHandle(), window).top, at.bottom + 10);
}

TEST_F(DevWindowsTest, BitmapGoesBelowTheBarAndItsTitleBesideIt) {
    CBitmap bitmap = CBitmap::Create(30, 20);
    bitmap.Fill(RgbColor{0, 200, 0});
    // The bitmap's y counts from the bar, not from the next free row, so padY 0 puts it at 17
    // although a button is already on the panel.
    EXPECT_TRUE(panel->AddBitmap(bitmap, "Picture", kw::PadY(0)));
    EXPECT_EQ(Last().y, 17);  // the icon height
    EXPECT_EQ(Last().kind, DevControlKind::Bitmap);
    EXPECT_EQ(Pixel(panel->GetWindow(), Last().x + 5, 17 + 5), RGB(0, 200, 0));
    EXPECT_FALSE(panel->AddBitmap(CBitmap(), nullptr));
    EXPECT_TRUE(panel->AddBitmap(CBitmap(), "Only a title"));
    EXPECT_EQ(Last().height, 0);
}

TEST_F(DevWindowsTest, HugeAndMalformedInputNeverBreaksThePanel) {
    const std::string huge(300000, 'W');
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += "item " + std::to_string(i) + "|ch|\r\n";
    EXPECT_NE(panel->AddButton(huge.c_str()), nullptr);
    // The number has twenty digits and does not fit in 64 bits; the next two labels leave their
    // brace open.
    panel->AddCheckbox(("{x=99999999999999999999}" + huge).c_str());
    panel->AddCheckbox("[9]{x=");
    panel->AddCheckbox("{");
    panel->AddRadioButtons(lines.c_str());
    panel->AddRadioButtons("|||\n||\n|");
    panel->AddComboBox(huge.c_str(), kw::Title(huge.c_str()));
    panel->AddInputBox(huge.c_str(), kw::Opts("\"\"\",,,=,\""));
    panel->AddSlider(huge.c_str(), kw::Style(huge.c_str()) + kw::Width(-5));
    panel->AddText(0, (huge + "\n" + huge).c_str());
    panel->AddTextWidgetEx(("{+" + huge).c_str(), 0);
    panel->AddTextWidgetEx("{ + 12", 0);
    panel->AddWindow(huge.c_str(), 100000);
    panel->AddBitmap(CBitmap(), huge.c_str());
    EXPECT_FALSE(panel->SetBgColorByName(huge.c_str(), huge.c_str(), true));
    EXPECT_FALSE(panel->SetBgColorByName(",", nullptr, true));
    CTestDriver::WaitIdle();
    EXPECT_TRUE(panel->GetWindow()->isValid());
    // Fifteen adds, the first button included, came before this; asking for only nine records
    // leaves room for input the panel refuses.
    EXPECT_GT(panel->Records().size(), 8u);
    EXPECT_NE(panel->AddButton("Still works"), nullptr);
}

// A panel with a mix of controls, as a person sees it: the bar across the top, the accent-coloured
// group title, the controls over the dark background. With CORV_DEVPANEL_SNAPSHOT set to a path
// the panel is also saved there as a PNG.
TEST_F(DevWindowsTest, MixedPanelLooksAsExpected) {
    panel->AddButton("+Apply");
    panel->AddCheckbox("Grid");
    panel->AddCheckbox("-Snap");
    panel->AddCheckbox("-Labels");
    panel->AddRadioButtons("Circle\nSquare\nTriangle", kw::Title("Shape") + kw::Horz(true));
    panel->AddSlider("Size", kw::Range(1, 100) + kw::Default(40));
    panel->AddInputBox("Name");
    panel->AddComboBox("Red\nGreen\nBlue", kw::Title("Colour") + kw::Default(0));
    panel->AddTextWidgetEx("A text widget", 0);
    CWindow* out = panel->AddWindow("Output", 4);
    out->Writeln("Hello from the panel");
    // This adds the Close button, so it comes after the other controls to be the last row.
    panel->WindowClosed(true);
    CWindow* w = panel->GetWindow();
    w->Update(0);
    CTestDriver::WaitIdle();
    // Saved before the checks below, so a failed assertion there cannot skip the picture.
    if (const char* path = std::getenv("CORV_DEVPANEL_SNAPSHOT")) {
        EXPECT_TRUE(CTestDriver::SaveWindowPng(w->GetWindowHandle(), path));
    }

    EXPECT_EQ(ClientHeight(w), panel->Layout().nextY);
    EXPECT_EQ(Pixel(w, 250, 2), RGB(14, 101, 198));
    // The group title is drawn in the accent colour (cyan) somewhere on its row.
    const DevControlRecord* group = nullptr;
    // Keeps the last match, which is enough because the panel holds one radio group.
    for (const DevControlRecord& r : panel->Records())
        if (r.kind == DevControlKind::RadioGroup) group = &r;
    ASSERT_NE(group, nullptr);
    Platform::CPixelImage image;
    ASSERT_TRUE(CTestDriver::ReadWindow(w->GetWindowHandle(), &image));
    int cyan = 0;
    for (int y = group->y; y < group->y + 25 && y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            // Pure cyan (0, 255, 255) passes; white fails on red, and the bar's blue (14, 101,
            // 198) fails on green.
            if (((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180) ++cyan;
        }
    EXPECT_GT(cyan, 10);
}

}  // namespace
}  // namespace CorvTest
