/*
 * Checks how message boxes are answered without a user: from a script, from an environment
 * variable, or else by the box's default button. In-process tests script the answers through
 * CTestDriver and read back the recorded boxes. Tests that need their own environment, or that end
 * the process, run as children and are judged by exit code and output.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestDriver.h"
#include "platform/user/ChildProcess.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class MessageBoxes : public WindowTest {
protected:
    // Clears what an earlier test scripted or recorded, so the counts and answers of a test are
    // its own.
    void SetUp() override {
        WindowTest::SetUp();
        CTestDriver::ResetMessageBoxes();
    }
};

TEST_F(MessageBoxes, UnscriptedBoxesAnswerWithTheirDefaultButton) {
    struct Case {
        UINT type;
        int expected;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON4, IDABORT},  // no fourth button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", c.type), c.expected) << c.type;
}

TEST_F(MessageBoxes, ScriptedAnswersAreUsedInOrderAndEveryBoxIsRecorded) {
    HWND owner = Make(WS_POPUP);
    // One entry per box, in order. The third box has just an OK button, so IDRETRY cannot be its
    // answer, but the entry is used up all the same and the fourth box finds none.
    CTestDriver::ScriptMessageBoxAnswers({IDCANCEL, IDNO, IDRETRY});
    EXPECT_EQ(
        MessageBoxA(owner, "Required DLLs not found or loaded.", "Caf\xc3\xa9", MB_ICONERROR | MB_OKCANCEL),
        IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"second", L"two", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"third", nullptr, MB_OK), IDOK);         // retry is not a button here
    EXPECT_EQ(MessageBoxW(nullptr, L"fourth", L"four", MB_OKCANCEL), IDOK);  // script used up
    auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].owner, owner);
    // The narrow caption is read as UTF-8: the two bytes c3 a9 become one character.
    EXPECT_EQ(boxes[0].caption, L"Caf\u00e9");
    EXPECT_EQ(boxes[0].text, L"Required DLLs not found or loaded.");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OKCANCEL);
    EXPECT_EQ(boxes[0].threadId, GetCurrentThreadId());
    EXPECT_EQ(boxes[0].answer, IDCANCEL);
    EXPECT_TRUE(boxes[0].scripted);
    EXPECT_EQ(boxes[2].caption, L"Error");  // the default caption
    EXPECT_FALSE(boxes[3].scripted);
}

// Not in the fixture: resetting the boxes would drop the answers read from the environment.
TEST(MessageBoxesHeadless, PrintAndTakeAnswersFromTheEnvironment) {
    if (IsChildRole("msgbox")) {
        int first = MessageBoxA(nullptr, "Blank Entry", "Get Integer", MB_OKCANCEL);
        int second = MessageBoxA(nullptr, "again", "Get Integer", MB_OKCANCEL);
        int third = MessageBoxA(nullptr, "last", "Get Integer", MB_YESNO);
        printf("answers %d %d %d\n", first, second, third);
        // _exit does not flush stdio, so without this the buffered line would be lost to the
        // parent.
        fflush(stdout);
        _exit(0);
    }
    auto child = RunChild("MessageBoxesHeadless.PrintAndTakeAnswersFromTheEnvironment", "msgbox",
                          {"CORV_MSGBOX_ANSWERS=cancel,OK"});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("Get Integer: Blank Entry\n"), std::string::npos) << child.output;
    // IDCANCEL is 2 and IDOK is 1, both from the variable. The third box has no answer left and
    // takes its default, Yes, which is 6.
    EXPECT_NE(child.output.find("answers 2 1 6"), std::string::npos) << child.output;
}

TEST_F(MessageBoxes, AnEndlesslyRepeatedUnscriptedBoxEndsTheRun) {
    if (IsChildRole("msgbox-loop")) {
        CTestDriver::SetMessageBoxRepeatLimit(5);
        for (int i = 0; i < 100; ++i) MessageBoxA(nullptr, "Blank Entry", "Get Integer", MB_OK);
        // Reached if the limit of 5 did not stop the loop; the 0 then differs from the 3 the
        // parent expects.
        _exit(0);
    }
    auto child = RunChild("MessageBoxes.AnEndlesslyRepeatedUnscriptedBoxEndsTheRun", "msgbox-loop");
    EXPECT_EQ(child.exitCode, 3) << child.output;
    EXPECT_NE(child.output.find("repeated without a scripted answer"), std::string::npos);
}

}  // namespace
