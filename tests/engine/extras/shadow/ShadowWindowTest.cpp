/*
 * Attaches a CWndShadow to plain popup owners and checks where its window lies, how it darkens the
 * screen, when it shows and how it ends. Attached creates the owner, hooks the shadow into the
 * owner's window procedure and destroys the owner at the end of the scope. Messages pass through
 * the shadow's procedure on to OwnerProc, whose counters prove that they still arrive. Since the
 * owners belong to the test's thread, moves and sent messages take effect before the call returns,
 * while painting has to wait for WaitIdle.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "engine/windows/WndShadow.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

// Owners are plain white popups made and driven on the test's own thread.
std::atomic<int> ownerDestroys{0};
// The counters run on through the whole process, so tests compare with a reading taken beforehand.
std::atomic<int> ownerPings{0};
constexpr UINT kPing = WM_USER + 7;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ownerDestroys.fetch_add(1);
    if (message == kPing) ownerPings.fetch_add(1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND NewOwner(int x, int y, int width, int height, bool visible = true) {
    static bool registered = false;
    // A class name can be registered only once per process, so later owners reuse it.
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"ShadowTestOwner";
        RegisterClassExW(&wc);
        registered = true;
    }
    // A bare WS_POPUP has no frame, so the window rectangle is exactly the size asked for and the
    // tests can use plain numbers.
    HWND owner = CreateWindowExW(0, L"ShadowTestOwner", L"owner", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y,
                                 width, height, nullptr, nullptr, nullptr, nullptr);
    CTestDriver::WaitIdle();
    return owner;
}

// Owner and shadow with a shared lifetime. The destructor body runs before the members are
// destroyed, so the shadow object still exists while its owner handles WM_DESTROY. The keep value
// goes to AttachToWindow; with 0 the shadow stays hidden while desktop composition is on.
struct Attached {
    HWND owner;
    CWndShadow shadow;
    Attached(int x, int y, int width, int height, int keep = 1, bool visible = true)
        : owner(NewOwner(x, y, width, height, visible)) {
        CWndShadow::RegisterShadowClass(nullptr);
        shadow.AttachToWindow(owner, keep);
        CTestDriver::WaitIdle();
    }
    ~Attached() {
        // A test may have destroyed the owner itself already.
        if (IsWindow(owner)) DestroyWindow(owner);
        CTestDriver::WaitIdle();
    }
    RECT ShadowRect() const {
        RECT r{};
        GetWindowRect(shadow.shadowWindow, &r);
        return r;
    }
    // Requires the real window and the object's own state flag to agree.
    bool Shown() const { return IsWindowVisible(shadow.shadowWindow) && (shadow.state & CWndShadow::kShown); }
};

COLORREF ScreenPixel(int x, int y) {
    RECT area{x, y, x + 1, y + 1};
    Platform::CPixelImage image;
    CTestDriver::ReadScreen(area, &image);
    uint32_t v = image.At(0, 0);  // 0x00RRGGBB
    // Swaps red and blue to make a COLORREF: 0x00112233 becomes 0x00332211.
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

TEST(ShadowWindow, ALayeredClickThroughPopupFiveRightAndBelowTheOwner) {
    Attached a(100, 100, 200, 150);
    HWND s = a.shadow.shadowWindow;
    ASSERT_TRUE(IsWindow(s));
    EXPECT_TRUE(a.Shown());
    EXPECT_EQ(GetWindow(s, GW_OWNER), a.owner);
    LONG ex = GetWindowLongW(s, GWL_EXSTYLE);
    EXPECT_TRUE((ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT));
    // The shadow has the owner's size, moved by 5 both ways: 100 + 5 = 105 on the left, 105 + 200
    // = 305 on the right, 105 + 150 = 255 at the bottom.
    RECT r = a.ShadowRect();
    EXPECT_EQ(r.left, 105);
    EXPECT_EQ(r.top, 105);
    EXPECT_EQ(r.right, 305);
    EXPECT_EQ(r.bottom, 255);
    EXPECT_EQ(CWndShadow::RegisterShadowClass(nullptr), false);  // once per process
}

TEST(ShadowWindow, TheScreenDarkensByTheShadowsAlphaBesideTheOwner) {
    Attached a(100, 100, 200, 150);
    COLORREF desktop = ScreenPixel(500, 500);
    // The five columns right of the owner carry alpha 166, 133, 100, 66, 33 over the desktop.
    const int alpha[5] = {166, 133, 100, 66, 33};
    for (int i = 0; i < 5; ++i) {
        COLORREF c = ScreenPixel(300 + i, 180);
        for (int shift : {0, 8, 16}) {
            // A black shadow adds no light of its own, so only the desktop's share remains: a
            // channel of 255 under alpha 166 becomes 255 * 89 / 255 = 89. The tolerance of 2
            // allows for rounding in the blend.
            int expected = static_cast<int>((desktop >> shift) & 0xFF) * (255 - alpha[i]) / 255;
            EXPECT_NEAR(static_cast<int>((c >> shift) & 0xFF), expected, 2) << "column " << 300 + i;
        }
    }
    EXPECT_EQ(ScreenPixel(306, 180), desktop);    // beyond the shadow
    // Column 250 lies inside the shadow's rectangle, which starts at 105, yet must stay white.
    EXPECT_EQ(ScreenPixel(250, 180), 0xFFFFFFu);  // the owner itself is not darkened
}

TEST(ShadowWindow, FollowsMovesAndPassesMessagesOn) {
    Attached a(100, 100, 200, 150);
    SetWindowPos(a.owner, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Read without waiting for idle: the shadow has to move within the SetWindowPos call, to 40 +
    // 5 and 60 + 5.
    RECT r = a.ShadowRect();
    EXPECT_EQ(r.left, 45);
    EXPECT_EQ(r.top, 65);
    int pings = ownerPings.load();
    SendMessageW(a.owner, kPing, 0, 0);
    EXPECT_EQ(ownerPings.load(), pings + 1);
}

TEST(ShadowWindow, GrowingRedrawsAtTheNextPaintShrinkingAtOnce) {
    Attached a(100, 100, 200, 150);
    SetWindowPos(a.owner, nullptr, 0, 0, 260, 190, SWP_NOMOVE | SWP_NOZORDER);
    RECT r = a.ShadowRect();
    EXPECT_EQ(r.right - r.left, 200);  // not yet: the owner paints first
    EXPECT_TRUE(a.shadow.redrawPending);
    CTestDriver::WaitIdle();  // WM_PAINT
    r = a.ShadowRect();
    EXPECT_EQ(r.right - r.left, 260);
    EXPECT_EQ(r.bottom - r.top, 190);
    EXPECT_FALSE(a.shadow.redrawPending);

    // Only the width shrinks, from 260 to 120, and there is no WaitIdle before the check, so the
    // redraw cannot depend on a paint.
    SetWindowPos(a.owner, nullptr, 0, 0, 120, 190, SWP_NOMOVE | SWP_NOZORDER);
    r = a.ShadowRect();
    EXPECT_EQ(r.right - r.left, 120);  // at once
}

TEST(ShadowWindow, MinimisingOrMaximisingHidesItRestoringShowsIt) {
    Attached a(100, 100, 200, 150);
    // Each pass ends restored, so maximising starts from a visible shadow again.
    for (int command : {SW_MINIMIZE, SW_MAXIMIZE}) {
        ShowWindow(a.owner, command);
        CTestDriver::WaitIdle();
        EXPECT_FALSE(a.Shown()) << command;
        ShowWindow(a.owner, SW_RESTORE);
        CTestDriver::WaitIdle();
        EXPECT_TRUE(a.Shown()) << command;
    }
}

TEST(ShadowWindow, FollowsTheOwnerBeingHiddenAndShown) {
    Attached a(100, 100, 200, 150, 1, false);
    EXPECT_FALSE(a.Shown());
    ShowWindow(a.owner, SW_SHOW);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(a.Shown());
    ShowWindow(a.owner, SW_HIDE);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(a.Shown());
}

TEST(ShadowWindow, WithCompositionOnAndFlagZeroItNeverShows) {
    Attached a(100, 100, 200, 150, 0);
    EXPECT_TRUE(a.shadow.state & CWndShadow::kCompositionOff);
    EXPECT_FALSE(a.Shown());
    // The notice must not bring the shadow out, since composition itself has not changed.
    SendMessageW(a.owner, WM_DWMCOMPOSITIONCHANGED, 0, 0);  // composition is still on
    SetWindowPos(a.owner, nullptr, 0, 0, 230, 170, SWP_NOMOVE | SWP_NOZORDER);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(a.Shown());
    EXPECT_EQ(a.shadow.lastWidth, 0);  // sizes are not tracked meanwhile
}

TEST(ShadowWindow, TheOwnersDestructionTakesTheShadowWindowAndRestoresItsProcedure) {
    int destroys = ownerDestroys.load();
    // Declared outside the block, so the handle can still be tested once the shadow object is
    // gone.
    HWND shadowWindow;
    {
        Attached a(100, 100, 200, 150);
        shadowWindow = a.shadow.shadowWindow;
        // Attaching has replaced the owner's procedure; this is what lets the shadow see the
        // owner's messages first.
        EXPECT_EQ(GetWindowLongPtrW(a.owner, GWLP_WNDPROC),
                  reinterpret_cast<LONG_PTR>(&CWndShadow::OwnerWindowProc));
        DestroyWindow(a.owner);
        CTestDriver::WaitIdle();
    }
    EXPECT_FALSE(IsWindow(shadowWindow));
    EXPECT_EQ(ownerDestroys.load(), destroys + 1);  // the previous procedure still saw WM_DESTROY
    // A later owner gets a fresh map entry and works as before.
    Attached b(10, 10, 50, 40);
    EXPECT_TRUE(b.Shown());
}

TEST(ShadowWindow, ScreenToClientRectShiftsBothCorners) {
    HWND owner = NewOwner(30, 40, 100, 100);
    RECT r{50, 70, 80, 90};
    // With the client origin at (30, 40), the corner (50, 70) becomes (20, 30) and (80, 90)
    // becomes (50, 50).
    ScreenToClientRect(owner, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 50);
    RECT same{1, 2, 3, 4};
    // With a null window the rectangle keeps its coordinates.
    ScreenToClientRect(nullptr, &same);
    EXPECT_EQ(same.left, 1);
    DestroyWindow(owner);
}

}  // namespace
