// The pointer on a real X display (the Xvfb of this executable): a button pressed on a window and
// let go anywhere else. The window holding the capture follows the pointer out and gets the
// release wherever it comes; without the capture the release goes to no window, and the button is
// up all the same.
#include <algorithm>

#include "platform/sdl/SdlTestSupport.h"

using namespace CorvSdlTest;

namespace {

class SdlPointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (IsChild()) GTEST_SKIP() << "runs in the parent";
        ClearLog();
    }
    void TearDown() override {
        for (HWND hwnd : m_windows) DestroyWindow(hwnd);
        CTestDriver::FlushDisplay();
    }
    HWND Scene(DWORD style, int x, int y, int width, int height) {
        HWND hwnd = MakeScene(style, x, y, width, height);
        m_windows.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> m_windows;
};

bool LoggedAt(HWND hwnd, UINT message, POINT client) {
    auto logs = Logs(hwnd, message);
    return std::any_of(logs.begin(), logs.end(), [&](const Logged& e) {
        return GET_X_LPARAM(e.lParam) == client.x && GET_Y_LPARAM(e.lParam) == client.y;
    });
}

struct ReleaseCase {
    const char* where;
    POINT client;  // where the button goes up, in the pressed window's client coordinates
    bool captured;
    bool overOther;  // over the other window of the program (else over none)
};

// The pressed window is a framed 300 x 200 at (300, 200): its strip lies just above its client
// area. The other window lies to its right.
const ReleaseCase kReleases[] = {
    {"left of the window, over no window", {-150, 60}, true, false},
    {"over the window's own strip", {60, -8}, true, false},
    {"below the window, over no window", {100, 320}, true, false},
    {"over another window of the program", {0, 0}, true, true},
    {"left of the window, not captured", {-150, 60}, false, false},
};

TEST_F(SdlPointer, AReleaseAnywhereReachesTheCaptureAndTheButtonComesUp) {
    HWND pressed = Scene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 300, 200);
    HWND other = Scene(WS_POPUP | WS_VISIBLE, 700, 200, 200, 150);
    ASSERT_TRUE(ShowAndFlush(pressed));
    ASSERT_TRUE(ShowAndFlush(other));
    const POINT inOther = ClientOnScreen(other, 100, 75);

    for (const ReleaseCase& c : kReleases) {
        SCOPED_TRACE(c.where);
        // The other window is the active one: the press activates the pressed window, and the
        // keyboard focus moves on the display while the button is down.
        ASSERT_TRUE(Server().Click(inOther.x, inOther.y));
        ASSERT_TRUE(
            PumpUntil([&] { return GetForegroundWindow() == other && !Logs(other, WM_LBUTTONUP).empty(); }));
        ClearLog();

        const POINT press = ClientOnScreen(pressed, 150, 100);
        ASSERT_TRUE(Server().MovePointer(press.x, press.y));
        ASSERT_TRUE(Server().Button(1, true));
        ASSERT_TRUE(PumpUntil([&] { return !Logs(pressed, WM_LBUTTONDOWN).empty(); }));
        if (c.captured) SetCapture(pressed);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == pressed; }));
        CTestDriver::FlushDisplay();

        POINT at = c.overOther ? inOther : ClientOnScreen(pressed, c.client.x, c.client.y);
        POINT client = at;
        ScreenToClient(pressed, &client);
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(Server().MovePointer(press.x + (at.x - press.x) * step / 4,
                                             press.y + (at.y - press.y) * step / 4));
            CTestDriver::FlushDisplay();
        }
        ASSERT_TRUE(Server().Button(1, false));

        if (c.captured) {
            EXPECT_TRUE(PumpUntil([&] { return LoggedAt(pressed, WM_LBUTTONUP, client); }))
                << "the capture got no release at (" << client.x << ", " << client.y << ")";
            EXPECT_TRUE(LoggedAt(pressed, WM_MOUSEMOVE, client))
                << "the capture did not follow the pointer there";
            EXPECT_TRUE(Logs(other, WM_LBUTTONUP).empty());
            ReleaseCapture();
        }
        // Back over the pressed window: the move carries no button, the layer's button is up.
        const POINT back = ClientOnScreen(pressed, 40, 40);
        ASSERT_TRUE(Server().MovePointer(back.x, back.y));
        EXPECT_TRUE(PumpUntil([&] { return LoggedAt(pressed, WM_MOUSEMOVE, POINT{40, 40}); }));
        for (const Logged& move : Logs(pressed, WM_MOUSEMOVE)) {
            if (GET_X_LPARAM(move.lParam) == 40 && GET_Y_LPARAM(move.lParam) == 40) {
                EXPECT_EQ(move.wParam & MK_LBUTTON, 0u) << "the button is still down for the layer";
            }
        }
        EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
        if (!c.captured) {
            EXPECT_TRUE(Logs(pressed, WM_LBUTTONUP).empty()) << "a release over no window";
        }
    }
}

// The display asks the X server where the pointer is after each press, and the server is too
// busy to answer until the button has gone up and the pointer has moved on: the release, waiting
// among the display's events by then, still comes where the button went up.
TEST_F(SdlPointer, AReleaseWaitingBehindALateAnswerComesWhereItWasMade) {
    HWND hwnd = Scene(WS_POPUP | WS_VISIBLE, 300, 200, 300, 200);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    const POINT press = ClientOnScreen(hwnd, 40, 40), away = ClientOnScreen(hwnd, 200, 150);
    ASSERT_TRUE(Server().MovePointer(press.x, press.y));
    ASSERT_TRUE(PumpUntil([&] { return LoggedAt(hwnd, WM_MOUSEMOVE, POINT{40, 40}); }));
    ClearLog();
    ASSERT_TRUE(Server().HoldOtherClients(true));
    ASSERT_TRUE(Server().Button(1, true));
    // Time for the display to take the press and ask (a slow machine only makes the test weaker).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(Server().Button(1, false));
    ASSERT_TRUE(Server().MovePointer(away.x, away.y));
    ASSERT_TRUE(Server().HoldOtherClients(false));
    ASSERT_TRUE(PumpUntil([&] {
        return !Logs(hwnd, WM_LBUTTONUP).empty() && LoggedAt(hwnd, WM_MOUSEMOVE, POINT{200, 150});
    }));
    EXPECT_TRUE(LoggedAt(hwnd, WM_LBUTTONDOWN, POINT{40, 40}));
    auto ups = Logs(hwnd, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 40) << "the release came where the pointer went after it";
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), 40);
}

}  // namespace
