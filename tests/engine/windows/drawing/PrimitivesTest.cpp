// Drawing primitives and updates of engine windows, checked by the pixels they leave in the back
// buffer and on the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Bitmap.h"
#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

constexpr COLORREF kBackground = 0xFFFFFF;

using CorvTest::Engine;

class Primitives : public ::testing::Test {
protected:
    void Open(const char* options = "noautoupdate", int width = 240, int height = 180) {
        number = Engine()->Windows().CreateWindowFromOptions(0, 40, 40, width, height, "draw", options);
        ASSERT_GT(number, 0);
        CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        w = record->win.engineWindow;
        hwnd = record->handle;
        ASSERT_NE(w, nullptr);
        CTestDriver::WaitIdle();
        w->ClearClient(kBackground, -1);
    }
    void TearDown() override {
        if (hwnd != nullptr)
            SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }
    COLORREF Back(int x, int y) const { return GetPixel(w->Surface().MemoryDc(), x, y); }
    COLORREF Screen(int x, int y) const { return CTestDriver::WindowPixel(hwnd, x, y); }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Primitives, GradientClearsAreDrawnAgainByAClearWithoutColours) {
    Open();
    w->ClearClient(RGB(0, 0, 0), RGB(0, 0, 200));
    const int bottom = w->Size().ClientRect().bottom - 1;
    EXPECT_EQ(Back(10, 0), RGB(0, 0, 0));
    EXPECT_GT(GetBValue(Back(10, bottom)), 180);
    EXPECT_LT(GetBValue(Back(10, bottom / 4)), GetBValue(Back(10, bottom * 3 / 4)));
    const COLORREF middle = Back(10, bottom / 2);

    w->ClearClient(RGB(255, 0, 0), -1);  // a solid clear replaces it
    EXPECT_EQ(Back(10, bottom / 2), RGB(255, 0, 0));
    w->ClearClient(RGB(0, 0, 0), RGB(0, 0, 200));
    FillRect(w->Surface().MemoryDc(), &w->Size().ClientRect(),
             static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    w->ClearClient(-1, -1);  // the stored gradient again
    EXPECT_EQ(Back(10, bottom / 2), middle);
    EXPECT_EQ(w->Text().State().cursorX, 0);
    EXPECT_EQ(w->Text().State().cursorY, 0);
}

TEST_F(Primitives, GradientRectangles) {
    Open();
    EXPECT_FALSE(w->GradientFillRect(10, 10, 0, 20, RGB(255, 0, 0), RGB(0, 0, 255), true));
    EXPECT_FALSE(w->GradientFillRect(10, 10, 20, -1, RGB(255, 0, 0), RGB(0, 0, 255), true));
    EXPECT_EQ(Back(10, 10), kBackground);
    ASSERT_TRUE(w->GradientFillRect(10, 10, 100, 20, RGB(255, 0, 0), RGB(0, 0, 255), true));
    EXPECT_GT(GetRValue(Back(10, 15)), 240);
    EXPECT_GT(GetBValue(Back(109, 15)), 240);
    EXPECT_EQ(Back(10, 12), Back(10, 28));  // horizontal: constant down a column
    EXPECT_EQ(Back(110, 15), kBackground);  // right edge exclusive
    ASSERT_TRUE(w->GradientFillRect(10, 40, 20, 100, RGB(0, 255, 0), RGB(0, 0, 0), false));
    EXPECT_GT(GetGValue(Back(15, 40)), GetGValue(Back(15, 130)));
    EXPECT_EQ(Back(12, 60), Back(28, 60));  // vertical: constant along a row
}

TEST_F(Primitives, BlitsCopyPixelRowsInEitherOrder) {
    Open();
    // A 3 x 2 picture: top row red, bottom row blue, rows padded to 12 bytes.
    uint8_t topDown[24] = {};
    for (int x = 0; x < 3; ++x) {
        topDown[x * 3 + 2] = 255;       // first row red (B, G, R)
        topDown[12 + x * 3 + 0] = 255;  // second row blue
    }
    ASSERT_TRUE(w->BlitDIB(20, 20, 3, -2, topDown));
    EXPECT_EQ(Back(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(Back(22, 21), RGB(0, 0, 255));
    EXPECT_EQ(Back(23, 20), kBackground);
    ASSERT_TRUE(w->BlitDIB(40, 20, 3, 2, topDown));  // bottom-up: the first stored row is the bottom
    EXPECT_EQ(Back(40, 21), RGB(255, 0, 0));
    EXPECT_EQ(Back(40, 20), RGB(0, 0, 255));
    EXPECT_FALSE(w->BlitDIB(60, 20, 3, 2, nullptr));

    CBitmap bitmap = CBitmap::Create(4, 4);
    ASSERT_TRUE(bitmap.isValid());
    bitmap.pixels[1] = 200;  // the bottom-left pixel, green
    ASSERT_TRUE(w->DrawBitmap(80, 80, bitmap));
    EXPECT_EQ(Back(80, 83), RGB(0, 200, 0));
    EXPECT_EQ(Back(81, 80), RGB(0, 0, 0));
}

TEST_F(Primitives, PolygonsIgnoreTheOriginEllipsesDoNot) {
    Open();
    w->Surface().SetOrigin(100, 10);
    const POINT triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
    ASSERT_TRUE(w->DrawPolygon(triangle, 3, RGB(255, 0, 0), RGB(0, 0, 0), false));
    EXPECT_EQ(Back(20, 20), RGB(255, 0, 0));  // inside, where the points say
    EXPECT_EQ(Back(10, 30), RGB(0, 0, 0));    // the outline
    EXPECT_EQ(Back(55, 55), kBackground);     // outside the hypotenuse
    EXPECT_EQ(Back(120, 30), kBackground);

    ASSERT_TRUE(w->DrawEllipse(0, 50, 40, 40, RGB(0, 0, 255), -1, false));
    EXPECT_EQ(Back(120, 80), RGB(0, 0, 255));  // centre (20, 70) + origin (100, 10)
    EXPECT_EQ(Back(101, 61), kBackground);     // outside the corner of the bounding box
    EXPECT_EQ(Back(20, 70), kBackground);

    // Hollow: the outline only; a negative fill colour means the pen colour.
    w->Surface().SetOrigin(0, 0);
    w->Surface().SetPenColor(RGB(0, 128, 0));
    ASSERT_TRUE(w->DrawEllipse(150, 20, 40, 40, -1, -1, true));
    EXPECT_EQ(Back(170, 40), kBackground);
    EXPECT_EQ(Back(150, 40), RGB(0, 128, 0));
    EXPECT_FALSE(w->DrawPolygon(triangle, 1, 0, 0, false));
}

TEST_F(Primitives, UpdateNowCopiesTheBackBufferToTheWindow) {
    Open();
    w->UpdateNow();
    CTestDriver::WaitIdle();
    ASSERT_EQ(Screen(30, 30), kBackground);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT box{20, 20, 60, 60};
    FillRect(w->Surface().MemoryDc(), &box, red);
    DeleteObject(red);
    EXPECT_EQ(Screen(30, 30), kBackground);  // not yet on the window
    w->Input().SetCaptionDrag(true);
    w->UpdateNow();  // nothing while the caption is dragged
    EXPECT_EQ(Screen(30, 30), kBackground);
    w->Input().SetCaptionDrag(false);
    w->UpdateNow();
    EXPECT_EQ(Screen(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(Screen(70, 70), kBackground);
    EXPECT_EQ(w->Updates().Busy(), 0);
}

TEST_F(Primitives, PacedUpdatesWaitForTheirInterval) {
    Open();
    w->UpdateNow();
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT box{10, 10, 30, 30};
    FillRect(w->Surface().MemoryDc(), &box, blue);
    DeleteObject(blue);
    w->Updates().MarkDrawn();  // drawn behind the engine's back: marked pending by hand
    w->Updates().SetLastPaced(Platform::ClockMs());
    EXPECT_FALSE(w->PacedUpdate(10000, true, false));
    EXPECT_EQ(Screen(15, 15), kBackground);
    EXPECT_TRUE(w->PacedUpdate(0, true, false));
    EXPECT_EQ(Screen(15, 15), RGB(0, 0, 255));
}

TEST_F(Primitives, TheLastRemovedAutoUpdateWindowStopsTheTimer) {
    Open("");
    CEngineWindow* first = w;
    HWND firstHandle = hwnd;
    int32_t second = Engine()->Windows().CreateWindowFromOptions(0, 300, 40, 100, 100, "second", "");
    ASSERT_GT(second, 0);
    CRecordPin secondRecord = Engine()->FindControl(second - 1);
    ASSERT_TRUE(secondRecord);
    CEngineWindow* other = secondRecord->win.engineWindow;

    first->SetAutoUpdate(true, true);
    other->SetAutoUpdate(true, true);
    EXPECT_TRUE(Engine()->Windows().AutoUpdateTimerRunning());
    EXPECT_EQ(first->Updates().Interval(), 0);  // the timer paces it
    Engine()->Windows().RemoveAutoUpdate(first);
    EXPECT_TRUE(Engine()->Windows().AutoUpdateTimerRunning());
    Engine()->Windows().RemoveAutoUpdate(first);  // not in the list: nothing changes
    EXPECT_TRUE(Engine()->Windows().AutoUpdateTimerRunning());
    Engine()->Windows().RemoveAutoUpdate(other);
    EXPECT_FALSE(Engine()->Windows().AutoUpdateTimerRunning());

    HWND otherHandle = secondRecord->handle;
    secondRecord.Release();
    SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(otherHandle));
    EXPECT_EQ(firstHandle, hwnd);
}

TEST_F(Primitives, TheBackBufferNeverShrinks) {
    Open();
    const SIZE start = w->GetBackBufferSize();
    EXPECT_TRUE(w->GrowBackBuffer(start.cx / 2, start.cy / 2));
    EXPECT_EQ(w->GetBackBufferSize().cx, start.cx);
    EXPECT_EQ(w->GetBackBufferSize().cy, start.cy);
    EXPECT_TRUE(w->GrowBackBuffer(start.cx + 50, start.cy / 2));
    EXPECT_EQ(w->GetBackBufferSize().cx, start.cx + 50);
    EXPECT_EQ(w->GetBackBufferSize().cy, start.cy);
    SIZE client{};
    EXPECT_TRUE(w->GetClientSize(&client));
    EXPECT_EQ(client.cx, w->Size().ClientRect().right);
}

// Where a canvas of both the old size and the new would pass the size limit, the new size alone is
// taken: the buffer is made again at it (the drawing dropped, the background in), its pixels for what
// the window shows of it. A size past the limit itself is still refused.
TEST_F(Primitives, ACanvasThatCannotHoldTheOldSizeTooIsMadeAgainAtTheNewOne) {
    Open("noautoupdate", 240, 180);
    const SIZE client{w->Size().ClientRect().right, w->Size().ClientRect().bottom};
    ASSERT_TRUE(w->GrowBackBuffer(16384, 16384));
    w->Surface().SelectBrush(RGB(0, 0, 90));
    ASSERT_TRUE(w->FillRectangle(2, 2, 10, 10, RGB(200, 0, 0), -1, false));
    ASSERT_EQ(Back(5, 5), RGB(200, 0, 0));

    ASSERT_TRUE(w->GrowBackBuffer(32767, 10));
    EXPECT_EQ(w->GetBackBufferSize().cx, 32767);
    EXPECT_EQ(w->GetBackBufferSize().cy, 10);
    EXPECT_EQ(w->Surface().PixelWidth(), client.cx);
    EXPECT_EQ(w->Surface().PixelHeight(), 10);
    EXPECT_EQ(Back(5, 5), RGB(0, 0, 90));

    EXPECT_FALSE(w->GrowBackBuffer(32767, 8193));
    EXPECT_EQ(w->GetBackBufferSize().cy, 10);
    ASSERT_TRUE(w->FillRectangle(2, 2, 10, 5, RGB(0, 160, 0), -1, false));
    EXPECT_EQ(Back(5, 5), RGB(0, 160, 0));
}

// The canvas may be far larger than the window (a new window's is the desktop): pixels are kept
// for the part the window shows and grow with it, keeping what was drawn; the new part gets the
// background.
TEST_F(Primitives, TheBackBufferHasPixelsForWhatTheWindowShowsAndGrowsWithIt) {
    Open("noautoupdate,resizable", 240, 180);
    const SIZE client{w->Size().ClientRect().right, w->Size().ClientRect().bottom};
    ASSERT_TRUE(w->GrowBackBuffer(1900, 1000));
    EXPECT_EQ(w->GetBackBufferSize().cx, 1900);
    EXPECT_EQ(w->Surface().PixelWidth(), client.cx);
    EXPECT_EQ(w->Surface().PixelHeight(), client.cy);
    w->Surface().SelectBrush(RGB(0, 0, 90));
    ASSERT_TRUE(w->FillRectangle(client.cx - 20, client.cy - 20, 10, 10, RGB(200, 0, 0), -1, false));

    ASSERT_TRUE(Engine()->Windows().WindowResize(RecordId(number - 1), 700, 500, false));
    CTestDriver::WaitIdle();
    const SIZE grown{w->Size().ClientRect().right, w->Size().ClientRect().bottom};
    ASSERT_GT(grown.cx, client.cx);
    EXPECT_EQ(w->Surface().PixelWidth(), grown.cx);
    EXPECT_EQ(w->Surface().PixelHeight(), grown.cy);
    EXPECT_EQ(Back(client.cx - 15, client.cy - 15), RGB(200, 0, 0));
    EXPECT_EQ(Back(grown.cx - 5, grown.cy - 5), RGB(0, 0, 90));
    EXPECT_EQ(Back(5, grown.cy - 5), RGB(0, 0, 90));

    // Shrinking keeps the pixels; a canvas no bitmap could hold is refused and changes nothing.
    ASSERT_TRUE(Engine()->Windows().WindowResize(RecordId(number - 1), 300, 200, false));
    CTestDriver::WaitIdle();
    EXPECT_EQ(w->Surface().PixelWidth(), grown.cx);
    EXPECT_FALSE(w->GrowBackBuffer(40000, 100));
    EXPECT_EQ(w->GetBackBufferSize().cx, 1900);
}

// A pen of any width, and a shape reaching to the end of the int range, draw without a sum leaving
// the int range (the sanitized run stops at any overflow); the window draws on afterwards.
TEST_F(Primitives, ExtremePenWidthsAndPlacesDrawWithinTheIntRange) {
    Open();
    ASSERT_TRUE(CEngineWindow::SetPenSize(w, INT32_MAX));
    const POINT triangle[3] = {{10, 10}, {60, 10}, {30, 50}};
    EXPECT_TRUE(w->DrawLine(0, 0, 50, 50, RGB(200, 0, 0)));
    EXPECT_TRUE(w->LineTo(80, 20, RGB(200, 0, 0)));
    EXPECT_TRUE(w->DrawEllipse(40, 30, 20, 20, RGB(200, 0, 0), RGB(0, 0, 200), false));
    EXPECT_TRUE(w->FillRectangle(5, 5, 10, 10, RGB(200, 0, 0), RGB(0, 0, 200), false));
    EXPECT_TRUE(w->DrawTriangle(triangle, RGB(200, 0, 0), RGB(0, 0, 200), true));
    EXPECT_TRUE(w->GradientFillRect(INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX, 0, 0xFF, true));
    ASSERT_TRUE(CEngineWindow::SetPenSize(w, 1));
    w->ClearClient(kBackground, -1);
    ASSERT_TRUE(w->FillRectangle(20, 20, 30, 30, RGB(0, 160, 0), -1, false));
    EXPECT_EQ(Back(35, 35), RGB(0, 160, 0));
}

// A drawing call beyond the pixels grows them as far as it reaches, no further, and never past the
// canvas; a call wholly off the canvas grows nothing.
TEST_F(Primitives, DrawingBeyondThePixelsGrowsThemAsFarAsItReaches) {
    Open("noautoupdate", 240, 180);
    ASSERT_TRUE(w->GrowBackBuffer(1900, 1000));
    const SIZE before{w->Surface().PixelWidth(), w->Surface().PixelHeight()};
    w->Surface().SelectBrush(RGB(0, 0, 90));
    ASSERT_TRUE(w->FillRectangle(5000, 20, 10, 10, RGB(200, 0, 0), -1, false));
    EXPECT_EQ(w->Surface().PixelWidth(), before.cx);
    ASSERT_TRUE(w->FillRectangle(1000, 300, 20, 20, RGB(200, 0, 0), -1, false));
    EXPECT_GE(w->Surface().PixelWidth(), 1020);
    EXPECT_LT(w->Surface().PixelWidth(), 1100);
    EXPECT_GE(w->Surface().PixelHeight(), 320);
    EXPECT_EQ(Back(1010, 310), RGB(200, 0, 0));
    EXPECT_EQ(Back(900, 10), RGB(0, 0, 90));
    ASSERT_TRUE(w->DrawLine(100, 900, 100, 5000, RGB(200, 0, 0)));
    EXPECT_EQ(w->Surface().PixelHeight(), 1000);
}

TEST_F(Primitives, CloseQueriesAndBufferModes) {
    Open();
    EXPECT_TRUE(CEngineWindow::IsClosing(nullptr));
    EXPECT_FALSE(CEngineWindow::IsClosing(w));
    w->CloseState().SetButtonPressed(true);
    EXPECT_TRUE(w->CloseButtonPressed(true));
    EXPECT_TRUE(w->CloseButtonPressed(false));
    EXPECT_FALSE(w->CloseButtonPressed(false));

    w->Updates().SetImmediate(false);
    w->SkipNextUpdate();
    EXPECT_FALSE(w->Updates().SkipPending());
    w->Updates().SetImmediate(true);
    w->SkipNextUpdate();
    EXPECT_TRUE(w->Updates().SkipPending());
    w->Updates().SetImmediate(false);
    w->Updates().SetSkipPending(false);

    EXPECT_EQ(w->SetBufferMode1(false), 1);
    EXPECT_EQ(w->Updates().BufferMode(), 1);
    EXPECT_EQ(w->Surface().CurrentDc(),
              w->Surface().WindowDc());  // buffer mode 1 and not covered: direct drawing
    EXPECT_FALSE(w->Updates().BackBufferReady());
    EXPECT_EQ(w->DisableAutoUpdate(true), 1);
    EXPECT_FALSE(w->Updates().Enabled());
    w->DisableAutoUpdate(false);
}

TEST_F(Primitives, MenusAreAttachedAndFilledByPosition) {
    Open();
    ControlRecord request{};
    request.type = kControlMenu;
    request.menu.menu = CreateMenu();
    request.menu.window = hwnd;
    const int32_t menuId = Engine()->Windows().AddControlRecord(request, w)->id + 1;
    EXPECT_EQ(Engine()->Windows().GetMenuHandle(menuId), request.menu.menu);
    EXPECT_EQ(Engine()->Windows().AttachMenu(menuId), 1);
    EXPECT_EQ(GetMenu(hwnd), request.menu.menu);
    EXPECT_EQ(Engine()->Windows().AttachMenu(number), 0);  // a window, not a menu

    for (int item = 1; item <= 4; ++item)
        EXPECT_EQ(Engine()->Windows().InsertMenuItem(menuId, "item", 100 + item, nullptr),
                  1);  // appended in order
    HMENU popup = CreateMenu();
    EXPECT_EQ(Engine()->Windows().InsertMenuItem(menuId, "Tools", reinterpret_cast<UINT_PTR>(popup),
                                                 "Position=3 popup"),
              1);
    ASSERT_EQ(GetMenuItemCount(request.menu.menu), 5);
    EXPECT_EQ(GetMenuItemID(request.menu.menu, 0), 101u);
    EXPECT_EQ(GetSubMenu(request.menu.menu, 3), popup);
    EXPECT_EQ(GetMenuItemID(request.menu.menu, 4), 104u);
    EXPECT_EQ(Engine()->Windows().InsertMenuItem(number, "x", 1, nullptr), 0);

    // The window's last chosen item, peeked or read and cleared.
    w->MenuSelection().Select(102);
    EXPECT_EQ(Engine()->Windows().GetSelectedMenuItem(number - 1), 102);
    EXPECT_TRUE(Engine()->Windows().MenuItemSelected(number - 1, true));
    EXPECT_TRUE(Engine()->Windows().MenuItemSelected(number - 1, false));
    EXPECT_FALSE(Engine()->Windows().MenuItemSelected(number - 1, false));
    EXPECT_EQ(Engine()->Windows().GetSelectedMenuItem(menuId - 1), 0);
}

}  // namespace
}  // namespace Corv
