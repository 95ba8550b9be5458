// Message boxes on a display: real windows of the layer's controls, answered through the X
// server's keyboard and pointer.
#include <future>

#include "platform/display/DisplayBackend.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/user/MessageBoxEnd.h"

using namespace CorvSdlTest;

namespace {

// The box's window once it is up and shown on the display; null after `timeoutMs`.
HWND WaitForBox(int timeoutMs = 5000) {
    HWND box = nullptr;
    PumpUntil(
        [&] {
            for (auto& w : CTestDriver::ListWindows()) {
                if (w.className == L"CorvMessageBox" && w.visible && CTestDriver::DisplayWindow(w.hwnd))
                    box = w.hwnd;
            }
            if (box) CTestDriver::FlushDisplay(box);
            return box != nullptr;
        },
        timeoutMs);
    return box;
}

struct Answered {
    int answer = 0;
    std::vector<Corv::Platform::CMessageBoxRecord> records;
};

// Shows a box on its own thread, lets `act` answer it through the X server, and returns the answer
// (the box is closed with its default button if `act` does not answer it in time).
Answered Answer(UINT type, const std::function<void(HWND box)>& act) {
    CTestDriver::ResetMessageBoxes();
    auto result = std::async(std::launch::async, [type] {
        return MessageBoxW(nullptr, L"Go on with the lesson?", L"A question", type);
    });
    HWND box = WaitForBox();
    EXPECT_NE(box, nullptr) << "the box was not shown on the display";
    if (box) act(box);
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the box did not take the answer";
        Corv::Platform::CloseMessageBoxWindows();
    }
    Answered answered;
    answered.answer = result.get();
    answered.records = CTestDriver::MessageBoxes();
    return answered;
}

TEST(SdlMessageBox, KeysSentThroughTheXServerAnswerTheBox) {
    if (IsChild()) GTEST_SKIP();
    struct Case {
        const char* name;
        UINT type;
        std::vector<const char*> keys;
        int expected;
    } cases[] = {
        {"Enter presses the default button", MB_OKCANCEL, {"Return"}, IDOK},
        {"Escape cancels", MB_OKCANCEL | MB_ICONQUESTION, {"Escape"}, IDCANCEL},
        {"Escape answers OK alone", MB_OK | MB_ICONINFORMATION, {"Escape"}, IDOK},
        {"Enter with the second button the default", MB_YESNO | MB_DEFBUTTON2, {"Return"}, IDNO},
        {"Tab moves to the next button", MB_YESNOCANCEL, {"Tab", "Return"}, IDNO},
        {"Space presses the focused button",
         MB_YESNOCANCEL | MB_ICONWARNING,
         {"Tab", "Tab", "space"},
         IDCANCEL},
        {"Escape does nothing without Cancel", MB_YESNO, {"Escape", "Return"}, IDYES},
    };
    for (const Case& c : cases) {
        Answered answered = Answer(c.type, [&](HWND) {
            for (const char* key : c.keys) EXPECT_TRUE(Server().PressKey(key)) << key;
        });
        EXPECT_EQ(answered.answer, c.expected) << c.name;
        ASSERT_EQ(answered.records.size(), 1u) << c.name;
        EXPECT_EQ(answered.records[0].answer, c.expected) << c.name;
        EXPECT_FALSE(answered.records[0].scripted) << c.name;
    }
}

TEST(SdlMessageBox, AClickOnAButtonAnswersAndTheBoxLeavesTheDisplay) {
    if (IsChild()) GTEST_SKIP();
    uint64_t native = 0;
    Answered answered = Answer(MB_RETRYCANCEL | MB_ICONHAND, [&](HWND box) {
        native = CTestDriver::DisplayWindow(box);
        // The buttons are the box's last children, left to right: Retry, Cancel.
        std::vector<HWND> buttons;
        for (auto& w : CTestDriver::ListWindows()) {
            if (w.parent == box && w.className == L"Button") buttons.push_back(w.hwnd);
        }
        ASSERT_EQ(buttons.size(), 2u);
        RECT r;
        GetWindowRect(buttons[1], &r);
        Server().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(answered.answer, IDCANCEL);
    CTestDriver::FlushDisplay();
    SIZE size;
    bool mapped;
    EXPECT_FALSE(Server().WindowState(native, &size, &mapped));
}

TEST(SdlMessageBox, ScriptedAnswersStillAnswerWithoutShowingABox) {
    if (IsChild()) GTEST_SKIP();
    CTestDriver::ResetMessageBoxes();
    CTestDriver::ScriptMessageBoxAnswers({IDNO});
    EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", MB_YESNO), IDNO);
    auto records = CTestDriver::MessageBoxes();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].scripted);
}

TEST(SdlMessageBox, TheProgramsEndClosesABoxOnTheDisplayAndTheBoxesShownWhileItLasts) {
    if (IsChild()) GTEST_SKIP();
    uint64_t native = 0;
    // Yes is the default: the end gives No, as a close would, and takes the box off the display.
    Answered answered = Answer(MB_YESNO | MB_ICONQUESTION, [&](HWND box) {
        native = CTestDriver::DisplayWindow(box);
        Corv::Platform::EndMessageBoxes(true);
    });
    // A box asked for meanwhile ends at once with its close answer.
    auto meanwhile = std::async(std::launch::async, [] {
        return MessageBoxW(nullptr, L"Save the drawing?", L"Quit", MB_YESNOCANCEL);
    });
    if (meanwhile.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the box shown during the end waited for its user";
        Corv::Platform::CloseMessageBoxWindows();
    }
    Corv::Platform::EndMessageBoxes(false);
    EXPECT_EQ(answered.answer, IDNO);
    EXPECT_EQ(meanwhile.get(), IDCANCEL);
    CTestDriver::FlushDisplay();
    SIZE size;
    bool mapped;
    EXPECT_FALSE(Server().WindowState(native, &size, &mapped));
}

}  // namespace
