// Windows on a real X display (Xvfb started by this executable): what the X server shows, and
// input sent through the X server reaching the windows' procedures.
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "platform/KeyMessages.h"
#include "platform/base/Clock.h"
#include "platform/display/Desktop.h"
#include "platform/dwm/FrameClock.h"
#include "platform/sdl/SdlTestSupport.h"

using namespace CorvSdlTest;
using Corv::Platform::ClockMs;

namespace {

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (IsChild()) GTEST_SKIP() << "runs in the parent";
        ClearLog();
    }
    void TearDown() override {
        for (HWND hwnd : m_windows) DestroyWindow(hwnd);
        CTestDriver::FlushDisplay();
    }
    HWND Scene(DWORD style, int x, int y, int width, int height, DWORD exStyle = 0, HMENU menu = nullptr) {
        HWND hwnd = MakeScene(style, x, y, width, height, exStyle, menu);
        m_windows.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> m_windows;
};

TEST_F(SdlDisplay, TheBackendIsTheDisplaysAndTheScreenIsTheXScreen) {
    EXPECT_EQ(CTestDriver::DisplayName(), "sdl");
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenHeight);
    // DwmFlush now waits for the display's frames: its period is the display's refresh.
    int64_t period = Corv::Platform::CFrameClock::Instance().PeriodMicroseconds();
    EXPECT_GE(period, 1000000 / 240);
    EXPECT_LE(period, 1000000 / 24);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) DwmFlush();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_GE(us, 4 * period) << "six frames cannot pass in less than about five periods";
    EXPECT_LT(us, 60 * period);
}

TEST_F(SdlDisplay, AWindowShowsItsPixelsOnTheXScreenAtItsPlace) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 120, 320, 240);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    POINT origin = ClientOnScreen(hwnd);
    EXPECT_EQ(Server().ScreenPixel(origin.x + 60, origin.y + 60), kCirclePixel) << "the circle's inside";
    EXPECT_EQ(Server().ScreenPixel(origin.x + 200, origin.y + 60), kWhitePixel)
        << "the background outside it";
    EXPECT_EQ(Server().ScreenPixel(origin.x + 22, origin.y + 22), kWhitePixel) << "the box's corner, outside";
    // The text: dark pixels where it was written, on the X screen as in the window's own surface.
    CPixelImage shown, own;
    RECT text{origin.x + kTextAt.x, origin.y + kTextAt.y, origin.x + kTextAt.x + 60,
              origin.y + kTextAt.y + 20};
    ASSERT_TRUE(Server().ReadScreen(text, &shown));
    ASSERT_TRUE(CTestDriver::ReadWindow(hwnd, &own));
    int dark = 0, differ = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            dark += (shown.At(x, y) & 0xFF) < 0x60;
            differ += shown.At(x, y) != own.At(kTextAt.x + x, kTextAt.y + y);
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(differ, 0);
    // The display window: the client area with the strip (system-menu button) over it.
    SIZE size;
    bool mapped = false;
    ASSERT_TRUE(Server().WindowState(CTestDriver::DisplayWindow(hwnd), &size, &mapped));
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_TRUE(mapped);
    EXPECT_EQ(size.cx, client.right);
    EXPECT_EQ(size.cy, client.bottom + Corv::Platform::kMenuStripHeight);
}

TEST_F(SdlDisplay, AClickAndTypingThroughTheXServerReachTheWindow) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 300, 200);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    POINT at = ClientOnScreen(hwnd, 37, 53);
    ASSERT_TRUE(Server().Click(at.x, at.y));
    ASSERT_TRUE(PumpUntil([&] { return !Logs(hwnd, WM_LBUTTONUP).empty(); }));
    auto downs = Logs(hwnd, WM_LBUTTONDOWN), ups = Logs(hwnd, WM_LBUTTONUP);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 37);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 53);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 37);
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), 53);

    ASSERT_TRUE(Server().TypeText("Hi! x"));
    ASSERT_TRUE(PumpUntil([&] { return KeyWentUp({hwnd}, 'X'); }));
    std::wstring typed;
    for (auto& e : Logs(hwnd, WM_CHAR)) typed += static_cast<wchar_t>(e.wParam);
    EXPECT_EQ(typed, L"Hi! x");
    auto keys = Logs(hwnd, WM_KEYDOWN);
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](auto& e) { return e.wParam == 'H'; }));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](auto& e) { return e.wParam == VK_SHIFT; }));
}

