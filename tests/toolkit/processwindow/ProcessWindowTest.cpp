// The process window as a user meets it: its own thread, the corner of the screen, the coloured
// and numbered output, scrolling, hovering, the hot corner, the buttons and Terminate.
#include "toolkit/ProcessWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/platform/user/ChildProcess.h"

namespace Corv {
namespace {

using Platform::CPixelImage;
using Platform::CTestDriver;

// The built-in look (resources/art/ProcessArt.cpp): a 440 x 300 backdrop with a title bar 24 high,
// 60 high while the mouse rests on it, and the buttons on the row at y 30.
constexpr int kWidth = 440;
constexpr int kTitleBar = 24;
constexpr int kNormal = 60;
// Height once output is shown; the window keeps its top right corner in place and grows downwards
// from one of the two smaller heights.
constexpr int kExpanded = 300;
// The points are client coordinates. Those at y 42 lie below the 24 pixel title bar, so a click
// reaches them only while the window is hovered or expanded; the close box at y 8 is within reach
// at any height.
constexpr POINT kShowOutput{20, 42};
constexpr POINT kHelp{185, 42};
constexpr POINT kHelpFill{173, 42};  // inside the help button, clear of its glyph
constexpr POINT kTerminate{380, 42};
constexpr POINT kCloseBox{430, 8};
// NumberColumnWidth compares with this exactly, without a tolerance, so it has to change together
// with the window's own colour.
constexpr uint32_t kLineNumberBackground = 0x1E222C;  // 30, 34, 44

int ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Waits past a few hot-corner timer periods.
void WaitForTimer() {
    // One and a half periods, so at least one tick falls due whatever the timer's phase was;
    // WaitIdle then lets the window finish what the tick started.
    Sleep(3 * CProcessWindow::kTimerMs / 2);
    CTestDriver::WaitIdle();
}

// Each of the three colour bytes has to lie within the tolerance by itself. With 40, 0xD72828
// still counts as 0xFF0000 (255 - 215 = 40), while 0xD62828 does not.
bool Near(uint32_t rgb, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Pixels of the rectangle (client coordinates) close to a colour.
int CountNear(HWND hwnd, const RECT& area, uint32_t want, int tolerance = 40) {
    // A window that cannot be read gives -1, which fails the tests' "greater than" checks as well
    // as their comparisons with 0, so a failed read never passes for "no such pixels".
    CPixelImage image;
    if (!CTestDriver::ReadWindow(hwnd, &image)) return -1;
    int n = 0;
    // The area is clipped to the image, and its right and bottom edges are exclusive, as usual for
    // a RECT.
    for (int y = std::max<int>(0, area.top); y < std::min<int>(image.height, area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(image.width, area.right); ++x)
            if (Near(image.At(x, y), want, tolerance)) ++n;
    return n;
}

// The widest run of the line-number background from the text region's left edge.
int NumberColumnWidth(HWND hwnd, const RECT& region) {
    CPixelImage image;
    if (!CTestDriver::ReadWindow(hwnd, &image)) return -1;
    int widest = 0;
    // A digit interrupts the run in the rows it crosses, so single rows can come out too short;
    // the maximum over all rows finds one that misses the digits. Without a number column the
    // result is 0.
    for (int y = region.top; y < region.bottom; ++y) {
        int x = region.left;
        while (x < region.right && image.At(x, y) == kLineNumberBackground) ++x;
        widest = std::max(widest, static_cast<int>(x - region.left));
    }
    return widest;
}

class ProcessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mouse position outlives a test. Left over the title bar it would grow the next
        // window to 60, and left in the corner it would toggle it; y 600 is below even the
        // expanded window.
        CTestDriver::MoveMouse(300, 600);  // away from the window and the hot corner
        CTestDriver::WaitIdle();
    }

    // A started window (mode 1: hidden, any other mode visible).
    CProcessWindow& Start(int mode = 0) {
        window = std::make_unique<CProcessWindow>();
        EXPECT_TRUE(window->Start(GetModuleHandleW(nullptr), mode));
        // The handle is read straight after Start, which relies on Start returning only when the
        // window's thread has made the window or failed to.
        hwnd = window->Window();
        EXPECT_NE(hwnd, nullptr);
        CTestDriver::WaitIdle();
        return *window;
    }

    // For text that is expected to be accepted. The window draws on its own thread, so the wait is
    // needed before a test reads pixels or sizes.
    void Write(const std::string& text) {
        EXPECT_TRUE(window->Write(text.c_str()));
        CTestDriver::WaitIdle();
    }

    std::unique_ptr<CProcessWindow> window;
    // Borrowed from the window object and valid only as long as that lives; a further Start
    // replaces both.
    HWND hwnd = nullptr;
};

TEST_F(ProcessWindowTest, StartsOnItsOwnThreadAsATitleBarAtTheCorner) {
    CProcessWindow& w = Start();
    EXPECT_TRUE(w.IsStarted());
    DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    EXPECT_NE(thread, GetCurrentThreadId());
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    EXPECT_STREQ(name, L"RUNLETDEBUG");
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(w.IsVisible());
    EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.right, ScreenWidth());
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, kWidth);
    EXPECT_EQ(r.bottom - r.top, kTitleBar);
    EXPECT_FALSE(w.Start(nullptr, 0));  // no instance: refused

