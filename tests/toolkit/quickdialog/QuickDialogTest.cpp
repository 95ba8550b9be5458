// The quick dialog: its layout arithmetic, the Ok and Cancel presses and list mode as a person
// would use them, and the global dialog functions reaching their dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "../dialogs/DialogTestSupport.h"
#include "controls/kinds/Button.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "options/KeywordConstructors.h"
#include "toolkit/QuickDialog.h"

using namespace CorvTest;
using namespace Corv;

namespace {

// Each test gets a fresh, visible 500 by 400 parent window, which the quick dialogs under test are
// made on. The base set-up runs before the parent is made, and tear-down goes the other way round:
// the parent closes first, then the base cleans up. Tests drive the dialog with real clicks
// through Press and then read its state, so every press has to be settled before a check follows.
class QuickDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        parent = NewWindow(Host(), 40, 40, 500, 400, "parent", kwNone);
        ASSERT_TRUE(parent->isValid());
        parent->Show(true);
    }
    // A test may leave the parent already destroyed, so it is closed only while still valid.
    // Waiting for idle lets the close finish before the base fixture takes its own state down.
    void TearDown() override {
        if (parent->isValid()) parent->CloseWindow();
        CTestDriver::WaitIdle();
        DialogTest::TearDown();
    }
    // Clicks the middle of the button, from its packed size with the width in the low half and the
    // height in the high half: a width of 125 gives x = 62. The wait at the end lets callers check
    // the outcome at once. A null button fails the test but returns only from this helper.
    static void Press(CButton* button) {
        ASSERT_NE(button, nullptr);
        const PackedPair size = button->GetSize();
        CTestDriver::Click(button->GetWindowHandle(), PackedLow(size) / 2, PackedHigh(size) / 2);
        CTestDriver::WaitIdle();
    }
    CWindow* parent = nullptr;
};

TEST_F(QuickDialogTest, WithoutAParentNothingIsMadeOrShown) {
    const int32_t before = CQuickDialog::Count();
    // On the stack, unlike the other dialogs here: with no window there is no window clean-up that
    // could delete it. It still counts as an instance.
    CQuickDialog dialog(nullptr);
    EXPECT_EQ(CQuickDialog::Count(), before + 1);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_FALSE(dialog.AddText("x"));
    EXPECT_FALSE(dialog.Show(true));
}

TEST_F(QuickDialogTest, LayoutPutsCancelBeforeOkUnderTheWidestItem) {
    auto* dialog = new CQuickDialog(parent, kw::Title("Pick"));
    ASSERT_NE(dialog->Window(), nullptr);
    const char* line = "A line of text that is wider than every other item of this dialog";
    ASSERT_TRUE(dialog->AddText(line));
    ASSERT_TRUE(dialog->AddInputBox("Name", 100, "Ada"));
    // The font must be the one the dialog lays its text out in, or the width check below compares
    // two different measures.
    const int32_t lineWidth = PackedLow(dialog->Window()->GetTextSize("Arial,12", line));
    ASSERT_TRUE(dialog->Show(true));
    EXPECT_TRUE(dialog->Window()->isVisible());
    const int32_t width = PackedLow(dialog->LaidOutSize());
    EXPECT_EQ(width, lineWidth + 40);  // the widest item plus 40
    // Two buttons of 125 with a gap of 20 make a row of 270. In a dialog 470 wide, Cancel would
    // start at (470 - 270) / 2 = 100 and Ok at 100 + 125 + 20 = 245.
    const int32_t row = 2 * 125 + 20;
    const PackedPair cancel = dialog->CancelButton()->GetLocation(), ok = dialog->OkButton()->GetLocation();
    EXPECT_EQ(PackedLow(cancel), (width - row) / 2);
    EXPECT_EQ(PackedLow(ok), PackedLow(cancel) + 125 + 20);
    EXPECT_EQ(PackedHigh(ok), PackedHigh(cancel));
    EXPECT_FALSE(dialog->AddText("too late"));  // laid out already

    // WaitDone blocks until the dialog ends, so it runs on a second thread while this one presses
    // Ok. The result must be the same whether the press comes before or after the wait begins.
    auto wait = std::async(std::launch::async, [dialog] { return dialog->WaitDone(); });
    Press(dialog->OkButton());
    ASSERT_EQ(wait.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(wait.get());
    EXPECT_TRUE(dialog->Accepted() && dialog->Done());
    EXPECT_FALSE(dialog->Cancelled());
    EXPECT_FALSE(dialog->Window()->isVisible());  // hidden after the press
    // Items are numbered from 0 in the order they were added, so the text line is 0 and the input
    // box 1. The entered text stays readable after the window is hidden.
    EXPECT_EQ(dialog->ItemText(1), "Ada");
    delete dialog;  // takes its window with it
}

TEST_F(QuickDialogTest, CancelAndNoCloseAndListMode) {
    // NoClose leaves the window up after a press, which lets the second half of the test use the
    // same dialog again.
    auto* dialog = new CQuickDialog(parent, kw::NoClose(true));
    ASSERT_TRUE(dialog->AddListBox("Colours", "red\ngreen\nblue"));
    ASSERT_TRUE(dialog->Show(true));
    Press(dialog->CancelButton());
    EXPECT_TRUE(dialog->Cancelled() && dialog->Done());
    EXPECT_FALSE(dialog->Accepted());
    EXPECT_TRUE(dialog->Window()->isVisible());  // kept open

    // In list mode a double-click on an item ends the dialog accepted.
    dialog->Reset();
    // The Cancel press left the dialog done, so without the Reset before this the later check of
    // Done would prove nothing about the double-click.
    dialog->SetListMode(1);
    HWND list = nullptr;
    // The dialog offers its list box by index only, so the control is looked up among the direct
    // children of its window by class name.
    for (const auto& info : CTestDriver::ListWindows())
        if (info.parent == dialog->Window()->GetWindowHandle() &&
            info.className.find(L"List") != std::wstring::npos)
            list = info.hwnd;
    ASSERT_NE(list, nullptr);
    // The point lies in the first row, "red", which is why the item's value is expected to be 0.
    CTestDriver::DoubleClick(list, 20, 5);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(dialog->Accepted() && dialog->Done());
    EXPECT_EQ(dialog->ItemValue(0), 0);
    delete dialog;
}

TEST_F(QuickDialogTest, NoCancelHasOnlyOkAndTheWindowTakesTheDialogWithIt) {
    auto* dialog = new CQuickDialog(parent, kw::NoCancel(true));
    ASSERT_TRUE(dialog->AddButtonGroup("one\ntwo"));
    ASSERT_TRUE(dialog->Show(true));
    EXPECT_EQ(dialog->CancelButton(), nullptr);
    const int32_t width = PackedLow(dialog->LaidOutSize());
    // With a single button there is no gap to count: a dialog 325 wide puts Ok at (325 - 125) / 2
    // = 100.
    EXPECT_EQ(PackedLow(dialog->OkButton()->GetLocation()), (width - 125) / 2);
    ASSERT_TRUE(CQuickDialog::IsRegistered(dialog));
    // Destroying the window runs its clean-up, which deletes the dialog.
    SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(dialog->Window()->GetWindowHandle()));
    CTestDriver::WaitIdle();
    // The pointer dangles from here on, so the static registry is asked about it and no member is
    // called. For the same reason this test has no delete.
    EXPECT_FALSE(CQuickDialog::IsRegistered(dialog));
}

