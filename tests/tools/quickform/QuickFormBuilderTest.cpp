// Quick forms from option words with the built-in style: the three form styles, widths, sizes,
// the label strip and icon, every colour scheme, and caller texts that try to change the style.
#include <cstdlib>
#include <string>

#include "QuickFormFixture.h"
#include "options/KeywordConstructors.h"
#include "tools/quickform/QuickFormBuilder.h"

using namespace Corv;
using namespace Corv::QuickFormTesting;
using Platform::CTestDriver;

namespace {

// Each test builds forms through Make and compares two things: what the builder read from the
// options, and what the real windows show in size, place, title and pixels. The panels come from
// the fixture's fake maker, except in the snapshot test.
class QuickFormBuilderTest : public QuickFormTest {
protected:
    // Builds a form and waits for it to settle, so that sizes and pixels can be read at once. A
    // width and height of 0 ask for the default size. The returned windows belong to this form,
    // but builder is replaced on each call, so builder fields describe only the latest form.
    QuickFormWindows Make(const char* options, const ckw& keywords = kwNone, int32_t width = 0,
                          int32_t height = 0) {
        builder = std::make_unique<QuickFormBuilder>();
        QuickFormWindows windows;
        QuickFormEngine::Create(*builder, windows, options, width, height, keywords);
        Keep(windows.main);
        CTestDriver::WaitIdle();
        return windows;
    }
    std::unique_ptr<QuickFormBuilder> builder;
};

}  // namespace

TEST_F(QuickFormBuilderTest, NoOptionsMakeTheFilledBlueBlackForm) {
    const QuickFormWindows form = Make("");
    ASSERT_TRUE(form.main->isValid());
    EXPECT_EQ(builder->style, QuickFormStyle::Filled);
    EXPECT_EQ(std::string(builder->schemeName.GetText()), "BlueBlack");
    EXPECT_EQ(builder->devWidth, 275);
    EXPECT_EQ(TitleOf(form.main), "Corvane Quickform Window");
    EXPECT_TRUE(IsWindowVisible(form.main->GetWindowHandle()));

    const SIZE main = ClientSize(form.main);
    // 275 for the panel, a gap of 5 and 1200 for the drawing window make 1480.
    EXPECT_EQ(main.cx, 1480);
    EXPECT_EQ(main.cy, 700);
    const RECT child = PlaceInParent(form.child);
    EXPECT_EQ(child.left, 280);
    EXPECT_EQ(child.top, 0);
    EXPECT_EQ(child.right, main.cx);
    EXPECT_EQ(child.bottom, main.cy);
    EXPECT_EQ(ClientSize(form.child).cx, 1200);  // no border
    EXPECT_EQ(PixelOf(form.child, 600, 350), (RgbColor{0, 0, 0}));
    // x 277 lies in the gap between panel and drawing window, where the main window itself shows.
    EXPECT_EQ(PixelOf(form.main, 277, 350), (RgbColor{0, 0, 0}));

    FakePanel* panel = CFakePanelMaker::Fake(form.dev);
    // Fake gives the maker's empty panel when the form has none of its own, so this must hold
    // before the panel's window is read.
    ASSERT_NE(panel, &maker.empty);
    const RECT dev = PlaceInParent(panel->window);
    EXPECT_EQ(dev.left, 0);
    EXPECT_EQ(dev.top, 0);
    EXPECT_EQ(ClientSize(panel->window).cx, 275);
    // The panel is as tall as the desktop, not as the 700-pixel form, so its gradient is spread
    // over more than the form shows. That is why row 600 is only checked to be bluer than the top.
    EXPECT_EQ(ClientSize(panel->window).cy, PackedHigh(CCorvane::GetDesktopSize()));
    EXPECT_TRUE(Near(PixelOf(panel->window, 100, 0), RgbColor{24, 56, 129}, 3));
    EXPECT_GT(PixelOf(panel->window, 100, 600).b, 129);  // the gradient runs down to 24, 131, 240
    EXPECT_EQ(panel->padY, 15);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_EQ(form.engine->SectionCount(), 2);  // the label section is ignored
}

