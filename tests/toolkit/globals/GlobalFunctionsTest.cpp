// The toolkit's namespace-level functions on a running toolkit: top-level windows by each NewWindow
// rule, colours, handles, work on the GUI thread, the main event, the update period and the
// vertical-refresh wait.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "engine/host/EngineGlobals.h"
#include "engine/records/EngineHandleTable.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/AutoUpdatePeriod.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

// The window rectangle is in screen coordinates and gives the place. The client rectangle starts
// at 0,0, so its right and bottom are the width and height of the drawing area.
struct Placed {
    RECT window{};
    RECT client{};
    bool visible = false;
    DWORD style = 0;
};

Placed PlacementOf(CWindow* window) {
    Placed placed;
    HWND hwnd = window->GetWindowHandle();
    GetWindowRect(hwnd, &placed.window);
    GetClientRect(hwnd, &placed.client);
    placed.visible = IsWindowVisible(hwnd) != 0;
    placed.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    return placed;
}

class GlobalFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { CCorvane::Create(); }
    void TearDown() override {
        // A test may have closed its window already, as the refresh test does with the frame
        // button, hence the validity check. Waiting for idle lets the closes be handled before the
        // next test counts windows.
        for (CWindow* window : opened)
            if (window->isValid()) window->CloseWindow();
        CTestDriver::WaitIdle();
    }
    // Registers the window for closing in TearDown and hands it back, so a creation call can be
    // wrapped in place. An invalid window fails the test here but is still listed, and TearDown
    // skips it.
    CWindow* Keep(CWindow* window) {
        EXPECT_TRUE(window->isValid());
        opened.push_back(window);
        return window;
    }
    std::vector<CWindow*> opened;
};

// The defaults are place 50,50 and size 1200 x 800. A zero side in the arguments is replaced by
// itself, so 0 x 300 becomes 1200 x 300, but a size option with a zero side is dropped whole, so 0
// x 500 becomes 1200 x 800. A complete size option overrides the size arguments, giving 640 x 480
// in the last case.
TEST_F(GlobalFunctionsTest, NewWindowTakesItsSizeAndPlaceByItsRules) {
    enum Form { kOptions, kTitle, kPlaced };
    struct Case {
        const char* name;
        Form form;
        int32_t x, y, width, height;
        int32_t sizeW, sizeH;  // kw::Size, when sizeW >= 0
        bool at;               // kw::At(70, 80)
        LONG expectX, expectY, expectW, expectH;
    } cases[] = {
        {"options alone", kOptions, 0, 0, 0, 0, -1, 0, false, 50, 50, 1200, 800},
        {"size 0 x 500 is no size", kOptions, 0, 0, 0, 0, 0, 500, false, 50, 50, 1200, 800},
        {"title and a place", kTitle, 0, 0, 0, 0, -1, 0, true, 70, 80, 1200, 800},
        {"a missing side replaced alone", kPlaced, 10, 20, 0, 300, -1, 0, false, 10, 20, 1200, 300},
        {"the size option wins", kPlaced, 10, 20, 0, 300, 640, 480, false, 10, 20, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ckwList<4> options;
        // A sizeW of -1 means that no size option is passed at all, which differs from passing one
        // whose width is 0.
        if (c.sizeW >= 0) options.Add(kw::Size(c.sizeW, c.sizeH));
        if (c.at) options.Add(kw::At(70, 80));
        CWindow* window = c.form == kOptions ? CCorvane::NewWindow(options)
                          : c.form == kTitle ? CCorvane::NewWindow("Titled", options)
                                             : CCorvane::NewWindow(c.x, c.y, c.width, c.height, options);
        Keep(window);
        const Placed placed = PlacementOf(window);
        // The place is checked on the outer window and the size on the client area, because the
        // requested size is that of the drawing area without the frame.
        EXPECT_EQ(placed.window.left, c.expectX);
        EXPECT_EQ(placed.window.top, c.expectY);
        EXPECT_EQ(placed.client.right, c.expectW);
        EXPECT_EQ(placed.client.bottom, c.expectH);
        EXPECT_TRUE(placed.visible);  // made hidden, shown once the defaults were applied
    }
}

TEST_F(GlobalFunctionsTest, FullScreenCoversTheDesktopWithoutFrame) {
    CWindow* window = Keep(CCorvane::NewWindow(kw::FullScreen(true)));
    const Placed placed = PlacementOf(window);
    const PackedPair desktop = CCorvane::GetDesktopSize();
    EXPECT_EQ(placed.client.right, PackedLow(desktop));
    EXPECT_EQ(placed.client.bottom, PackedHigh(desktop));
    // WS_CAPTION is made of two style bits, border and dialog frame; a result of zero means that
    // neither is set.
    EXPECT_EQ(placed.style & WS_CAPTION, 0u);
}

TEST_F(GlobalFunctionsTest, HiddenKeywordAndPrimaryCounting) {
    CEngineCore* engine = CCorvane::Current()->engine;
    // The count is taken as a starting point and only differences are checked, so windows that
    // were already there do not matter. The hidden window and the non-primary one add nothing; the
    // shown primary one adds 1.
    const int32_t primaryBefore = engine->Windows().CloseTallies().VisiblePrimary();
    EXPECT_FALSE(PlacementOf(Keep(CCorvane::NewWindow(kw::Hidden(true)))).visible);
    EXPECT_TRUE(PlacementOf(Keep(CCorvane::NewWindow(kw::Hidden(false)))).visible);
    EXPECT_EQ(engine->Windows().CloseTallies().VisiblePrimary(), primaryBefore + 1);
    EXPECT_TRUE(PlacementOf(Keep(CCorvane::NewNonPrimaryWindow())).visible);
    EXPECT_EQ(engine->Windows().CloseTallies().VisiblePrimary(), primaryBefore + 1);
}

// A value outside the range is brought to the nearest limit and applied, and false reports that it
// was changed. The limits themselves are accepted. The last case follows a period of 500 and still
// gives 22, which shows that -7 was clamped and not just ignored.
TEST_F(GlobalFunctionsTest, UpdatePeriodIsHeldBetween22And10000) {
    struct Case {
        int32_t asked;
        bool result;
        int32_t period;
    } cases[] = {
        {5, false, 22}, {10000, true, 10000}, {10001, false, 10000}, {500, true, 500}, {-7, false, 22}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCorvane::SetWinTimerUpdateMs(c.asked), c.result) << c.asked;
        EXPECT_EQ(GetAutoUpdatePeriod(), c.period) << c.asked;
    }
}

