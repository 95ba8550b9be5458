// The console input line and the continue button, used as a person would: typed entries, Return,
// button clicks and closing the window, through the test driver.
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "../WindowTestSupport.h"
#include "controls/kinds/Button.h"
#include "options/KeywordConstructors.h"
#include "window/ConsoleInputSettings.h"

using namespace CorvTest;
using namespace Corv;

namespace {

constexpr auto kWait = std::chrono::seconds(5);

class ConsoleInputLineTest : public WindowTest {
protected:
    void SetUp() override {
        CTestDriver::ResetMessageBoxes();
        window = Open(400, 200);
        window->Show(true);
    }
    void TearDown() override {
        CTestDriver::ResetMessageBoxes();
        WindowTest::TearDown();
    }
    // Until the window's input box has the keyboard focus.
    bool WaitForBox() {
        for (int i = 0; i < 500; ++i) {
            CTestDriver::WaitIdle();
            for (const auto& info : CTestDriver::ListWindows())
                if (info.focus && info.visible && info.parent == window->GetWindowHandle() &&
                    info.className.find(L"Edit") != std::wstring::npos)
                    return true;
            Sleep(10);
        }
        return false;
    }
    void Enter(const wchar_t* text) {
        ASSERT_TRUE(WaitForBox());
        CTestDriver::PressKey(VK_ESCAPE);  // clears the box
        CTestDriver::TypeText(text);
        CTestDriver::WaitIdle();
        CTestDriver::PressKey(VK_RETURN);
    }
    // A refused entry is read on the caller's thread, which then says why in a box: typing on
    // before the box would change the entry it reads.
    static void WaitForRefusal() {
        for (int i = 0; i < 500 && CTestDriver::MessageBoxes().empty(); ++i) Sleep(10);
    }
    static std::wstring LastBox() {
        const auto boxes = CTestDriver::MessageBoxes();
        return boxes.empty() ? L"" : boxes.back().caption + L": " + boxes.back().text;
    }
    // The continue button while it waits.
    HWND WaitForButton(const wchar_t* text) {
        for (int i = 0; i < 500; ++i) {
            CTestDriver::WaitIdle();
            for (const auto& info : CTestDriver::ListWindows())
                if (info.visible && info.parent == window->GetWindowHandle() && info.title == text)
                    return info.hwnd;
            Sleep(10);
        }
        return nullptr;
    }
    RECT ClientRectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, window->GetWindowHandle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWindow* window = nullptr;
};

TEST_F(ConsoleInputLineTest, IntegerOutsideItsRangeIsRefusedWithTheReasonAndAskedAgain) {
    auto run =
        std::async(std::launch::async, [&] { return window->ConsoleGetInteger("Rows: ", kw::Range(1, 10)); });
    Enter(L"11");
    WaitForRefusal();
    Enter(L"7");
    ASSERT_EQ(run.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(run.get(), 7);
    ASSERT_EQ(CTestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(LastBox(),
              L"Get Console Input: Please Enter a valid integer value between 1 and 10 and then press "
              L"RETURN to continue.");
}

TEST_F(ConsoleInputLineTest, EmptyEntriesTakeTheDefaultOrAreRefusedWithNoBlanks) {
    window->SetWritePos(10, 20);
    auto number =
        std::async(std::launch::async, [&] { return window->ConsoleGetInteger("", kw::Default(5)); });
    ASSERT_TRUE(WaitForBox());
    CTestDriver::PressKey(VK_RETURN);  // the start text "5" is the entry
    ASSERT_EQ(number.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(number.get(), 5);
    EXPECT_TRUE(CTestDriver::MessageBoxes().empty());
    // One line feed: the cursor is at the left margin of the next line.
    EXPECT_EQ(PackedLow(window->GetWritePos()), 0);
    EXPECT_GT(PackedHigh(window->GetWritePos()), 20);

    auto text = std::async(std::launch::async,
                           [&] { return std::string(window->ConsoleInput(kw::NoBlanks(true)).GetText()); });
    // With kw::NoBlanks the box itself refuses an empty entry (it is not made empty-ok) and says so;
    // the input goes on until a real entry.
    Enter(L"");
    WaitForRefusal();
    Enter(L"hello");
    ASSERT_EQ(text.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(text.get(), "hello");
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);
}

TEST_F(ConsoleInputLineTest, FloatsAreComparedAtTheirLimitsPrecision) {
    auto run = std::async(std::launch::async, [&] {
        return window->ConsoleGetFloat("", kw::Range(kwValue::FloatPair{0.1f, 0.5f}));
    });
    Enter(L"0.1");
    ASSERT_EQ(run.wait_for(kWait), std::future_status::ready);
    EXPECT_DOUBLE_EQ(run.get(), 0.1);
    EXPECT_TRUE(CTestDriver::MessageBoxes().empty());
}

TEST_F(ConsoleInputLineTest, AtTheBottomTheTextScrollsUpAndLineFeedsFollowTheSettings) {
    window->SetWritePos(0, 190);  // the box cannot fit below
    auto run = std::async(std::launch::async, [&] { return std::string(window->ConsoleInput().GetText()); });
    ASSERT_TRUE(WaitForBox());
    RECT box{};
    for (const auto& info : CTestDriver::ListWindows())
        if (info.focus) box = ClientRectOf(info.hwnd);
    EXPECT_LE(box.bottom, 200);
    Enter(L"x");
    ASSERT_EQ(run.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(run.get(), "x");
    // The echo sits on the box's line; the line feed puts the cursor below it.
    EXPECT_GT(PackedHigh(window->GetWritePos()), box.top);
    EXPECT_EQ(PackedLow(window->GetWritePos()), 0);

    // lineFeeds -1: the output goes on after the box, on the same line.
    window->ConsoleInputData().storedInput.lineFeeds = -1;
    window->SetWritePos(30, 40);
    auto same = std::async(std::launch::async, [&] {
        return std::string(window->ConsoleInput(kw::Width(120) + kw::Keyword84(50)).GetText());
    });
    Enter(L"y");
    ASSERT_EQ(same.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(same.get(), "y");
    EXPECT_EQ(PackedLow(window->GetWritePos()), 50 + 200);  // x plus the text width of 200
    EXPECT_EQ(PackedHigh(window->GetWritePos()), 40);
}

TEST_F(ConsoleInputLineTest, ClosingTheWindowEndsTheWaitsWithoutACrash) {
    auto input =
        std::async(std::launch::async, [&] { return std::string(window->ConsoleInput().GetText()); });
    ASSERT_TRUE(WaitForBox());
    CTestDriver::TypeText(L"partial");
    CTestDriver::WaitIdle();
    DestroyEngineWindow(window->GetWindowHandle());
    ASSERT_EQ(input.wait_for(kWait), std::future_status::ready);
    input.get();
    EXPECT_TRUE(CTestDriver::MessageBoxes().empty());
}

// The window is destroyed at any moment of a waiting call, also while it is still setting up its
// box or button: the call ends, and touches no freed box, button or window (the sanitizer build
// checks).
TEST_F(ConsoleInputLineTest, DestroyedAtAnyMomentOfAWaitingCall) {
    struct Case {
        const char* name;
        std::function<void(CWindow*)> call;
    };
    const Case cases[] = {
        {"exit button", [](CWindow* w) { w->ExitButton(); }},
        {"console input", [](CWindow* w) { w->ConsoleInput(); }},
        {"integer", [](CWindow* w) { w->ConsoleGetInteger("n: "); }},
    };
    for (const Case& c : cases) {
        for (int delay = 0; delay < 2000; delay += 100) {
            CWindow* w = Open(300, 120);
            w->Show(true);
            // The test's own hold: a call that has not begun when the window goes would otherwise
            // be made on a freed object (a caller's race, not the window's).
            CWindow::CHold keep(*w);
            auto run = std::async(std::launch::async, [&] { c.call(w); });
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            DestroyEngineWindow(w->GetWindowHandle());
            ASSERT_EQ(run.wait_for(kWait), std::future_status::ready)
                << c.name << " after " << delay << " µs";
        }
    }
}

TEST_F(ConsoleInputLineTest, ContinueButtonPlacementsAndPress) {
    struct Case {
        const char* name;
        ckw options;
        int32_t x;  // expected left: -1 centred
        bool bottom;
    };
    window->SetWritePos(40, 60);
    const Case cases[] = {
        {"no placement", kwNone, 45, false},
        {"bottomright is at the cursor", kw::JustBottomRight(true), 45, false},
        {"bottomcenter", kw::JustBottomCenter(true), -1, true},
        {"topleft", kw::JustTopLeft(true), 0, false},
    };
    for (const Case& c : cases) {
        window->SetWritePos(40, 60);
        auto run = std::async(std::launch::async, [&] {
            return window->ContinueButton(CWindow::kAtCursor, CWindow::kAtCursor, "Go", c.options);
        });
        HWND button = WaitForButton(L"Go");
        ASSERT_NE(button, nullptr) << c.name;
        const RECT r = ClientRectOf(button);
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        EXPECT_EQ(r.left, c.x >= 0 ? c.x : (400 - w) / 2) << c.name;
        if (c.bottom) {
            EXPECT_EQ(r.top, 200 - h - 3) << c.name;
        }
        EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << c.name;
        EXPECT_EQ(PackedHigh(window->GetWritePos()), 60) << c.name << " while waiting";
        CTestDriver::Click(button, w / 2, h / 2);
        ASSERT_EQ(run.wait_for(kWait), std::future_status::ready) << c.name;
        EXPECT_TRUE(run.get());
        EXPECT_FALSE(IsWindowVisible(button)) << c.name;
        EXPECT_EQ(PackedHigh(window->GetWritePos()), 60) << c.name;  // lineFeeds 0: no line feed
    }
}

TEST_F(ConsoleInputLineTest, ExitButtonShowsItsTextAndReturnsZeroWhenPressedOrClosed) {
    auto run = std::async(std::launch::async, [&] { return window->ExitButton(); });
    HWND button = WaitForButton(L"  Program Finished. Press Button to Continue  ");
    ASSERT_NE(button, nullptr);
    DestroyEngineWindow(window->GetWindowHandle());
    ASSERT_EQ(run.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(run.get(), 0);
    EXPECT_EQ(EmptyWindow().ExitButton(), 0);
    EXPECT_STREQ(EmptyWindow().ConsoleInput().GetText(), "");
    EXPECT_EQ(EmptyWindow().ConsoleGetInteger("x"), 0);
}

// The user's close, before the exit button's wait or during it. A close that takes the window out
// of sight (hidden with its close request, or hidden while kept open) leaves nobody to press the
// button: the call returns 0 at once. A close that leaves the window on screen is put aside and
// the button waits for its press, as always.
TEST_F(ConsoleInputLineTest, ExitButtonOnAWindowTheUserClosed) {
    struct Case {
        const char* name;
        bool keptOpen;   // kept open on close (and hidden by it, as a counted secondary window)
        bool autoHide;   // a close hides the window
        bool closeFirst;  // closed before the call, else while it waits
        bool waits;      // the button stays up until pressed
    };
    const Case cases[] = {
        {"closed before the call", false, true, true, false},
        {"closed while waiting", false, true, false, false},
        {"hidden before the call", true, true, true, false},
        {"hidden while waiting", true, true, false, false},
        {"closed but left on screen", false, false, true, true},
    };
    const wchar_t* text = L"  Program Finished. Press Button to Continue  ";
    for (const Case& c : cases) {
        window = Open(400, 200);
        window->Show(true);
        window->SetAutoHide(c.autoHide);
        if (c.keptOpen) {
            window->KeepOpenOnClose(true);
            window->GetWindowData()->CloseState().SetCountsAsSecondary(true);
        }
        if (c.closeFirst) {
            ASSERT_TRUE(CTestDriver::ClickFrameButton(window->GetWindowHandle(), HTCLOSE)) << c.name;
            CTestDriver::WaitIdle();
            EXPECT_EQ(IsWindowVisible(window->GetWindowHandle()) != 0, !c.autoHide) << c.name;
        }
        auto run = std::async(std::launch::async, [&] { return window->ExitButton(); });
        if (!c.closeFirst) {
            ASSERT_NE(WaitForButton(text), nullptr) << c.name;
            ASSERT_TRUE(CTestDriver::ClickFrameButton(window->GetWindowHandle(), HTCLOSE)) << c.name;
        }
        if (c.waits) {
            HWND button = WaitForButton(text);
            ASSERT_NE(button, nullptr) << c.name;
            EXPECT_EQ(run.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << c.name;
            CTestDriver::Click(button, 5, 5);
        }
        const bool ended = run.wait_for(kWait) == std::future_status::ready;
        EXPECT_TRUE(ended) << c.name;
        if (!ended) {
            DestroyEngineWindow(window->GetWindowHandle());  // ends the wait, so the test can go on
            run.wait();
            continue;
        }
        EXPECT_EQ(run.get(), 0) << c.name;
    }
}

}  // namespace
