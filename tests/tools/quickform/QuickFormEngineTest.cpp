// A quick form from a style text: its windows at the places and sizes their edges give, kept in
// place when the main window changes size, its result slots, and style texts that are malformed,
// huge or degenerate.
#include <string>

#include "QuickFormFixture.h"
#include "tools/devpanel/DevControls.h"

using namespace Corv;
using namespace Corv::QuickFormTesting;
using Platform::CTestDriver;

namespace {

// A main window and five sections: a drawing window docked right and bottom, one scaled on every
// side, a label strip docked to the bottom by a negative top pad, one squeezed to nothing by its
// pads, and a section of no window type.
const char kEdgesStyle[] =
    "Defaults.Size = 600,400 ; Title = \"Edges\" ;\n"
    "WinType = Child ; Location = 100,20 ; Size = 300,200 ; RightEdgeType = Docked ; BottomEdgeType = Docked "
    "; "
    "PadRight = 10 ; PadBottom = 30 ;\n"
    "WinType = Child ; Size = 60,40 ; LeftEdgeType = Scale ; RightEdgeType = Scale ; TopEdgeType = Scale ; "
    "BottomEdgeType = Scale ;\n"
    "WinType = Label ; LabelText = \"x\" ; LeftEdgeType = Docked ; RightEdgeType = Docked ; TopEdgeType = "
    "Docked ; "
    "BottomEdgeType = Docked ; PadX = 0 ; PadTop = -30 ; PadBottom = 0 ;\n"
    "WinType = Child ; LeftEdgeType = Docked ; RightEdgeType = Docked ; TopEdgeType = Docked ; "
    "BottomEdgeType = Docked ; PadX = 500 ; PadY = 300 ;\n"
    "Size = 5,5 ;\n";

// Coordinates are in the parent's client area, with right and bottom exclusive: a window at 500
// with right edge 501 is one pixel wide.
void ExpectPlace(CWindow* window, LONG left, LONG top, LONG right, LONG bottom) {
    const RECT rect = PlaceInParent(window);
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// Works out each expected place from the client size read now, so the same check holds after the
// build, a resize or a drag. Section numbers follow the style lines after the first one, and
// section 4 is left out because it has no window type.
void ExpectEdgesLayout(const QuickFormEngine& form, CWindow* main) {
    const SIZE m = ClientSize(main);
    SCOPED_TRACE(testing::Message() << "main client " << m.cx << " x " << m.cy);
    // Docked right and bottom edges follow the main window less their pads, so the Size of 300,200
    // does not count here: a 600 x 400 client gives 590 and 370.
    ExpectPlace(form.Section(0).window, 100, 20, m.cx - 10, m.cy - 30);
    // Scaled edges keep their share of the design: 60 of 600 and 40 of 400 are both 0.1, so a 900
    // x 500 client gives 90 x 50. The casts drop the fraction, which matters for sizes that are
    // not multiples of ten, as after a drag.
    ExpectPlace(form.Section(1).window, 0, 0, static_cast<LONG>(m.cx * 0.1), static_cast<LONG>(m.cy * 0.1));
    ExpectPlace(form.Section(2).window, 0, m.cy - 30, m.cx, m.cy);
    // The pads cross over: with a 600 x 400 client the right edge would fall at 600 - 500 = 100,
    // left of the left edge at 500. The window keeps its left and top and shrinks to one pixel
    // each way. The sizes used in these tests are all too small to open it up.
    ExpectPlace(form.Section(3).window, 500, 300, 501, 301);
}

}  // namespace

TEST_F(QuickFormTest, WindowsTakeTheirEdgesAtBuildAndAfterEveryResize) {
    QuickFormEngine form;
    ASSERT_TRUE(form.Build(kEdgesStyle));
    CWindow* main = QuickFormEngine::GetWindows(&form).main;
    Keep(main);
    // The section without a window type still counts, while the first line, which describes the
    // main window, does not. That gives five sections from six lines.
    ASSERT_EQ(form.SectionCount(), 5);
    EXPECT_EQ(form.Lines().size(), 6u);
    EXPECT_EQ(TitleOf(main), "Edges");
    EXPECT_FALSE(IsWindowVisible(main->GetWindowHandle()));
    ExpectEdgesLayout(form, main);

    // One size is larger than the 600 x 400 design and one is smaller, so edges have to move both
    // outwards and inwards.
    for (const SIZE size : {SIZE{900, 500}, SIZE{400, 300}}) {
        main->SetWindowSize(size.cx, size.cy, true);
        CTestDriver::WaitIdle();
        // Without this check a resize that did nothing would still pass, since the layout is
        // compared with whatever size the window has.
        ASSERT_EQ(ClientSize(main).cx, size.cx);
        ExpectEdgesLayout(form, main);
    }
}

TEST_F(QuickFormTest, AUserDragOfTheFrameRelaysTheFormOut) {
    QuickFormEngine form;
    ASSERT_TRUE(form.Build(kEdgesStyle));
    CWindow* main = QuickFormEngine::GetWindows(&form).main;
    Keep(main);
    // The frame has to be sizeable and on screen before a drag of its corner can change the size.
    main->SetResizeable(true);
    main->Show();
    CTestDriver::WaitIdle();
    const SIZE before = ClientSize(main);
    ASSERT_TRUE(CTestDriver::DragFrame(main->GetWindowHandle(), HTBOTTOMRIGHT, 80, 60));
    CTestDriver::WaitIdle();
    // Only a change of width is required, not an exact amount, because the layout check reads the
    // new size for itself.
    ASSERT_NE(ClientSize(main).cx, before.cx);
    ExpectEdgesLayout(form, main);
}

TEST_F(QuickFormTest, TheSameSizeAgainRelaysNothing) {
    QuickFormEngine form;
    ASSERT_TRUE(form.Build(kEdgesStyle));
    CWindow* main = QuickFormEngine::GetWindows(&form).main;
    Keep(main);
    const SIZE size = ClientSize(main);
    main->SetWindowSize(size.cx + 50, size.cy, true);
    CTestDriver::WaitIdle();
    // The baseline is taken after a first width change, so relayouts done during the build do not
    // enter the comparison.
    const int32_t afterWidthChange = form.RelayoutCount();
    main->SetWindowSize(size.cx + 50, size.cy, true);
    // Raising the main event and updating give the form every chance to lay itself out again. The
    // count must stay the same because neither side has changed.
    CCorvane::RaiseMainEvent();
    main->Update();
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.RelayoutCount(), afterWidthChange);
    main->SetWindowSize(size.cx + 90, size.cy + 40, true);  // both sides: two relayouts
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.RelayoutCount(), afterWidthChange + 2);
}

