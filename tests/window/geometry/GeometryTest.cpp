// Window geometry and appearance: what each operation changes in what the window reports and in
// what the window manager shows (positions, sizes, styles, z-order, visibility), the canvas and the
// tracking limits, and the clamp to the desktop.
#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>
#include <vector>

#include "../WindowTestSupport.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

// Drives real windows through their own geometry calls and compares two views of the result: what
// the window reports about itself and what the driver lists for the same handle. A snapshot from
// Info goes stale with the next change, so the tests fetch it again after each step. Sizes and
// positions travel as packed pairs, low half for width or x and high half for height or y, and are
// unpacked where arithmetic needs the halves. Most expected values are derived from measured
// sizes, so a different frame thickness does not break them.
class Geometry : public WindowTest {
protected:
    // The window as the window manager lists it.
    static Platform::CWindowInfo Info(CWindow* window) {
        for (const Platform::CWindowInfo& info : CTestDriver::ListWindows())
            if (info.hwnd == window->GetWindowHandle()) return info;
        // ADD_FAILURE marks the test as failed but lets it go on, and it works in a function with
        // a result, where the fatal macros cannot be used. The caller then compares against an
        // empty record, so further failures after this one are only its consequence.
        ADD_FAILURE() << "window not listed";
        return {};
    }
    static SIZE Size(PackedPair pair) { return SIZE{PackedLow(pair), PackedHigh(pair)}; }
};

// A packed pair keeps both signed halves whole, and no bare integer passes for one.
TEST(PackedPairs, KeepBothHalvesAndTakeNoBareIntegers) {
    // is_convertible looks at implicit conversion only, so these checks say nothing about explicit
    // casts. They run at compile time: loosening the type stops the build.
    static_assert(!std::is_convertible_v<int, PackedPair> && !std::is_convertible_v<uint64_t, PackedPair>);
    static_assert(!std::is_convertible_v<PackedPair, uint64_t>);
    // A negative low half is the risky case: if -5 were sign-extended to 64 bits and merged with a
    // high half of 7, its upper ones would cover the 7 and the high half would read back as -1.
    // The mirrored pair and the two extremes cover the other half and the full range.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {640, 480}, {-5, 7}, {7, -5}, {INT32_MIN, INT32_MAX}, {-1, -1}};
    for (const auto& [low, high] : cases) {
        const PackedPair pair = PackPair(low, high);
        EXPECT_EQ(PackedLow(pair), low);
        EXPECT_EQ(PackedHigh(pair), high);
    }
    // The default pair has to equal 0, 0, because the test of the unusable window uses it as the
    // expected zero answer.
    EXPECT_EQ(PackedPair{}, PackPair(0, 0));
    EXPECT_NE(PackPair(1, 2), PackPair(2, 1));
}

TEST_F(Geometry, SizesFollowTheResizeAndTheFrame) {
    CWindow* w = Open(240, 160);
    // The last argument selects what is being sized: false means the whole window with its frame,
    // true the drawing area alone.
    ASSERT_TRUE(w->SetWindowSize(300, 200, false));
    EXPECT_EQ(w->GetWindowWidth(true), 300);
    EXPECT_EQ(w->GetWindowHeight(true), 200);
    const RECT frame = Info(w).window;
    EXPECT_EQ(frame.right - frame.left, 300);
    // The frame thickness is measured, not assumed: if the drawing area reported 294 pixels of the
    // 300, frameWidth would be 6. The later steps add these values to turn a drawing area into an
    // outer size.
    const int frameWidth = 300 - w->GetWindowWidth(), frameHeight = 200 - w->GetWindowHeight();
    EXPECT_GT(frameHeight, 0) << "a titled window has a caption";

    ASSERT_TRUE(w->SetWindowSize(PackPair(320, 180), true));
    EXPECT_EQ(w->GetWindowSize(), PackPair(320, 180));
    EXPECT_EQ(w->GetWindowSize(true), PackPair(320 + frameWidth, 180 + frameHeight));
    const RECT client = Info(w).client;
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 180);
    EXPECT_EQ(w->GetLastClientSize(), PackPair(320, 180));

    // Without the last argument the outer size is set, so the frame is added to get a drawing area
    // of 101 x 51. The odd sides show that the centre rounds down: 101 / 2 gives 50 and 51 / 2
    // gives 25.
    ASSERT_TRUE(w->SetWindowSize(101 + frameWidth, 51 + frameHeight));
    EXPECT_EQ(w->GetWindowCenter(), PackPair(50, 25));
}

