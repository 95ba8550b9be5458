// The engine's operations on windows by id: each one on a live window changes what the window shows
// or reports; on an id of no record, of a deleted window or of another kind of record it gives its
// failure value and changes nothing. Also the paint hold, the open tallies, capture, updating every
// window and the status window's saved content.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "engine/EngineTestSupport.h"
#include "engine/controls/EngineControls.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A visible window in manual update mode, cleared to white on the screen; destroyed at the end.
struct LiveWindow {
    // The engine's number for the window, counted from 1. Record ids count from 0, so window
    // number 5 is record id 4; mixing the two reaches a different record.
    int32_t number = 0;
    HWND hwnd = nullptr;
    CEngineWindow* w = nullptr;

    // The default options turn automatic updates off, so what a test draws stays in the back
    // buffer until the test asks for an update. This lets a test tell "drawn" apart from "shown".
    explicit LiveWindow(const char* options = "noautoupdate", int width = 200, int height = 120) {
        number = Engine()->Windows().CreateWindowFromOptions(1, 30, 30, width, height, "ops", options);
        hwnd = HandleOf(number);
        w = WindowOf(number);
        CTestDriver::WaitIdle();
        // A constructor cannot return a failure, so a window that was not created leaves w null
        // and skips the clearing. GeometryAndSizingLimits checks w before it goes on.
        if (w == nullptr) return;
        w->ClearClient(kWhite, -1);
        // In manual mode the clear above would stay in the back buffer. This update brings it to
        // the screen, so tests that read pixels start from known white.
        w->PacedUpdate(0, true, false);
    }
    // Runs also when a failed ASSERT leaves the test early, so the window does not stay open into
    // the next test. The wait lets messages caused by the destruction finish first.
    ~LiveWindow() {
        DestroyEngineWindow(number);
        CTestDriver::WaitIdle();
    }
    // The engine's calls take one of two index types: RecordId counts from 0 and ControlNumber
    // from 1. Taking the argument from Id() or Number() keeps the subtraction in one place.
    RecordId Id() const { return RecordId(number - 1); }
    ControlNumber Number() const { return ControlNumber(number); }
    // Reads through the window handle, so it gives what has reached the window; drawing that is
    // still in the back buffer does not show here.
    COLORREF Screen(int x, int y) const { return CTestDriver::WindowPixel(hwnd, x, y); }
    // A client rectangle starts at 0,0, so its right and bottom are the width and height. If the
    // call fails, the zeroed rectangle gives a size of 0 by 0.
    SIZE Client() const {
        RECT r{};
        GetClientRect(hwnd, &r);
        return SIZE{r.right, r.bottom};
    }
};

}  // namespace