TEST_F(QuickFormTest, ResultSlotsFollowTheSectionOrder) {
    // The leading line break is an empty main line. Without it the first section's line would be
    // read as the main window's and the section would be lost.
    const char* oneChild = "\nWinType = Label ;\nWinType = Child ; Location = 7,7 ;\n";
    QuickFormEngine single;
    ASSERT_TRUE(single.Build(oneChild));
    const QuickFormWindows windows = QuickFormEngine::GetWindows(&single);
    Keep(windows.main);
    EXPECT_EQ(windows.engine, &single);
    EXPECT_EQ(windows.child, single.Section(1).window);
    // With a single Child section the second child slot falls back to the first child rather than
    // being null.
    EXPECT_EQ(single.Child2(), windows.child);
    EXPECT_EQ(single.LabelWindow(), single.Section(0).window);
    EXPECT_EQ(windows.dev, maker.EmptyPanel());  // no Dev section
    // The two panel slots differ when there is no Dev section: the first gives the maker's empty
    // panel, the second gives null.
    EXPECT_EQ(single.Dev2(), nullptr);

    QuickFormEngine two;
    // Child and Dev alternate, so sections 0 and 2 fill the child slots and sections 1 and 3 the
    // panel slots.
    ASSERT_TRUE(two.Build("\nWinType = Child ;\nWinType = Dev ;\nWinType = Child ;\nWinType = Dev ;\n"));
    const QuickFormWindows both = QuickFormEngine::GetWindows(&two);
    Keep(both.main);
    EXPECT_EQ(both.child, two.Section(0).window);
    EXPECT_EQ(two.Child2(), two.Section(2).window);
    EXPECT_EQ(both.dev, two.Section(1).panel);
    EXPECT_EQ(two.Dev2(), two.Section(3).panel);
    // Rules out the fallback seen with one child, where both slots hold the same window.
    EXPECT_NE(both.child, two.Child2());
}

