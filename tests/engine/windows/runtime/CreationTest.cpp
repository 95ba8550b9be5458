/*
 * Creates real windows through the engine from option text and sizes, then checks the outcome
 * through Win32 queries, the engine's own records and pixels read back. A creation call returns a
 * window number, where 0 means refused; HandleOf turns the number into an HWND for Win32, while
 * FindControl takes the number less one to reach the engine's record. The size limit is tested
 * twice, first as plain arithmetic on CWindowSize and then on windows actually made. The tests
 * share one engine, so they destroy what they create before they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "engine/EngineTestSupport.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowSize.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The three masks are checked bit by bit, and a mask of 0 checks nothing, so a row names only the
// bits its option word is meant to decide.
struct StyleCase {
    const char* options;
    DWORD present;
    DWORD absent;
    DWORD exPresent;
    bool visible;
};

}  // namespace

TEST(WindowCreation, OptionWordsGiveTheirStyles) {
    const StyleCase cases[] = {
        {"", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD | WS_THICKFRAME, 0, true},
        {"hidden", WS_POPUP, WS_VISIBLE, 0, false},
        {"hide", WS_POPUP, WS_VISIBLE, 0, false},
        {"hhide", WS_POPUP, 0, 0, true},  // the scan restarts after the mismatch: "hide" is missed
        {"HIDDEN,raised", WS_POPUP, WS_VISIBLE, 0, false},
        {"noborder", WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0, true},
        {"toolwindow", WS_POPUP, WS_THICKFRAME, WS_EX_TOOLWINDOW, true},
        {"maximize", WS_MAXIMIZE, 0, 0, true},
        {"resizeable", WS_THICKFRAME, 0, 0, true},
        {"notresizeable", 0, WS_THICKFRAME, 0, true},
        {"raised", WS_DLGFRAME, 0, WS_EX_WINDOWEDGE, true},
        {"recessed", WS_BORDER, 0, WS_EX_CLIENTEDGE, true},
        {"nosysmenu,nocaption", WS_POPUP, WS_SYSMENU | WS_CAPTION, 0, true},
        {"xransparent", WS_POPUP, 0, WS_EX_LAYERED, true},
    };
    for (const StyleCase& c : cases) {
        int32_t number = NewWindow(c.options);
        // ASSERT leaves the whole test, so a refused window stops the remaining rows too instead
        // of passing a bad number on to HandleOf.
        ASSERT_GT(number, 0) << c.options;
        HWND hwnd = HandleOf(number);
        DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
        // Comparing with the full mask demands all of its bits. WS_CAPTION is WS_BORDER and
        // WS_DLGFRAME together, so a mere non-zero test would accept a window that has only a
        // border.
        EXPECT_EQ(style & c.present, c.present) << "'" << c.options << "' style " << std::hex << style;
        EXPECT_EQ(style & c.absent, 0u) << "'" << c.options << "' style " << std::hex << style;
        EXPECT_EQ(exStyle & c.exPresent, c.exPresent) << c.options;
        EXPECT_EQ(IsWindowVisible(hwnd) != 0, c.visible) << c.options;
        DestroyEngineWindow(number);
    }
}

TEST(WindowCreation, SizeIsTheClientSizeUnlessFrameSize) {
    int32_t inner = NewWindow("", 210, 110);
    // A client rectangle starts at (0, 0), so right and bottom are already the width and height.
    // The window rectangle below is in screen coordinates and needs the subtraction.
    RECT client{};
    GetClientRect(HandleOf(inner), &client);
    EXPECT_EQ(client.right, 210);
    EXPECT_EQ(client.bottom, 110);
    int32_t outer = NewWindow("FrameSize", 210, 110);
    RECT window{};
    GetWindowRect(HandleOf(outer), &window);
    EXPECT_EQ(window.right - window.left, 210);
    EXPECT_EQ(window.bottom - window.top, 110);
    DestroyEngineWindow(inner);
    DestroyEngineWindow(outer);
}

// A window's drawing area may be 32767 pixels a side and 2^28 pixels in all. Past that a size is
// brought to the limit; a control or child window takes its window's canvas for a side past it.
TEST(WindowSizeLimit, SizesPastTheLimitAreBroughtToIt) {
    constexpr int64_t kMaxPixels = int64_t{1} << 28;
    struct Case {
        int64_t width, height;
        bool within;
        SIZE atLimit;
    };
    // When only the area is too large, the width stays and the height becomes 2^28 / width rounded
    // down: 20000 x 20000 gives 268435456 / 20000 = 13421. The sides are cut first, so two
    // INT64_MAX sides become 32767 wide and then 268435456 / 32767 = 8192 high. 16384 x 16384 is
    // exactly 2^28 and still within. Zero and negative sides pass through unchanged.
    const Case cases[] = {
        {32767, 8192, true, {32767, 8192}},
        {16384, 16384, true, {16384, 16384}},
        {32768, 300, false, {32767, 300}},
        {300, INT32_MAX, false, {300, 32767}},
        {16385, 16384, false, {16385, 16383}},
        {20000, 20000, false, {20000, 13421}},
        {INT64_MAX, INT64_MAX, false, {32767, 8192}},
        {0, -5, true, {0, -5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWindowSize::WithinLimit(c.width, c.height), c.within) << c.width << " x " << c.height;
        const SIZE held = CWindowSize::AtLimit(c.width, c.height);
        EXPECT_EQ(held.cx, c.atLimit.cx) << c.width << " x " << c.height;
        EXPECT_EQ(held.cy, c.atLimit.cy) << c.width << " x " << c.height;
        // A size that was brought to the limit must itself count as within it, so applying the
        // limit again finds nothing to change.
        EXPECT_TRUE(CWindowSize::WithinLimit(held.cx, held.cy));
        // SIZE holds 32-bit LONGs; widening before the multiplication keeps an oversized result
        // from overflowing and slipping under the limit.
        EXPECT_LE(int64_t{held.cx} * held.cy, kMaxPixels);
    }
    CWindowSize parent;
    parent.SetCanvas(300, 200);
    EXPECT_EQ(parent.HeldInside(INT32_MAX, INT32_MAX).cx, 300);
    EXPECT_EQ(parent.HeldInside(INT32_MAX, INT32_MAX).cy, 200);
    // Each side is judged alone: 50 is kept, while 40000 is past 32767 and takes the canvas height
    // of 200.
    EXPECT_EQ(parent.HeldInside(50, 40000).cx, 50);
    EXPECT_EQ(parent.HeldInside(50, 40000).cy, 200);
    EXPECT_EQ(parent.HeldInside(32767, 90).cx, 32767);  // within the limit: kept
}

TEST(WindowCreation, SizesPastTheLimitAreMadeAtTheLimit) {
    struct Case {
        int32_t width, height;
        LONG clientWidth, clientHeight;
    };
    // Only the side limit acts here, since even the largest result, 32767 x 300, is 9830100 pixels
    // and far below 2^28.
    const Case cases[] = {{INT32_MAX, 80, 32767, 80}, {32768, 300, 32767, 300}, {90, INT32_MAX, 90, 32767}};
    for (const Case& c : cases) {
        int32_t number = NewWindow("", c.width, c.height);
        ASSERT_GT(number, 0) << c.width << " x " << c.height;
        RECT client{};
        GetClientRect(HandleOf(number), &client);
        EXPECT_EQ(client.right, c.clientWidth) << c.width << " x " << c.height;
        EXPECT_EQ(client.bottom, c.clientHeight) << c.width << " x " << c.height;
        DestroyEngineWindow(number);
    }
    // A child window takes its parent's canvas for a side past the limit.
    int32_t parent = NewWindow("", 300, 200);
    int32_t child = Engine()->Windows().CreateWindowFromOptions(parent, 0, 0, 60, INT32_MAX, "c", "child");
    ASSERT_GT(child, 0);
    RECT client{};
    GetClientRect(HandleOf(child), &client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 200);
    DestroyEngineWindow(parent);
}

TEST(WindowCreation, ChildWindowsSitInTheirParent) {
    int32_t parent = NewWindow("", 300, 200);
    CEngineCore* engine = Engine();
    int32_t child = engine->Windows().CreateWindowFromOptions(parent, 30, 40, 50, 50, "c", "child");
    ASSERT_GT(child, 0);
    HWND hwnd = HandleOf(child);
    // GetParent also returns the owner of a popup window, so the WS_CHILD check after it is what
    // proves a true child.
    EXPECT_EQ(GetParent(hwnd), HandleOf(parent));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);

    // "noborder" on a child: border style 5, placed at (0, 0) of the parent, no sizing.
    int32_t bare = engine->Windows().CreateWindowFromOptions(parent, 30, 40, 50, 50, "c", "child,noborder");
    CRecordPin record = engine->FindControl(bare - 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->win.borderStyle, 5);
    EXPECT_TRUE(record->win.noSizing);
    RECT placed{};
    GetWindowRect(record->handle, &placed);
    // GetWindowRect answers in screen coordinates, so the parent's client origin is mapped to the
    // screen before comparing. Had the requested 30, 40 been used, the child would sit that far
    // from this origin.
    POINT parentOrigin{0, 0};
    ClientToScreen(HandleOf(parent), &parentOrigin);
    EXPECT_EQ(placed.left, parentOrigin.x);
    EXPECT_EQ(placed.top, parentOrigin.y);

    // A sunken child keeps only its client edge.
    int32_t sunken = engine->Windows().CreateWindowFromOptions(parent, 0, 0, 50, 50, "c", "child,sunken");
    HWND sunkenHandle = HandleOf(sunken);
    // The whole extended style is compared, not a mask, so any additional edge bit fails the test.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(sunkenHandle, GWL_EXSTYLE)), WS_EX_CLIENTEDGE);
    DestroyEngineWindow(parent);
}

TEST(WindowCreation, DeletedOrMissingParentsAreRefused) {
    CEngineCore* engine = Engine();
    int32_t parent = NewWindow("hidden");
    ASSERT_TRUE(engine->Windows().DestroyControl(parent - 1, nullptr));
    EXPECT_FALSE(engine->Windows().DestroyControl(parent - 1, nullptr));  // twice: refused
    // Three kinds of unusable parent follow: one already destroyed, a number far above those in
    // use, and a negative one. Each must yield 0.
    EXPECT_EQ(engine->Windows().CreateWindowFromOptions(parent, 0, 0, 10, 10, "c", "child"), 0);
    EXPECT_EQ(engine->Windows().CreateWindowFromOptions(100000, 0, 0, 10, 10, "c", "child"), 0);
    EXPECT_EQ(engine->Windows().CreateWindowFromOptions(-5, 0, 0, 10, 10, "c", "child"), 0);
    DestroyEngineWindow(parent);
}

TEST(WindowCreation, BackgroundColoursInTheirForms) {
    // A colour of {-1, -1, -1} means that none was set. Commas serve two purposes: "Red,Blue" is
    // two colours, but "20,40,121" is the three parts of one. In the hexadecimal form the lowest
    // byte is red, so 0000FF reads as {255, 0, 0}.
    struct Case {
        const char* options;
        RgbColor first, second;
    } cases[] = {
        {"bgColor=Red,Blue", {255, 0, 0}, {0, 0, 255}},
        {"bgColor=20,40,121", {20, 40, 121}, {-1, -1, -1}},
        {"bgColor=\\x0000FF", {255, 0, 0}, {-1, -1, -1}},
        {"bgColor={0,128,0}, Yellow", {0, 128, 0}, {255, 255, 0}},
        {"bgColor=Red bgColor2=Blue", {255, 0, 0}, {0, 0, 255}},  // a second colour word counts too
        {"bgColor2=Blue", {-1, -1, -1}, {0, 0, 255}},
        {"fgColor=Red TextColor=Lime", {-1, -1, -1}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        int32_t number = NewWindow(c.options);
        CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record) << c.options;
        EXPECT_EQ(record->win.bgColor, c.first) << c.options;
        EXPECT_EQ(record->win.bgColor2, c.second) << c.options;
        DestroyEngineWindow(number);
    }
    int32_t text = NewWindow("fgColor=Red TextColor=Lime");
    EXPECT_EQ(WindowOf(text)->Surface().TextColor(), 0x00FF00u);  // TextColor wins
    DestroyEngineWindow(text);
}

TEST(WindowCreation, BackgroundColourIsWhatTheWindowShows) {
    int32_t solid = NewWindow("bgColor=Red", 60, 40);
    int32_t plain = NewWindow("", 60, 40);
    // Painting has to finish first, or the pixels read below could predate the background fill.
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(HandleOf(solid), 30, 20), 0x0000FFu);  // red (COLORREF)
    // A COLORREF keeps red in its lowest byte, so 0x792814 is red 20, green 40, blue 121.
    EXPECT_EQ(CTestDriver::WindowPixel(HandleOf(plain), 30, 20), 0x792814u);  // DefaultBgColor
    DestroyEngineWindow(solid);
    DestroyEngineWindow(plain);
}

TEST(WindowCreation, FlagWordsInsideQuotedValuesAreIgnored) {
    // Each quoted word would leave its own trace if it were taken as an option: hidden on
    // visibility, child and maximize on their style bits, noborder on the caption, and localwindow
    // on the owning thread.
    int32_t number = NewWindow("Name=\"x,hidden,child,noborder,localwindow\", Font=\"maximize\"");
    ASSERT_GT(number, 0);
    HWND hwnd = HandleOf(number);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_MAXIMIZE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetEngineGlobals().guiThreadId.load());
    CRecordPin record = Engine()->FindControl(number - 1);
    EXPECT_STREQ(record->name.GetText(), "x,hidden,child,noborder,localwindow");
    DestroyEngineWindow(number);
}

TEST(WindowCreation, FontWordMakesTheWindowsFont) {
    int32_t plain = NewWindow("hidden");
    int32_t styled = NewWindow("hidden Font=\"Courier New,24,bold\"");
    HFONT font = WindowOf(styled)->Fonts().Current();
    EXPECT_NE(font, WindowOf(plain)->Fonts().Current());
    LOGFONTW described{};
    ASSERT_GT(GetObjectW(font, sizeof described, &described), 0);
    // GDI uses the sign of lfHeight to tell character height from cell height; only the magnitude
    // is checked, so either form passes.
    EXPECT_EQ(std::abs(described.lfHeight), 24);
    EXPECT_EQ(described.lfWeight, FW_BOLD);
    EXPECT_STREQ(described.lfFaceName, L"Courier New");
    DestroyEngineWindow(plain);
    DestroyEngineWindow(styled);
}

TEST(WindowCreation, OptionTextOfAnyContentIsSafe) {
    // The array below keeps only the pointer from c_str(), so this string has to outlive the loop
    // and stay unmodified.
    std::string longValue = "Name=\"" + std::string(5000, 'a') + "\" bgColor=" + std::string(3000, '{');
    // Broken option text must still produce a window. The texts cover unclosed quotes, an empty
    // value, unbalanced braces, a negative number, very long values and an ID too large for 64
    // bits.
    const char* texts[] = {"\"",      "bgColor=",      "bgColor={{{{,,,,}", "ID=99999999999999999999",
                           "Font=\"", "AutoUpdate=-7", longValue.c_str()};
    for (const char* text : texts) {
        int32_t number = NewWindow(text);
        EXPECT_GT(number, 0) << text;
        DestroyEngineWindow(number);
    }
}

TEST(WindowCreation, LocalWindowsBelongToTheCallingThread) {
    DWORD owner = 0, self = 0;
    bool visible = false;
    // The window is created, queried and destroyed inside this thread because Win32 lets only the
    // creating thread call DestroyWindow on it.
    std::thread caller([&] {
        self = GetCurrentThreadId();
        int32_t number = NewWindow("localwindow");
        HWND hwnd = HandleOf(number);
        owner = GetWindowThreadProcessId(hwnd, nullptr);
        visible = IsWindowVisible(hwnd);
        DestroyWindow(hwnd);
    });
    // The join also makes the results written by the thread readable here without a data race.
    caller.join();
    EXPECT_EQ(owner, self);
    EXPECT_TRUE(visible);
}