// The drawing area may be as large as the size limit though the window with its frame is larger;
// past the limit, on a side or in all, the size is refused and the window stays as it was.
TEST_F(Geometry, TheDrawingAreaTakesSizesUpToTheLimitAndRefusesMore) {
    CWindow* w = Open(240, 160);
    ASSERT_TRUE(w->SetWindowSize(PackPair(32767, 80), true));
    EXPECT_EQ(w->GetWindowSize(), PackPair(32767, 80));
    EXPECT_GT(w->GetWindowWidth(true), 32767);
    const PackedPair made = w->GetWindowSize(true);
    // The first two sizes go one past the limit on a single side. 16385 x 16384 is within 32767 on
    // both sides, so only a limit on the product, here 268,451,840 pixels, can refuse it. With
    // INT32_MAX, adding the frame or multiplying the sides in 32 bits would overflow, so the
    // refusal must not depend on such a sum.
    for (const PackedPair size : {PackPair(32768, 80), PackPair(80, 32768), PackPair(16385, 16384),
                                  PackPair(100000, 100000), PackPair(INT32_MAX, INT32_MAX)}) {
        EXPECT_FALSE(w->SetWindowSize(size, true)) << PackedLow(size) << " x " << PackedHigh(size);
        EXPECT_EQ(w->GetWindowSize(true), made);
    }
    // The outer size of a drawing area past the limit is refused as well.
    EXPECT_FALSE(w->SetWindowSize(PackPair(40000, 200), false));
    EXPECT_EQ(w->GetWindowSize(true), made);
}

TEST_F(Geometry, SizesBelowOneAskForOnePixel) {
    // Border and title are switched off so that no frame keeps the outer size above one pixel.
    CWindow* w = Open(240, 160, kw::NoBorder(true) + kw::NoTitle(true));
    ASSERT_TRUE(w->SetWindowSize(0, -5));
    EXPECT_EQ(w->GetWindowSize(true), PackPair(1, 1));
}

TEST_F(Geometry, PositionIsTheScreenPlaceOfATopLevelWindowAndTheParentPlaceOfAChild) {
    CWindow* w = Open(240, 160);
    ASSERT_TRUE(w->SetPos(130, 95));
    EXPECT_EQ(w->GetWindowPos(), PackPair(130, 95));
    EXPECT_EQ(Info(w).window.left, 130);
    EXPECT_EQ(Info(w).window.top, 95);

    CWindow* child = w->NewChildWindow(20, 30, 80, 50, "child", kw::Child(true));
    Track(child);
    ASSERT_TRUE(child->isValid());
    ASSERT_TRUE(child->SetPos(PackPair(40, 25)));
    EXPECT_EQ(child->GetWindowPos(), PackPair(40, 25));
    const RECT parentClient = Info(w).client;
    // The window manager lists screen coordinates while the child reports its place inside the
    // parent, so the parent's client origin has to be added. The frame and caption of the parent
    // do not count towards the 40.
    EXPECT_EQ(Info(child).window.left, parentClient.left + 40);
}

TEST_F(Geometry, CanvasGrowsButNeverShrinks) {
    CWindow* w = Open(240, 160);
    const SIZE before = Size(w->GetCanvasSize());
    EXPECT_GE(before.cx, 240 - 40);
    // A zero side is an error and returns false, unlike the smaller but valid size on the next
    // line, which returns true. Neither may touch the canvas.
    EXPECT_FALSE(w->SetCanvasSize(0, 500));
    EXPECT_TRUE(w->SetCanvasSize(10, 10)) << "smaller: left as it is, still true";
    EXPECT_EQ(w->GetCanvasSize(), PackPair(before.cx, before.cy));

    const PackedPair outer = w->GetWindowSize(true);
    // The third argument sets or removes the sizing frame independently of the canvas: the later
    // call with the same 900 x 700 changes only the style.
    ASSERT_TRUE(w->SetCanvasSize(900, 700, true));
    EXPECT_EQ(w->GetCanvasSize(), PackPair(900, 700));
    EXPECT_NE(Info(w).style & WS_THICKFRAME, 0u) << "resizable: the sizing frame";
    EXPECT_EQ(w->GetWindowSize(true), outer) << "the window keeps its size";
    ASSERT_TRUE(w->SetCanvasSize(900, 700, false));
    EXPECT_EQ(Info(w).style & WS_THICKFRAME, 0u);
}