// A window destroyed while the button is down on it never gets the release (a double click that
// closes a dialog): the next click, on another window, still arrives whole.
TEST_F(SdlDisplay, AClickAfterAWindowWentWithTheButtonDownStillArrives) {
    HWND closing = Scene(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
    HWND other = Scene(WS_POPUP | WS_VISIBLE, 500, 100, 200, 150);
    ASSERT_TRUE(ShowAndFlush(closing));
    ASSERT_TRUE(ShowAndFlush(other));
    ASSERT_TRUE(Server().MovePointer(150, 150));
    ASSERT_TRUE(Server().Button(1, true));
    ASSERT_TRUE(PumpUntil([&] { return !Logs(closing, WM_LBUTTONDOWN).empty(); }));
    DestroyWindow(closing);
    m_windows.erase(std::find(m_windows.begin(), m_windows.end(), closing));
    CTestDriver::FlushDisplay();
    ASSERT_TRUE(Server().Button(1, false));  // over the bare screen: no window of ours sees it
    CTestDriver::FlushDisplay();

    POINT at = ClientOnScreen(other, 40, 40);
    ASSERT_TRUE(Server().Click(at.x, at.y));
    EXPECT_TRUE(PumpUntil([&] { return !Logs(other, WM_LBUTTONUP).empty(); }));
    auto downs = Logs(other, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u) << "the press of the second click";
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 40);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 40);
}

TEST_F(SdlDisplay, TheWindowManagersCloseArrivesAsWmClose) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    ASSERT_TRUE(Server().CloseWindow(CTestDriver::DisplayWindow(hwnd)));
    ASSERT_TRUE(PumpUntil([&] { return !Logs(hwnd, WM_CLOSE).empty(); }));
    auto commands = Logs(hwnd, WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
}

// Xlib has one error handler for every connection of the process: an error that comes back on
// another connection (the display's own, about a window it closed) while the test's connection
// checks its requests is not one of them.
TEST_F(SdlDisplay, TheTestsConnectionCountsOnlyItsOwnErrors) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(ShowAndFlush(hwnd));  // the display's error handling is the process's
    const uint64_t native = CTestDriver::DisplayWindow(hwnd);
    std::atomic<bool> stop{false};
    std::thread refusals([&] {
        while (!stop.load()) CXServer::RequestAboutAMissingWindow(Server().Name());
    });
    int refused = 0;
    for (int i = 0; i < 300; ++i) refused += !Server().WindowState(native, nullptr, nullptr);
    stop = true;
    refusals.join();
    EXPECT_EQ(refused, 0) << "a window that is there was taken for gone";
}