TEST_F(QuickFormBuilderTest, PlainWithoutALabelIsTheDrawingWindowAlone) {
    const QuickFormWindows form = Make("Plain");
    // Without a panel the form still carries the shared empty one, and the maker was never asked
    // for another. The gap of 5 goes too, so main and drawing window are both 1200 x 700.
    EXPECT_EQ(form.dev, maker.EmptyPanel());
    EXPECT_TRUE(maker.panels.empty());
    const SIZE main = ClientSize(form.main);
    const RECT child = PlaceInParent(form.child);
    EXPECT_EQ(child.left, 0);
    EXPECT_EQ(child.top, 0);
    EXPECT_EQ(child.right, main.cx);
    EXPECT_EQ(child.bottom, main.cy);
    EXPECT_EQ(main.cx, 1200);
    EXPECT_EQ(main.cy, 700);
}

TEST_F(QuickFormBuilderTest, BordersInsetTheDrawingWindowBesideATransparentPanel) {
    const QuickFormWindows form = Make("Borders");
    FakePanel* panel = CFakePanelMaker::Fake(form.dev);
    ASSERT_NE(panel, &maker.empty);
    EXPECT_TRUE(panel->transparent);
    EXPECT_EQ(panel->padY, 30);
    const SIZE main = ClientSize(form.main);
    const RECT child = PlaceInParent(form.child);
    // The drawing window starts 10 pixels after the panel, at 285, and keeps 15 pixels free on the
    // other three sides.
    EXPECT_EQ(child.left, 275 + 10);
    EXPECT_EQ(child.top, 15);
    EXPECT_EQ(child.right, main.cx - 15);
    EXPECT_EQ(child.bottom, main.cy - 15);
    // PlaceInParent includes the border and ClientSize does not. The asked-for 1200 x 700 is the
    // client size, so the border and margins enlarge the main window and take nothing from the
    // drawing area.
    EXPECT_LT(ClientSize(form.child).cx, child.right - child.left);  // an inset border
    EXPECT_EQ(ClientSize(form.child).cx, 1200);
    EXPECT_EQ(ClientSize(form.child).cy, 700);
}