TEST_F(QuickFormTest, ADevSectionMakesAChildModePanelThatStaysWhereItWasMade) {
    QuickFormEngine form;
    ASSERT_TRUE(
        form.Build("Defaults.Size = 500,400 ;\n"
                   "WinType = Dev ; Location = 20,30 ; Size = 150,200 ; RightEdgeType = Docked ; "
                   "BottomEdgeType = Docked ; DevPadX = 15 ; DevPadY = 4 ; bgColor = \\x00ff00 ;\n"
                   "WinType = Dev ; bgColor = Transparent ;\n"));
    const QuickFormWindows windows = QuickFormEngine::GetWindows(&form);
    Keep(windows.main);
    ASSERT_EQ(maker.panels.size(), 2u);
    const FakePanel& panel = *maker.panels[0];
    EXPECT_TRUE(panel.childMode);
    // The section's DevPadX and DevPadY reach the maker as its PadX and PadY options, apart from
    // the pads of the edges.
    EXPECT_EQ(panel.padX, 15);
    EXPECT_EQ(panel.padY, 4);
    EXPECT_TRUE(panel.hasBgColor);
    EXPECT_EQ(panel.bgColor, (RgbColor{0, 255, 0}));
    EXPECT_FALSE(panel.transparent);
    // The fake starts with topmost on, so this passes only if the form has turned it off.
    EXPECT_FALSE(panel.topmost);
    EXPECT_EQ(panel.redraws, 1);
    EXPECT_TRUE(maker.panels[1]->transparent);
    // Made at the rectangle its edges give on the 500 x 400 design: docked right and bottom with
    // the default pad of 10, so the given size does not count on those sides.
    const SIZE client = ClientSize(panel.window);
    // 470 wide and 360 high, neither the 150,200 of the style nor the 250 x 700 at which the fake
    // makes its window, so the form must have sized the panel itself.
    EXPECT_EQ(client.cx, 500 - 10 - 20);
    EXPECT_EQ(client.cy, 400 - 10 - 30);
    const RECT before = PlaceInParent(panel.window);
    EXPECT_EQ(before.left, 20);
    EXPECT_EQ(before.top, 30);
    // If the docked edges were followed, right and bottom would move by 300 and 200 here. A panel
    // is placed once and then left alone, unlike the drawing windows.
    windows.main->SetWindowSize(800, 600, true);
    CTestDriver::WaitIdle();
    const RECT after = PlaceInParent(panel.window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(QuickFormTest, ALabelStripWritesItsTextWhereItsJustificationSaysAndDrawsItsDivider) {
    const struct {
        const char* just;
        bool left;
    } cases[] = {{"Left", true}, {"Right", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.just);
        const std::string style =
            std::string("Defaults.Size = 600,300 ; bgColor = \\x000000 ;\n") +
            "WinType = Label ; Location = 0,0 ; Size = 400,40 ; LabelText = \"Quick\" ; "
            "LabelFont = \"Arial,20\" ; LabelColor = \\xffffff ; bgColor = \\x000000 ; "
            "LabelDivider = Bottom ; LabelDivColor = \\x0000ff ; LabelJust = " +
            c.just + " ;\n";
        QuickFormEngine form;
        ASSERT_TRUE(form.Build(style.c_str()));
        CWindow* main = QuickFormEngine::GetWindows(&form).main;
        Keep(main);
        main->Show();
        CTestDriver::WaitIdle();
        CWindow* label = form.LabelWindow();
        ASSERT_TRUE(label->isValid());
        // Starting values that no pixel can give: if no text is found, last stays at -1 and the
        // check after the loop stops the test.
        int first = 400, last = -1;
        // Only rows 5 to 34 are searched, which keeps the divider on row 39 out of the scan. A
        // high green value picks out the white text on black.
        for (int x = 0; x < 400; ++x)
            for (int y = 5; y < 35; ++y)
                if (PixelOf(label, x, y).g > 128) first = std::min(first, x), last = std::max(last, x);
        ASSERT_GE(last, 0) << "no text drawn";
        // The limits are loose because the exact glyph widths depend on the font: left text starts
        // within 6 pixels and ends in the left half, right text starts in the right half and ends
        // within 20 pixels of the edge.
        if (c.left) {
            EXPECT_LT(first, 6);
            EXPECT_LT(last, 200);
        } else {
            EXPECT_GT(first, 200);
            EXPECT_GT(last, 380);
        }
        // Row 39 is the last of the 40 rows. The value \x0000ff is written blue first, so it shows
        // as pure red. The top row must stay black, which proves the line is drawn on one side
        // only.
        EXPECT_TRUE(Near(PixelOf(label, 200, 39), RgbColor{255, 0, 0}, 0));
        EXPECT_TRUE(Near(PixelOf(label, 200, 0), RgbColor{0, 0, 0}, 0));
    }
}

// A right-justified strip that reaches the main window's right edge: the text keeps a margin from
// that edge, and the icon (shown from the first relayout after it is set) stays just before it.
TEST_F(QuickFormTest, ALabelIconStaysBeforeTheTextWhenTheMarginMovesTheTextIn) {
    QuickFormEngine form;
    ASSERT_TRUE(
        form.Build("Defaults.Size = 600,300 ; bgColor = \\x000000 ;\n"
                   "WinType = Label ; Location = 100,0 ; Size = 400,40 ; LabelText = \"Quick\" ; "
                   "LabelFont = \"Arial,20\" ; LabelColor = \\xffffff ; bgColor = \\x000000 ; "
                   "LabelJust = Right ; RightEdgeType = Docked ; PadRight = 0 ;\n"));
    CWindow* main = QuickFormEngine::GetWindows(&form).main;
    Keep(main);
    CBitmap icon = CBitmap::Create(20, 20);
    ASSERT_TRUE(icon.Fill(RgbColor{255, 0, 0}));
    form.SetIcon(std::move(icon), 5);
    main->Show();
    // Going from 600 to 640 is what causes the relayout that the icon waits for.
    main->SetWindowSize(640, 300, true);
    CTestDriver::WaitIdle();
    CWindow* label = form.LabelWindow();
    const LONG width = ClientSize(label).cx;
    // The strip runs from 100 to the right edge with no pad, so 640 - 100 = 540. The pixel scan
    // and the margin check both rely on this width.
    ASSERT_EQ(width, 540);
    int iconLast = -1, textFirst = width, textLast = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < 40; ++y) {
            const RgbColor pixel = PixelOf(label, x, y);
            // The icon is pure red and the text white, so green tells them apart: low green with
            // high red is icon, high green is text.
            if (pixel.r > 200 && pixel.g < 60) iconLast = std::max(iconLast, x);
            if (pixel.g > 128) textFirst = std::min(textFirst, x), textLast = std::max(textLast, x);
        }
    }
    ASSERT_GE(iconLast, 0) << "no icon drawn";
    ASSERT_GE(textLast, 0) << "no text drawn";
    EXPECT_LT(iconLast, textFirst);
    EXPECT_LE(textFirst - iconLast, 4);  // just before the text, not at the strip's edge
    EXPECT_LE(textLast, width - 5);      // the margin from the main window's edge
}