TEST_F(SdlDisplay, ChangesTheProgramMakesReachTheDisplay) {
    HWND back = Scene(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND front = Scene(WS_POPUP | WS_VISIBLE, 150, 150, 200, 200);
    ASSERT_TRUE(ShowAndFlush(back));
    ASSERT_TRUE(ShowAndFlush(front));
    // (160, 160) is in both: the upper one's background; (120 + 60) of the lower one its circle.
    auto topAt = [&](HWND hwnd) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CTestDriver::FlushDisplay();
        return Server().ScreenPixel(170, 170);  // the lower window's circle, the upper one's corner
    };
    EXPECT_EQ(topAt(back), kCirclePixel);
    EXPECT_EQ(topAt(front), kWhitePixel);

    SetWindowPos(front, nullptr, 400, 300, 260, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(front, L"moved");
    ASSERT_TRUE(ShowAndFlush(front));
    SIZE size;
    bool mapped;
    ASSERT_TRUE(Server().WindowState(CTestDriver::DisplayWindow(front), &size, &mapped));
    EXPECT_EQ(size.cx, 260);
    EXPECT_EQ(size.cy, 220);
    EXPECT_EQ(Server().ScreenPixel(400 + 60, 300 + 60), kCirclePixel);

    uint64_t native = CTestDriver::DisplayWindow(front);
    ShowWindow(front, SW_HIDE);
    CTestDriver::FlushDisplay();
    EXPECT_EQ(CTestDriver::DisplayWindow(front), 0u);
    EXPECT_FALSE(Server().WindowState(native, &size, &mapped)) << "a hidden window leaves the display";
}

TEST_F(SdlDisplay, MovesAndResizesOnTheDisplayComeBackAsWindowMessages) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    ClearLog();
    const int strip = Corv::Platform::kMenuStripHeight;
    ASSERT_TRUE(Server().MoveResizeWindow(CTestDriver::DisplayWindow(hwnd), 350, 260, 240, 180 + strip));
    // The window's own geometry changes before its messages come: wait for the messages.
    ASSERT_TRUE(PumpUntil([&] {
        auto sizes = Logs(hwnd, WM_SIZE), moves = Logs(hwnd, WM_MOVE);
        return !moves.empty() && !sizes.empty() && LOWORD(sizes.back().lParam) == 240 &&
               HIWORD(sizes.back().lParam) == 180;
    }));
    POINT origin = ClientOnScreen(hwnd);
    EXPECT_EQ(origin.x, 350);
    EXPECT_EQ(origin.y, 260 + strip);
}

TEST_F(SdlDisplay, OnlyThePixelsThatChangedAreSent) {
    HWND hwnd = Scene(WS_POPUP | WS_VISIBLE, 50, 50, 400, 300);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    Corv::Platform::CPresentStats stats;
    ASSERT_TRUE(CTestDriver::FlushDisplay(hwnd, &stats));
    EXPECT_EQ(stats.rects, 0) << "nothing changed, nothing sent";
    HDC dc = GetDC(hwnd);
    RECT small{300, 200, 310, 210};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &small, blue);
    DeleteObject(blue);
    ReleaseDC(hwnd, dc);
    ASSERT_TRUE(CTestDriver::FlushDisplay(hwnd, &stats));
    EXPECT_EQ(stats.pixels, 100) << "the 10 x 10 square, though the drawing marked the whole window";
    EXPECT_EQ(Server().ScreenPixel(50 + 305, 50 + 205), 0x0000FFu);
    EXPECT_EQ(Server().ScreenPixel(50 + 295, 50 + 205), kWhitePixel);
}

TEST_F(SdlDisplay, ALayeredWindowIsUndecoratedAndBlendedOverWhatIsBelow) {
    HWND below = Scene(WS_POPUP | WS_VISIBLE, 500, 500, 200, 200);
    ASSERT_TRUE(ShowAndFlush(below));
    HWND layered = Scene(WS_POPUP, 620, 620, 60, 60, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
    ShowWindow(layered, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(ShowAndFlush(layered));
    // Its circle at (40, 40) lies over the white background of the window below (at 160, 160):
    // half the circle's red, half white.
    uint32_t inside = Server().ScreenPixel(620 + 40, 620 + 40);
    EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), (220 + 255) / 2, 3);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), (30 + 255) / 2, 3);
    // What lies below changes: the blend follows.
    HDC dc = GetDC(below);
    RECT under{150, 150, 170, 170};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &under, black);
    ReleaseDC(below, dc);
    CTestDriver::FlushDisplay();
    inside = Server().ScreenPixel(620 + 40, 620 + 40);
    EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 220 / 2, 3);
    SIZE size;
    bool mapped;
    ASSERT_TRUE(Server().WindowState(CTestDriver::DisplayWindow(layered), &size, &mapped));
    EXPECT_EQ(size.cx, 60) << "its window rectangle, no decorations";
}