TEST_F(QuickFormBuilderTest, WidthWordsAndDevSize) {
    // DevSize is clamped to 100 to 500, so 50 becomes 100 and 900 becomes 500. A given DevSize
    // beats a width word, as in the last row, and "wide" beats an earlier "small".
    const struct {
        const char* options;
        int32_t devWidth;
    } cases[] = {
        {"small", 250},      {"small, wide", 300}, {"widest", 375},
        {"DevSize=50", 100}, {"DevSize=900", 500}, {"wider, DevSize=320", 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const QuickFormWindows form = Make(c.options);
        EXPECT_EQ(builder->devWidth, c.devWidth);
        EXPECT_EQ(ClientSize(CFakePanelMaker::Fake(form.dev)->window).cx, c.devWidth);
        EXPECT_EQ(PlaceInParent(form.child).left, c.devWidth + 5);
    }
}

TEST_F(QuickFormBuilderTest, SizesFromKeywordsHaveAFloorOf200) {
    const QuickFormWindows small = Make("", kw::Size(100, 100));
    EXPECT_EQ(ClientSize(small.child).cx, 200);
    EXPECT_EQ(ClientSize(small.child).cy, 200);
    const QuickFormWindows given = Make("", kwNone, 640, 480);
    EXPECT_EQ(ClientSize(given.child).cx, 640);
    EXPECT_EQ(ClientSize(given.child).cy, 480);
    // One side alone is no size: with a height of 0 the width of 640 is dropped and the default
    // 1200 is used.
    const QuickFormWindows oneSide = Make("", kwNone, 640, 0);
    EXPECT_EQ(ClientSize(oneSide.child).cx, 1200);
}

TEST_F(QuickFormBuilderTest, ALabelAtTheBottomLeftBecomesTheTitle) {
    // The value 10 stands for bottom and left; the snapshot test uses 11 for bottom and centred.
    // The label is quoted because it contains spaces.
    const QuickFormWindows form = Make("Label=\"Results so far\", _Just=10");
    EXPECT_EQ(builder->labelPlace, QuickFormLabelPlace::Bottom);
    EXPECT_EQ(builder->labelJust, QuickFormLabelJust::Left);
    const int32_t textHeight = PackedHigh(CCorvane::GetTextSize("17", "Results so far"));
    // The strip is the text height plus 10 pixels.
    EXPECT_EQ(builder->labelBoxHeight, textHeight + 10);
    EXPECT_EQ(TitleOf(form.main), "Results so far");
    CWindow* label = form.engine->LabelWindow();
    ASSERT_TRUE(label->isValid());
    const SIZE main = ClientSize(form.main);
    const RECT strip = PlaceInParent(label);
    EXPECT_EQ(strip.bottom, main.cy);
    EXPECT_EQ(strip.top, main.cy - builder->labelBoxHeight);
    EXPECT_EQ(PlaceInParent(form.child).bottom, main.cy - builder->labelBoxHeight);
    // The drawing window keeps its full 700 pixels, so the main window grows by the height of the
    // strip.
    EXPECT_EQ(ClientSize(form.child).cy, 700);

    // "Top" is here only the label's text. The strip is at the top and right because that is the
    // default without _Just. A given Title wins over the label as the window title.
    const QuickFormWindows titled = Make("Label=Top, Title=Mine");
    EXPECT_EQ(builder->labelPlace, QuickFormLabelPlace::Top);
    EXPECT_EQ(builder->labelJust, QuickFormLabelJust::Right);
    EXPECT_EQ(TitleOf(titled.main), "Mine");
    EXPECT_EQ(PlaceInParent(titled.engine->LabelWindow()).top, 0);
    EXPECT_EQ(PlaceInParent(titled.child).top, builder->labelBoxHeight);
}

TEST_F(QuickFormBuilderTest, CorvIconAloneMakesAnIconStripAndAnEmptyTitle) {
    // Naming the option is enough: even with the value False there is an icon strip.
    for (const char* options : {"CorvIcon", "CorvIcon=False"}) {
        SCOPED_TRACE(options);
        const QuickFormWindows form = Make(options);
        EXPECT_EQ(builder->labelPlace, QuickFormLabelPlace::Top);
        EXPECT_GE(builder->labelBoxHeight, 32);
        // The title is empty here, not the default "Corvane Quickform Window" that a form without
        // options gets.
        EXPECT_EQ(TitleOf(form.main), "");
        EXPECT_TRUE(form.engine->LabelWindow()->isValid());
    }
    // A form without options after the icon forms shows that nothing of the strip carries over.
    Make("");
    EXPECT_EQ(builder->labelPlace, QuickFormLabelPlace::None);
}

TEST_F(QuickFormBuilderTest, EveryColourSchemeColoursTheMainAndDrawingWindows) {
    // The list of names ends with a null pointer, so a scheme added before it is tested without a
    // change here.
    for (const char* const* name = kQuickFormSchemeNames; *name != nullptr; ++name) {
        SCOPED_TRACE(*name);
        QuickFormScheme scheme;
        ASSERT_TRUE(FindQuickFormScheme(*name, scheme));
        // Borders is used first because its panel is transparent: x 280 lies between the panel's
        // end at 275 and the drawing window at 285, where the main window's own gradient can be
        // read.
        const std::string options = std::string("Borders, ") + *name;
        const QuickFormWindows form = Make(options.c_str());
        EXPECT_EQ(std::string(builder->schemeName.GetText()), *name);
        EXPECT_TRUE(Near(PixelOf(form.child, 300, 300), scheme.child, 0));
        // Between the transparent panel and the drawing window the main window's gradient shows.
        EXPECT_TRUE(Near(PixelOf(form.main, 280, 0), scheme.main1, 3));
        // The bottom row only has to come within 40 of the second colour, against 3 for the first
        // colour at the top. The drawing window is one flat colour and has to match exactly.
        const RgbColor low = PixelOf(form.main, 280, ClientSize(form.main).cy - 1);
        EXPECT_TRUE(Near(low, scheme.main2, 40));

        // In the Filled style the panel itself carries the gradient, so the first colour is read
        // from the panel's window.
        const QuickFormWindows filled = Make(*name);
        EXPECT_TRUE(Near(PixelOf(CFakePanelMaker::Fake(filled.dev)->window, 100, 0), scheme.main1, 3));
        EXPECT_TRUE(Near(PixelOf(filled.child, 300, 300), scheme.child, 0));
    }
    // A failed lookup must leave a black scheme and not the colours of some other one.
    QuickFormScheme none;
    EXPECT_FALSE(FindQuickFormScheme("Purple", none));
    EXPECT_EQ(none.main1, (RgbColor{0, 0, 0}));
}

TEST_F(QuickFormBuilderTest, AGivenBackgroundReplacesTheSchemesMainColours) {
    // The hex value is read as blue, green, red, so 0000c8 is red 200. Top and bottom must match
    // exactly, which shows that no gradient is left, while the drawing window keeps the grey of
    // GrayGray.
    const QuickFormWindows form = Make("Borders, GrayGray, bgColor=\\x0000c8");
    EXPECT_TRUE(Near(PixelOf(form.main, 280, 0), RgbColor{200, 0, 0}, 0));
    EXPECT_TRUE(Near(PixelOf(form.main, 280, ClientSize(form.main).cy - 1), RgbColor{200, 0, 0}, 0));
    EXPECT_TRUE(Near(PixelOf(form.child, 300, 300), RgbColor{117, 117, 117}, 0));
}

TEST_F(QuickFormBuilderTest, CallerTextsStayTextAndCannotChangeTheStyle) {
    // A title that tries to end its quotes, and a label that names symbols of the style.
    const char* title = "x\" ; IgnoreSection = True ; Title = \"y";
    // Inside a quoted option a doubled quote stands for one quote character, so this parses to
    // exactly the title above. If the text got into the style as code, IgnoreSection or a second
    // Title would take effect.
    const std::string options = std::string("Title=\"") + "x\"\" ; IgnoreSection = True ; Title = \"\"y" +
                                "\", Label=\"DesktopWidth $MainTitle\"";
    const QuickFormWindows form = Make(options.c_str());
    EXPECT_EQ(TitleOf(form.main), title);
    CWindow* label = form.engine->LabelWindow();
    ASSERT_TRUE(label->isValid());
    // Looks for the section that owns the label window; -1 means there is none, and the assertion
    // stops the test before it is used as an index. The stored text must still hold both symbol
    // names, not their values.
    int32_t labelSection = -1;
    for (int32_t i = 0; i < form.engine->SectionCount(); ++i)
        if (form.engine->Section(i).window == label) labelSection = i;
    ASSERT_GE(labelSection, 0);
    EXPECT_EQ(std::string(form.engine->Section(labelSection).labelText.GetText()), "DesktopWidth $MainTitle");
}

TEST_F(QuickFormBuilderTest, UnknownWordsAndBadValuesGiveTheDefaults) {
    // An unknown scheme falls back to BlueBlack, an unreadable colour counts as not given, and an
    // empty label makes no strip.
    const QuickFormWindows form = Make(
        "Frobnicate, Purple, DevSize=abc, _Just=99, Font=, bgColor=notacolour, "
        "Label=\"\", Title");
    ASSERT_TRUE(form.main->isValid());
    EXPECT_EQ(std::string(builder->schemeName.GetText()), "BlueBlack");
    EXPECT_EQ(builder->devWidth, 100);  // a value without digits is 0, clamped
    EXPECT_FALSE(builder->hasGivenBg);
    EXPECT_EQ(builder->labelPlace, QuickFormLabelPlace::None);
    // Texts of 300000 characters must still give a valid window; whether they are shortened is not
    // checked.
    std::string huge(300000, 'w');
    const QuickFormWindows big = Make(("Title=\"" + huge + "\", Label=\"" + huge + "\"").c_str());
    EXPECT_TRUE(big.main->isValid());
}

// Pictures to look at: set QUICKFORM_SNAPSHOT_DIR to a folder to have them written.
TEST_F(QuickFormBuilderTest, Snapshots) {
    const char* folder = std::getenv("QUICKFORM_SNAPSHOT_DIR");
    if (folder == nullptr) GTEST_SKIP() << "QUICKFORM_SNAPSHOT_DIR not set";
    // Has to come before the first Make, since the panels are made while the form is built. With
    // real panels, Fake cannot be used to inspect them in this test.
    SetQuickFormPanelMaker(nullptr);  // the real panels
    const struct {
        const char* options;
        const char* file;
    } forms[] = {{"Label=\"Quick form\", CorvIcon", "filled.png"},
                 {"Borders, GrayBlue, Label=\"Borders and a label\", _Just=10", "borders.png"},
                 {"Plain, BlackGray", "plain.png"},
                 {"GrayBlue, CorvIcon=2, Label=\"Centred, at the bottom\", _Just=11", "graybottom.png"}};
    for (const auto& f : forms) {
        const QuickFormWindows form = Make(f.options, kwNone, 600, 360);
        form.child->WriteXY(20, 20, "drawing window");
        // The text is drawn and updated before the picture is taken, so that it appears in the
        // saved window.
        form.child->Update();
        CTestDriver::WaitIdle();
        EXPECT_TRUE(
            CTestDriver::SaveWindowPng(form.main->GetWindowHandle(), std::string(folder) + "/" + f.file));
    }
}