// Runs the operations over five numbers that name no live window and expects the failure value of
// each. That value depends on the operation: false, 0, an empty size, or true in the one case
// marked below.
TEST(WindowOpsById, EveryOperationFailsForIdsOfNoLiveWindow) {
    CEngineCore* e = Engine();
    // The menu record made below is created for a window, so a live one has to exist for as long
    // as the loop runs.
    LiveWindow owner;
    int32_t deleted = 0;
    {
        // The number is kept after its record is deleted. It gives the loop an id that once was
        // valid, which is a different case from one that was never handed out.
        deleted = NewWindow("hidden");
        ASSERT_GT(deleted, 0);
        e->Windows().DeleteControl(e->FindRecordInUse(deleted - 1).get());
    }
    const int32_t menu = e->Windows().CreateMenuRecord(owner.number - 1);  // a live record of another kind
    ASSERT_GT(menu, 0);
    CBitmap bitmap = CBitmap::Create(4, 4);

    // Numbers of: nothing below 1, nothing past the end, a deleted window, a menu record.
    const int32_t numbers[] = {0, -7, 1 << 30, deleted, menu};
    // Each number is turned into a record id by taking 1 off: 0 gives -1, -7 gives -8 and 1 << 30
    // gives 1073741823. The calls that take a ControlNumber get the number unchanged.
    for (int32_t n : numbers) {
        // The same expectations run five times, so the trace adds the number to a failure message;
        // without it the failing case could not be told from the line alone.
        SCOPED_TRACE(n);
        const RecordId id(n - 1);
        const ControlNumber number(n);
        const bool menuRecord = n == menu;
        // Starts at 5 by 5 so that the 0 expected below proves the failed call cleared the size.
        // Starting from 0 would also pass if the call never touched it.
        SIZE extent{5, 5};
        EXPECT_FALSE(e->Windows().WindowGetTextExtent(id, "text", &extent));
        EXPECT_EQ(extent.cx, 0);
        EXPECT_FALSE(e->Windows().WindowGetTextExtent(id, L"text", &extent));
        const SIZE canvas = e->Windows().WindowGetCanvasSize(id);
        EXPECT_EQ(canvas.cx, 0);
        EXPECT_EQ(canvas.cy, 0);
        EXPECT_FALSE(e->Windows().WindowResizeCanvas(id, 300, 300));
        EXPECT_FALSE(e->Windows().WindowResize(id, 300, 300, false));
        EXPECT_EQ(e->Windows().WindowUseMemoryDC(number), 0);
        EXPECT_EQ(e->Windows().WindowUseDirectDC(number), 0);
        EXPECT_FALSE(e->Windows().WindowSetNoScroll(id, true));
        EXPECT_FALSE(e->Windows().WindowSetAutoHide(id, true));
        EXPECT_FALSE(e->Windows().WindowSetClientDrag(id, true));
        EXPECT_FALSE(e->Windows().WindowSetKeepOpen(id, true));
        EXPECT_EQ(e->Windows().WindowShow(id, true), 0);
        EXPECT_FALSE(e->Windows().WindowEnable(id, false));
        EXPECT_FALSE(e->Windows().WindowAddShadow(id, false));
        EXPECT_FALSE(e->Windows().WindowCls(id, kRed, -1));
        EXPECT_FALSE(e->Windows().WindowClsFrame(id, kRed, -1));
        EXPECT_FALSE(e->Windows().WindowDrawBitmap(number, 0, 0, bitmap));
        EXPECT_FALSE(e->Windows().WindowFillRectangle(number, 0, 0, 5, 5, kRed, -1, false));
        EXPECT_EQ(e->Windows().WindowReleasePaint(number, false), 0);
        EXPECT_FALSE(e->Windows().HoldWindowPaint(number, true));
        EXPECT_TRUE(e->Windows().WindowMakeSecondary(id, true));  // true also when nothing was found
        if (!menuRecord) {
            // These four take any live record: a menu record is found by them.
            EXPECT_FALSE(e->Windows().WindowMove(id, 10, 10));
            EXPECT_FALSE(e->Windows().WindowSetMaxSize(id, SIZE{100, 100}));
            EXPECT_FALSE(e->Windows().WindowSetMinSize(id, SIZE{10, 10}));
            EXPECT_FALSE(e->Windows().WindowReleaseCapture(id));
        }
    }
    e->Windows().DeleteControl(e->FindControl(menu - 1).get());
    DestroyEngineWindow(deleted);
}