    // A second window beside the first: each gets a thread of its own, and mode 1 leaves this one
    // hidden.
    CProcessWindow hidden;
    ASSERT_TRUE(hidden.Start(GetModuleHandleW(nullptr), 1));
    EXPECT_FALSE(IsWindowVisible(hidden.Window()));
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_NE(GetWindowThreadProcessId(hidden.Window(), nullptr), thread);
}

TEST_F(ProcessWindowTest, AWindowThatCannotBeMadeFailsForGood) {
    // Has to be set before Start, since that is where the window is created. The fixture's own
    // Start helper is no use here because it expects a handle.
    CTestDriver::FailWindowCreation(1);
    CProcessWindow w;
    // A true result does not prove that there is a window; a caller learns of the failure from
    // IsFailed. From then on writing, showing and starting again are all refused.
    EXPECT_TRUE(w.Start(GetModuleHandleW(nullptr), 0));  // started, but without a window
    EXPECT_TRUE(w.IsFailed());
    EXPECT_FALSE(w.IsStarted());
    EXPECT_FALSE(w.Write("lost"));
    EXPECT_FALSE(w.Show(true, true));
    EXPECT_FALSE(w.IsVisible());
    EXPECT_FALSE(w.Start(GetModuleHandleW(nullptr), 0));
}

TEST_F(ProcessWindowTest, FirstOutputExpandsAtTheCornerAndShowsColours) {
    CProcessWindow& w = Start();
    // Empty text is accepted, but it does not count as the first output that expands the window.
    EXPECT_TRUE(w.Write(""));  // nothing written: still a title bar
    CTestDriver::WaitIdle();
    EXPECT_FALSE(w.IsExpanded());
    Write("{r}RRRRRRRRRRRRRRRR{/} plain\n{lbg=blue}{g}on blue\n");
    EXPECT_TRUE(w.IsExpanded());
    RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.bottom - r.top, kExpanded);
    EXPECT_EQ(r.right, ScreenWidth());
    EXPECT_TRUE(IsWindowVisible(hwnd));

    RECT region = w.TextRegion();
    EXPECT_GT(CountNear(hwnd, region, 0xFF0000), 10);                                  // the red word
    EXPECT_GT(CountNear(hwnd, region, 0x00FF00, 60), 5);                               // green text ...
    // Tolerance 0 counts background pixels only, not the blended edges of letters. The limit is
    // about one pixel row of the region, with 60 pixels allowed for what covers part of it.
    EXPECT_GT(CountNear(hwnd, region, 0x0A32AA, 0), region.right - region.left - 60);  // ... on blue
    // The blue line is the newest, at the bottom of the text area.
    RECT bottomStrip{region.right - 30, region.bottom - 6, region.right - 14, region.bottom - 2};
    // The strip is 16 wide (30 - 14) and 4 high (6 - 2), close to the right edge where the short
    // text does not reach, so all 64 pixels must be pure background.
    EXPECT_EQ(CountNear(hwnd, bottomStrip, 0x0A32AA, 0), 16 * 4);
}

