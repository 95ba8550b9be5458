/*
 * Drives the dialog layout on real windows and checks the geometry it computes, what it refuses
 * and how a modal run ends. The usual path is to open, add items, call Layout, then read positions
 * back from the items and the settings, which Layout fills with its results. Tests that run a
 * dialog also draw it first, and take their input from the responder's script or from a message
 * posted to a held dialog. One layout object per test holds the window, so opening again with a
 * null parent works only after an earlier successful open.
 */
#include <chrono>
#include <string>

#include "DialogTestSupport.h"
#include "engine/host/EngineCore.h"

using namespace CorvTest;
using namespace Corv;

namespace {

// Owns the layout under test. TearDown frees it before the base class resets the responder, so the
// dialog is gone by the time the hold and the records are cleared.
class DialogLayoutTest : public DialogTest {
protected:
    void TearDown() override {
        layout.Free();
        DialogTest::TearDown();
    }
    // ASSERT_TRUE needs a void function, and a failure returns from this helper only, not from the
    // test that called it.
    void Open() {
        layout.Settings() = CDialogLayout::Template(Host());
        ASSERT_TRUE(layout.Open(Toolkit().mainWindow, false));
    }
    // The first y below an item. Expected positions are chained from it, so the checks do not
    // depend on the pixel height of a font.
    int32_t Bottom(int32_t index) const { return layout.Item(index).y + layout.Item(index).height; }

    CDialogLayout layout;
};

// Every seventh word is longer, which makes line lengths uneven. Words(90) has 78 short words and
// 12 long ones, 498 characters with the trailing space; a count of 0 gives an empty string.
std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 7 == 6 ? "elephant " : "word ";
    return text;
}

TEST_F(DialogLayoutTest, TemplateCarriesTheHostLook) {
    const DialogLayoutSettings settings = CDialogLayout::Template(Host());
    EXPECT_EQ(settings.createWidth, 800);
    EXPECT_EQ(settings.createHeight, 500);
    EXPECT_EQ(settings.topMargin, 15);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(settings.stripColour, (RgbColor{240, 240, 240}));
    EXPECT_EQ(settings.backgroundTop, (RgbColor{41, 91, 190}));
    EXPECT_EQ(settings.backgroundBottom, (RgbColor{14, 55, 146}));
    EXPECT_EQ(settings.textColour[0], (RgbColor{240, 240, 240}));
    EXPECT_EQ(settings.textColour[3], (RgbColor{170, 190, 220}));
    EXPECT_EQ(settings.captionColour, (RgbColor{0, 0, 0}));
    for (HFONT font : settings.fontClass) EXPECT_NE(font, nullptr);
    EXPECT_NE(settings.captionFont, nullptr);
    // Without a host: the layout's own start values, no look.
    const DialogLayoutSettings bare = CDialogLayout::Template(nullptr);
    EXPECT_FALSE(bare.backgroundTop.isValid());
    EXPECT_EQ(bare.fontClass[0], nullptr);
}

TEST_F(DialogLayoutTest, PresetWidensOnlyWhenItShortensTheDialogTowardTheTargetShape) {
    Open();
    ASSERT_TRUE(layout.AddText(1, "Short", 2));
    ASSERT_TRUE(layout.Layout());
    EXPECT_EQ(layout.Settings().width, 380);

    ASSERT_TRUE(layout.Open(nullptr, false));  // the window is reused; the items go
    ASSERT_TRUE(layout.AddText(2, Words(90).c_str(), 2));
    ASSERT_TRUE(layout.Layout());
    const int32_t width = layout.Settings().width;
    EXPECT_GT(width, 380);
    // Finds the preset whose width Layout adopted. The search relies on that width being one of
    // the presets, and the check after it needs a preset before the chosen one.
    int chosen = 0;
    while (layout.PresetResult(chosen).cx != width) ++chosen;
    // A wider preset is only taken when it is shorter than the one before it.
    EXPECT_LT(layout.PresetResult(chosen).cy, layout.PresetResult(chosen - 1).cy);
    // Every line of the text stays inside the side margins.
    EXPECT_GE(layout.Item(0).x, layout.Settings().textSideMargin);
    EXPECT_LE(layout.Item(0).x + layout.Item(0).width, width - layout.Settings().textSideMargin);
}

