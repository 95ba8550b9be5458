/*
 * Checks window geometry: frame sizes, moves and resizes, z-order, show states, coordinate
 * mapping, point tests and the walk through dialog groups. Most tests make windows through the
 * fixture, change them with a Win32 call and compare the resulting rectangles with the messages in
 * the log. The log is cleared just before the step under test, so counts and last entries belong
 * to that step. Some tests install a handler through Answers() that edits WM_WINDOWPOSCHANGING
 * while the change is under way. Expected numbers build on a few frame sizes, such as 8 for a
 * sizing frame, so changing one of those affects several tests.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;

namespace {

class Geometry : public WindowTest {
protected:
    // Position of each window in the z-order walk from the top (-1 when absent).
    int ZIndex(HWND hwnd) {
        int i = 0;
        // GetTopWindow(nullptr) starts at the topmost top-level window, so child windows are not
        // met in this walk.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT), ++i) {
            if (h == hwnd) return i;
        }
        return -1;
    }
    // A smaller index is nearer the top. Both windows must be in the walk, since an absent one
    // gives -1 and would compare as above any listed window.
    bool Above(HWND a, HWND b) { return ZIndex(a) < ZIndex(b); }
};

TEST_F(Geometry, WindowRectMinusClientRectIsTheAdjustedFrame) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        RECT insets;  // left, top, right, bottom
    };
    // The insets add up from parts: a sizing frame takes 8 on each side and a caption 23 more at
    // the top, so 8 + 23 = 31 and 3 + 23 = 26. A client edge adds 2 to the sizing frame, giving
    // 10.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, {8, 31, 8, 8}},
        {WS_POPUP, 0, {0, 0, 0, 0}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 26, 3, 3}},
        {WS_POPUP | WS_THICKFRAME, WS_EX_CLIENTEDGE, {10, 10, 10, 10}},
        {WS_POPUP, WS_EX_STATICEDGE, {1, 1, 1, 1}},
    };
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 500, 500);
    for (const Case& c : cases) {
        for (bool child : {false, true}) {
            // The child variant swaps WS_POPUP for WS_CHILD and keeps the frame bits, so one table
            // row serves both kinds.
            DWORD style = child ? (c.style & ~WS_POPUP) | WS_CHILD : c.style;
            HWND hwnd = Make(style, 40, 50, 300, 200, child ? parent : nullptr, c.exStyle);
            RECT window, client;
            GetWindowRect(hwnd, &window);
            GetClientRect(hwnd, &client);
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            RECT adjusted{0, 0, 0, 0};
            // The extended style is read back from the window, so that bits changed during
            // creation count in the expected frame as well.
            AdjustWindowRectEx(&adjusted, style, FALSE,
                               static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
            // An empty rectangle grows outwards, so left and top come out negative, -8 and -31 for
            // WS_OVERLAPPEDWINDOW. Negated, they are the distance from the window corner to the
            // client origin.
            EXPECT_EQ(origin.x - window.left, -adjusted.left) << std::hex << style;
            EXPECT_EQ(origin.y - window.top, -adjusted.top) << std::hex << style;
            EXPECT_EQ(window.right - window.left - client.right, adjusted.right - adjusted.left)
                << std::hex << style;
            EXPECT_EQ(window.bottom - window.top - client.bottom, adjusted.bottom - adjusted.top)
                << std::hex << style;
            // The fixed numbers are checked for the top-level windows; a child is compared with
            // AdjustWindowRectEx alone.
            if (!child) {
                EXPECT_EQ(-adjusted.left, c.insets.left) << std::hex << style;
                EXPECT_EQ(-adjusted.top, c.insets.top) << std::hex << style;
                EXPECT_EQ(client.right, 300 - c.insets.left - c.insets.right) << std::hex << style;
            }
        }
    }
    RECT withMenu{0, 0, 100, 100};
    AdjustWindowRect(&withMenu, WS_OVERLAPPEDWINDOW, TRUE);
    // 31 for frame and caption plus 20 for one menu row.
    EXPECT_EQ(withMenu.top, -51);
}

TEST_F(Geometry, FlagsAddedInWindowPosChangingAreHonoured) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    Answers() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING) {
            // lParam points at the live WINDOWPOS, so the edits take effect through the structure
            // and not through the return value.
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            wp->flags |= SWP_NOSIZE;
            wp->x += 5;
        }
        return std::nullopt;
    };
    Log().Clear();
    SetWindowPos(hwnd, nullptr, 50, 60, 300, 300, SWP_NOZORDER);
    RECT r;
    GetWindowRect(hwnd, &r);
    // The asked x of 50 plus the 5 added by the handler. The added SWP_NOSIZE drops the asked 300
    // by 300, so the width stays 100 and WM_SIZE is missing from the messages below.
    EXPECT_EQ(r.left, 55);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(Log().Messages(hwnd, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    auto moves = Log().Of(hwnd, WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    // WM_MOVE carries the client origin. It equals the window corner here because a bare popup has
    // no frame.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(55, 60));
}

TEST_F(Geometry, ZOrderInsertsReorderOurWindows) {
    HWND a = Make(WS_POPUP | WS_VISIBLE);
    HWND b = Make(WS_POPUP | WS_VISIBLE);
    HWND c = Make(WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(Above(c, b) && Above(b, a));  // newest on top
    // With these flags the zero coordinates and sizes passed below are ignored and just the
    // z-order changes.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_TRUE(Above(a, c));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep);
    EXPECT_TRUE(Above(b, a) && Above(c, a));
    SetWindowPos(a, c, 0, 0, 0, 0, keep);  // right after c
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, keep);
    EXPECT_TRUE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_TRUE(Above(b, c));  // HWND_TOP stays below the topmost band
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    EXPECT_FALSE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Leaving the topmost band puts b at the top of the ordinary windows, so it is still above c,
    // which was raised to HWND_TOP before.
    EXPECT_TRUE(Above(b, c));

    HWND owned = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, a);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_TRUE(Above(owned, a));  // owned windows stay above their owner
    EXPECT_TRUE(Above(a, b));
    // An owned window that owns one in turn: both follow their owners up, each above its own.
    HWND ownedTwice = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owned);
    // Going to the bottom first makes the raise on the next line a real move, as a is already
    // above b at this point.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_TRUE(Above(ownedTwice, owned) && Above(owned, a) && Above(a, b));
    // Stricter than Above: the three windows must be direct neighbours, with nothing between an
    // owned window and its owner.
    EXPECT_EQ(GetWindow(owned, GW_HWNDPREV), ownedTwice);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
}

TEST_F(Geometry, ShowStatesSendTheirSizeMessages) {
    // Made without WS_VISIBLE, so that the SW_SHOW below is a real change and sends WM_SHOWWINDOW.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    Log().Clear();
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(Log().Of(hwnd, WM_SHOWWINDOW).size(), 1u);
    EXPECT_EQ(GetForegroundWindow(), hwnd);

    ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    auto sizes = Log().Of(hwnd, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    // The window covers the full screen width, while the client area loses 8 on each side to the
    // sizing frame, hence 16 less.
    EXPECT_EQ(LOWORD(sizes.back().lParam), GetSystemMetrics(SM_CXSCREEN) - 16);

    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(Log().Of(hwnd, WM_SIZE).back().wParam, SIZE_MINIMIZED);

    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &r);
    // A single restore is expected to lead from minimised straight to the original place and size,
    // although the window was maximised in between.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(Log().Of(hwnd, WM_SIZE).back().wParam, SIZE_RESTORED);

    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));  // visible only with every ancestor
    EXPECT_EQ(Log().Of(hwnd, WM_SHOWWINDOW).back().wParam, static_cast<WPARAM>(FALSE));
}

// A window made maximised or minimised is in that state from the start, shown or not: a show keeps
// it, and a restore brings back the rectangle the window was made with.
TEST_F(Geometry, WindowsMadeInAStateStartInIt) {
    using Rect = std::tuple<LONG, LONG, LONG, LONG>;
    struct Case {
        DWORD state;
        WPARAM sizeKind;
        Rect rect;  // left, top, right, bottom
    };
    const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A minimised window is parked far off the screen at -32000, -32000 as a 160 by 28 rectangle.
    const Case cases[] = {
        {WS_MAXIMIZE, SIZE_MAXIMIZED, {0, 0, screenWidth, screenHeight}},
        {WS_MINIMIZE, SIZE_MINIMIZED, {-32000, -32000, -32000 + 160, -32000 + 28}},
    };
    for (const Case& c : cases) {
        // A window made hidden must be in its state just as a visible one, so both variants run
        // the same checks.
        for (DWORD shown : {0u, WS_VISIBLE}) {
            SCOPED_TRACE(testing::Message() << "state " << std::hex << c.state << " shown " << shown);
            Log().Clear();
            HWND hwnd = Make(WS_OVERLAPPEDWINDOW | c.state | shown, 100, 120, 300, 200);
            const auto inState = [&] {
                return (c.state == WS_MAXIMIZE ? IsZoomed(hwnd) : IsIconic(hwnd)) != 0;
            };
            const auto rect = [&] {
                RECT r{};
                GetWindowRect(hwnd, &r);
                return Rect{r.left, r.top, r.right, r.bottom};
            };
            EXPECT_TRUE(inState());
            EXPECT_EQ(rect(), c.rect);
            // The log was cleared right before Make and nothing has been shown since, so these
            // size messages come from the creation itself.
            auto sizes = Log().Of(hwnd, WM_SIZE);
            ASSERT_FALSE(sizes.empty());
            EXPECT_EQ(sizes.back().wParam, c.sizeKind);

            ShowWindow(hwnd, SW_SHOW);
            EXPECT_TRUE(IsWindowVisible(hwnd));
            EXPECT_TRUE(inState());
            EXPECT_EQ(rect(), c.rect);

            ShowWindow(hwnd, SW_RESTORE);
            EXPECT_FALSE(IsZoomed(hwnd) || IsIconic(hwnd));
            // Rect holds edges while Make takes a size: 100 + 300 = 400 and 120 + 200 = 320.
            EXPECT_EQ(rect(), (Rect{100, 120, 400, 320}));
        }
    }
}

// A window made maximised whose procedure refused the maximised size while it was made (as an
// engine window refuses a size beyond its drawing area) takes that size when it is shown.
TEST_F(Geometry, AWindowMadeMaximisedIsSizedWhenShown) {
    // The handler captures this by reference, so setting it to false further down lifts the
    // refusal without installing another handler.
    bool refuse = true;
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING && refuse)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE | SWP_NOMOVE;
        return std::nullopt;
    };
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 100, 120, 300, 200);
    RECT r;
    GetWindowRect(hwnd, &r);
    // State and size are separate: the window counts as maximised although its width is still the
    // 300 it was made with.
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(r.right - r.left, 300);
    refuse = false;
    Log().Clear();
    ShowWindow(hwnd, SW_SHOW);
    GetWindowRect(hwnd, &r);
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
    auto sizes = Log().Of(hwnd, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    // Shown again in the same state at the same place: no more size messages.
    Log().Clear();
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(Log().Of(hwnd, WM_SIZE).empty());
}

TEST_F(Geometry, StyleChangesReframeKeepingTheWindowRect) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    Log().Clear();
    // Setting the style alone has to recompute the frame; no SetWindowPos call follows to ask for
    // it.
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_THICKFRAME));
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(window.right - window.left, 200);
    EXPECT_EQ(client.right, 184);
    auto sizes = Log().Of(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The frame takes 8 on each side and there is no caption: 200 - 16 = 184 and 100 - 16 = 84.
    // The outer rectangle stays put, so the client area shrinks.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(184, 84));
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_THICKFRAME));  // drop WS_VISIBLE: hides
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(Geometry, PointsMapBetweenClientAreasAndTheScreen) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 100, parent);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // Parent position, parent frame, child position in the parent's client area, child border: 119
    // across. Downwards the parent's frame includes the caption, giving 102.
    EXPECT_EQ(p.x, 100 + 8 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 31 + 20 + 1);
    ScreenToClient(parent, &p);
    // In the parent's client coordinates its own position and frame drop out, leaving 10 + 1 and
    // 20 + 1.
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT q{0, 0};
    ScreenToClient(child, &q);
    EXPECT_EQ(q.x, -119);  // points outside are negative
    POINT pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(child, parent, pts, 2);
    // The child's client origin lies at 11, 21 in the parent, so the point 5, 5 maps to 16, 26.
    EXPECT_EQ(pts[1].x, 16);
    EXPECT_EQ(pts[1].y, 26);
    // The point is 3 pixels inside the child's client area on both axes, and the child has to be
    // found rather than the parent it covers.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 8 + 10 + 1 + 3, 50 + 31 + 20 + 1 + 3}), child);
    RECT desktop;
    GetClientRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, GetSystemMetrics(SM_CXSCREEN));
}

// Positions and sizes at the ends of the int range (created so, or moved there) are brought into
// range: the rectangles stay ordered and a child's screen place (parent plus child) still adds up.
TEST_F(Geometry, ExtremePositionsAndSizesKeepOrderedRectangles) {
    // The minimum is written as a subtraction because 2147483648 does not fit an int, so the
    // negated literal would have a wider type.
    const int kMax = 2147483647, kMin = -2147483647 - 1;
    HWND parent = Make(WS_POPUP, kMax, kMax - 5, 200, 200);
    HWND child = Make(WS_CHILD, kMax, 10, 100, 100, parent);
    for (HWND h : {parent, child}) {
        RECT r{};
        ASSERT_TRUE(GetWindowRect(h, &r));
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
        EXPECT_GT(r.left, 0);  // far right, not wrapped round to the left
    }
    // Position and size are extreme together: a top and a height of kMax each would overflow an
    // int when added unclamped, and so would the far left edge if it wrapped.
    ASSERT_TRUE(SetWindowPos(child, nullptr, kMin + 1, kMax, kMax, kMax, SWP_NOZORDER));
    RECT r{}, p{};
    ASSERT_TRUE(GetWindowRect(child, &r));
    ASSERT_TRUE(GetWindowRect(parent, &p));
    EXPECT_LT(r.left, p.left);  // far left of its parent
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.top, r.bottom);
}

// The right and bottom edges are outside. For 10, 20, 30, 40 the point 29, 39 is the last one
// inside, while x = 30 or y = 40 is already out.
TEST(RectGeometry, PointInRectCountsTheLeftAndTopEdgesOnly) {
    const RECT r{10, 20, 30, 40};
    struct Case {
        POINT p;
        BOOL inside;
    } cases[] = {{{10, 20}, TRUE},  {{29, 39}, TRUE}, {{30, 25}, FALSE},
                 {{15, 40}, FALSE}, {{9, 25}, FALSE}, {{15, 19}, FALSE}};
    for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(PtInRect(nullptr, POINT{15, 25}));
    // Left equals right, so no x can lie inside, even though y = 6 is between top and bottom.
    const RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 6}));
}

TEST_F(Geometry, DialogGroupItemsStayInsideTheirGroupAndSkipHiddenOrDisabledOnes) {
    HWND dialog = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Children in z-order walk order, whatever order creation puts them in.
    std::vector<HWND> made;
    for (DWORD style : {child | WS_GROUP, child, child | WS_DISABLED, child, child | WS_GROUP, child})
        made.push_back(Make(style, 0, 0, 10, 10, dialog));
    std::vector<HWND> order;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    // The style table and the cases below index the walk by position up to 5, so it must have
    // found all the children made.
    ASSERT_EQ(order.size(), made.size());
    // Give the styles by walk position so the groups are [0 1 2 3] and [4 5].
    const DWORD styles[] = {child | WS_GROUP, child, child | WS_DISABLED, child & ~WS_VISIBLE,
                            child | WS_GROUP, child};
    for (size_t i = 0; i < order.size(); ++i) {
        SetWindowLongW(order[i], GWL_STYLE, static_cast<LONG>(styles[i]));
    }
    // Both directions wrap within the group and skip unusable controls. Going back from 0 passes 3
    // (hidden) and 2 (disabled) and lands on 1; going forward from 5 returns to 4, the start of
    // the second group, and never reaches 0.
    struct Case {
        int from;
        BOOL previous;
        int expected;
    } cases[] = {
        {0, FALSE, 1}, {1, FALSE, 0},  // 2 is disabled and 3 hidden: round to the group's start
        {0, TRUE, 1},  {1, TRUE, 0},  {4, FALSE, 5},
        {5, FALSE, 4}, {5, TRUE, 4},  {2, FALSE, 0},  // from a disabled control too
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDlgGroupItem(dialog, order[c.from], c.previous), order[c.expected])
            << c.from << (c.previous ? " previous" : " next");
    // A group with one usable control gives that control; a stranger gives null.
    SetWindowLongW(order[5], GWL_STYLE, static_cast<LONG>(child | WS_DISABLED));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, order[4], FALSE), order[4]);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, Make(WS_POPUP), FALSE), nullptr);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, nullptr, FALSE), nullptr);
}

}  // namespace