// ---- The global dialog functions -----------------------------------------------------------------

TEST_F(DialogTest, GlobalDialogFunctionsReachTheirDialogs) {
    // Answers are scripted before the call, because a modal dialog function returns only once its
    // dialog has been answered.
    CDialogResponder::Script({CDialogAnswer::Button(kDialogCancel)});
    EXPECT_EQ(CCorvane::YesNoCancelWindow("Save?"), 2);
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    EXPECT_TRUE(CCorvane::OkCancelWindow("Go on?"));
    CDialogResponder::Script({CDialogAnswer::Enter("42")});
    EXPECT_EQ(CCorvane::GetInteger("Rows?"), 42);
    CDialogResponder::Script({CDialogAnswer::Enter("2.5")});
    EXPECT_DOUBLE_EQ(CCorvane::GetFloat("Rate?"), 2.5);
    // Starts as true so that the later false shows GetString wrote the flag.
    bool cancelled = true;
    CDialogResponder::Script({CDialogAnswer::Enter("Ada")});
    EXPECT_STREQ(CCorvane::GetString("Name?", &cancelled).GetText(), "Ada");
    EXPECT_FALSE(cancelled);

    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    CCorvane::QuickButton(nullptr, "Paused");
    EXPECT_EQ(Last().caption, "Paused");
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    EXPECT_EQ(CCorvane::ExitButton(""), 0);
    EXPECT_EQ(Last().caption, "End Program.");

    // File dialogs take their answers from a separate script, which is reset afterwards so that
    // nothing is left for later tests.
    CTestDriver::ScriptFileDialogAnswers({Platform::CFileDialogAnswer::Cancel()});
    EXPECT_STREQ(CCorvane::GetOpenFile("*.txt").GetText(), "");
    CTestDriver::ResetFileDialogs();

    CCorvane::PleaseWaitWindow("Working", kwNone);
    // The please-wait window does not block its caller, so it needs no scripted answer and can be
    // examined while it is up.
    ASSERT_NE(Dialogs().PleaseWaitWindow(), nullptr);
    EXPECT_TRUE(Dialogs().PleaseWaitWindow()->isVisible());
    CCorvane::PleaseWaitSetProgress(50);
    EXPECT_FALSE(CCorvane::PleaseWaitCanceled(false));
    CCorvane::ClosePleaseWait();
    // Closing may destroy the window or just hide it; both count. The null check comes first
    // because the second half uses the pointer.
    EXPECT_TRUE(Dialogs().PleaseWaitWindow() == nullptr || !Dialogs().PleaseWaitWindow()->isVisible());
}

}  // namespace
