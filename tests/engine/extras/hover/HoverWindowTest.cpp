#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "core/Bitmap.h"
#include "engine/extras/HoverWindow.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/HoverService.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;

CEngineCore* HoverEngine() {
    InstallHoverWindowService();  // before the host is built
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

void OnGuiThread(std::function<void()> work) {
    HoverEngine()->Windows().RunFunctionOnGuiThread(
        [](void* p) { (*static_cast<std::function<void()>*>(p))(); }, &work);
}

int Channel(COLORREF c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}
bool Near(COLORREF c, int r, int g, int b, int tolerance) {
    return std::abs(Channel(c, 0) - r) <= tolerance && std::abs(Channel(c, 8) - g) <= tolerance &&
           std::abs(Channel(c, 16) - b) <= tolerance;
}

// A pixel of an item of the built-in container "HoverWindow" as the hover window reads it (stored
// row `row` serves picture row `row`), as a COLORREF; 0 when the item is missing or smaller.
COLORREF ContainerPixel(const char* key, int x, int row) {
    const BuiltinContainer* c = FindBuiltinContainer("HoverWindow");
    PgrHandle handle;
    CBitmap item;
    if (c == nullptr || handle.Open(c->data, c->size) != 0) return 0;
    handle.GetBitmap(item, key);
    if (item.pixels == nullptr || x >= item.width || row >= item.height) return 0;
    const uint8_t* p = item.pixels + static_cast<size_t>(row) * item.stride + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
}

// A screen of 800 x 600 covered by a green (0, 255, 0) engine window, and a hover window that knows that
// screen.
class HoverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        HoverEngine();
        CTestDriver::SetScreenSize(kScreenW, kScreenH);
        backdrop = HoverEngine()->Windows().CreateWindowFromOptions(1, 0, 0, kScreenW, kScreenH, "backdrop",
                                                                    "nocaption,noborder,bgColor=Green");
        OnGuiThread([] {
            hover = new CHoverWindow();
            hover->Create(HoverEngine());
            hover->LoadResources();
        });
        CTestDriver::WaitIdle();
    }
    void TearDown() override {
        OnGuiThread([] { hover->ShowHoverText(true, "x"); });
        CTestDriver::WaitIdle();
    }

    // Shows the text with the pointer at (x, y); the time the request took, in ms.
    static int ShowAt(int x, int y, const char* text, bool* result = nullptr) {
        CTestDriver::MoveMouse(x, y);
        CTestDriver::WaitIdle();
        static bool answer;
        int32_t start = Platform::ClockMs();
        OnGuiThread([text] { answer = hover->ShowHoverText(false, text); });
        int elapsed = Platform::ClockMs() - start;
        if (result != nullptr) *result = answer;
        CTestDriver::WaitIdle();
        return elapsed;
    }
    static RECT Rect() {
        RECT r{};
        GetWindowRect(hover->GetWindowHandle(), &r);
        return r;
    }
    static COLORREF Pixel(int x, int y) { return CTestDriver::WindowPixel(hover->GetWindowHandle(), x, y); }

    static inline int32_t backdrop = 0;
    static inline CHoverWindow* hover = nullptr;
};

TEST_F(HoverTest, LabelSitsBelowRightOfThePointerAndMovesInsideTheScreenEdges) {
    ShowAt(100, 100, "Hover help");
    RECT r = Rect();
    const int W = r.right - r.left;
    EXPECT_EQ(r.left, 105);
    EXPECT_EQ(r.top, 105);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_GT(W, 32);
    struct Case {
        int cursorX, cursorY, left, top;
    };
    const Case cases[] = {
        {790, 300, kScreenW - W, 255},                   // right edge: to the edge and 50 up
        {790, 20, kScreenW - W, 75},                     // 50 up would leave the screen: 50 down instead
        {100, 590, 105, kScreenH - 40},                  // bottom edge: up until the 40 rows fit
        {790, 590, kScreenW - W, 545},                   // both
        {kScreenW - W - 6, 300, kScreenW - W - 1, 305},  // just fits
    };
    for (const Case& c : cases) {
        ShowAt(c.cursorX, c.cursorY, "Hover help");
        r = Rect();
        EXPECT_EQ(r.left, c.left) << c.cursorX << "," << c.cursorY;
        EXPECT_EQ(r.top, c.top) << c.cursorX << "," << c.cursorY;
        EXPECT_EQ(r.right - r.left, W);
    }
}

