#include <algorithm>
#include <chrono>
#include <string>

#include "DialogTestSupport.h"
#include "options/KeywordConstructors.h"

using namespace CorvTest;
using namespace Corv;

namespace {

class DialogHelperTest : public DialogTest {};

TEST(DialogMessage, SplitsTitleHeadingAndBody) {
    struct Case {
        const char* message;
        const char* title;
        const char* heading;
        const char* body;
    } cases[] = {
        {"+Saved\nFirst line\nSecond line", "Saved", "First line", "Second line"},
        {"+Saved\r\nFirst\r\nSecond", "Saved", "First", "Second"},
        {"+Only a plus line\n", "", "+Only a plus line", ""},  // nothing after: no title line
        {"+No break", "", "+No break", ""},
        {"Heading only", "", "Heading only", ""},
        {"Heading\nBody\nmore body", "", "Heading", "Body\nmore body"},
        {"", "", "", ""},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "(null)");
        const DialogMessage split = SplitDialogMessage(c.message);
        EXPECT_EQ(split.title, c.title);
        EXPECT_EQ(split.heading, c.heading);
        EXPECT_EQ(split.body, c.body);
    }
}

TEST(DialogMessage, CutsLongPartsOnCharacterBoundaries) {
    std::string heading(190, 'h');
    heading += std::string(30, '\xC3');  // not UTF-8: cut by bytes all the same
    std::string accented;
    for (int i = 0; i < 150; ++i) accented += "\xC3\xA9";  // 2-byte characters
    const DialogMessage split =
        SplitDialogMessage(("+" + accented + "\n" + accented + "\n" + accented).c_str());
    EXPECT_LE(split.title.size(), CDialogHelper::kBodyLimit);
    EXPECT_LE(split.heading.size(), CDialogHelper::kHeadingLimit);
    EXPECT_LE(split.body.size(), CDialogHelper::kBodyLimit);
    EXPECT_EQ(split.heading.size() % 2, 0u);  // whole characters only
    EXPECT_EQ(split.body.size() % 2, 0u);
    EXPECT_EQ(SplitDialogMessage(heading.c_str()).heading.size(), CDialogHelper::kHeadingLimit);
}

TEST_F(DialogHelperTest, EachDialogReturnsTheAnswerOfItsButtonOrItsClose) {
    enum Dialog { kOkCancel, kYesNo, kYesNoCancel };
    struct Case {
        Dialog dialog;
        CDialogAnswer answer;
        int32_t expected;  // bool results as 0 / 1
    } cases[] = {
        {kOkCancel, CDialogAnswer::Button(kDialogOk), 1},
        {kOkCancel, CDialogAnswer::Button(kDialogCancel), 0},
        {kOkCancel, CDialogAnswer::Close(), 0},
        {kYesNo, CDialogAnswer::Button(kDialogYes), 1},
        {kYesNo, CDialogAnswer::Button(kDialogNo), 0},
        {kYesNo, CDialogAnswer::Close(), 0},
        {kYesNoCancel, CDialogAnswer::Button(kDialogYes), 1},
        {kYesNoCancel, CDialogAnswer::Button(kDialogNo), 0},
        {kYesNoCancel, CDialogAnswer::Button(kDialogCancel), 2},
        {kYesNoCancel, CDialogAnswer::Close(), 0},  // closed through the window: No, not Cancel
        {kYesNoCancel, CDialogAnswer::Enter(), 1},  // Enter without an edit box: the first button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dialog " << c.dialog << " answer " << c.answer.kind << "/" << c.answer.button);
        CDialogResponder::Script({c.answer});
        const int32_t result = c.dialog == kOkCancel ? Dialogs().OkCancel("Proceed?")
                               : c.dialog == kYesNo  ? Dialogs().YesNo("Keep it?")
                                                     : Dialogs().YesNoCancel("Save?");
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(CDialogResponder::PendingAnswers(), 0u);
        EXPECT_FALSE(Last().open);
    }
    const CDialogRecord last = Last();
    EXPECT_EQ(CountOf(last, kDialogButton), 3);
    EXPECT_EQ(ItemOf(last, kDialogIcon)->text, "IconQuestionSmall");
}