TEST_F(ProcessWindowTest, HiddenBeforeTheFirstOutputStaysHidden) {
    CProcessWindow& w = Start();
    CTestDriver::Click(hwnd, kCloseBox.x, kCloseBox.y);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(w.IsVisible());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    Write("hello\n");
    // Being expanded and being visible are separate states: output expands a window the user has
    // closed but does not bring it back, and only the Show call below does.
    EXPECT_TRUE(w.IsExpanded());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(w.Show(true, false));
    CTestDriver::WaitIdle();
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(ProcessWindowTest, LineNumbersWidenAtFourDigits) {
    CProcessWindow& w = Start();
    w.SetLineNumbers(true);
    EXPECT_TRUE(w.LineNumbersOn());
    std::string block;
    for (int i = 1; i <= 999; ++i) block += "line " + std::to_string(i) + "\n";
    Write(block);
    RECT region = w.TextRegion();
    int threeDigits = NumberColumnWidth(hwnd, region);
    Write("one more\n");
    int fourDigits = NumberColumnWidth(hwnd, region);
    EXPECT_GT(threeDigits, 12);
    EXPECT_GT(fourDigits, threeDigits + 3);
    // The two limits together allow 4 to 11 pixels more, which is room for one further digit.
    EXPECT_LT(fourDigits, threeDigits + 12);

    w.SetLineNumbers(false);
    CTestDriver::WaitIdle();
    EXPECT_EQ(NumberColumnWidth(hwnd, region), 0);
}

TEST_F(ProcessWindowTest, KeepsTheLast2000LinesAndScrollsThem) {
    CProcessWindow& w = Start();
    std::string block;
    for (int i = 1; i <= 2004; ++i) block += "{g}line " + std::to_string(i) + "\n";
    // 2004 finished lines and the open red one make 2005, of which the ring keeps 6 to 2005. Only
    // the newest line is red, so red pixels tell whether it is in view.
    Write(block + "{r}RRRRRRRRRRRRRRRRRRRR");
    EXPECT_EQ(w.Lines().Count(), 2005);
    RECT region = w.TextRegion();
    const int visible = w.VisibleLines();
    EXPECT_GE(visible, w.LinesPerPage());
    // The largest scroll offset: with this many lines scrolled past, the view starts at the oldest
    // line kept.
    const int max = CProcessLineRing::kLines - visible;

    // GW_CHILD gives the first child in Z order, so this relies on the scroll bar being that
    // child.
    HWND bar = GetWindow(hwnd, GW_CHILD);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    int low = -1, high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, max);
    // The bar counts from the oldest line and ScrollOffset from the newest, so position = max -
    // offset: offset 0 puts the thumb at max, offset 2 at max - 2.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), max);
    EXPECT_GT(CountNear(hwnd, region, 0xFF0000), 10);

    // The wheel goes back two lines a notch: the red newest line leaves the view.
    CTestDriver::MoveMouseTo(hwnd, region.left + 50, region.top + 50);
    CTestDriver::Wheel(120);
    CTestDriver::WaitIdle();
    EXPECT_EQ(w.ScrollOffset(), 2);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), max - 2);
    EXPECT_EQ(CountNear(hwnd, region, 0xFF0000), 0);
    // Three notches forward would be six lines, but only two are left to go; the offset stops at
    // 0.
    CTestDriver::Wheel(-360);
    CTestDriver::WaitIdle();
    EXPECT_EQ(w.ScrollOffset(), 0);

    // The steps depend on their order, as each starts from the offset the one before left. A page
    // is half of LinesPerPage, line steps stop at 0 and at max, a thumb position t gives offset
    // max - t, and SB_ENDSCROLL changes nothing.
    struct Step {
        int code;
        int thumb;
        int offset;
    } steps[] = {
        {SB_LINEUP, 0, 1},    {SB_PAGEUP, 0, 1 + w.LinesPerPage() / 2},
        {SB_PAGEDOWN, 0, 1},  {SB_LINEDOWN, 0, 0},
        {SB_LINEDOWN, 0, 0},  {SB_THUMBTRACK, 0, max},  // the oldest line kept
        {SB_LINEUP, 0, max},  {SB_THUMBPOSITION, max - 7, 7},
        {SB_ENDSCROLL, 0, 7},
    };
    for (const Step& step : steps) {
        // SendMessageW returns only after the window's thread has handled the message, so the
        // offset can be read without a WaitIdle.
        SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(step.code, step.thumb), reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(w.ScrollOffset(), step.offset) << step.code;
    }
}

