/*
 * Checks keyboard focus, window activation and mouse capture through the Win32 calls, on windows
 * whose messages go into a shared log. The tests set up a known state, clear the log, make a
 * change, then compare the state queries with the recorded messages and their parameters. One test
 * also uses a second GUI thread, because focus is kept per thread.
 */
#include <gtest/gtest.h>

#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;

namespace {

class FocusCapture : public WindowTest {};

TEST_F(FocusCapture, FocusMovesWithKillThenSetAndBelongsToTheThread) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    SetFocus(a);
    // The first SetFocus has logged messages too. Clearing them leaves just the move from a to b,
    // which is what the exact count of 2 and the indexes below rely on.
    Log().Clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    auto all = Log().All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].hwnd, a);
    EXPECT_EQ(all[0].message, WM_KILLFOCUS);
    // Each message names the other window: the kill carries the one gaining the focus, the set the
    // one losing it.
    EXPECT_EQ(all[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(all[1].hwnd, b);
    EXPECT_EQ(all[1].message, WM_SETFOCUS);
    EXPECT_EQ(all[1].wParam, reinterpret_cast<WPARAM>(a));

    // Another thread sees no focus of its own; setting ours from there is done by our thread.
    CGuiThread gui;
    EXPECT_EQ(gui.Call<HWND>([] { return GetFocus(); }), nullptr);
    gui.Run([&] { SetFocus(a); });
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(gui.Call<HWND>([] { return GetFocus(); }), nullptr);

    EnableWindow(a, FALSE);  // a disabled window loses the focus
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_TRUE(EnableWindow(a, TRUE));  // was disabled
    // One message for disabling and one for enabling.
    EXPECT_EQ(Log().Of(a, WM_ENABLE).size(), 2u);
}

TEST_F(FocusCapture, ForegroundActivatesAndBringsToTop) {
    HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), second);
    Log().Clear();
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetTopWindow(nullptr), first);
    auto deactivate = Log().Of(second, WM_ACTIVATE);
    ASSERT_EQ(deactivate.size(), 1u);
    EXPECT_EQ(LOWORD(deactivate[0].wParam), WA_INACTIVE);
    EXPECT_EQ(GetFocus(), first);  // the default procedure gives the activated window the focus
}

TEST_F(FocusCapture, LosingTheCaptureSendsCaptureChangedToTheLoser) {
    HWND a = Make(WS_POPUP | WS_VISIBLE);
    HWND b = Make(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    Log().Clear();
    EXPECT_EQ(SetCapture(b), a);
    auto changed = Log().Of(a, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    // lParam is the window taking the capture. After ReleaseCapture nobody takes it, so b gets 0
    // below.
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(b));
    ReleaseCapture();
    ASSERT_EQ(Log().Of(b, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Log().Of(b, WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(a);
    Log().Clear();
    DestroyWindow(a);  // destruction releases it too
    EXPECT_EQ(GetCapture(), nullptr);
    // The list is compared in order: the capture loss has to arrive before WM_DESTROY.
    EXPECT_EQ(Log().Messages(a, {WM_CAPTURECHANGED, WM_DESTROY}),
              (std::vector<UINT>{WM_CAPTURECHANGED, WM_DESTROY}));
}

}  // namespace