// Growing past the canvas makes a larger one: what was drawn stays, and the new strips right of and
// below the old canvas (and their corner) show the window's background, not blank memory.
TEST_F(Geometry, AGrownCanvasKeepsTheDrawingAndShowsTheBackgroundBeyondIt) {
    CWindow* w = Open(240, 160, kw::NoBorder(true) + kw::NoTitle(true));
    // One colour over the whole canvas and a red block near the corner make kept pixels
    // distinguishable from new ones after the growth.
    w->Cls(RgbColor{40, 160, 90});
    w->FillRectangleFast(5, 5, 30, 30, RgbColor2::FromRgb(RgbColor{200, 0, 0}), RgbColor2());
    const SIZE before = Size(w->GetCanvasSize());
    // The growth is measured from the canvas, not from the window, because the canvas may already
    // be larger than the drawing area and would then not have to be replaced.
    ASSERT_TRUE(w->SetWindowSize(PackPair(before.cx + 200, before.cy + 150), true));
    ASSERT_GT(PackedLow(w->GetCanvasSize()), before.cx);
    ASSERT_GT(PackedHigh(w->GetCanvasSize()), before.cy);

    const Platform::CPixelImage shown = Shown(w);
    EXPECT_TRUE(Near(At(shown, 15, 15), RGB(200, 0, 0)));
    EXPECT_TRUE(Near(At(shown, before.cx - 5, before.cy - 5), RGB(40, 160, 90)));
    // The background colour is read from the right strip instead of being named, and the other two
    // samples must match it. With an old canvas of 240 x 160 the points are (340, 20) on the
    // right, (20, 260) below and (390, 280) in the corner.
    const COLORREF background = At(shown, before.cx + 100, 20);
    EXPECT_NE(background, kBlack) << "the new strip was left unfilled";
    EXPECT_EQ(At(shown, 20, before.cy + 100), background);
    EXPECT_EQ(At(shown, before.cx + 150, before.cy + 120), background);
}

TEST_F(Geometry, MinMaxSizeGrowsTheCanvasAndShrinksALargerWindow) {
    CWindow* w = Open(400, 300);
    // A minimum width of 1 is refused as a whole, so the valid height of 500 must not take effect
    // either.
    EXPECT_FALSE(w->SetMinMaxSize(PackPair(1, 500)));
    EXPECT_EQ(Info(w).style & WS_THICKFRAME, 0u) << "refused: nothing changed";

    // The window is 400 x 300. Its width lies between 50 and 1000 and may stay, while its height
    // is above 250 and has to shrink. The canvas must still reach the maximum width of 1000, so
    // that the user can drag the window that far.
    ASSERT_TRUE(w->SetMinMaxSize(PackPair(50, 40), PackPair(1000, 250)));
    EXPECT_GE(PackedLow(w->GetCanvasSize()), 1000);
    EXPECT_NE(Info(w).style & WS_THICKFRAME, 0u);
    EXPECT_LE(w->GetWindowHeight(false), 250) << "the client was taller than the maximum";
    EXPECT_EQ(w->GetWindowData()->Size().MinWidth(), 50);
    EXPECT_FALSE(w->SetCanvasMinSize(PackPair(1, 80)));
    // The new minimum width of 1200 is beyond the canvas made for 1000, so the canvas has to grow
    // for a minimum as well.
    ASSERT_TRUE(w->SetCanvasMinSize(PackPair(1200, 90)));
    EXPECT_GE(PackedLow(w->GetCanvasSize()), 1200);
    EXPECT_EQ(w->GetWindowData()->Size().MinHeight(), 90);
}

TEST_F(Geometry, ShowHideAndEnableReachTheWindowManager) {
    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->Hide());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Info(w).visible);
    ASSERT_TRUE(w->Show());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Info(w).visible);
    ASSERT_TRUE(w->Enable(false));
    EXPECT_FALSE(Info(w).enabled);
    ASSERT_TRUE(w->Enable(true));
    EXPECT_TRUE(Info(w).enabled);
}