TEST_F(ProcessWindowTest, HoverGrowsTheTitleBarToTheButtonRow) {
    CProcessWindow& w = Start();
    CTestDriver::MoveMouseTo(hwnd, 200, 10);
    CTestDriver::WaitIdle();
    // The window's top is at 0, so the bottom edge equals its height.
    EXPECT_EQ(WindowRect(hwnd).bottom, kNormal);
    CTestDriver::MoveMouse(300, 600);
    CTestDriver::WaitIdle();
    EXPECT_EQ(WindowRect(hwnd).bottom, kTitleBar);

    // The expand button, reached while hovering, expands and collapses the window.
    CTestDriver::MoveMouseTo(hwnd, 200, 10);
    CTestDriver::WaitIdle();
    CTestDriver::Click(hwnd, kShowOutput.x, kShowOutput.y);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(w.IsExpanded());
    EXPECT_EQ(WindowRect(hwnd).bottom, kExpanded);
    CTestDriver::Click(hwnd, kShowOutput.x, kShowOutput.y);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(w.IsExpanded());
    EXPECT_EQ(WindowRect(hwnd).bottom, kNormal);  // the mouse is still on it
}

TEST_F(ProcessWindowTest, HotCornerTogglesOncePerVisit) {
    CProcessWindow& w = Start();
    Write("x\n");
    // The last pixel column on the screen; ScreenWidth() itself would be one past it.
    const int right = ScreenWidth() - 1;
    CTestDriver::MoveMouse(right, 0);
    WaitForTimer();
    EXPECT_FALSE(w.IsVisible());
    WaitForTimer();  // still in the corner: no second toggle
    EXPECT_FALSE(w.IsVisible());
    CTestDriver::MoveMouse(right - 300, 400);
    // The timer has to see the mouse outside the corner once; without this wait the return would
    // count as the same visit and toggle nothing.
    WaitForTimer();
    CTestDriver::MoveMouse(right, 0);
    WaitForTimer();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(WindowRect(hwnd).right, ScreenWidth());

    // A window dragged away comes back to the corner first, without being hidden.
    CTestDriver::MoveMouse(right - 300, 400);
    WaitForTimer();
    // Grabs the title bar at (200, 10) and moves it by (-500, 300), hence the right edge 500 short
    // of the screen's and the top at 300.
    ASSERT_TRUE(CTestDriver::DragClient(hwnd, 200, 10, -500, 300));
    RECT moved = WindowRect(hwnd);
    EXPECT_EQ(moved.right, ScreenWidth() - 500);
    EXPECT_EQ(moved.top, 300);
    CTestDriver::MoveMouse(right, 0);
    WaitForTimer();
    EXPECT_TRUE(w.IsVisible());
    RECT back = WindowRect(hwnd);
    EXPECT_EQ(back.right, ScreenWidth());
    EXPECT_EQ(back.top, 0);
}

TEST_F(ProcessWindowTest, AWindowStartedHiddenShowsTheTitleBarAVisibleOneShows) {
    Start();
    CPixelImage visible;
    // The reference picture is taken before the mouse enters the hot corner, because that visit
    // toggles windows and could hide this one.
    ASSERT_TRUE(CTestDriver::ReadWindow(hwnd, &visible));
    CProcessWindow hidden;
    ASSERT_TRUE(hidden.Start(GetModuleHandleW(nullptr), 1));
    CTestDriver::MoveMouse(ScreenWidth() - 1, 0);  // the hot corner shows it, without a paint of its own
    WaitForTimer();
    ASSERT_TRUE(hidden.IsVisible());
    CPixelImage shown;
    ASSERT_TRUE(CTestDriver::ReadWindow(hidden.Window(), &shown));
    EXPECT_EQ(shown.width, kWidth);
    // The mouse is now on the window's top right pixel, yet the expected height is the plain 24,
    // not the 60 of hovering.
    EXPECT_EQ(shown.height, kTitleBar);
    EXPECT_TRUE(shown.pixels == visible.pixels);
    CTestDriver::MoveMouse(300, 600);
    WaitForTimer();
}