TEST_F(DialogHelperTest, InfoShowsItsItemsAndWaitsForOk) {
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    Dialogs().Info("+Saved\nThe picture was saved.\nIt is in your pictures folder.");
    const CDialogRecord record = Last();
    EXPECT_EQ(record.caption, "Saved");
    ASSERT_EQ(record.texts.size(), 2u);
    EXPECT_EQ(record.texts[0], "The picture was saved.");
    EXPECT_EQ(record.texts[1], "It is in your pictures folder.");
    EXPECT_EQ(CountOf(record, kDialogButton), 1);
    const CDialogItemRecord* icon = ItemOf(record, kDialogIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->text, "IconInfoSmall");
    EXPECT_EQ(record.result, kDialogOk);
    EXPECT_FALSE(record.open);
    // Every item lies inside the dialog, texts between the side margins.
    for (const CDialogItemRecord& item : record.items) {
        EXPECT_GE(item.rect.left, 0);
        EXPECT_LE(item.rect.right, record.width);
        EXPECT_GE(item.rect.top, 0);
        EXPECT_LE(item.rect.bottom, record.height);
    }
}

// What a person sees of a held information dialog: the light strip with the icon and caption at
// its left, the gradient below it, the heading's ink centred between the edges, and Ok centred.
TEST_F(DialogHelperTest, InfoLooksAlignedAndReadable) {
    CDialogRecord record;
    auto run = RunHeld([] { Dialogs().Info("+Saved\nThe picture was saved."); }, &record);
    CTestDriver::WaitIdle();
    Platform::CPixelImage image;
    ASSERT_TRUE(CTestDriver::ReadWindow(record.window, &image));
    ASSERT_EQ(image.width, record.width);
    EXPECT_EQ(image.At(record.width - 2, 7), 0xF0F0F0u);  // the strip
    EXPECT_NE(image.At(8, 7), 0xF0F0F0u);                 // the icon at its left
    const uint32_t top = image.At(record.width / 2, 16),
                   bottom = image.At(record.width / 2, record.height - 2);
    EXPECT_LT(bottom & 0xFF, top & 0xFF);  // the gradient darkens downwards

    // The heading: light ink on the blue, as far from the left edge as from the right.
    const CDialogItemRecord* heading = ItemOf(record, kDialogText0 + 1);
    ASSERT_NE(heading, nullptr);
    int left = image.width, right = -1;
    for (int y = heading->rect.top; y < heading->rect.bottom; ++y) {
        const uint32_t background = image.At(1, y);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            if (((p >> 8) & 0xFF) > ((background >> 8) & 0xFF) + 80)
                left = std::min(left, x), right = std::max(right, x);
        }
    }
    ASSERT_GT(right, left);
    EXPECT_NEAR(left, image.width - 1 - right, 3);
    const CDialogItemRecord* ok = ItemOf(record, kDialogButton, kDialogOk);
    EXPECT_NEAR(ok->rect.left, record.width - ok->rect.right, 1);
    EXPECT_GT(ok->rect.top, heading->rect.bottom);
    ClickControl(ok);
    EXPECT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(DialogHelperTest, CaptionAndIconFollowTheirPrecedence) {
    CWinEngineHost* host = Host();
    host->programName.Assign("Program Name");
    struct Case {
        const char* message;
        const char* title;     // kw::Title, or null
        const char* winTitle;  // kw::WinTitle, or null
        const char* caption;
    } cases[] = {
        {"+Line title\nText", "Keyword title", "Window title", "Keyword title"},
        {"+Line title\nText", nullptr, "Window title", "Line title"},
        {"Text", nullptr, "Window title", "Window title"},
        {"Text", nullptr, nullptr, "Info Window Dialog"},  // the dialog's own default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ckwList<4> options;
        if (c.title != nullptr) options.Add(kw::Title(c.title));
        if (c.winTitle != nullptr) options.Add(kw::WinTitle(c.winTitle));
        CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
        Dialogs().Info(c.message, options);
        EXPECT_EQ(Last().caption, c.caption);
    }
    const std::string longTitle(120, 't');
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    Dialogs().Info("Text", kw::Title(longTitle.c_str()));
    EXPECT_EQ(Last().caption, std::string(79, 't'));

    // Info beats Stop beats Warning.
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk), CDialogAnswer::Button(kDialogOk)});
    Dialogs().Info("Text", kw::IconWarning(true) + kw::IconInfo(true));
    EXPECT_EQ(ItemOf(Last(), kDialogIcon)->text, "IconInfoSmall");
    Dialogs().Info("Text", kw::IconWarning(true) + kw::IconStop(true));
    EXPECT_EQ(ItemOf(Last(), kDialogIcon)->text, "IconStopSmall");
    host->programName.Assign(nullptr);
}