TEST_F(Geometry, ZOrderAndTopmost) {
    CWindow* a = Open(200, 120);
    CWindow* b = Open(200, 120);
    // A smaller zOrder is nearer the front. The lambda lists the windows anew on each call, since
    // every operation here can renumber both.
    auto order = [&](CWindow* w) { return Info(w).zOrder; };
    ASSERT_TRUE(a->BringToTop());
    EXPECT_LT(order(a), order(b));
    ASSERT_TRUE(a->SendToBack());
    EXPECT_GT(order(a), order(b));
    // The window was just sent to the back, so being in front of b afterwards can only come from
    // the topmost switch.
    ASSERT_TRUE(a->SetTopMost(true));
    EXPECT_NE(Info(a).exStyle & WS_EX_TOPMOST, 0u);
    EXPECT_LT(order(a), order(b));
    ASSERT_TRUE(a->SetTopMost(false));
    EXPECT_EQ(Info(a).exStyle & WS_EX_TOPMOST, 0u);
}

TEST_F(Geometry, FramelessWindowIsCentredByItsCanvasAndGetsItsFrameBack) {
    CWindow* w = Open(300, 200);
    const DWORD framed = Info(w).style;
    ASSERT_TRUE(w->SetFrameless(true, true));
    const Platform::CWindowInfo bare = Info(w);
    EXPECT_EQ(bare.style & (WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(bare.window.right - bare.window.left, bare.client.right - bare.client.left) << "no frame left";
    const SIZE desktop = Size(w->GetDesktopSize()), canvas = Size(w->GetCanvasSize());
    // The canvas, not the visible window, is centred: with a desktop of 1920 x 1080 and a canvas
    // of 300 x 200 the window would start at (810, 440).
    EXPECT_EQ(bare.window.left, (desktop.cx - canvas.cx) / 2);
    EXPECT_EQ(bare.window.top, (desktop.cy - canvas.cy) / 2);
    ASSERT_TRUE(w->SetFrameless(false, true));
    EXPECT_EQ(Info(w).style, framed | WS_VISIBLE);

    // A window never made frameless goes back to the style it was bound with.
    CWindow* never = Open(200, 100, kw::NoTitle(true));
    const DWORD bound = Info(never).style;
    ASSERT_TRUE(never->SetFrameless(false, false));
    EXPECT_EQ(Info(never).style, bound);
}

TEST_F(Geometry, ResizableTitleAndShadow) {
    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->SetResizeable(true));
    EXPECT_NE(Info(w).style & WS_THICKFRAME, 0u);
    EXPECT_TRUE(w->GetWindowData()->Size().UserResizable());
    ASSERT_TRUE(w->SetResizeable(false));
    EXPECT_EQ(Info(w).style & WS_THICKFRAME, 0u);

    ASSERT_TRUE(w->SetWindowTitle("Geometry title"));
    EXPECT_EQ(Info(w).title, L"Geometry title");
    ASSERT_TRUE(w->SetWindowTitle(nullptr));
    EXPECT_EQ(Info(w).title, L"");

    ASSERT_TRUE(w->AddShadow());
    CTestDriver::WaitIdle();
    EXPECT_NE(w->GetWindowData()->Shadow(), nullptr);
}

TEST_F(Geometry, ResizedFlagIsClearedUnlessPeeked) {
    CWindow* w = Open(200, 120);
    // Opening the window may already have set the flag, so it is read and cleared first to give a
    // known start.
    w->WindowResized(false);
    EXPECT_FALSE(w->WindowResized(true));
    // A user drag of the frame resizes the window.
    ASSERT_TRUE(w->SetResizeable(true));
    // The drag needs the sizing frame switched on above, because it grabs the bottom right corner
    // of that frame.
    ASSERT_TRUE(CTestDriver::DragFrame(w->GetWindowHandle(), HTBOTTOMRIGHT, 30, 20));
    EXPECT_TRUE(w->WindowResized(true));
    EXPECT_TRUE(w->WindowResized(true));
    EXPECT_TRUE(w->WindowResized(false));
    EXPECT_FALSE(w->WindowResized(false));
}

// Receives the place ClampToDesktop found.
class CReceiver : public CWindow::IPositionReceiver {
public:
    bool SetLocation(int32_t x, int32_t y) override {
        place = PackPair(x, y);
        ++calls;
        return true;
    }
    PackedPair place;
    int calls = 0;
};

// The desktop of an 800 x 600 screen for one test.
struct SmallScreen {
    // Declare the guard before opening windows, so that they are created on the small screen. The
    // destructor also runs when an ASSERT leaves the test early. It sets a fixed 1920 x 1080 and
    // does not remember the size found, so guards cannot be nested.
    SmallScreen() { CTestDriver::SetScreenSize(800, 600); }
    ~SmallScreen() { CTestDriver::SetScreenSize(1920, 1080); }
};

TEST_F(Geometry, ClampKeepsTheWindowOnTheDesktop) {
    SmallScreen screen;
    CWindow* w = Open(200, 120);
    const int width = w->GetWindowWidth(true), height = w->GetWindowHeight(true);

    ASSERT_TRUE(w->SetPos(100, 100));
    EXPECT_FALSE(w->ClampToDesktop(nullptr, 0, 0, 1)) << "inside";
    ASSERT_TRUE(w->SetPos(-30, 700));
    // The left edge sticks out by 30, within the margin of 40. With a height of about 120 the
    // bottom edge lies near 820, within 600 + 300.
    EXPECT_FALSE(w->ClampToDesktop(nullptr, 40, 300, 1)) << "margins let it stick out";
    // The result tells whether the window lies outside the area, not whether it was moved: it is
    // true here although nothing moves.
    EXPECT_TRUE(w->ClampToDesktop(nullptr, 0, 0, 3)) << "mode 3 only reports";
    EXPECT_EQ(w->GetWindowPos(), PackPair(-30, 700));

    CReceiver receiver;
    EXPECT_TRUE(w->ClampToDesktop(nullptr, 0, 0, 1, &receiver));
    // Each axis is corrected separately: x rises from -30 to 0, and y drops until the bottom edge
    // meets 600, which is 480 for a height of 120.
    EXPECT_EQ(receiver.place, PackPair(0, 600 - height));
    EXPECT_EQ(w->GetWindowPos(), PackPair(-30, 700)) << "the receiver moves, not the window";

    EXPECT_TRUE(w->ClampToDesktop(nullptr, 0, 0, 1));
    EXPECT_EQ(w->GetWindowPos(), PackPair(0, 600 - height));
    const RECT shown = Info(w).window;
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.bottom, 600);

    // This puts the right edge at 850, 50 pixels past the screen. The clamp takes back just those
    // 50 and leaves y at 20, which was inside.
    ASSERT_TRUE(w->SetPos(800 - width + 50, 20));
    EXPECT_TRUE(w->ClampToDesktop(nullptr, 0, 0, 2));
    EXPECT_EQ(w->GetWindowPos(), PackPair(800 - width, 20));
}