// A window shown without activation (a drop-down list, a hover window) never takes the keyboard,
// also not for a moment: the foreground window stays active with its focus, and keys typed once
// the helper is gone again still reach it.
TEST_F(SdlDisplay, AHelperWindowShownAndHiddenLeavesTheForegroundWindowActive) {
    HWND main = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 300, 200);
    ASSERT_TRUE(ShowAndFlush(main));
    HWND helper = Scene(WS_POPUP, 220, 300, 150, 100, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == main; }));
    ClearLog();
    for (int i = 0; i < 3; ++i) {
        SetWindowPos(helper, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ASSERT_TRUE(ShowAndFlush(helper));
        ShowWindow(helper, SW_HIDE);
        CTestDriver::FlushDisplay();
    }
    ASSERT_TRUE(Server().TypeText("k"));
    EXPECT_TRUE(PumpUntil([&] { return KeyWentUp({main}, 'K'); })) << "the key went elsewhere";
    EXPECT_FALSE(Logs(main, WM_CHAR).empty());
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_TRUE(Logs(main, WM_KILLFOCUS).empty());
    for (auto& e : Logs(main, WM_ACTIVATE)) EXPECT_NE(LOWORD(e.wParam), WA_INACTIVE);
}

// The program brings its main window to the front and, just after, a dialog (the display has
// asked for the keyboard for the main window and heard back, but the input thread has not yet
// taken the answer: it waits on this thread, which is busy). The answer is only the display
// doing as the program asked: the dialog stays in front, and the key typed next is the dialog's.
TEST_F(SdlDisplay, TheDisplaysAnswerForAWindowLeftBehindDoesNotBringItBack) {
    HWND main = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 150, 300, 200);
    HWND dialog = Scene(WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 150, 250, 150);
    ASSERT_TRUE(ShowAndFlush(main));
    ASSERT_TRUE(ShowAndFlush(dialog));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == dialog; }));
    // The main window moved on the display: the input thread's SetWindowPos waits for this thread.
    const uint64_t native = CTestDriver::DisplayWindow(main);
    SIZE size;
    bool mapped;
    ASSERT_TRUE(Server().WindowState(native, &size, &mapped));
    ClearLog();
    ASSERT_TRUE(Server().MoveResizeWindow(native, 140, 190, size.cx, size.cy));
    CTestDriver::FlushDisplay();
    SetForegroundWindow(main);
    CTestDriver::FlushDisplay();  // the keyboard asked for the main window, and the answer read
    ClearLog();
    SetForegroundWindow(dialog);
    ASSERT_TRUE(PumpUntil([&] { return !Logs(main, WM_MOVE).empty(); })) << "the move never came";
    // The key comes to the input thread after the answer: it is routed once the answer is taken.
    ASSERT_TRUE(Server().TypeText("k"));
    ASSERT_TRUE(PumpUntil([&] { return KeyWentUp({main, dialog}, 'K'); }));
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_FALSE(Logs(dialog, WM_CHAR).empty()) << "the key went to the main window";
    for (const Logged& e : Logs(main, WM_ACTIVATE))
        EXPECT_EQ(LOWORD(e.wParam), WA_INACTIVE) << "the main window was brought back";
}

// A window shown without activation (SW_SHOWNOACTIVATE), framed or not, leaves the keyboard with
// the window in front, though the display gives the keyboard to a window it maps when no window
// manager runs.
TEST_F(SdlDisplay, AWindowShownWithoutActivationLeavesTheKeysWhereTheyWere) {
    HWND main = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 150, 300, 200);
    for (DWORD style : {DWORD{WS_POPUP | WS_CAPTION}, DWORD{WS_POPUP}}) {
        SCOPED_TRACE(style & WS_CAPTION ? "framed" : "frameless");
        HWND shown = Scene(style, 600, 150, 250, 150);
        SetForegroundWindow(main);
        ASSERT_TRUE(ShowAndFlush(main));
        ClearLog();
        ShowWindow(shown, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(ShowAndFlush(shown));
        // What the display reports of the keyboard on showing the window comes before the key.
        ASSERT_TRUE(Server().TypeText("k"));
        ASSERT_TRUE(PumpUntil([&] { return KeyWentUp({main, shown}, 'K'); }));
        EXPECT_EQ(GetForegroundWindow(), main);
        EXPECT_FALSE(Logs(main, WM_CHAR).empty()) << "the key went to the window shown without activation";
        EXPECT_TRUE(Logs(main, WM_KILLFOCUS).empty());
    }
}