// The steps build on each other: the accepted resize to 260 by 150 is the size the refused ones
// are compared with, and it is also where the two frame drags at the end start from.
TEST(WindowOpsById, GeometryAndSizingLimits) {
    CEngineCore* e = Engine();
    LiveWindow win("");
    ASSERT_NE(win.w, nullptr);
    ASSERT_TRUE(e->Windows().WindowMove(win.Id(), 140, 90));
    RECT box{};
    GetWindowRect(win.hwnd, &box);
    EXPECT_EQ(box.left, 140);
    EXPECT_EQ(box.top, 90);
    // A move reaches the record as well as the window, so code that reads movePoint sees the
    // position that was asked for.
    EXPECT_EQ(e->FindControl(win.number - 1)->win.movePoint.x, 140);

    ASSERT_TRUE(e->Windows().WindowResize(win.Id(), 260, 150, false));  // the window rectangle's size
    GetWindowRect(win.hwnd, &box);
    EXPECT_EQ(box.right - box.left, 260);
    EXPECT_EQ(box.bottom - box.top, 150);
    const SIZE resized = win.Client();
    EXPECT_GE(win.w->Size().CanvasWidth(), 260);  // the user-sizing maximum was raised
    EXPECT_GE(win.w->Size().CanvasHeight(), 150);
    // A width or height below 1 is refused. One bad side is enough: 0 by 100 and 100 by -1 both
    // fail although the other side is usable.
    EXPECT_FALSE(e->Windows().WindowResize(win.Id(), 0, 100, false));
    EXPECT_FALSE(e->Windows().WindowResize(win.Id(), 100, -1, false));
    EXPECT_FALSE(e->Windows().WindowResize(win.Id(), INT_MAX, INT_MAX, false));  // no surface that large
    // Still the width from the accepted resize, so the three refusals above left the window as it
    // was.
    EXPECT_EQ(win.Client().cx, resized.cx);

    const SIZE before = e->Windows().WindowGetCanvasSize(win.Id());
    EXPECT_GE(before.cx, resized.cx);
    // The request is relative to the present canvas, so it has to grow whatever size the canvas
    // had. The checks use "at least" because the surface may come out larger than was asked.
    ASSERT_TRUE(e->Windows().WindowResizeCanvas(win.Id(), before.cx + 100, before.cy + 50));
    const SIZE after = e->Windows().WindowGetCanvasSize(win.Id());
    EXPECT_GE(after.cx, before.cx + 100);
    EXPECT_GE(after.cy, before.cy + 50);
    EXPECT_TRUE(e->Windows().WindowResizeCanvas(win.Id(), 10, 10));  // smaller: the surface stays
    EXPECT_EQ(e->Windows().WindowGetCanvasSize(win.Id()).cx, after.cx);
    // A growth that cannot be met fails without giving up the old surface, so the canvas width is
    // still the one reached before.
    EXPECT_FALSE(e->Windows().WindowResizeCanvas(win.Id(), INT_MAX, INT_MAX));
    EXPECT_EQ(e->Windows().WindowGetCanvasSize(win.Id()).cx, after.cx);

    // The limits clamp a user drag of a sizable window on the edge being dragged.
    ASSERT_TRUE(e->Windows().SetWindowResizable(win.number - 1, true));
    ASSERT_TRUE(e->Windows().WindowSetMaxSize(win.Id(), SIZE{300, 200}));
    EXPECT_FALSE(e->Windows().WindowSetMaxSize(win.Id(), SIZE{-1, 300}));
    EXPECT_EQ(win.w->Size().CanvasWidth(), 300);  // the refusal kept the maximum
    // A minimum with a negative side is refused in the same way as a negative maximum, and the
    // accepted 120 by 80 stays in force for the second drag.
    ASSERT_TRUE(e->Windows().WindowSetMinSize(win.Id(), SIZE{120, 80}));
    EXPECT_FALSE(e->Windows().WindowSetMinSize(win.Id(), SIZE{10, -2}));
    // The window was last sized 260 wide, so 200 more would make it about 460. The maximum of 300
    // stops it, and the check reads the client width because the limits apply to the client area.
    ASSERT_TRUE(CTestDriver::DragFrame(win.hwnd, HTRIGHT, 200, 0));
    CTestDriver::WaitIdle();
    EXPECT_EQ(win.Client().cx, 300);
    // Dragging the bottom edge up by 300 is more than the whole height of 150, so the minimum
    // height of 80 decides the result.
    ASSERT_TRUE(CTestDriver::DragFrame(win.hwnd, HTBOTTOM, 0, -300));
    CTestDriver::WaitIdle();
    EXPECT_EQ(win.Client().cy, 80);
}