TEST_F(DialogLayoutTest, ItemsStackWithTheirGapsAndButtonsShareACentredRow) {
    Open();
    layout.AddText(1, "Heading", 2);
    layout.AddText(3, "a hint in the small class", 2);
    layout.AddButton(kDialogYes);
    layout.AddButton(kDialogNo);
    ASSERT_TRUE(layout.Layout());
    // A reference, not a copy: Layout has written the chosen width, height and position into these
    // settings.
    const DialogLayoutSettings& s = layout.Settings();
    // Fatal because the button positions below hold only at this width. The buttons and the gap
    // between them take 100 + 26 + 100 = 226, so the first starts at (380 - 226) / 2 = 77 and the
    // second at 77 + 126 = 203. The row width of 252 counts a gap after each button, the last one
    // included.
    ASSERT_EQ(s.width, 380);
    EXPECT_EQ(layout.Item(0).y, s.topMargin + layout.Item(0).lineHeight / 2);
    EXPECT_EQ(layout.Item(1).y, Bottom(0) + 3);  // a class 3 text right after another text
    // Two 100-pixel buttons with gap 26: a row of 252, at 77 and 203, the first one's previous
    // line height below the last text.
    EXPECT_EQ(layout.Item(2).width, 100);
    EXPECT_EQ(layout.ButtonRowWidth(), 252);
    EXPECT_EQ(layout.Item(2).x, 77);
    EXPECT_EQ(layout.Item(3).x, 203);
    EXPECT_EQ(layout.Item(2).y, Bottom(1) + layout.Item(1).lineHeight);
    EXPECT_EQ(layout.Item(3).y, layout.Item(2).y);
    EXPECT_EQ(s.height, Bottom(2) + 5);

    // The window: that client size, centred across and 4/10 down the desktop.
    HWND hwnd = layout.Window()->GetWindowHandle();
    RECT client{};
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, s.width);
    EXPECT_EQ(client.bottom, s.height);
    const PackedPair desktop = CCorvane::GetDesktopSize();
    EXPECT_EQ(s.x, (PackedLow(desktop) - s.width) / 2);
    // Multiplied before dividing, to match integer rounding. On a desktop 1080 high, a dialog of
    // 200 would sit at 880 * 4 / 10 = 352.
    EXPECT_EQ(s.y, (PackedHigh(desktop) - s.height) * 4 / 10);
}