TEST_F(Geometry, ClampMarksTheCanvasRed) {
    CWindow* w = Open(200, 120);
    w->Cls(RgbColor{0, 0, 200});
    ASSERT_TRUE(w->SetPos(-500, 10));
    ASSERT_TRUE(w->ClampToDesktop(nullptr, 0, 0, 0));
    EXPECT_EQ(w->GetWindowPos(), PackPair(-500, 10)) << "mode 0 marks without moving";
    const auto image = Shown(w);
    // The mark raises the red channel to 255 and keeps the others, so the blue of 200 turns into
    // (255, 0, 200) and the drawing stays recognisable.
    EXPECT_EQ(At(image, 50, 50), RGB(255, 0, 200));

    // Against a reference window: its rectangle is the area, the position is taken as it is.
    CWindow* area = Open(400, 300);
    ASSERT_TRUE(w->SetPos(50, 50));
    EXPECT_FALSE(w->ClampToDesktop(area, 0, 0, 1));
    // The right edge is now at about 390 + 200 = 590, past the 400 of the reference window, so x
    // goes back to 400 - 200 = 200. The place of the reference window on the screen plays no part.
    ASSERT_TRUE(w->SetPos(390, 50));
    EXPECT_TRUE(w->ClampToDesktop(area, 0, 0, 1));
    EXPECT_EQ(PackedLow(w->GetWindowPos()), area->GetWindowWidth(true) - w->GetWindowWidth(true));
}