TEST_F(DialogHelperTest, InfoPlacedTopRightKeepsItsHeightAndMovesInFromTheRight) {
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk), CDialogAnswer::Button(kDialogOk)});
    Dialogs().Info("Where am I?");
    const CDialogRecord centred = Last();
    Dialogs().Info("Where am I?", kw::JustTopRight(true) + kw::PadX(7));
    const CDialogRecord placed = Last();
    RECT frame{0, 0, placed.width, placed.height};
    AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
    const int32_t outerWidth = frame.right - frame.left;
    const PackedPair desktop = CCorvane::GetDesktopSize();
    EXPECT_EQ(placed.x, PackedLow(desktop) - outerWidth - 201 + 7);
    EXPECT_EQ(placed.y, centred.y);
}

TEST_F(DialogHelperTest, EmptyMessagesShowNothing) {
    Dialogs().Info("");
    Dialogs().Info(nullptr);
    EXPECT_FALSE(Dialogs().OkCancel(""));
    EXPECT_FALSE(Dialogs().YesNo(nullptr));
    EXPECT_EQ(Dialogs().YesNoCancel(""), 0);
    EXPECT_TRUE(CDialogResponder::Records().empty());

    CDialogHelper unattached;
    EXPECT_EQ(unattached.YesNoCancel("x"), 2);
    EXPECT_FALSE(unattached.PleaseWaitCancelled());
    EXPECT_EQ(unattached.GetInteger("x", nullptr), 0);
    EXPECT_TRUE(CDialogResponder::Records().empty());
}

// Headless, with nothing scripted and nobody holding: the default answer, its note on stderr.
TEST_F(DialogHelperTest, UnansweredDialogTakesItsFirstButton) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Dialogs().OkCancel("+Confirm\nProceed?"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Confirm: Proceed?"), std::string::npos);
    EXPECT_TRUE(Last().defaulted);
}