TEST_F(DialogLayoutTest, DialogWithoutButtonsEndsTwentyBelowItsLastItem) {
    Open();
    layout.AddText(0, "Please Wait...", 2);
    ASSERT_TRUE(layout.AddSpacer(25, "ProgressBar"));
    ASSERT_TRUE(layout.Layout());
    const DialogItem& spacer = layout.Item(1);
    EXPECT_EQ(spacer.y, Bottom(0));
    // The spacer adds its own 25 pixels, then 20 are left below it; a dialog that ends in a button
    // row leaves 5.
    EXPECT_EQ(layout.Settings().height, spacer.y + 25 + 20);
    EXPECT_EQ(layout.GetSpacerPos("progressbar").y, spacer.y);  // case ignored
    // An unknown name yields the point 0, 0 instead of an error.
    const POINT none = layout.GetSpacerPos("Other");
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(DialogLayoutTest, EditBoxSitsBetweenTextAndButtons) {
    Open();
    layout.AddText(1, "Enter a number", 2);
    ASSERT_TRUE(layout.AddEditBox(1, "EditBox1", "12", kwNone));
    layout.AddButton(kDialogOk);
    ASSERT_TRUE(layout.Layout());
    const DialogItem& edit = layout.Item(1);
    EXPECT_NEAR(edit.width, layout.Settings().editWidth, 4);  // as the box reports its size
    EXPECT_GT(edit.height, 10);
    // Centred by the size the box reports, which can differ by a few pixels from the width asked
    // for.
    EXPECT_EQ(edit.x, (layout.Settings().width - edit.width) / 2);
    EXPECT_EQ(edit.y, Bottom(0) + layout.Item(0).lineHeight);
    // Below an edit box the buttons follow after a fixed 10 pixels, where after a text the gap is
    // that text's line height.
    EXPECT_EQ(layout.Item(2).y, edit.y + edit.height + 10);
    ASSERT_NE(layout.FindEditItem("editbox1"), nullptr);
    EXPECT_EQ(layout.GetEditText("EDITBOX1"), "12");
    EXPECT_EQ(layout.GetEditText("nothing"), "");
}

TEST_F(DialogLayoutTest, RefusedItemsAndTheIconBeforeTheCaption) {
    Open();
    EXPECT_FALSE(layout.AddText(1, "", 2));
    EXPECT_FALSE(layout.AddText(1, nullptr, 2));
    EXPECT_FALSE(layout.AddText(-1, "x", 2));
    EXPECT_FALSE(layout.AddSpacer(0, "zero"));
    EXPECT_FALSE(layout.AddCaption(""));
    EXPECT_FALSE(layout.AddIcon(kDialogIconUser));  // no such style: nothing added
    EXPECT_FALSE(layout.IconShown());
    layout.AddCaption("Caption");
    layout.AddText(1, "Text", 2);
    ASSERT_TRUE(layout.Layout());
    // Item 0 is the caption, which also shows that none of the refused calls above left an item
    // behind.
    EXPECT_EQ(layout.Item(0).x, 5);

    ASSERT_TRUE(layout.Open(nullptr, false));
    ASSERT_TRUE(layout.AddIcon(kDialogIconQuestion));
    layout.AddCaption("Caption");
    layout.AddText(1, "Text", 2);
    ASSERT_TRUE(layout.Layout());
    EXPECT_TRUE(layout.IconShown());
    // The icon is now item 0 and the caption item 1, moved right by the icon's width plus the gap.
    EXPECT_EQ(layout.Item(1).x, layout.Settings().captionIconGap + layout.Item(0).width);
    EXPECT_EQ(layout.Item(1).y, (layout.Settings().topMargin - layout.Item(1).height) / 2);
}

TEST_F(DialogLayoutTest, HoldsAThousandItemsAndRefusesMore) {
    Open();
    // The limit counts items of every kind together, so a button is refused as well once spacers
    // have filled the list.
    for (int i = 0; i < CDialogLayout::kMaxItems; ++i) ASSERT_TRUE(layout.AddSpacer(1, "s")) << i;
    EXPECT_FALSE(layout.AddSpacer(1, "s"));
    EXPECT_FALSE(layout.AddButton(kDialogOk));
    EXPECT_EQ(layout.ItemCount(), CDialogLayout::kMaxItems);
    layout.ClearItems();
    EXPECT_EQ(layout.ItemCount(), 0);
    EXPECT_TRUE(layout.AddSpacer(1, "s"));
}

TEST_F(DialogLayoutTest, WithoutAWindowNothingRuns) {
    CDialogLayout bare;
    // A null parent is accepted elsewhere because a window already exists to be reused; here there
    // is none.
    EXPECT_FALSE(bare.Open(nullptr, false));
    EXPECT_FALSE(bare.Layout());
    EXPECT_FALSE(bare.Draw(nullptr, true));
    EXPECT_FALSE(bare.RunModal());
    EXPECT_EQ(bare.ResultId(), kDialogNoButton);
    EXPECT_FALSE(bare.Hide());
}

TEST_F(DialogLayoutTest, EnterInTheEditBoxEndsTheRunWithNoButton) {
    Open();
    layout.AddText(1, "Value", 2);
    layout.AddEditBox(0, "EditBox1", "", kwNone);
    layout.AddButton(kDialogOk);
    layout.Layout();
    layout.Draw(Toolkit().engine, true);
    // Queued before the run, because RunModal does not return until something ends the dialog.
    CDialogResponder::Script({CDialogAnswer::Enter("forty-two")});
    ASSERT_TRUE(layout.RunModal());
    EXPECT_EQ(layout.ResultId(), kDialogNoButton);
    EXPECT_FALSE(layout.Closed());
    EXPECT_FALSE(layout.ButtonPressed(kDialogOk));
    EXPECT_EQ(layout.GetEditText("EditBox1"), "forty-two");
    EXPECT_EQ(Last().entry, "forty-two");
    EXPECT_TRUE(Last().scripted);
}

// A close the parent had pending before the run: dropped by a dialog with an edit box, kept (and
// ending the run) without one. A close of the dialog window during the run ends it with closed set.
TEST_F(DialogLayoutTest, PendingParentCloseEndsOnlyADialogWithoutEditBox) {
    CWindow* parent = NewWindow(Host(), 40, 40, 300, 200, "parent", kwNone);
    ASSERT_TRUE(parent->isValid());
    for (bool withEdit : {false, true}) {
        SCOPED_TRACE(withEdit);
        layout.Settings() = CDialogLayout::Template(Host());
        ASSERT_TRUE(layout.Open(parent, false));
        layout.AddText(1, "Question", 2);
        if (withEdit) layout.AddEditBox(0, "EditBox1", "", kwNone);
        layout.AddButton(kDialogOk);
        layout.Layout();
        layout.Draw(Toolkit().engine, true);
        // Set after the dialog is drawn and before it runs, so the request is already pending when
        // RunModal starts.
        parent->SetCloseRequest(true);
        CDialogResponder::SetHold(true);  // nobody answers: only the close can end the run
        if (!withEdit) {
            ASSERT_TRUE(layout.RunModal());
            // The run ended through the parent's request, not through the dialog's own window, so
            // closed stays unset.
            EXPECT_FALSE(layout.Closed());
        } else {
            CDialogRecord record;
            // Run on another thread, since this dialog is expected to keep waiting and the test
            // must go on to close it.
            auto run = RunHeld([this] { return layout.RunModal(); }, &record);
            // Still running after 300 ms: the parent's request did not end it.
            EXPECT_EQ(run.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
            PostMessageW(record.window, WM_CLOSE, 0, 0);
            ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            EXPECT_TRUE(run.get());
            EXPECT_TRUE(layout.Closed());
        }
        EXPECT_EQ(layout.ResultId(), kDialogNoButton);
        // Cleared so that the next pass starts without a pending close.
        parent->ClearCloseRequest();
        layout.Free();
    }
    parent->CloseWindow();
}

}  // namespace
