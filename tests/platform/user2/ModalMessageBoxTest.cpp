#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/user/MessageBoxEnd.h"
#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;
using Corv::Platform::EndMessageBoxes;

namespace {

using namespace std::chrono_literals;

class ModalMessageBoxes : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CTestDriver::ResetMessageBoxes();
    }
    void TearDown() override {
        EndMessageBoxes(false);
        CTestDriver::SetMessageBoxHold(false);
        Join();
        WindowTest::TearDown();
    }
    // The box re-enables an owner of this thread with a send: keep serving it while waiting.
    void Join() {
        while (m_box.joinable() && !m_finished.load()) {
            Pump();
            std::this_thread::yield();
        }
        if (m_box.joinable()) m_box.join();
    }
    // Shows a box on a thread of its own, which first makes a window of its own (`boxWindow`).
    void ShowOnThread(HWND owner, UINT type) {
        m_box = std::thread([this, owner, type] {
            boxWindow.store(MakeWindow(WS_POPUP, 0, 0, 10, 10));
            answer.store(MessageBoxW(owner, L"Enter a number", L"Get Integer", type));
            DestroyWindow(boxWindow.load());
            m_finished.store(true);
        });
    }
    std::thread m_box;
    std::atomic<HWND> boxWindow{nullptr};
    std::atomic<int> answer{-1};
    std::atomic<bool> m_finished{false};
};

TEST_F(ModalMessageBoxes, TheOwnersTopLevelWindowIsDisabledWhileTheBoxIsUp) {
    CTestDriver::SetMessageBoxHold(true);
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, owner);
    ShowOnThread(child, MB_YESNO);
    ASSERT_TRUE(CTestDriver::WaitForHeldMessageBox());
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(child));
    auto open = CTestDriver::OpenMessageBoxes();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].owner, child);
    EXPECT_EQ(open[0].caption, L"Get Integer");
    EXPECT_TRUE(open[0].held);
    // A click on the disabled owner reaches nobody; its menu cannot be used.
    Log().Clear();
    CTestDriver::Click(owner, 150, 100);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Log().Messages(owner, {WM_LBUTTONDOWN}).empty());

    ASSERT_TRUE(CTestDriver::AnswerMessageBox(0));
    Join();
    EXPECT_EQ(answer.load(), IDYES);  // 0 is no button: the default
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(CTestDriver::OpenMessageBoxes().empty());
    EXPECT_EQ(CTestDriver::MessageBoxes().back().answer, IDYES);
    auto enables = Log().Of(owner, WM_ENABLE);
    ASSERT_EQ(enables.size(), 1u);  // WM_ENABLE(FALSE) came before the log was cleared
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_FALSE(CTestDriver::AnswerMessageBox(IDNO));  // nothing held any more
}

TEST_F(ModalMessageBoxes, TheBoxThreadStillServesItsWindowsAndTakesTheDriversAnswer) {
    CTestDriver::SetMessageBoxHold(true);
    std::atomic<int> posted{0};
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) return static_cast<LRESULT>(wParam * 2);
        if (message == WM_APP + 1) posted.fetch_add(1);
        return std::nullopt;
    };
    ShowOnThread(nullptr, MB_OKCANCEL);
    ASSERT_TRUE(CTestDriver::WaitForHeldMessageBox());
    EXPECT_EQ(SendMessageW(boxWindow.load(), WM_APP, 21, 0), 42);
    PostMessageW(boxWindow.load(), WM_APP + 1, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_EQ(posted.load(), 1);
    EXPECT_EQ(CTestDriver::OpenMessageBoxes().size(), 1u);
    ASSERT_TRUE(CTestDriver::AnswerMessageBox(IDCANCEL));
    Join();
    EXPECT_EQ(answer.load(), IDCANCEL);
}

TEST_F(ModalMessageBoxes, UnheldBoxesStillDisableTheirOwnerForTheirMoment) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Log().Clear();
    EXPECT_EQ(MessageBoxW(owner, L"text", L"title", MB_OK), IDOK);
    auto enables = Log().Of(owner, WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
    // An owner that was disabled already stays so; a destroyed owner is no owner.
    EnableWindow(owner, FALSE);
    Log().Clear();
    MessageBoxW(owner, L"text", L"title", MB_OK);
    EXPECT_TRUE(Log().Of(owner, WM_ENABLE).empty());
    EXPECT_FALSE(IsWindowEnabled(owner));
    HWND gone = MakeWindow();
    DestroyWindow(gone);
    EXPECT_EQ(MessageBoxW(gone, L"text", L"title", MB_OKCANCEL), IDOK);
}