// Shows the window (once) when the pointer's first move over the window it serves arrives, as an
// event callback opening a dialog on the pointer's arrival would.
HWND g_shownOnArrival = nullptr;
LRESULT CALLBACK ShowsOnArrival(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE && g_shownOnArrival)
        ShowWindow(std::exchange(g_shownOnArrival, nullptr), SW_SHOW);
    return SceneProc(hwnd, message, wParam, lParam);
}

// A window the program brings up while a click on another window is on its way keeps the
// keyboard: the press, made before the window came up (on the pointer's arrival, as an event
// callback opening a dialog would) or too soon after it for the user to have seen it, still
// reaches the window under the pointer but does not activate it. A press made once the user has
// had time to see the window activates the window pressed, as ever.
TEST_F(SdlDisplay, APressBegunBeforeTheUserSawANewWindowLeavesItTheKeys) {
    // How long after the program brings a window up a press elsewhere counts as made unseen.
    constexpr LONG kUnseenMs = 500;
    struct Case {
        const char* name;
        bool shownOnArrival;  // else shown by the program before the click
        int pauseMs;          // from the window shown to the click
        bool keepsKeys;
    } cases[] = {
        {"shown on the pointer's arrival, before the press", true, 0, true},
        {"shown just before the click", false, 0, true},
        {"shown well before the click", false, 800, false},
    };
    HWND main = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 150, 300, 200);
    ASSERT_TRUE(ShowAndFlush(main));
    SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ShowsOnArrival));
    const POINT at = ClientOnScreen(main, 40, 40);
    // One try of a case: whether the keys went where the case says, and how long after the
    // program was about to bring the window up the press was made (the time of its message, the
    // one the press is judged by).
    auto attempt = [&](const Case& c, LONG& pressedAfter) {
        HWND dialog = Scene(WS_POPUP | WS_CAPTION, 600, 150, 250, 150);
        EXPECT_TRUE(Server().MovePointer(1000, 900));  // away from both
        SetForegroundWindow(main);
        EXPECT_TRUE(ShowAndFlush(main));
        ClearLog();
        const DWORD before = static_cast<DWORD>(ClockMs());
        if (c.shownOnArrival) {
            g_shownOnArrival = dialog;
            // The whole press is made before this thread routes any of it.
            EXPECT_TRUE(Server().MovePointer(at.x, at.y));
            EXPECT_TRUE(Server().Button(1, true));
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(Server().Button(1, false));
        } else {
            ShowWindow(dialog, SW_SHOW);
            const DWORD shown = static_cast<DWORD>(ClockMs());
            EXPECT_TRUE(ShowAndFlush(dialog));
            // The user looks at the window while the program goes on handling its messages.
            if (c.pauseMs) {
                EXPECT_TRUE(PumpUntil([&] { return static_cast<LONG>(ClockMs() - shown) >= c.pauseMs; },
                                      c.pauseMs + 5000));
            }
            EXPECT_TRUE(Server().Click(at.x, at.y));
        }
        DWORD pressedAt = before;
        EXPECT_TRUE(PumpUntil([&] { return !Logs(main, WM_LBUTTONUP).empty(); }, 5000,
                              [&](const MSG& m) {
                                  if (m.message == WM_LBUTTONDOWN) pressedAt = m.time;
                              }));
        pressedAfter = static_cast<LONG>(pressedAt - before);
        EXPECT_EQ(Logs(main, WM_LBUTTONDOWN).size(), 1u) << "the press reaches the window under the pointer";
        EXPECT_TRUE(IsWindowVisible(dialog));
        HWND typedInto = c.keepsKeys ? dialog : main;
        bool kept = GetForegroundWindow() == typedInto;
        if (kept) {
            EXPECT_TRUE(Server().TypeText("k"));
            EXPECT_TRUE(PumpUntil([&] { return KeyWentUp({main, dialog}, 'K'); }));
            kept = !Logs(typedInto, WM_CHAR).empty();
        }
        DestroyWindow(dialog);
        return kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG pressedAfter = 0;
        bool kept = attempt(c, pressedAfter);
        // A loaded machine can hold the click so long that it is made after the user could see
        // the window: such a try says nothing about a press made unseen, and is made again.
        for (int again = 0;
             !kept && !c.shownOnArrival && c.keepsKeys && pressedAfter >= kUnseenMs && again < 3; ++again)
            kept = attempt(c, pressedAfter);
        EXPECT_TRUE(kept) << "the keys went elsewhere (the press came " << pressedAfter
                          << " ms after the window was about to come up)";
    }
}