TEST_F(ProcessWindowTest, FollowsTheMeasuredScreenWidth) {
    // Restores the screen size from its destructor, so a failed assertion that leaves the test
    // early does not pass 1280 x 800 on to later tests. The old size is read in the initialisers,
    // before the body changes it, and the object comes before Start so that the window is placed
    // on the smaller screen.
    struct ScreenSize {
        ScreenSize() : width(GetSystemMetrics(SM_CXSCREEN)), height(GetSystemMetrics(SM_CYSCREEN)) {
            CTestDriver::SetScreenSize(1280, 800);
        }
        ~ScreenSize() { CTestDriver::SetScreenSize(width, height); }
        int width, height;
    } smaller;
    CProcessWindow& w = Start();
    Write("x\n");
    EXPECT_EQ(WindowRect(hwnd).right, 1280);
    CTestDriver::MoveMouse(1279, 0);
    WaitForTimer();
    EXPECT_FALSE(w.IsVisible());
}

TEST_F(ProcessWindowTest, HelpOpensOnceAndUnpressesWhenClosed) {
    CProcessWindow& w = Start();
    Write("x\n");
    // Read before the click, as the reference for both later checks: the colour must differ while
    // help is open and be exactly this one again after it closes.
    const COLORREF idle = CTestDriver::WindowPixel(hwnd, kHelpFill.x, kHelpFill.y);
    CTestDriver::Click(hwnd, kHelp.x, kHelp.y);
    CTestDriver::WaitIdle();
    HWND help = nullptr;
    int helpWindows = 0;
    for (const auto& info : CTestDriver::ListWindows())
        if (info.className == L"RUNLETDEBUG_HELP") {
            help = info.hwnd;
            ++helpWindows;
            EXPECT_EQ(info.title, L"Runlet Process Window Help");
            EXPECT_TRUE(info.visible);
        }
    ASSERT_NE(help, nullptr);
    // The process window is disabled while help is open, so the second click below cannot reach
    // the button and the number of help windows stays the same.
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_NE(CTestDriver::WindowPixel(hwnd, kHelpFill.x, kHelpFill.y), idle);  // pressed

    CTestDriver::Click(hwnd, kHelp.x, kHelp.y);  // the window is disabled meanwhile
    CTestDriver::WaitIdle();
    int after = 0;
    for (const auto& info : CTestDriver::ListWindows()) after += info.className == L"RUNLETDEBUG_HELP";
    EXPECT_EQ(after, helpWindows);

    // The message is handled before the call returns; the wait after it gives the process window
    // time to repaint its button.
    SendMessageW(help, WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindow(help));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, kHelpFill.x, kHelpFill.y), idle);
}

TEST_F(ProcessWindowTest, TerminateEndsTheProcessWhileItsThreadsAreBlocked) {
    // The test runs in two processes. The parent skips this branch and starts the same test again
    // as a child with the role "terminate"; the child does the clicking, because a successful
    // Terminate ends the process it runs in.
    if (CorvTest::IsChildRole("terminate")) {
        CProcessWindow& w = Start();
        Write("about to end\n");
        HWND target = w.Window();
        printf("started\n");
        // Flushed at once, since text still buffered could be lost when the process is ended from
        // outside the normal exit path, and the parent looks for it.
        fflush(stdout);
        // The user's click, while the program's own thread waits for ever.
        std::thread user([target] { CTestDriver::Click(target, kTerminate.x, kTerminate.y); });
        // Nobody joins this thread, and destroying a std::thread that is still joinable would end
        // the process through std::terminate.
        user.detach();
        // Nothing ever sets this event. The 20 second limit only matters if the button does not
        // work: the child then prints "still running" and returns instead of hanging the parent.
        HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WaitForSingleObject(never, 20000);
        printf("still running\n");
        return;
    }
    auto result =
        CorvTest::RunChild("ProcessWindowTest.TerminateEndsTheProcessWhileItsThreadsAreBlocked", "terminate");
    // The exit code and the missing "still running" together show that the button ended the child
    // during the wait; "started" shows that it had got as far as opening its window.
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.output.find("started"), std::string::npos);
    EXPECT_EQ(result.output.find("still running"), std::string::npos);
}

}  // namespace
}  // namespace Corv