TEST_F(DialogHelperTest, UserClicksEnterAndEscapeAnswerAHeldDialog) {
    CDialogRecord record;
    auto click = RunHeld([] { return Dialogs().YesNoCancel("Save changes?"); }, &record);
    ClickControl(ItemOf(record, kDialogButton, kDialogNo));
    ASSERT_EQ(click.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(click.get(), 0);

    // The first button has the focus: Enter presses it.
    auto enter = RunHeld([] { return Dialogs().OkCancel("Proceed?"); }, &record);
    CTestDriver::PressKey(VK_RETURN);
    ASSERT_EQ(enter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(enter.get());

    // Escape presses Cancel.
    auto escape = RunHeld([] { return Dialogs().OkCancel("Proceed?"); }, &record);
    CTestDriver::PressKey(VK_ESCAPE);
    ASSERT_EQ(escape.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(escape.get());

    // Tab moves to Cancel, Enter presses it.
    auto tab = RunHeld([] { return Dialogs().YesNoCancel("Save?"); }, &record);
    for (UINT key : {VK_TAB, VK_TAB, VK_RETURN}) {
        CTestDriver::PressKey(key);
        CTestDriver::WaitIdle();  // a key goes to the window that has the focus when it is typed
    }
    ASSERT_EQ(tab.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(tab.get(), 2);
}

// A dialog shown from a callback on the GUI thread serves that thread's messages while it waits.
TEST_F(DialogHelperTest, DialogOnTheGuiThreadStillAnswersItsUser) {
    CDialogRecord record;
    auto run = RunHeld(
        [] { return CCorvane::RunOnGuiThread([] { return int64_t{Dialogs().OkCancel("Proceed?")}; }); },
        &record);
    ClickControl(ItemOf(record, kDialogButton, kDialogOk));
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(run.get(), 1);
}

TEST_F(DialogHelperTest, PleaseWaitReturnsAtOnceAndReportsItsCancel) {
    Dialogs().PleaseWait(kwNone);
    CWindow* window = Dialogs().PleaseWaitWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Dialogs().ProgressBarWindow(), nullptr);
    EXPECT_FALSE(Dialogs().PleaseWaitCancelled());
    EXPECT_FALSE(Dialogs().SetProgress(50));  // no bar
    EXPECT_TRUE(Dialogs().ClosePleaseWait());
    EXPECT_FALSE(window->isVisible());

    // A narrow dialog with a bar insets it by 20 pixels; the bar shows the percentage.
    Dialogs().PleaseWait("Copying", kw::ProgressBar(true) + kw::CancelOk(true));
    window = Dialogs().PleaseWaitWindow();
    CWindow* bar = Dialogs().ProgressBarWindow();
    ASSERT_NE(bar, nullptr);
    const int32_t dialogWidth = PackedLow(window->GetWindowSize());
    ASSERT_EQ(dialogWidth, 450);  // the presets with a bar start at 450: an inset of 40
    const int32_t barWidth = PackedLow(bar->GetWindowSize());
    EXPECT_EQ(barWidth, dialogWidth - 80);
    ASSERT_TRUE(Dialogs().SetProgress(25, ""));  // an empty text: the bar alone
    CTestDriver::WaitIdle();
    HWND barWindow = bar->GetWindowHandle();
    EXPECT_EQ(CTestDriver::WindowPixel(barWindow, 2, 7), RGB(70, 140, 250));
    EXPECT_EQ(CTestDriver::WindowPixel(barWindow, barWidth / 4 - 3, 7), RGB(70, 140, 250));
    EXPECT_EQ(CTestDriver::WindowPixel(barWindow, barWidth / 4 + 3, 7), RGB(21, 57, 142));
    EXPECT_TRUE(Dialogs().SetProgress(250));  // held at 100
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(barWindow, barWidth - 3, 2), RGB(70, 140, 250));

    // The Cancel button: pressed once, seen while peeking, cleared by the read.
    const CDialogRecord shown = Last();
    ASSERT_TRUE(shown.open);
    const CDialogItemRecord* button = ItemOf(shown, kDialogButton, kDialogCancel);
    ASSERT_NE(button, nullptr);
    HWND cancel = button->control;
    CTestDriver::Click(cancel, 10, 10);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Dialogs().PleaseWaitCancelled(true));
    EXPECT_TRUE(Dialogs().PleaseWaitCancelled());
    EXPECT_FALSE(Dialogs().PleaseWaitCancelled());
    EXPECT_TRUE(Dialogs().ClosePleaseWait());
    EXPECT_EQ(Dialogs().ProgressBarWindow(), nullptr);

    // The bar goes with its window: the next one, without a bar, shows none over its Cancel button,
    // and a click on the button's upper half, where the bar lay, is a press.
    Dialogs().PleaseWait("Copying", kw::CancelOk(true));
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindowVisible(barWindow));
    const CDialogRecord reopened = Last();
    const CDialogItemRecord* again = ItemOf(reopened, kDialogButton, kDialogCancel);
    ASSERT_NE(again, nullptr);
    CTestDriver::Click(again->control, 10, 3);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Dialogs().PleaseWaitCancelled());
    EXPECT_TRUE(Dialogs().ClosePleaseWait());

    // Windows opened and closed in a loop share one bar: none piles up, and each shows it again.
    for (int i = 0; i < 3; ++i) {
        Dialogs().PleaseWait("Copying", kw::ProgressBar(true));
        CTestDriver::WaitIdle();
        ASSERT_EQ(Dialogs().ProgressBarWindow(), bar);
        EXPECT_TRUE(IsWindowVisible(barWindow));
        EXPECT_EQ(CTestDriver::WindowPixel(barWindow, 2, 7), RGB(21, 57, 142));  // at 0 again
        EXPECT_TRUE(Dialogs().SetProgress(50, ""));
        EXPECT_TRUE(Dialogs().ClosePleaseWait());
        EXPECT_EQ(Dialogs().ProgressBarWindow(), nullptr);
    }
}

TEST_F(DialogHelperTest, PleaseWaitCaptionComesFromTheTitleOptionThenTheTitleLine) {
    Dialogs().PleaseWait(kwNone);
    EXPECT_EQ(Last().caption, "Please Wait");
    ASSERT_EQ(Last().texts.size(), 1u);
    EXPECT_EQ(Last().texts[0], "Please Wait...");
    EXPECT_EQ(ItemOf(Last(), kDialogIcon)->text, "IconInfoSmall");
    EXPECT_EQ(CountOf(Last(), kDialogButton), 0);
    Dialogs().PleaseWait("+From the line\nWorking");
    EXPECT_EQ(Last().caption, "From the line");
    const char* options = "Title=\"From the option\"";
    Dialogs().SetOptionString(&options);
    Dialogs().PleaseWait("+From the line\nWorking");
    EXPECT_EQ(Last().caption, "From the option");
    Dialogs().SetOptionString(nullptr);
    Dialogs().ClosePleaseWait();
    EXPECT_FALSE(Last().open);
    // A second PleaseWait closed the first: one window open at a time.
    int open = 0;
    for (const CDialogRecord& record : CDialogResponder::Records()) open += record.open ? 1 : 0;
    EXPECT_EQ(open, 0);
}

}  // namespace
