#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "DialogTestSupport.h"
#include "options/KeywordConstructors.h"

using namespace CorvTest;
using namespace Corv;

namespace {

class EntryDialogsTest : public DialogTest {
protected:
    void TearDown() override {
        Dialogs().SetOptionString(nullptr);
        DialogTest::TearDown();
    }
    // The platform message boxes shown with this caption.
    static int BoxesTitled(const wchar_t* caption) {
        int n = 0;
        for (const auto& box : CTestDriver::MessageBoxes()) n += box.caption == caption ? 1 : 0;
        return n;
    }
};

TEST_F(EntryDialogsTest, FloatReadsItsSettingsFromTheOwnerOptionText) {
    const char* options = "Default=2.5";
    Dialogs().SetOptionString(&options);
    bool cancelled = true;
    CDialogResponder::Script({CDialogAnswer::Enter("")});
    EXPECT_EQ(Dialogs().GetFloat("Rate?", &cancelled), 2.5);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Last().caption, "Get Float Dialog");
    ASSERT_EQ(Last().texts.size(), 2u);
    EXPECT_EQ(Last().texts[1], "Enter value then press Enter or OK button. Press Cancel button to abort.");
    EXPECT_EQ(ItemOf(Last(), kDialogIcon)->text, "IconEnterDataSmall");

    // The start text is the default; typed text replaces it; the call's keywords change nothing.
    // Text that is no number is refused with the retry box and asked for again.
    CDialogResponder::Script(
        {CDialogAnswer::Enter(), CDialogAnswer::Enter("1.5e1 apples"), CDialogAnswer::Enter("1.5e1")});
    EXPECT_EQ(Dialogs().GetFloat("Rate?", &cancelled, kw::Title("Ignored")), 2.5);
    EXPECT_EQ(Last().caption, "Get Float Dialog");
    EXPECT_EQ(Last().entry, "2.5");
    EXPECT_EQ(BoxesTitled(L"Get Integer"), 0);
    EXPECT_EQ(Dialogs().GetFloat("Rate?", &cancelled), 15.0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Last().runs, 2);
    EXPECT_EQ(BoxesTitled(L"Get Integer"), 1);

    // Cancel: the default, cancelled, whatever the box holds.
    for (const char* typed : {"7", "apples"}) {
        CDialogResponder::Script({CDialogAnswer::TypeAndPress(typed, kDialogCancel)});
        EXPECT_EQ(Dialogs().GetFloat("Rate?", &cancelled), 2.5) << typed;
        EXPECT_TRUE(cancelled) << typed;
        EXPECT_EQ(Last().runs, 1) << typed;
    }
}

TEST_F(EntryDialogsTest, IntegerHonoursItsKeywordsAndTheRangeWins) {
    bool cancelled = true;
    CDialogResponder::Script({CDialogAnswer::Enter("3")});
    EXPECT_EQ(
        Dialogs().GetInteger("Rows?", &cancelled, kw::Range(1, 10) + kw::MinValue(5) + kw::Title("Rows")), 3);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Last().caption, "Rows");

    // Out of the range: the box refuses it, says why and asks again.
    CDialogResponder::Script({CDialogAnswer::Enter("11"), CDialogAnswer::Enter("4")});
    EXPECT_EQ(Dialogs().GetInteger("Rows?", &cancelled, kw::Range(1, 10)), 4);
    EXPECT_EQ(BoxesTitled(L"Value out of Range"), 1);

    // The default is the start text; text that is no number reads as its leading part.
    CDialogResponder::Script(
        {CDialogAnswer::Enter(), CDialogAnswer::Enter("12abc"), CDialogAnswer::Enter("abc")});
    EXPECT_EQ(Dialogs().GetInteger("Rows?", &cancelled, kw::Default(6)), 6);
    EXPECT_EQ(Last().entry, "6");
    EXPECT_EQ(Dialogs().GetInteger("Rows?"), 12);
    EXPECT_EQ(Dialogs().GetInteger("Rows?"), 0);
}

TEST_F(EntryDialogsTest, NoCancelAsksAgainForAnEmptyEntry) {
    bool cancelled = true;
    CDialogResponder::Script({CDialogAnswer::Enter(""), CDialogAnswer::Enter("7")});
    EXPECT_EQ(Dialogs().GetInteger("Rows?", &cancelled, kw::NoCancel(true)), 7);
    EXPECT_FALSE(cancelled);
    const CDialogRecord record = Last();
    EXPECT_EQ(record.runs, 2);  // the same dialog ran twice
    EXPECT_EQ(ItemOf(record, kDialogButton, kDialogCancel), nullptr);
    EXPECT_EQ(record.texts.back(), "Enter value then press Enter or OK button.");
    EXPECT_EQ(BoxesTitled(L"Get Integer"), 1);
    const auto boxes = CTestDriver::MessageBoxes();
    EXPECT_EQ(boxes.back().text, L"Please Enter a valid number and then press RETURN to continue.");
}