TEST_F(QuickFormTest, NoMainWindowFailsTheFormAndItsWindowsAreTheEmptyOnes) {
    CTestDriver::FailWindowCreation(1);
    QuickFormEngine form;
    EXPECT_FALSE(form.Build("\nWinType = Child ;\nWinType = Dev ;\n"));
    // Window creation is put back before the first check, so a failing check cannot leave it
    // switched off for later tests.
    CTestDriver::FailWindowCreation(0);
    EXPECT_TRUE(form.Failed());
    // A failed form must accept a relayout even though it has no windows to move.
    form.Relayout();
    const QuickFormWindows windows = QuickFormEngine::GetWindows(&form);
    EXPECT_EQ(windows.main, &EmptyWindow());
    EXPECT_EQ(windows.child, &EmptyWindow());
    EXPECT_EQ(windows.dev, maker.EmptyPanel());
    // The Dev section must not reach the panel maker once the main window is missing, as a panel
    // would have no parent.
    EXPECT_TRUE(maker.panels.empty());
    // A null form is allowed too: the engine comes back null, but main is still the empty window,
    // so callers can use it without a null check.
    const QuickFormWindows none = QuickFormEngine::GetWindows(nullptr);
    EXPECT_EQ(none.engine, nullptr);
    EXPECT_EQ(none.main, &EmptyWindow());
}