TEST(WindowOpsById, BufferModesSwitchTheWindowAndItsChildren) {
    CEngineCore* e = Engine();
    LiveWindow win;
    const int32_t child =
        e->Windows().CreateWindowFromOptions(win.number, 10, 10, 60, 40, "child", "child noautoupdate");
    ASSERT_GT(child, 0);
    CEngineWindow* c = WindowOf(child);
    // Puts the parent into direct mode. The child is set up by hand in the next two lines, so that
    // both windows start without a memory surface as their drawing target.
    ASSERT_EQ(e->Windows().WindowUseDirectDC(win.Number()), 1);
    c->SetBufferMode1(false);
    c->Updates().SetBufferMode(2);  // the child draws to its window DC, but not in direct mode
    // These are preconditions of the test. If either window already drew to memory here, the
    // checks after the switch would pass without the switch having done anything.
    ASSERT_FALSE(win.w->DrawsToMemory());
    ASSERT_FALSE(c->DrawsToMemory());
    win.w->FillRectangle(100, 10, 10, 10, kRed, -1, false);
    EXPECT_EQ(win.Screen(105, 15), kRed);  // straight to the window, manual mode or not

    ASSERT_EQ(e->Windows().WindowUseMemoryDC(win.Number()), 1);
    EXPECT_TRUE(win.w->DrawsToMemory());
    EXPECT_TRUE(c->DrawsToMemory());  // the child switched with it
    // Back in memory mode with manual updates, this square stays in the back buffer. It lies at x
    // 120 to 129, clear of the red square at 100 to 109, so the pixel at 125,15 must still be
    // white.
    win.w->FillRectangle(120, 10, 10, 10, kBlue, -1, false);
    EXPECT_EQ(win.Screen(125, 15), kWhite);
    EXPECT_EQ(e->Windows().WindowUseMemoryDC(ControlNumber(win.number - 1)),
              0);  // a 0-based id names another record
    DestroyEngineWindow(child);
}