TEST_F(EntryDialogsTest, ClosingTheOwnerEndsAnInsistingDialogCancelled) {
    CWindow* owner = NewWindow(Host(), 30, 30, 320, 200, "owner", kwNone);
    ASSERT_TRUE(owner->isValid());
    CDialogHelper helper;
    helper.Attach(owner, owner->GetEngine());
    bool cancelled = false;
    CDialogRecord record;
    auto run = RunHeld(
        [&] { return helper.GetInteger("Rows?", &cancelled, kw::NoCancel(true) + kw::Default(9)); }, &record);
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    owner->SetCloseRequest(true);
    owner->WakeEventLoop();
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(run.get(), 9);
    EXPECT_TRUE(cancelled);
    owner->CloseWindow();
}

TEST_F(EntryDialogsTest, StringReturnsItsEntryOrNothing) {
    bool cancelled = true;
    CDialogResponder::Script({CDialogAnswer::Enter()});
    EXPECT_STREQ(Dialogs().GetString("Name?", &cancelled, kw::Default("Ada")).GetText(), "Ada");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Last().caption, "Get String Dialog");

    CDialogResponder::Script({CDialogAnswer::TypeAndPress("Grace", kDialogCancel)});
    EXPECT_STREQ(Dialogs().GetString("Name?", &cancelled).GetText(), "");
    EXPECT_TRUE(cancelled);

    // No Cancel button, and an empty entry is taken as it is: no second run.
    CDialogResponder::Script({CDialogAnswer::Enter("")});
    EXPECT_STREQ(Dialogs().GetString("Name?", &cancelled, kw::NoCancel(true)).GetText(), "");
    EXPECT_EQ(Last().runs, 1);
    EXPECT_EQ(ItemOf(Last(), kDialogButton, kDialogCancel), nullptr);
    EXPECT_EQ(Last().texts.back(), "Enter Text then press Enter or OK button.");
}

TEST_F(EntryDialogsTest, UserTypesIntoAHeldDialog) {
    CDialogRecord record;
    auto run = RunHeld([] { return Dialogs().GetInteger("Rows?", nullptr, kw::Range(1, 100)); }, &record);
    CTestDriver::TypeText(L"42");
    CTestDriver::WaitIdle();
    CTestDriver::PressKey(VK_RETURN);
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(run.get(), 42);
}

// Limits that contradict each other or are no numbers, texts of any bytes: an answer, never a hang.
TEST_F(EntryDialogsTest, BadLimitsAndTextsEndCleanly) {
    // Nothing fits 10..1: headless, the default answer (Enter on the start text 5) is refused, and
    // the dialog is closed; a closed dialog's entry is returned.
    bool cancelled = true;
    EXPECT_EQ(Dialogs().GetInteger("Rows?", &cancelled, kw::Range(10, 1) + kw::Default(5)), 5);
    EXPECT_TRUE(Last().closed);
    EXPECT_EQ(Dialogs().GetInteger("Rows?", &cancelled, kw::Range(10, 1)), 0);  // an empty entry

    const char* options = "MinValue=nan,MaxValue=inf,Default=-inf";
    Dialogs().SetOptionString(&options);
    CDialogResponder::Script({CDialogAnswer::Enter("3")});
    EXPECT_EQ(Dialogs().GetFloat("Rate?", &cancelled), 3.0);
    CDialogResponder::Script({CDialogAnswer::Enter("")});
    EXPECT_TRUE(std::isinf(Dialogs().GetFloat("Rate?", &cancelled)));

    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>(1 + random() % 255);
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk), CDialogAnswer::Enter(noise)});
    Dialogs().Info(noise.c_str(), kw::Title(noise.c_str()));
    EXPECT_LE(Last().caption.size(), CDialogHelper::kCaptionLimit);
    for (const std::string& text : Last().texts) EXPECT_LE(text.size(), CDialogHelper::kBodyLimit);
    EXPECT_EQ(Dialogs().GetString(noise.c_str(), &cancelled).GetText()[0] != 0, true);
}

}  // namespace