TEST_F(QuickFormTest, TheDevPanelCodeMakesTheRealPanels) {
    // Takes out the fixture's fake maker. This has to come before Build, which is when the panels
    // are made.
    SetQuickFormPanelMaker(nullptr);
    QuickFormEngine form;
    ASSERT_TRUE(form.Build("\nWinType = Dev ; Location = 10,20 ; Size = 200,300 ;\nWinType = Child ;\n"));
    const QuickFormWindows windows = QuickFormEngine::GetWindows(&form);
    Keep(windows.main);
    ASSERT_NE(windows.dev, nullptr);
    ASSERT_NE(windows.dev, &EmptyDevControls());
    // Calling a member on the panel is right only here, where it is a real CDevControls. The
    // fixture's fakes are other objects behind the same pointer type.
    CWindow* panel = windows.dev->GetWindow();
    ASSERT_TRUE(panel != nullptr && panel->isValid());
    EXPECT_EQ(ClientSize(panel).cx, 200);
    EXPECT_EQ(ClientSize(panel).cy, 300);
    EXPECT_EQ(PlaceInParent(panel).left, 10);
    EXPECT_EQ(PlaceInParent(panel).top, 20);
}

TEST_F(QuickFormTest, MalformedHugeAndDegenerateStyleTextsNeverCrash) {
    std::string binary;
    // The remainder plus one lies between 1 and 255, so no byte is zero and the text is not cut
    // short when it is passed as a C string.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 255 + 1);
    // The quote is never closed and there is no line break, so this whole text is the main line
    // and the form has no sections.
    std::string longLine = "WinType = Child ; LabelText = \"" + std::string(200000, 'q') + " ; Size = 1,1";
    std::string manyLines = "\n";
    for (int i = 0; i < 20000; ++i) manyLines += "WinType = Main ; Size = 3,3 ;\n";
    const std::string cases[] = {
        binary,
        longLine,
        manyLines,
        "Defaults.Size = 0,0 ;\nWinType = Child ; LeftEdgeType = Scale ; RightEdgeType = Scale ; Size = "
        "50,50 ;\n",
        "Defaults.Size = -5,-5 ;\nWinType = Label ; Size = -100,-100 ; Location = -99999,99999 ;\n",
        "\nWinType = Child ; Size = 2000000000,2000000000 ; Location = 2147483647,-2147483648 ; "
        "RightEdgeType = Docked ; PadRight = -2147483648 ;\n",
        "\nWinType = Child ; comment = 'unclosed ; WinType = Dev\n",
        "\n\n\n",
    };
    for (const std::string& text : cases) {
        // Only the start of the text goes into the trace, as some cases run to hundreds of
        // thousands of characters.
        SCOPED_TRACE(text.substr(0, 60));
        QuickFormEngine form;
        // The result is ignored on purpose: a form may build or fail on these texts, and the test
        // asks only that it survives.
        form.Build(text.c_str());
        const QuickFormWindows windows = QuickFormEngine::GetWindows(&form);
        Keep(windows.main);
        windows.main->SetWindowSize(300, 200, true);
        CTestDriver::WaitIdle();
        form.Relayout();
        // Sections may have no window, hence the null check. The isValid call only touches each
        // window to show that its pointer is still usable.
        for (int32_t i = 0; i < form.SectionCount(); ++i)
            if (form.Section(i).window != nullptr) form.Section(i).window->isValid();
    }
}