TEST(WindowOpsById, FlagsShowEnableShadowAndTextExtent) {
    CEngineCore* e = Engine();
    LiveWindow win;
    ASSERT_TRUE(e->Windows().WindowSetNoScroll(win.Id(), true));
    EXPECT_EQ(win.w->Text().State().noScroll, 1);

    // Keep-open: the close button only records the press; auto-hide: it hides the window.
    ASSERT_TRUE(e->Windows().WindowSetKeepOpen(win.Id(), true));
    // The message is sent, not posted, so the close has been handled when the call returns and the
    // checks can follow without a wait.
    SendMessageW(win.hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(win.hwnd));
    EXPECT_FALSE(CEngineWindow::IsClosing(win.w));
    EXPECT_TRUE(CEngineWindow::CloseButtonPressed(win.w, false));
    EXPECT_FALSE(CEngineWindow::CloseButtonPressed(win.w, true));
    // Keep-open has to go off before auto-hide is tried: while it is on, the close button only
    // records the press and the window would not hide.
    ASSERT_TRUE(e->Windows().WindowSetKeepOpen(win.Id(), false));
    ASSERT_TRUE(e->Windows().WindowSetAutoHide(win.Id(), true));
    SendMessageW(win.hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(win.hwnd));
    EXPECT_TRUE(CEngineWindow::IsClosing(win.w));
    // The closing state lasts until it is cleared here. SetClosePending below then sets the same
    // state without any close message.
    win.w->ClearCloseRequest();
    EXPECT_FALSE(CEngineWindow::IsClosing(win.w));
    win.w->SetClosePending();
    EXPECT_TRUE(CEngineWindow::IsClosing(win.w));
    win.w->ClearCloseRequest();

    // Brings back the window that auto-hide took away. The drag further down needs it on the
    // screen.
    EXPECT_EQ(e->Windows().WindowShow(win.Id(), true), 1);
    EXPECT_TRUE(IsWindowVisible(win.hwnd));
    ASSERT_TRUE(e->Windows().WindowEnable(win.Id(), false));
    EXPECT_FALSE(IsWindowEnabled(win.hwnd));
    // Windows gives a disabled window no mouse input, so the window is enabled again before the
    // drag on its body.
    ASSERT_TRUE(e->Windows().WindowEnable(win.Id(), true));
    EXPECT_TRUE(IsWindowEnabled(win.hwnd));

    // Client drag: a drag on the body moves the window.
    RECT before{};
    GetWindowRect(win.hwnd, &before);
    ASSERT_TRUE(e->Windows().WindowSetClientDrag(win.Id(), true));
    // The drag starts at 50,50 in the client area and goes 30 right and 20 down, so the window's
    // left edge must end 30 further right.
    CTestDriver::DragClient(win.hwnd, 50, 50, 30, 20);
    CTestDriver::WaitIdle();
    RECT moved{};
    GetWindowRect(win.hwnd, &moved);
    EXPECT_EQ(moved.left - before.left, 30);
    e->Windows().WindowSetClientDrag(win.Id(), false);

    ASSERT_TRUE(e->Windows().WindowAddShadow(win.Id(), false));
    // The pointer is kept so the second call can be checked by identity: it reports success again
    // but must leave this same shadow object in place.
    CWndShadow* shadow = win.w->Shadow();
    EXPECT_NE(shadow, nullptr);
    ASSERT_TRUE(e->Windows().WindowAddShadow(win.Id(), false));
    EXPECT_EQ(win.w->Shadow(), shadow);  // one shadow only

    SIZE narrow{}, wide{}, longer{};
    ASSERT_TRUE(e->Windows().WindowGetTextExtent(win.Id(), "Hello", &narrow));
    ASSERT_TRUE(e->Windows().WindowGetTextExtent(win.Id(), L"Hello", &wide));
    ASSERT_TRUE(e->Windows().WindowGetTextExtent(win.Id(), "Hello, world", &longer));
    EXPECT_GT(narrow.cx, 0);
    EXPECT_GT(narrow.cy, 0);
    // Both strings hold the same five characters, so the narrow and the wide overload must measure
    // the same width.
    EXPECT_EQ(wide.cx, narrow.cx);
    EXPECT_GT(longer.cx, narrow.cx);

    ASSERT_TRUE(win.w->SetWindowText("Renamed"));
    char title[32] = {};
    GetWindowTextA(win.hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Renamed");
    // The title is held in two places, the system window and the engine's record, and setting it
    // has to change both.
    EXPECT_STREQ(e->FindControl(win.number - 1)->win.title.GetText(), "Renamed");
}

TEST(WindowOpsById, DrawingFrontEndsReachTheWindow) {
    CEngineCore* e = Engine();
    LiveWindow win;
    // The clearing calls take the 0-based RecordId while the fill and bitmap calls take the
    // 1-based ControlNumber, so this test passes both forms to the same window.
    ASSERT_TRUE(e->Windows().WindowCls(win.Id(), kRed, -1));
    e->Windows().UpdateAllWindowsForced();
    CTestDriver::WaitIdle();
    EXPECT_EQ(win.Screen(100, 60), kRed);
    // Covers x and y from 10 to 29, so the pixel at 15,15 tells whether the square has reached the
    // screen: red before the forced update, blue after it.
    ASSERT_TRUE(e->Windows().WindowFillRectangle(win.Number(), 10, 10, 20, 20, kBlue, -1, false));
    CBitmap bitmap = CBitmap::Create(6, 6);
    bitmap.FillRect(RGB(255, 0, 0));
    ASSERT_TRUE(e->Windows().WindowDrawBitmap(win.Number(), 50, 10, bitmap));
    EXPECT_EQ(win.Screen(15, 15), kRed);  // manual mode: not yet
    e->Windows().UpdateAllWindows();      // not forced: a window in manual mode is left alone
    EXPECT_EQ(win.Screen(15, 15), kRed);
    e->Windows().UpdateAllWindowsForced();
    EXPECT_EQ(win.Screen(15, 15), kBlue);
    EXPECT_EQ(win.Screen(52, 12), RGB(255, 0, 0));
    // Clears the blue square away in the back buffer; the forced update then shows white at the
    // same pixel.
    ASSERT_TRUE(e->Windows().WindowClsFrame(win.Id(), kWhite, -1));
    e->Windows().UpdateAllWindowsForced();
    EXPECT_EQ(win.Screen(15, 15), kWhite);
}

TEST(WindowOpsById, TwoHoldsPostOneRequestAndARefusedHoldFails) {
    CEngineCore* e = Engine();
    LiveWindow win;
    CRecordingHandler handler;
    // The handler counts messages that match both values, so hookMessages gives the number of hold
    // requests that reached the window.
    handler.hookMessage = kEngineMessage;
    handler.hookWParam = kSubHoldPaint;
    ASSERT_TRUE(e->Windows().AttachHandler(win.number - 1, &handler, nullptr));
    EXPECT_EQ(e->Windows().WindowReleasePaint(win.Number(), false), 1);
    EXPECT_TRUE(win.w->Updates().PaintHeld());
    EXPECT_EQ(e->Windows().WindowReleasePaint(win.Number(), false), 1);  // held already: at once
    CTestDriver::WaitIdle();
    // Two holds were asked for but one request was posted, since the second found the paint
    // already held and returned success at once.
    EXPECT_EQ(handler.hookMessages.load(), 1);

    // While held, a paint does not copy the back buffer; the release copies it once.
    win.w->FillRectangle(10, 10, 10, 10, kRed, -1, false);
    InvalidateRect(win.hwnd, nullptr, FALSE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(win.Screen(15, 15), kWhite);
    // No wait stands between this call and the pixel check, so the back buffer must have been
    // copied by the time the release returns.
    EXPECT_EQ(e->Windows().WindowReleasePaint(win.Number(), true), 1);
    EXPECT_FALSE(win.w->Updates().PaintHeld());
    EXPECT_EQ(win.Screen(15, 15), kRed);

    // With holds refused, asking for one gives 0 and leaves the paint free. A caller therefore has
    // to look at the result before it relies on the screen standing still.
    win.w->Updates().SetHoldRefused(true);
    EXPECT_EQ(e->Windows().WindowReleasePaint(win.Number(), false), 0);
    EXPECT_FALSE(win.w->Updates().PaintHeld());
    EXPECT_EQ(e->Windows().WindowReleasePaint(win.Number(), true), 1);  // a release is never refused
    // The handler is declared after the window and so is destroyed before it. Detaching it here
    // keeps the window from calling a dead object while it closes.
    e->Windows().AttachHandler(win.number - 1, nullptr, nullptr);
}

TEST(WindowOpsById, AttachNotificationsRaiseEventFifteenAndACloseRequestMarksTheWindow) {
    CEngineCore* e = Engine();
    LiveWindow win;
    CRecordingHandler handler;
    e->Windows().AttachHandler(win.number - 1, &handler, nullptr);
    // The value 5 must be readable as soon as this returns, but the notification travels as a
    // posted message, so the handler's call is counted after the wait.
    ASSERT_TRUE(win.w->PostHandlerAttached(5));
    EXPECT_EQ(win.w->EventValue(), 5);
    CTestDriver::WaitIdle();
    EXPECT_EQ(handler.Calls().size(), 1u);  // the raise's event notification
    ASSERT_TRUE(win.w->RaiseEvent15(6));    // sent: handled before it returns
    EXPECT_EQ(win.w->EventValue(), 6);
    EXPECT_EQ(handler.Calls().size(), 2u);
    // This overload finds its target by window handle. A null handle names no window, so the next
    // call reports false.
    EXPECT_TRUE(CEngineWindow::RaiseEvent15(win.hwnd));
    EXPECT_FALSE(CEngineWindow::RaiseEvent15(static_cast<HWND>(nullptr)));
    e->Windows().AttachHandler(win.number - 1, nullptr, nullptr);

    uint8_t external = 0;
    // The window keeps the address and writes 1 through it on a close request, so the caller's
    // byte has to outlive the setting. It is taken back below, before this local goes out of
    // scope.
    win.w->CloseState().SetExternalFlag(&external);
    win.w->CloseState().SetKeepOpen(true);
    win.w->SetCloseRequested();
    EXPECT_TRUE(CEngineWindow::CloseButtonPressed(win.w, false));
    EXPECT_EQ(external, 1);
    EXPECT_FALSE(CEngineWindow::IsClosing(win.w));  // keep-open: only the press
    win.w->CloseState().SetKeepOpen(false);
    // The same request as before, now with keep-open off, marks the window as closing. The setting
    // alone decides between a recorded press and a close.
    win.w->SetCloseRequested();
    EXPECT_TRUE(CEngineWindow::IsClosing(win.w));
    win.w->CloseState().SetExternalFlag(nullptr);
    EXPECT_FALSE(CEngineWindow::SetDefaultButton(nullptr, nullptr));
}

TEST(WindowOpsById, CaptureIsReleasedOnlyWhenHeld) {
    CEngineCore* e = Engine();
    LiveWindow win;
    CRecordingHandler handler;
    handler.hookMessage = kEngineMessage;
    handler.hookWParam = kSubReleaseCapture;
    e->Windows().AttachHandler(win.number - 1, &handler, nullptr);
    // Releasing a capture that is not held counts as success and posts nothing, which is why the
    // total at the end is 1 for two releases.
    EXPECT_TRUE(e->Windows().WindowReleaseCapture(win.Id()));  // nothing held: no request
    ASSERT_TRUE(e->Windows().CaptureMouse(win.number - 1, false));
    EXPECT_EQ(GetCapture(), win.hwnd);
    EXPECT_TRUE(e->Windows().WindowReleaseCapture(win.Id()));
    // The release goes through a request to the window, so the capture is looked at after that
    // request has been handled.
    CTestDriver::WaitIdle();
    EXPECT_NE(GetCapture(), win.hwnd);
    EXPECT_EQ(handler.hookMessages.load(), 1);
    e->Windows().AttachHandler(win.number - 1, nullptr, nullptr);
}

TEST(WindowOpsById, EngineSettings) {
    CEngineCore* e = Engine();
    LiveWindow win;
    CRecordingHandler handler;
    handler.hookMessage = WM_SYSCOMMAND;
    handler.hookWParam = 32;
    e->Windows().AttachHandler(win.number - 1, &handler, nullptr);
    // The setting belongs to the engine and not to this window, so it is switched back right after
    // the call; otherwise later users of the same engine would find the break disabled.
    e->SetBreakDisabled(true);
    EXPECT_FALSE(e->Controls().BreakRequest(win.hwnd));  // sends nothing while the break is disabled
    e->SetBreakDisabled(false);
    CTestDriver::WaitIdle();
    EXPECT_EQ(handler.hookMessages.load(), 0);
    e->Windows().AttachHandler(win.number - 1, nullptr, nullptr);

    e->Windows().ResumeWaiter(7);  // not paused: nothing
    EXPECT_FALSE(e->Windows().Paused());
    // With nobody waiting, the value passed in is dropped. Storing it would hand a stale 7 to a
    // later wait.
    EXPECT_NE(e->Windows().ResumeValue(), 7);

    // The callback captures nothing, so its counter has to be static. It is atomic so that the
    // count stays right if the callback runs on another thread.
    static std::atomic<int> calls{0};
    // One callback serves the whole engine. The previous one is kept and put back at the end, so
    // the change does not outlast this test.
    auto previous = e->Windows().GlobalCallback();
    EXPECT_TRUE(e->Windows().SetEventCallback([](void*) { calls.fetch_add(1); }));
    PostMessageW(win.hwnd, kEngineMessage, kSubRaiseEvent, 15);
    CTestDriver::WaitIdle();
    // At least one call is asked for, not exactly one, because other events may reach an
    // engine-wide callback during the wait.
    EXPECT_GE(calls.load(), 1);
    e->Windows().SetEventCallback(previous);
}

// The status window's screen content is saved before a window is made and put back afterwards,
// unless the restore is held.
TEST(WindowOpsById, TheStatusWindowsSavedContentIsPutBackUnlessHeld) {
    CEngineCore* e = Engine();
    CStatusWindow& status = e->Status();
    e->Windows().FlushBackBuffer();
    EXPECT_TRUE(status.Saved());
    // While the hold is on, a restore leaves the saved content in place, so it is still there to
    // be used once the hold ends.
    status.SetRestoreHold(true);
    e->Windows().RestoreStatusWindow();
    EXPECT_TRUE(status.Saved());
    status.SetRestoreHold(false);
    e->Windows().RestoreStatusWindow();
    // A restore uses the saved content up, so another one would first need a new save.
    EXPECT_FALSE(status.Saved());
}

// The open tallies in a process of their own (the all-closed flag is never cleared once set).
TEST(WindowOpsByIdDeathTest, TalliesCountVisibleWindowsAndMarkAllClosedWhenBothAreEmpty) {
    // In this style GoogleTest starts the test program again for the child, so the engine there
    // begins fresh and keeps no tallies or flags from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The primary tally goes 2, then 1 when b becomes secondary. Hiding a leaves 0 primary and 1
    // secondary, which is not yet all closed; taking b out leaves both empty, and the next count
    // sets the flag.
    EXPECT_EXIT(
        {
            CEngineCore* e = Engine();
            std::string failures;
            auto check = [&](bool ok, const char* what) {
                // A failed EXPECT in the child process would not count in the parent, so failures
                // are collected by name. The remaining checks still run after one has failed.
                if (!ok) failures += std::string(what) + "; ";
            };
            const int32_t a = NewWindow("");
            const int32_t b = NewWindow("");
            CEngineWindow* wa = WindowOf(a);
            CEngineWindow* wb = WindowOf(b);
            check(wa->SetCountsAsOpen(true), "counts a");
            check(wb->SetCountsAsOpen(true), "counts b");
            check(e->Windows().CloseTallies().VisiblePrimary() == 2, "two open");
            check(!e->Windows().SetDevWindowCounted(wb, true), "b is not in the secondary tally yet");
            check(e->Windows().WindowMakeSecondary(RecordId(b - 1), true), "b secondary");
            check(e->Windows().CloseTallies().VisiblePrimary() == 1, "one open");
            check(e->Windows().CloseTallies().VisibleSecondary() == 1, "one secondary");
            ShowWindow(HandleOf(a), SW_HIDE);
            e->Windows().CountVisibleWindows(true);
            check(!e->Windows().CloseTallies().AllClosed(), "a secondary window is still shown");
            check(e->Windows().SetDevWindowCounted(wb, false), "b leaves the secondary tally");
            e->Windows().CountVisibleWindows(true);
            check(e->Windows().CloseTallies().AllClosed(), "both tallies empty");
            check(wa->SetCountsAsOpen(false) && !wa->CloseState().CountsAsSecondary(), "clearing");
            if (!failures.empty()) {
                // The text goes to stderr, which the parent shows when the exit code is not the
                // expected 0.
                std::fputs(failures.c_str(), stderr);
                std::exit(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