// An unknown name, an empty one and null all give -1 in each channel. The flag starts as true, so
// the first false must have been written by the call, and later calls show that it may be left
// out.
TEST_F(GlobalFunctionsTest, ColoursByName) {
    bool found = true;
    EXPECT_EQ(CCorvane::GetColor("NoSuchColourName", &found), (RgbColor{-1, -1, -1}));
    EXPECT_FALSE(found);
    EXPECT_EQ(CCorvane::GetColor("red", &found), (RgbColor{255, 0, 0}));
    EXPECT_TRUE(found);
    EXPECT_EQ(CCorvane::GetColor(""), (RgbColor{-1, -1, -1}));
    EXPECT_EQ(CCorvane::GetColor(nullptr), (RgbColor{-1, -1, -1}));
    EXPECT_TRUE(CCorvane::GetDefaultBgColor().isValid());
    EXPECT_TRUE(CCorvane::GetDefaultFgColor().isValid());
}

TEST_F(GlobalFunctionsTest, EngineHandlesAndWorkOnTheGuiThread) {
    // The key starts at a positive value, so the check for a negative one below proves that the
    // call wrote it.
    int32_t key = 1;
    EngineHandle* entry = nullptr;
    EngineHandleTable* table = CCorvane::NewEngineHandle(&key, &entry);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, CCorvane::GetEngineHandleTable());
    EXPECT_LT(key, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table->Find(key), entry);
    EXPECT_NE(CCorvane::NewEngineHandle(), table->NoneEntry());

    const DWORD gui = GetEngineGlobals().guiThreadId.load();
    // The function's result travels back to this thread, so the call waits for the work to be
    // done. 41 comes back only if the thread ids match, and 0 otherwise.
    const int64_t ran =
        CCorvane::RunOnGuiThread([gui] { return GetCurrentThreadId() == gui ? int64_t{41} : 0; });
    EXPECT_EQ(ran, 41);
    EXPECT_TRUE(CCorvane::IsEngineWindow(CCorvane::GetMainWindow()->GetWindowHandle()));
    EXPECT_FALSE(CCorvane::IsEngineWindow(nullptr));
    // The width depends on the font that is found, so it is only required to be positive.
    EXPECT_GT(PackedLow(CCorvane::GetTextSize("arial,20", "Width")), 0);
}

TEST_F(GlobalFunctionsTest, MainEventEndsAWaitingGetEvent) {
    Keep(CCorvane::NewWindow(kwNone));
    CCorvane::GetEvent(false);  // the first call returns at once
    auto waiting = std::async(std::launch::async, [] { return CCorvane::GetEvent(false); });
    if (waiting.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
        waiting.get();  // a late event
    waiting = std::async(std::launch::async, [] { return CCorvane::GetEvent(false); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(150)), std::future_status::timeout);
    // The event is what releases the waiting thread. The five-second limit turns a lost wake-up
    // into a failed assertion at this point.
    EXPECT_TRUE(CCorvane::RaiseMainEvent());
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}

// Once every window is closed the refresh wait says so, once: the wait takes the engine's flag,
// so a window shown afterwards finds nothing left to report.
TEST_F(GlobalFunctionsTest, VsyncWaitReportsTheLastWindowClosing) {
    CWindow* window = Keep(CCorvane::NewWindow(kwNone));
    EXPECT_TRUE(CCorvane::VsyncWait());
    // Closes through the frame's close button, as a user would, and not through CloseWindow.
    ASSERT_TRUE(CTestDriver::ClickFrameButton(window->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    // Looking at AllClosed does not clear it, so the wait on the next line still finds the flag,
    // returns false and takes it. The second look confirms that it is gone.
    EXPECT_TRUE(GetEngineGlobals().engine.load()->Windows().CloseTallies().AllClosed());
    EXPECT_FALSE(CCorvane::VsyncWait());
    EXPECT_FALSE(GetEngineGlobals().engine.load()->Windows().CloseTallies().AllClosed());
    // No window has been opened since, yet the wait succeeds again: false is reported once per
    // closing and does not describe a lasting state.
    EXPECT_TRUE(CCorvane::VsyncWait());
    Keep(CCorvane::NewWindow(kwNone));
    CTestDriver::WaitIdle();
    EXPECT_TRUE(CCorvane::VsyncWait());
}

}  // namespace