TEST_F(HoverTest, FadeEndsOnTheComposedLabelOverTheCapturedScreen) {
    bool result = false;
    int elapsed = ShowAt(100, 100, "Hover help", &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(hover->IsShown());
    EXPECT_EQ(hover->FadeStepsDrawn(), 13);
    // Each step waits 15 ms: a busy machine only makes the fade longer (1 ms for the clock's
    // rounding).
    EXPECT_GE(elapsed, 13 * 15 - 1);
    HWND hwnd = hover->GetWindowHandle();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(flags, LWA_ALPHA);

    const int W = Rect().right - Rect().left;
    // Below the shadow the captured green shows as it is.
    EXPECT_TRUE(Near(Pixel(W / 2, 37), 0, 254, 0, 2));
    // The shadow darkens the capture under the label's lower edge.
    int shaded = Channel(Pixel(W / 2, 30), 8);
    EXPECT_GT(shaded, 80);
    EXPECT_LT(shaded, 235);
    // The label's top rows show the container's wallpaper (through a full label mask: p * 255 >> 8),
    // not the screen.
    const COLORREF paper = ContainerPixel("Bitmaps:Wallpaper2", W - 20, 2);
    ASSERT_EQ(ContainerPixel("Bitmaps:Middle", 0, 2) & 0xFF, 255u);
    EXPECT_TRUE(Near(Pixel(W - 20, 2), Channel(paper, 0) * 255 >> 8, Channel(paper, 8) * 255 >> 8,
                     Channel(paper, 16) * 255 >> 8, 1))
        << std::hex << Pixel(W - 20, 2) << " " << paper;
    // The text is drawn in its light colour over the dark label; nothing else there is bright.
    int textPixels = 0, brightOutside = 0;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < W; ++x) {
            COLORREF c = Pixel(x, y);
            bool bright = Channel(c, 0) > 180 && Channel(c, 16) > 150;
            (y >= 5 && y <= 21 && x >= 13 ? textPixels : brightOutside) += bright;
        }
    EXPECT_GT(textPixels, 30);
    EXPECT_EQ(brightOutside, 0);
}

TEST_F(HoverTest, AWheelMessageWaitingForTheFocusWindowEndsTheFadeAfterItsStep) {
    HWND backdropWindow = nullptr;
    if (CRecordPin record = HoverEngine()->FindControl(backdrop - 1)) backdropWindow = record->handle;
    CTestDriver::MoveMouse(100, 100);
    CTestDriver::WaitIdle();
    static bool answer;
    OnGuiThread([backdropWindow] {
        SetFocus(backdropWindow);
        PostMessageW(backdropWindow, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
        answer = hover->ShowHoverText(false, "Hover help");
    });
    CTestDriver::WaitIdle();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(hover->IsShown());          // counts as shown
    EXPECT_EQ(hover->FadeStepsDrawn(), 1);  // the message waited from before the first step
    // The label stays at the first step's blend: the captured screen.
    const int W = Rect().right - Rect().left;
    EXPECT_TRUE(Near(Pixel(W - 20, 2), 0, 254, 0, 2));
}

TEST_F(HoverTest, RequestsThatShowNothing) {
    bool result = true;
    ShowAt(100, 100, "", &result);
    EXPECT_FALSE(result);
    ShowAt(100, 100, nullptr, &result);
    EXPECT_FALSE(result);
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));
    static bool hidden;
    OnGuiThread([] { hidden = hover->ShowHoverText(true, nullptr); });
    EXPECT_TRUE(hidden);  // nothing shown: nothing to do
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));

    // A picture wider than 1199 pixels is refused; the window stays hidden and transparent.
    ShowAt(100, 100, std::string(200, 'W').c_str(), &result);
    EXPECT_FALSE(result);
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));
    BYTE alpha = 255;
    GetLayeredWindowAttributes(hover->GetWindowHandle(), nullptr, &alpha, nullptr);
    EXPECT_EQ(alpha, 0);

    // Before its resources are loaded a hover window refuses everything.
    static bool notReady;
    OnGuiThread([] {
        CHoverWindow fresh;
        fresh.Create(HoverEngine());
        notReady = !fresh.ShowHoverText(false, "text") && !fresh.ShowHoverText(true, "text");
        DestroyWindow(fresh.GetWindowHandle());
    });
    EXPECT_TRUE(notReady);
}