TEST_F(ModalMessageBoxes, ScriptedAnswersAreNotHeldAndReleasingTheHoldClosesHeldBoxes) {
    CTestDriver::SetMessageBoxHold(true);
    CTestDriver::ScriptMessageBoxAnswers({IDNO});
    EXPECT_EQ(MessageBoxW(nullptr, L"scripted", L"t", MB_YESNO), IDNO);
    ShowOnThread(nullptr, MB_RETRYCANCEL | MB_DEFBUTTON2);
    ASSERT_TRUE(CTestDriver::WaitForHeldMessageBox());
    CTestDriver::SetMessageBoxHold(false);
    Join();
    EXPECT_EQ(answer.load(), IDCANCEL);
}

TEST_F(ModalMessageBoxes, AQuitEndsAHeldBoxAndIsLeftForTheOuterLoop) {
    CTestDriver::SetMessageBoxHold(true);
    std::atomic<DWORD> threadId{0};
    std::atomic<BOOL> afterwards{-1};
    m_box = std::thread([&] {
        threadId.store(GetCurrentThreadId());
        answer.store(MessageBoxW(nullptr, L"text", L"title", MB_YESNO | MB_DEFBUTTON2));
        MSG msg;
        afterwards.store(GetMessageW(&msg, nullptr, 0, 0));
        m_finished.store(true);
    });
    ASSERT_TRUE(CTestDriver::WaitForHeldMessageBox());
    PostThreadMessageW(threadId.load(), WM_QUIT, 3, 0);
    Join();
    EXPECT_EQ(answer.load(), IDNO);
    EXPECT_EQ(afterwards.load(), FALSE);
}

// Shows a box on a thread of its own and returns its answer, which must come within two seconds
// without anyone answering; a box still held then is answered with its default button.
int AnswerWithinAMoment(UINT type, const wchar_t* text = L"Save the drawing?") {
    auto box = std::async(std::launch::async, [=] { return MessageBoxW(nullptr, text, L"title", type); });
    if (box.wait_for(2s) != std::future_status::ready) {
        ADD_FAILURE() << "the box waited for an answer";
        while (box.wait_for(10ms) != std::future_status::ready) CTestDriver::AnswerMessageBox(0);
    }
    return box.get();
}

// The program's end closes every box as its close box would: Cancel where the box has it, else
// No, else Abort, else OK; never with the default button (each case's default is another answer).
TEST_F(ModalMessageBoxes, TheEndClosesAHeldBoxWithWhatItsCloseGives) {
    struct Case {
        const char* name;
        UINT type;
        int expected;
    } cases[] = {
        {"OK alone", MB_OK | MB_ICONINFORMATION, IDOK},
        {"OK and Cancel", MB_OKCANCEL, IDCANCEL},
        {"Yes and No", MB_YESNO, IDNO},
        {"Yes, No and Cancel", MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {"Abort, Retry and Ignore", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDABORT},
        {"Retry and Cancel", MB_RETRYCANCEL, IDCANCEL},
        {"Cancel, Try Again and Continue", MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCANCEL},
    };
    CTestDriver::SetMessageBoxHold(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread end([] {
            if (CTestDriver::WaitForHeldMessageBox()) EndMessageBoxes(true);
        });
        EXPECT_EQ(AnswerWithinAMoment(c.type), c.expected);
        end.join();
        EndMessageBoxes(false);
        EXPECT_EQ(CTestDriver::MessageBoxes().back().answer, c.expected);
    }
}

TEST_F(ModalMessageBoxes, WhileTheEndLastsABoxEndsAsShownAndTheScriptedAnswersWaitForLaterBoxes) {
    CTestDriver::SetMessageBoxHold(true);
    CTestDriver::ScriptMessageBoxAnswers({IDYES});
    EndMessageBoxes(true);
    EXPECT_EQ(AnswerWithinAMoment(MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AnswerWithinAMoment(MB_OKCANCEL, L"Value out of range"), IDCANCEL);
    EndMessageBoxes(false);
    EXPECT_EQ(AnswerWithinAMoment(MB_YESNOCANCEL), IDYES);
    // Over: a box is held for its user again.
    ShowOnThread(nullptr, MB_YESNO);
    ASSERT_TRUE(CTestDriver::WaitForHeldMessageBox());
    ASSERT_TRUE(CTestDriver::AnswerMessageBox(IDNO));
    Join();
    EXPECT_EQ(answer.load(), IDNO);
}

}  // namespace
