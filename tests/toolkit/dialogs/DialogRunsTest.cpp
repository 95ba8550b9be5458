// The end of the program ends every dialog still running as if its close button were pressed:
// each gives its own cancel value (the entry dialogs what Cancel gives, whatever was typed), a
// dialog on the GUI thread (shown from an event callback) ends too, and so does one begun while
// the end lasts. Afterwards dialogs wait for their users again. A message box over a dialog ends
// as its close box would, and the dialog under it then ends too; a file dialog gives no path.
#include <chrono>
#include <functional>
#include <string>

#include "DialogTestSupport.h"
#include "options/KeywordConstructors.h"
#include "toolkit/DialogRuns.h"

using namespace CorvTest;
using namespace Corv;

namespace {

using namespace std::chrono_literals;

class DialogRunsTest : public DialogTest {
protected:
    void TearDown() override {
        CDialogRuns::EndAll(false);
        CTestDriver::SetMessageBoxHold(false);
        CTestDriver::SetFileDialogHold(false);
        Dialogs().SetOptionString(nullptr);
        DialogTest::TearDown();
    }
};

// Whether the dialog call ended within two seconds. One that did not is closed as a user would
// close it (each box and dialog still up, until the call returns), so that a failing test ends.
template <class T>
bool EndsPromptly(std::future<T>& call) {
    if (call.wait_for(2s) == std::future_status::ready) return true;
    CTestDriver::SetMessageBoxHold(false);
    while (call.wait_for(100ms) != std::future_status::ready)
        for (const CDialogRecord& record : CDialogResponder::Records())
            if (record.open) PostMessageW(record.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return false;
}

std::string Result(double value, bool cancelled) {
    return std::to_string(value) + (cancelled ? " cancelled" : "");
}

TEST_F(DialogRunsTest, EachDialogRunningGivesItsCancelValue) {
    static const char* floatOptions = "Default=2.5";
    struct Case {
        const char* name;
        std::function<std::string()> dialog;
        const char* typed;  // into the entry dialog's box before the end: what a close would return
        std::string expected;
    } cases[] = {
        {"Info", [] { return (Dialogs().Info("Saved."), std::string("returned")); }, nullptr, "returned"},
        {"OkCancel", [] { return std::to_string(Dialogs().OkCancel("Proceed?")); }, nullptr, "0"},
        {"YesNo", [] { return std::to_string(Dialogs().YesNo("Keep it?")); }, nullptr, "0"},
        {"YesNoCancel", [] { return std::to_string(Dialogs().YesNoCancel("Save?")); }, nullptr, "0"},
        {"GetFloat",
         [] {
             bool cancelled = false;
             const double value = Dialogs().GetFloat("Rate?", &cancelled);
             return Result(value, cancelled);
         },
         "7", Result(2.5, true)},
        {"GetInteger",
         [] {
             bool cancelled = false;
             const int32_t value =
                 Dialogs().GetInteger("Rows?", &cancelled, kw::Default(9) + kw::NoCancel(true));
             return Result(value, cancelled);
         },
         "4", Result(9, true)},
        {"GetString",
         [] {
             bool cancelled = false;
             const CTextString text = Dialogs().GetString("Name?", &cancelled);
             return std::string(text.GetText()) + (cancelled ? " cancelled" : "");
         },
         "Ada", " cancelled"},
    };
    Dialogs().SetOptionString(&floatOptions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogRecord record;
        auto running = RunHeld(c.dialog, &record);
        if (c.typed != nullptr) {
            CTestDriver::WaitIdle();
            CTestDriver::TypeText(Platform::Utf8ToWide(c.typed));
            CTestDriver::WaitIdle();
        }
        CDialogRuns::EndAll(true);
        ASSERT_TRUE(EndsPromptly(running));
        EXPECT_EQ(running.get(), c.expected);
        EXPECT_TRUE(Last().closed);
        CDialogRuns::EndAll(false);
    }
}

TEST_F(DialogRunsTest, ADialogOnTheGuiThreadEndsAndSoDoesTheOneItAsksNext) {
    CDialogRecord record;
    auto callback = RunHeld(
        [] {
            return CCorvane::RunOnGuiThread([] {
                const int64_t first = Dialogs().YesNo("First?");
                const int64_t second = Dialogs().YesNoCancel("Second?");  // begun while the end lasts
                return first * 10 + second;
            });
        },
        &record);
    CDialogRuns::EndAll(true);
    ASSERT_TRUE(EndsPromptly(callback));
    EXPECT_EQ(callback.get(), 0);
    CDialogRuns::EndAll(false);

    auto later = RunHeld([] { return Dialogs().YesNo("Again?"); }, &record);
    EXPECT_EQ(later.wait_for(300ms), std::future_status::timeout);
    ClickControl(ItemOf(record, kDialogButton, kDialogYes));
    ASSERT_EQ(later.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(later.get());
}

TEST_F(DialogRunsTest, ABoxOverAnEntryDialogEndsAsClosedAndTheDialogGivesItsCancelValue) {
    const auto insisting = [] {
        bool cancelled = false;
        const int32_t value = Dialogs().GetInteger("Rows?", &cancelled, kw::NoCancel(true) + kw::Default(9));
        return Result(value, cancelled);
    };
    struct Case {
        const char* name;
        std::function<std::string()> dialog;
        std::vector<CDialogAnswer> script;  // the dialog's first answers
        std::vector<int> boxAnswers;        // and the first boxes'
        const char* typed;                  // then into the dialog held for its user, with Return
        const wchar_t* box;                 // the box held up for its user when the program ends
    } cases[] = {
        {"the range box",
         [] {
             bool cancelled = false;
             const int32_t value =
                 Dialogs().GetInteger("Rows?", &cancelled, kw::Range(1, 10) + kw::Default(9));
             return Result(value, cancelled);
         },
         {},
         {},
         "99",
         L"Value out of Range"},
        {"the box refusing a blank entry",
         insisting,
         {CDialogAnswer::Enter("")},
         {},
         nullptr,
         L"Entry Blank"},
        // Between two runs of the dialog: the box alone.
        {"the box asking again for an entry",
         insisting,
         {CDialogAnswer::Enter("")},
         {IDOK},
         nullptr,
         L"Get Integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDriver::ResetMessageBoxes();
        CTestDriver::SetMessageBoxHold(true);
        CDialogResponder::SetHold(true);
        CDialogResponder::Script(c.script);
        CTestDriver::ScriptMessageBoxAnswers(c.boxAnswers);
        auto running = std::async(std::launch::async, c.dialog);
        if (c.typed != nullptr) {
            CDialogRecord record;
            EXPECT_TRUE(CDialogResponder::WaitForWaitingDialog(&record));
            CTestDriver::WaitIdle();
            CTestDriver::TypeText(Platform::Utf8ToWide(c.typed));
            CTestDriver::PressKey(VK_RETURN);
        }
        EXPECT_TRUE(CTestDriver::WaitForHeldMessageBox());
        const auto open = CTestDriver::OpenMessageBoxes();
        EXPECT_TRUE(open.size() == 1 && open[0].caption == c.box);
        CDialogRuns::EndAll(true);
        ASSERT_TRUE(EndsPromptly(running));
        EXPECT_EQ(running.get(), Result(9, true));
        EXPECT_TRUE(Last().closed);
        EXPECT_EQ(CTestDriver::MessageBoxes().back().answer, IDOK);
        CDialogRuns::EndAll(false);
    }
}

TEST_F(DialogRunsTest, AFileDialogHeldForItsUserEndsWithoutAPath) {
    CTestDriver::ResetFileDialogs();
    CTestDriver::SetFileDialogHold(true);
    // Run on the GUI thread, as from a callback.
    auto open =
        std::async(std::launch::async, [] { return std::string(CCorvane::GetOpenFile("*.png").GetText()); });
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    CDialogRuns::EndAll(true);
    const bool prompt = open.wait_for(2s) == std::future_status::ready;
    CTestDriver::SetFileDialogHold(false);  // a cancel, if the end did not give one
    EXPECT_TRUE(prompt);
    EXPECT_EQ(open.get(), "");
    const auto records = CTestDriver::FileDialogs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].chosen);
}

}  // namespace
