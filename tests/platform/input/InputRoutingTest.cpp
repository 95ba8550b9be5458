/*
 * Injects synthetic mouse and keyboard input through CTestDriver and checks which window receives
 * which message, with what coordinates, key flags and order. The fixture builds one top-level
 * window with a child and empties the message log, so each test starts from the same geometry.
 * Tests then inject input, pump the queue so the window procedures run, and read the log; reading
 * before pumping would miss messages still queued. Expected numbers follow from the fixture's
 * positions, with the child's client origin at screen (108 + 50, 131 + 40) = (158, 171).
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;
using Corv::Platform::MouseButton;

namespace {

// Filter for Log().Messages, so that moves, hit tests and cursor messages don't disturb a compared
// sequence. Results come in order of arrival, not in this list's order.
const std::vector<UINT> kButtons = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};

class Routing : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A top-level window whose client area starts at (108, 131), with a child at (50, 40) in it.
        top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        child = Make(WS_CHILD | WS_VISIBLE, 50, 40, 100, 80, top);
        // Parks the pointer outside both windows, then pumps and clears, in that order, so that
        // messages caused by creation and by this move don't count in a test.
        CTestDriver::MoveMouse(0, 0);
        Pump();
        Log().Clear();
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(Routing, ClicksReachTheWindowUnderThePointerInItsClientCoordinates) {
    // Shift is held for the first click only. Both clicks are retrieved after its release, yet
    // only the first may carry MK_SHIFT: the flags belong to the moment of the input, not of
    // retrieval.
    CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::Click(child, 10, 5);
    CTestDriver::KeyUp(VK_SHIFT);
    CTestDriver::Click(top, 5, 6);
    MSG msg;
    // Takes the press alone and leaves its release queued, so the key state can be read between
    // the two. A negative GetKeyState means the button is down.
    ASSERT_TRUE(PeekMessageW(&msg, child, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);  // the state as of the retrieved messages
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 5));
    EXPECT_EQ(msg.wParam, MK_LBUTTON | MK_SHIFT);
    // Pump won't see a message already removed from the queue, so it is dispatched by hand.
    DispatchMessageW(&msg);
    Pump();
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    auto ups = Log().Of(child, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, MK_SHIFT);
    auto topDowns = Log().Of(top, WM_LBUTTONDOWN);
    ASSERT_EQ(topDowns.size(), 1u);
    EXPECT_EQ(topDowns[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(topDowns[0].wParam, MK_LBUTTON);
    auto cursor = Log().Of(child, WM_SETCURSOR);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(LOWORD(cursor[0].lParam), HTCLIENT);
    EXPECT_EQ(GetForegroundWindow(), top);  // a press activates the window
}

TEST_F(Routing, CaptureRedirectsThePointerWithNegativeCoordinates) {
    SetCapture(child);
    CTestDriver::MoveMouse(20, 30);
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    Pump();
    ReleaseCapture();
    auto moves = Log().Of(child, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // The pointer is left of and above the child, so x is 20 - 158 = -138 and y is 30 - 171 =
    // -141. GET_X_LPARAM keeps the sign; LOWORD would give 65398.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 20 - 158);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 30 - 171);
    EXPECT_EQ(Log().Messages(child, kButtons), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(Log().Messages(top, kButtons).empty());
}

TEST_F(Routing, DoubleClicksOnlyForClassesThatAskForThem) {
    // Differs from child in the final argument, and alone of the two is expected to get
    // WM_LBUTTONDBLCLK. It lies beside child, which ends at x = 150.
    HWND dbl = Make(WS_CHILD | WS_VISIBLE, 200, 0, 50, 50, top, 0, true);
    for (HWND target : {child, dbl}) {
        Log().Clear();
        CTestDriver::DoubleClick(target, 5, 5);
        CTestDriver::Click(target, 5, 5);  // a third press is a plain press again
        Pump();
        std::vector<UINT> expected = target == dbl
                                         ? std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                                                             WM_LBUTTONUP,   WM_LBUTTONDOWN, WM_LBUTTONUP}
                                         : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDOWN,
                                                             WM_LBUTTONUP,   WM_LBUTTONDOWN, WM_LBUTTONUP};
        EXPECT_EQ(Log().Messages(target, kButtons), expected);
    }
    // The loop ended with a plain press on dbl at (5, 5), which the next click there could
    // otherwise complete to a double-click.
    CTestDriver::Click(child, 5, 5);  // a press elsewhere starts over
    // The loop also left a genuine WM_LBUTTONDBLCLK for dbl in the log, which would fail the check
    // below.
    Log().Clear();
    CTestDriver::Click(dbl, 5, 5);
    CTestDriver::Click(dbl, 15, 5);  // too far apart
    Pump();
    EXPECT_TRUE(Log().Of(dbl, WM_LBUTTONDBLCLK).empty());
}

TEST_F(Routing, HoverAndLeaveFireOnceEach) {
    CTestDriver::MoveMouseTo(child, 10, 10);
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, child, 30};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    CTestDriver::MoveMouseTo(child, 11, 11);  // within the hover rectangle
    // Read after the 30 ms hover was armed, so the time measured can fall slightly short of 30;
    // the check below asks for 25.
    int32_t start = Corv::Platform::ClockMs();
    while (Log().Of(child, WM_MOUSEHOVER).empty() && Corv::Platform::ClockMs() - start < 2000) {
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    }
    auto hovers = Log().Of(child, WM_MOUSEHOVER);
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0].lParam, MAKELPARAM(11, 11));
    EXPECT_GE(Corv::Platform::ClockMs() - start, 25);
    CTestDriver::MoveMouseTo(top, 5, 5);  // out of the child
    // One request yields at most one hover and one leave. Entering and leaving again without a new
    // TrackMouseEvent must add neither, and the 50 ms sleep outlasts the hover time so that a
    // stray one would show.
    CTestDriver::MoveMouseTo(child, 5, 5);
    CTestDriver::MoveMouseTo(top, 6, 6);
    Sleep(50);
    Pump();
    EXPECT_EQ(Log().Of(child, WM_MOUSEHOVER).size(), 1u);
    EXPECT_EQ(Log().Of(child, WM_MOUSELEAVE).size(), 1u);
}

TEST_F(Routing, ADestroyedWindowIsNoLongerTracked) {
    CTestDriver::MoveMouseTo(child, 10, 10);
    // The long hover time keeps the request pending while it is queried.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, child, 5000};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, child);
    EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_HOVER | TME_LEAVE));
    DestroyWindow(child);
    child = nullptr;
    // Starts from a fresh structure, so the values checked aren't left from the first query.
    // dwFlags goes in as TME_QUERY, so reading 0 shows that the call wrote it.
    query = TRACKMOUSEEVENT{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, nullptr);
    EXPECT_EQ(query.dwFlags, 0u);
}

TEST_F(Routing, WheelMessagesCarryScreenCoordinatesAndBubbleToTheParent) {
    CTestDriver::MoveMouseTo(child, 10, 10);
    CTestDriver::Wheel(-240);
    Pump();
    auto wheels = Log().Of(child, WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -240);
    // Screen position: 158 + 10 = 168 and 171 + 10 = 181, where a button message would carry (10,
    // 10).
    EXPECT_EQ(wheels[0].lParam, MAKELPARAM(168, 181));
    EXPECT_EQ(Log().Of(top, WM_MOUSEWHEEL).size(), 1u);  // the child's default procedure passed it up
}

TEST_F(Routing, KeysGoToTheFocusWindowAndTranslateToCharacters) {
    SetForegroundWindow(top);
    SetFocus(child);
    CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::PressKey('A');
    CTestDriver::KeyUp(VK_SHIFT);
    CTestDriver::PressKey('1');
    CTestDriver::TypeText(L"\u00e9\u4e2d");
    Pump();
    std::vector<WPARAM> chars;
    for (auto& m : Log().Of(child, WM_CHAR)) chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A', '1', 0xE9, 0x4E2D}));
    auto downs = Log().Of(child, WM_KEYDOWN);
    ASSERT_GE(downs.size(), 2u);
    // Index 0 is the Shift press, so 'A' comes second.
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(downs[1].lParam & 0xFFFF, 1);     // repeat count
    EXPECT_EQ((downs[1].lParam >> 30) & 3, 0);  // was up, going down
    auto ups = Log().Of(child, WM_KEYUP);
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ((static_cast<DWORD>(ups[0].lParam) >> 30) & 3, 3u);  // was down, going up
    EXPECT_TRUE(Log().Of(top, WM_KEYDOWN).empty());
}

TEST_F(Routing, CaptionPressesAreNonClientAndADoubleClickMaximises) {
    // Screen (160, 115) is 15 pixels below the window's top edge and above the client area, which
    // starts at y = 131.
    POINT caption{100 + 60, 100 + 15};
    CTestDriver::MoveMouse(caption.x, caption.y);
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    Pump();
    auto downs = Log().Of(top, WM_NCLBUTTONDOWN);
    // Only the first press counts here; the second arrives as WM_NCLBUTTONDBLCLK, though top's
    // class didn't ask for client double-clicks.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(caption.x, caption.y));
    EXPECT_EQ(Log().Of(top, WM_NCLBUTTONDBLCLK).size(), 1u);
    EXPECT_TRUE(IsZoomed(top));
    ShowWindow(top, SW_RESTORE);
}

// A window answering HTTRANSPARENT is looked through: the press goes to the sibling beneath it,
// else to the parent; one answering HTCLIENT keeps it.
TEST_F(Routing, TransparentWindowsPassPressesToTheWindowBeneath) {
    // Over the child's right half and beyond it, on top of it.
    HWND cover = Make(WS_CHILD | WS_VISIBLE, 100, 60, 120, 40, top);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    LRESULT coverHit = HTTRANSPARENT;
    // Captures coverHit by reference, so each case changes the answer without installing a new
    // handler.
    Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == cover && message == WM_NCHITTEST) return coverHit;
        return std::nullopt;
    };
    // In top's client coordinates child spans x 50 to 150 and cover starts at (100, 60). Cover's
    // (10, 10) is thus (110, 70) in top and (60, 30) in child, while its (80, 10) is (180, 70),
    // past child's right edge.
    struct Case {
        LRESULT hit;
        POINT inCover;
        HWND receiver;
        POINT receiverPoint;  // in the receiver's client coordinates
    } cases[] = {
        {HTTRANSPARENT, {10, 10}, child, {60, 30}},  // over the child
        {HTTRANSPARENT, {80, 10}, top, {180, 70}},   // beyond the child: its parent
        {HTCLIENT, {10, 10}, cover, {10, 10}},
    };
    for (const Case& c : cases) {
        Log().Clear();
        coverHit = c.hit;
        CTestDriver::Click(cover, c.inCover.x, c.inCover.y);
        Pump();
        const auto downs = Log().Of(c.receiver, WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u) << "hit " << c.hit << " at " << c.inCover.x;
        EXPECT_EQ(downs[0].lParam, MAKELPARAM(c.receiverPoint.x, c.receiverPoint.y));
        for (HWND other : {top, child, cover})
            EXPECT_TRUE(other == c.receiver || Log().Messages(other, kButtons).empty());
    }
}

TEST_F(Routing, DisabledWindowsGetNoInputAndOtherThreadsWindowsGetTheirsQueued) {
    // Only the parent is disabled; that alone must keep the click from its child.
    EnableWindow(top, FALSE);
    CTestDriver::Click(child, 5, 5);
    Pump();
    EXPECT_TRUE(Log().Messages(child, kButtons).empty());
    EnableWindow(top, TRUE);

    CGuiThread gui;
    // The window belongs to the thread that creates it, so its messages are dispatched there; the
    // test waits with WaitIdle instead of pumping.
    HWND remote = gui.Call<HWND>([] { return MakeWindow(WS_POPUP | WS_VISIBLE, 600, 600, 50, 50); });
    CTestDriver::Click(remote, 7, 8);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    auto downs = Log().Of(remote, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(7, 8));
    // DestroyWindow works only on the thread that created the window.
    gui.Run([&] { DestroyWindow(remote); });
}

}  // namespace