// Maximised as far as the engine lets it: up to the window's canvas (its largest size).
TEST_F(Geometry, MaximizeZoomsTheWindow) {
    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->Maximize());
    CTestDriver::WaitIdle();
    EXPECT_TRUE(IsZoomed(w->GetWindowHandle()));
    EXPECT_NE(Info(w).style & WS_MAXIMIZE, 0u);
}

// A window asked to be maximised, by the keyword or by the option word, shown at once or later,
// opens at the screen's size; the system menu's Restore brings the size asked for and its Maximize
// the screen's size again.
TEST_F(Geometry, AWindowMadeMaximizedOpensAtTheScreensSize) {
    struct Case {
        const char* name;
        ckw ask;
        bool hidden;
    };
    const Case cases[] = {
        {"keyword", kw::Maximize(true), false},
        {"option word", kw::Opts("maximize"), false},
        {"keyword, shown later", kw::Maximize(true), true},
    };
    // The screen size is asked for instead of written down, so the test holds on whatever screen
    // the driver has set.
    const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ckwList<4> options;
        options.Add(kw::ResizeOk(true)).Add(kw::Hidden(c.hidden)).Add(c.ask);
        CWindow* w = CCorvane::NewWindow(60, 70, 300, 200, options.Head());
        ASSERT_TRUE(w->isValid());
        Track(w);
        const HWND hwnd = w->GetWindowHandle();
        if (c.hidden) {
            // For a window created hidden, the request to maximise has to survive until this first
            // Show.
            EXPECT_FALSE(IsWindowVisible(hwnd));
            ASSERT_TRUE(w->Show(true));
        }
        // The zoomed state alone is not enough: a window limited by its canvas could be zoomed and
        // still be smaller than the screen, so the rectangle is checked too.
        const auto atScreenSize = [&] {
            const RECT r = Info(w).window;
            return IsZoomed(hwnd) && r.left == 0 && r.top == 0 && r.right == screenWidth &&
                   r.bottom == screenHeight;
        };
        EXPECT_TRUE(atScreenSize());
        // The exact drawing area depends on the frame, so it is only required to exceed 300 x 200.
        // It is kept to show that the second maximise gives the same size.
        const SIZE maximised = Size(w->GetWindowSize());
        EXPECT_GT(maximised.cx, 300);
        EXPECT_GT(maximised.cy, 200);

        ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_RESTORE));
        EXPECT_FALSE(IsZoomed(hwnd));
        // The window never appeared at this size or place before, so both must have been stored
        // from the creation call. The 300 x 200 is the drawing area, not the outer size.
        EXPECT_EQ(w->GetWindowSize(), PackPair(300, 200));
        EXPECT_EQ(w->GetWindowPos(), PackPair(60, 70));
        ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_MAXIMIZE));
        EXPECT_TRUE(atScreenSize());
        EXPECT_EQ(w->GetWindowSize(), PackPair(maximised.cx, maximised.cy));
    }
}

TEST_F(Geometry, AnUnusableWindowAnswersZeroAndFalse) {
    // Queries answer zero and operations answer false instead of failing. A zero position is also
    // a valid place, so callers that need to tell the two apart must ask whether the window is
    // valid.
    CWindow& empty = EmptyWindow();
    EXPECT_EQ(empty.GetWindowSize(), PackedPair{});
    EXPECT_EQ(empty.GetWindowSize(true), PackedPair{});
    EXPECT_EQ(empty.GetWindowPos(), PackedPair{});
    EXPECT_EQ(empty.GetCanvasSize(), PackedPair{});
    EXPECT_EQ(empty.GetDesktopSize(), PackedPair{});
    EXPECT_EQ(empty.GetWindowCenter(), PackedPair{});
    EXPECT_EQ(empty.GetWindowWidth(), 0);
    EXPECT_FALSE(empty.WindowResized());
    EXPECT_FALSE(empty.isVisible());
    EXPECT_FALSE(empty.SetPos(1, 2));
    EXPECT_FALSE(empty.SetWindowSize(10, 10));
    EXPECT_FALSE(empty.SetCanvasSize(10, 10));
    EXPECT_FALSE(empty.Show());
    EXPECT_FALSE(empty.SetFrameless());
    EXPECT_FALSE(empty.SetTopMost());
    EXPECT_FALSE(empty.ClampToDesktop());
    EXPECT_FALSE(empty.SetWindowTitle("x"));
    EXPECT_FALSE(empty.AddShadow());
}

}  // namespace
}  // namespace CorvTest