TEST_F(HoverTest, TheFirstLabelOfANewWindowStaysAfterItsFirstPaint) {
    CTestDriver::MoveMouse(300, 300);
    CTestDriver::WaitIdle();
    static CHoverWindow* fresh;
    OnGuiThread([] {
        fresh = new CHoverWindow();
        fresh->Create(HoverEngine());
        fresh->LoadResources();
        fresh->ShowHoverText(false, "First");
    });
    CTestDriver::WaitIdle();  // the window's first WM_PAINT
    HWND hwnd = fresh->GetWindowHandle();
    RECT r{};
    GetWindowRect(hwnd, &r);
    const COLORREF paper = ContainerPixel("Bitmaps:Wallpaper2", 20, 2);
    EXPECT_TRUE(Near(CTestDriver::WindowPixel(hwnd, r.right - r.left - 20, 2), Channel(paper, 0) * 255 >> 8,
                     Channel(paper, 8) * 255 >> 8, Channel(paper, 16) * 255 >> 8, 1));
    EXPECT_TRUE(Near(CTestDriver::WindowPixel(hwnd, (r.right - r.left) / 2, 37), 0, 254, 0, 2));
    OnGuiThread([] {
        DestroyWindow(fresh->GetWindowHandle());
        delete fresh;
    });
    CTestDriver::WaitIdle();
}

TEST_F(HoverTest, HideTakesTheLabelDown) {
    ShowAt(100, 100, "Hover help");
    ASSERT_TRUE(IsWindowVisible(hover->GetWindowHandle()));
    static bool result;
    OnGuiThread([] { result = hover->ShowHoverText(true, nullptr); });
    EXPECT_TRUE(result);
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));
    EXPECT_FALSE(hover->IsShown());
}

TEST_F(HoverTest, TheFifthMouseMoveOverTheLabelHidesIt) {
    ShowAt(100, 100, "Hover help");
    ASSERT_TRUE(hover->IsTracking());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsWindowVisible(hover->GetWindowHandle())) << "move " << i;
        CTestDriver::MoveMouse(110 + 3 * i, 120);
        CTestDriver::WaitIdle();
    }
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));
    EXPECT_FALSE(hover->IsShown());
}

TEST_F(HoverTest, LosingTheCaptureHidesTheLabel) {
    ShowAt(100, 100, "Hover help");
    HWND backdropWindow = nullptr;
    if (CRecordPin record = HoverEngine()->FindControl(backdrop - 1)) backdropWindow = record->handle;
    OnGuiThread([backdropWindow] {
        SetCapture(hover->GetWindowHandle());
        SetCapture(backdropWindow);
        ReleaseCapture();
    });
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindowVisible(hover->GetWindowHandle()));
    EXPECT_FALSE(hover->IsShown());
    EXPECT_FALSE(hover->IsTracking());
}

TEST_F(HoverTest, TheHostHasItsHoverWindowForControlsHoverTexts) {
    CWinEngineHost* host = GetEngineGlobals().host.load();
    ASSERT_NE(host->hoverWindow, nullptr);
    auto* hover = dynamic_cast<CHoverWindow*>(host->hoverWindow);
    ASSERT_NE(hover, nullptr);
    HWND hwnd = hover->GetWindowHandle();
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Hover Win");
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    CTestDriver::MoveMouse(200, 200);
    CTestDriver::WaitIdle();
    OnGuiThread([host] { ShowHostHoverText(host, false, "Tip"); });
    EXPECT_TRUE(IsWindowVisible(hwnd));
    OnGuiThread([host] { ShowHostHoverText(host, true, "Tip"); });
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

}  // namespace