// Alt, F10 and F4 typed at the X server arrive as system keys with their scan codes and the
// context code of Alt, and Alt+F4 asks the window to close.
TEST_F(SdlDisplay, AltF10AndF4FromTheXServerAreSystemKeys) {
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 300, 200);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    ASSERT_TRUE(Server().PressKey("F10"));
    ASSERT_TRUE(Server().PressKey("Alt_L+F4"));
    ASSERT_TRUE(
        PumpUntil([&] { return Logs(hwnd, WM_SYSKEYUP).size() >= 3 && !Logs(hwnd, WM_CLOSE).empty(); }));
    const CorvTest::ExpectedKey expected[] = {
        {WM_SYSKEYDOWN, VK_F10, 68, false, false}, {WM_SYSKEYUP, VK_F10, 68, false, true},
        {WM_SYSKEYDOWN, VK_MENU, 56, true, false}, {WM_SYSKEYDOWN, VK_F1 + 3, 62, true, false},
        {WM_SYSKEYUP, VK_F1 + 3, 62, true, true},  {WM_SYSKEYUP, VK_MENU, 56, false, true},
    };
    std::vector<Logged> keys;
    {
        std::lock_guard guard(LogLock());
        for (auto& e : LogEntries()) {
            if (e.hwnd == hwnd && CorvTest::IsKeyMessage(e.message)) keys.push_back(e);
        }
    }
    CorvTest::ExpectKeyMessages(keys, expected);
}

TEST_F(SdlDisplay, TheMenuBarAndTheSystemMenuOpenOnTheDisplay) {
    HMENU file = CreateMenu();
    AppendMenuW(file, MF_STRING, 101, L"&Open");
    AppendMenuW(file, MF_STRING | MF_GRAYED, 102, L"&Save");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    HWND hwnd = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 300, 200, 0, bar);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    HMENU system = GetSystemMenu(hwnd, FALSE);
    AppendMenuW(system, MF_STRING, 0x0110, L"About");
    // The strip over the client area: the system-menu button (20 wide), then "File". A menu
    // opens just below the strip; its items are 20 high from 2 down, separators 8.
    POINT strip = ClientOnScreen(hwnd, 0, -Corv::Platform::kMenuStripHeight / 2);
    auto clickMenuRow = [&](int left, int top) {
        POINT at = ClientOnScreen(hwnd, left + 40, top + 10);
        Server().Click(at.x, at.y);
    };
    Server().Click(strip.x + 30, strip.y);  // opens "File"
    CTestDriver::FlushDisplay();
    clickMenuRow(20, 22);  // the greyed "Save": nothing, the menu stays open
    clickMenuRow(20, 2);   // "Open"
    ASSERT_TRUE(PumpUntil([&] { return !Logs(hwnd, WM_COMMAND).empty(); }));
    auto commands = Logs(hwnd, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 101);

    Server().Click(strip.x + 8, strip.y);  // the system menu
    CTestDriver::FlushDisplay();
    int top = 2;
    for (auto& item : CTestDriver::ListMenu(system)) {
        if (item.id == 0x0110) break;
        top += item.separator ? 8 : 20;
    }
    clickMenuRow(0, top);
    ASSERT_TRUE(PumpUntil([&] {
        auto s = Logs(hwnd, WM_SYSCOMMAND);
        return std::any_of(s.begin(), s.end(), [](auto& e) { return e.wParam == 0x0110; });
    }));
}

}  // namespace
