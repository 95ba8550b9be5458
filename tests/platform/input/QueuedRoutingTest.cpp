// Mouse input is queued to the window's thread and hit-tested there when that thread takes it: the
// injecting thread never waits for it, and input passes from thread to thread when the window that
// claims it (through HTTRANSPARENT, or the capture) turns out to be another thread's.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/input/InputInjection.h"
#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::ClockMs;
using Corv::Platform::CTestDriver;

namespace {

// Waits (pumping nothing) until `flag` is set or two seconds pass.
void AwaitFlag(const std::atomic<bool>& flag) {
    for (int32_t start = ClockMs(); !flag.load() && ClockMs() - start < 2000;) Sleep(1);
}

class QueuedRouting : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CTestDriver::MoveMouse(0, 0);
        ASSERT_TRUE(CTestDriver::WaitIdle());
        Log().Clear();
    }
    void TearDown() override {
        Answers() = nullptr;  // its captures are gone with the test body
        if (remote) gui.Run([&] { DestroyWindow(remote); });
        WindowTest::TearDown();
    }
    // A window of the other thread at the same place as `Make` puts a 100 x 100 window at (600, 100).
    HWND MakeRemote() {
        remote = gui.Call<HWND>([] { return MakeWindow(WS_POPUP | WS_VISIBLE, 600, 100, 100, 100); });
        return remote;
    }
    CGuiThread gui;
    HWND remote = nullptr;
};

TEST_F(QueuedRouting, TheInjectorNeverWaitsAndTheWindowsThreadHitTestsTheInputItTakes) {
    MakeRemote();
    std::atomic<bool> hitTesting{false}, release{false};
    std::atomic<DWORD> hitTestThread{0};
    Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == remote && message == WM_NCHITTEST && !hitTesting.exchange(true)) {
            hitTestThread = GetCurrentThreadId();
            AwaitFlag(release);
        }
        return std::nullopt;
    };
    int32_t start = ClockMs();
    CTestDriver::Click(remote, 7, 8);
    EXPECT_LT(ClockMs() - start, 1000);  // not held up by the hit test, which waits for `release`
    AwaitFlag(hitTesting);
    // The input is out of the queue and not yet a message: still work for the driver to wait for.
    EXPECT_FALSE(CTestDriver::WaitIdle(100));
    release = true;
    ASSERT_TRUE(CTestDriver::WaitIdle());
    EXPECT_EQ(hitTestThread.load(), GetWindowThreadProcessId(remote, nullptr));
    EXPECT_EQ(Log().Messages(remote, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    auto downs = Log().Of(remote, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(7, 8));
}

// Three windows stacked at one place, the middle one on the other thread: each that answers
// HTTRANSPARENT passes the press to the next, across threads and back.
TEST_F(QueuedRouting, TransparentWindowsPassInputAcrossThreads) {
    HWND bottom = Make(WS_POPUP | WS_VISIBLE, 600, 100, 100, 100);
    HWND middle = MakeRemote();
    HWND top = Make(WS_POPUP | WS_VISIBLE, 600, 100, 100, 100);
    std::atomic<HWND> firstClient{nullptr};
    Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_NCHITTEST || hwnd == firstClient.load() || hwnd == bottom) return std::nullopt;
        return HTTRANSPARENT;
    };
    for (HWND receiver : {bottom, middle, top}) {
        // Stacked again each time: a press brings the window it activates to the top.
        for (HWND w : {bottom, middle, top})
            SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Log().Clear();
        firstClient = receiver;
        CTestDriver::Click(top, 20, 30);
        ASSERT_TRUE(CTestDriver::WaitIdle());
        for (HWND w : {bottom, middle, top}) {
            EXPECT_EQ(Log().Of(w, WM_LBUTTONDOWN).size(), w == receiver ? 1u : 0u);
        }
        auto downs = Log().Of(receiver, WM_LBUTTONDOWN);
        ASSERT_FALSE(downs.empty());
        EXPECT_EQ(downs[0].lParam, MAKELPARAM(20, 30));
    }
}

// The capture is looked at when the input is routed: a move queued over this thread's window goes
// to the other thread's window that took the pointer meanwhile.
TEST_F(QueuedRouting, InputGoesWhereTheCaptureIsWhenItIsRouted) {
    HWND local = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    MakeRemote();
    CTestDriver::MoveMouseTo(local, 10, 10);  // queued here, not yet taken
    gui.Run([&] { SetCapture(remote); });
    ASSERT_TRUE(CTestDriver::WaitIdle());
    gui.Run([] { ReleaseCapture(); });
    EXPECT_TRUE(Log().Of(local, WM_MOUSEMOVE).empty());
    auto moves = Log().Of(remote, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    const WORD x = static_cast<WORD>(110 - 600);  // left of the remote window: negative
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(x, 110 - 100));
}

// A window tracking the leave hears of the pointer leaving even when it leaves for no window of
// ours; one of this thread hears of it before the move into the next window.
TEST_F(QueuedRouting, LeavesReachTheTrackingWindowInOrder) {
    HWND local = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 350, 100, 100, 100);
    MakeRemote();
    auto trackRemote = [&] {
        CTestDriver::MoveMouseTo(remote, 5, 5);
        ASSERT_TRUE(CTestDriver::WaitIdle());
        gui.Run([&] {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, remote, 0};
            TrackMouseEvent(&tme);
        });
        Log().Clear();
    };
    trackRemote();
    CTestDriver::MoveMouse(1500, 900);  // over no window
    ASSERT_TRUE(CTestDriver::WaitIdle());
    EXPECT_EQ(Log().Of(remote, WM_MOUSELEAVE).size(), 1u);
    trackRemote();
    Corv::Platform::InjectMouseLeave();  // the pointer went to another program
    ASSERT_TRUE(CTestDriver::WaitIdle());
    EXPECT_EQ(Log().Of(remote, WM_MOUSELEAVE).size(), 1u);

    CTestDriver::MoveMouseTo(local, 5, 5);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, local, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    Log().Clear();
    CTestDriver::MoveMouseTo(other, 5, 5);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    std::vector<UINT> seen;
    for (const LoggedMessage& m : Log().All()) {
        if ((m.hwnd == local && m.message == WM_MOUSELEAVE) || (m.hwnd == other && m.message == WM_MOUSEMOVE))
            seen.push_back(m.message);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSELEAVE, WM_MOUSEMOVE}));
}

}  // namespace
