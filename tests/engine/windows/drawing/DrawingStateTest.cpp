// The drawing state of an engine window and its way to the screen: the colour and font rings, the
// clip region over every primitive, the primitives' own rules, the auto-update step, flushes and
// paced updates, painting, and the switch to the memory surface. Checked by the pixels of the back
// buffer (read from its bits, which no clip hides) and of the window.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindows.h"

namespace Corv {
namespace {

using CorvTest::Engine;
using Platform::CTestDriver;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

class DrawingState : public ::testing::Test {
protected:
    // A visible window of 240 x 180 in manual update mode, cleared to white on the screen too.
    void Open(const char* options = "noautoupdate") {
        number = Engine()->Windows().CreateWindowFromOptions(1, 40, 40, 240, 180, "state", options);
        ASSERT_GT(number, 0);
        CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        w = record->win.engineWindow;
        hwnd = record->handle;
        CTestDriver::WaitIdle();
        w->ClearClient(kWhite, -1);
        w->PacedUpdate(0, true, false);
        w->Updates().ClearDrawn();
    }
    void TearDown() override {
        if (hwnd != nullptr)
            SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }
    // The back buffer's pixel from its bits (a clip region hides nothing here).
    COLORREF Back(int x, int y) const {
        const CDrawingSurface& s = w->Surface();
        const uint32_t p = s.DibBits()[static_cast<size_t>(y) * static_cast<size_t>(s.DibStride() / 4) +
                                       static_cast<size_t>(x)];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
    COLORREF Screen(int x, int y) const { return CTestDriver::WindowPixel(hwnd, x, y); }
    // 24-bit rows of a w x h picture of one colour, each row padded to 4 bytes.
    static std::vector<uint8_t> Pixels(int width, int height, COLORREF colour) {
        const int stride = (width * 3 + 3) & ~3;
        std::vector<uint8_t> bits(static_cast<size_t>(stride * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &bits[static_cast<size_t>(y * stride + x * 3)];
                p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
            }
        return bits;
    }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(DrawingState, TheColourRingPopsInReverseOrderAndRefusesAFullPush) {
    Open();
    CDrawingSurface& s = w->Surface();
    s.SetTextColor(RGB(1, 1, 1));
    s.SetBgColor(RGB(2, 2, 2));
    EXPECT_FALSE(w->Rings().Made());  // a window that never pushes keeps no rings
    ASSERT_TRUE(CEngineWindow::PushColors(w, RGB(10, 0, 0), RGB(20, 0, 0)));
    EXPECT_TRUE(w->Rings().Made());
    ASSERT_TRUE(CEngineWindow::PushColors(w, RGB(30, 0, 0), -1));  // -1 keeps the background
    EXPECT_EQ(s.TextColor(), RGB(30, 0, 0));
    EXPECT_EQ(s.BgColor(), RGB(20, 0, 0));
    EXPECT_EQ(GetTextColor(w->GetDrawingDc()), RGB(30, 0, 0));
    EXPECT_TRUE(CEngineWindow::PopColors(w, 0));  // a count of 0 pops one
    EXPECT_EQ(s.TextColor(), RGB(10, 0, 0));
    EXPECT_EQ(s.BgColor(), RGB(20, 0, 0));
    EXPECT_TRUE(CEngineWindow::PopColors(w, 1));
    EXPECT_EQ(s.TextColor(), RGB(1, 1, 1));
    EXPECT_EQ(s.BgColor(), RGB(2, 2, 2));
    EXPECT_TRUE(CEngineWindow::PopColors(w, 1));  // empty: the current colours again
    EXPECT_EQ(s.TextColor(), RGB(1, 1, 1));

    for (int i = 0; i < CDrawingRings::kCapacity; ++i)
        ASSERT_TRUE(CEngineWindow::PushColors(w, RGB(0, i, 0), -1));
    EXPECT_FALSE(CEngineWindow::PushColors(w, RGB(9, 9, 9), RGB(9, 9, 9)));
    EXPECT_EQ(s.TextColor(), RGB(0, CDrawingRings::kCapacity - 1, 0));  // the refused push changed nothing
    EXPECT_TRUE(CEngineWindow::PopColors(w, 1000));  // clamped to the capacity: back to the start
    EXPECT_EQ(s.TextColor(), RGB(1, 1, 1));
    EXPECT_EQ(w->Rings().Colours().Stored(), 0);
    EXPECT_FALSE(CEngineWindow::PushColors(nullptr, 0, 0));
    EXPECT_FALSE(CEngineWindow::PopColors(nullptr, 1));
}

TEST_F(DrawingState, TheFontRingKeepsTheFontsItReplaced) {
    Open();
    const HFONT original = w->GetCurrentFont();
    const HFONT big = w->GetFont("Arial,30", nullptr, 1);
    const HFONT small = w->GetFont("Arial,9", nullptr, 1);
    ASSERT_NE(big, small);
    EXPECT_EQ(w->PushFont(big), big);
    EXPECT_EQ(w->GetCurrentFont(), big);
    EXPECT_EQ(w->PushFont(small), small);
    EXPECT_EQ(w->PushFont(nullptr), nullptr);  // pushes the current font, selects nothing
    EXPECT_EQ(w->GetCurrentFont(), small);
    EXPECT_EQ(w->PopFont(2), big);
    EXPECT_EQ(w->GetCurrentFont(), big);
    EXPECT_EQ(w->PopFont(0), original);
    EXPECT_EQ(w->PopFont(1), original);  // empty: the current font again
    EXPECT_EQ(w->SetFont(nullptr), nullptr);
    EXPECT_EQ(w->GetCurrentFont(), original);

    for (int i = 0; i < CDrawingRings::kCapacity; ++i) w->PushFont(nullptr);
    EXPECT_EQ(w->PushFont(big), big);  // full: the font is selected, the current one returned
    EXPECT_EQ(w->Rings().Fonts().Stored(), CDrawingRings::kCapacity);
    w->PopFont(CDrawingRings::kCapacity);
}

TEST_F(DrawingState, SettersKeepTheirRules) {
    Open();
    w->SetWritePosDirect(5, 6);
    w->SetWritePos(INT32_MIN, 40);
    EXPECT_EQ(w->Text().State().cursorX, 5);
    EXPECT_EQ(w->Text().State().cursorY, 40);
    w->SetWriteColumn(3);
    EXPECT_EQ(w->Text().State().cursorX, 3 * 2 * w->Text().State().halfCharWidth);
    EXPECT_TRUE(CEngineWindow::SetPenSize(w, -3));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 0);
    EXPECT_EQ(CEngineWindow::GetPenSize(nullptr), 0);
    EXPECT_FALSE(CEngineWindow::SetPenSize(nullptr, 2));
    w->SetBkMode(OPAQUE);
    EXPECT_EQ(w->GetBkMode(), OPAQUE);
    w->SetBkMode(TRANSPARENT);
    EXPECT_EQ(w->GetBkMode(), TRANSPARENT);
    w->SetUpdateMode(1);
    EXPECT_TRUE(w->Updates().Immediate());
    EXPECT_EQ(w->Updates().Mode(), 2);
    w->SetUpdateMode(0);
    EXPECT_FALSE(w->Updates().Immediate());
    EXPECT_EQ(w->Updates().Mode(), 0);
    EXPECT_FALSE(CEngineWindow::SetBlitMode(nullptr, true));
    EXPECT_FALSE(CEngineWindow::SetTextOutputFlag(nullptr, 1));
}

TEST_F(DrawingState, RectanglesTakeTheirColoursAndLeaveTheRightAndBottomEdges) {
    Open();
    w->Surface().SetPenColor(kGreen);
    CEngineWindow::SetPenSize(w, 1);
    ASSERT_TRUE(w->FillRectangle(10, 10, 20, 20, -1, -1, false));  // fill: drawing colour; outline: fill
    EXPECT_EQ(Back(10, 10), kGreen);
    EXPECT_EQ(Back(20, 20), kGreen);
    EXPECT_EQ(Back(29, 29), kGreen);
    EXPECT_EQ(Back(30, 20), kWhite);
    EXPECT_EQ(Back(20, 30), kWhite);
    ASSERT_TRUE(w->FillRectangle(40, 10, 20, 20, kRed, kBlue, false));
    EXPECT_EQ(Back(40, 20), kBlue);
    EXPECT_EQ(Back(50, 20), kRed);
    ASSERT_TRUE(w->FillRectangle(70, 10, 20, 20, kRed, kBlue, true));  // hollow
    EXPECT_EQ(Back(70, 20), kBlue);
    EXPECT_EQ(Back(80, 20), kWhite);
    const POINT quad[4] = {{100, 10}, {140, 10}, {140, 50}, {100, 50}};
    ASSERT_TRUE(w->DrawQuad(quad, kRed, -1, true));
    EXPECT_EQ(Back(120, 30), kRed);
    const POINT triangle[3] = {{150, 10}, {190, 10}, {150, 50}};
    ASSERT_TRUE(w->DrawTriangle(triangle, kBlue, kBlue, false));  // outline only
    EXPECT_EQ(Back(155, 20), kWhite);
    EXPECT_EQ(Back(150, 30), kBlue);
    // Sizes no rectangle can have draw nothing and end without a fault.
    EXPECT_TRUE(w->FillRectangle(10, 100, -50, -50, kRed, -1, false));
    EXPECT_TRUE(w->FillRectangle(INT_MAX, INT_MAX, INT_MAX, INT_MAX, kRed, -1, false));
    EXPECT_TRUE(w->FillRectangle(INT_MIN, INT_MIN, INT_MIN, 5, kRed, -1, false));
    EXPECT_EQ(Screen(20, 20), kWhite);  // manual mode: all of it stays in the back buffer
}

TEST_F(DrawingState, ClippingLimitsEveryPrimitive) {
    Open();
    ASSERT_TRUE(w->SetClipRegion(50, 50, 150, 120, false));
    EXPECT_FALSE(w->SetClipRegion(0, 0, 10, 10, false));  // a region is set already
    EXPECT_EQ(w->Text().State().cursorX, 0);

    const POINT quad[4] = {{0, 0}, {239, 0}, {239, 179}, {0, 179}};
    const POINT triangle[3] = {{0, 0}, {239, 0}, {0, 179}};
    const std::vector<uint8_t> bits = Pixels(4, 4, kBlue);
    struct Primitive {
        const char* what;
        std::function<void()> draw;
        COLORREF colour;
    } primitives[] = {
        {"rectangle", [&] { w->FillRectangle(0, 0, 240, 180, kRed, -1, false); }, kRed},
        {"quad", [&] { w->DrawQuad(quad, kBlue, -1, true); }, kBlue},
        {"triangle", [&] { w->DrawTriangle(triangle, kGreen, -1, true); }, kGreen},
        {"ellipse", [&] { w->DrawEllipse(-100, -100, 440, 380, kRed, -1, false); }, kRed},
        {"stretched DIB",
         [&] {
             w->StretchBlitDIB(POINT{0, 0}, SIZE{240, 180}, POINT{0, 0}, SIZE{4, 4}, bits.data(), SIZE{4, 4});
         },
         kBlue},
        {"pixels",
         [&] {
             for (int x : {10, 60, 149, 150, 200}) w->SetPixel(x, 60, kGreen);
         },
         kGreen},
    };
    for (const Primitive& p : primitives) {
        w->ClearClipRegion();
        w->ClearClient(kWhite, -1);
        ASSERT_TRUE(w->SetClipRegion(50, 50, 150, 120, false));
        p.draw();
        const int y = 60;
        EXPECT_EQ(Back(60, y), p.colour) << p.what;
        EXPECT_EQ(Back(149, y), p.colour) << p.what;
        EXPECT_EQ(Back(150, y), kWhite) << p.what;
        EXPECT_EQ(Back(49, y), kWhite) << p.what;
        EXPECT_EQ(Back(100, 49), kWhite) << p.what;
        EXPECT_EQ(Back(100, 120), kWhite) << p.what;
    }
    ASSERT_TRUE(w->ClearClipRegion());
    EXPECT_TRUE(w->ClearClipRegion());  // nothing set: true
    w->FillRectangle(0, 0, 20, 20, kRed, -1, false);
    EXPECT_EQ(Back(5, 5), kRed);
    ASSERT_TRUE(w->SetClipRegion(0, 0, 10, 10, false));  // allowed again once cleared
    w->ClearClipRegion();
}

TEST_F(DrawingState, PixelsOutsideTheSurfaceMarkNothingPending) {
    Open();
    EXPECT_FALSE(w->SetPixel(-1, 5, kRed));
    EXPECT_FALSE(w->SetPixel(5, 100000, kRed));
    EXPECT_FALSE(w->Updates().Drawn());
    EXPECT_TRUE(w->SetPixel(7, 8, RGB(10, 20, 30)));
    EXPECT_EQ(Back(7, 8), RGB(10, 20, 30));
    EXPECT_TRUE(w->Updates().Drawn());
}

TEST_F(DrawingState, StretchedDibsKeepTheirRowOrder) {
    Open();
    // Two rows: blue stored first. Bottom-up, the first stored row is the picture's bottom.
    std::vector<uint8_t> bits(8, 0);
    bits[0] = 255;      // row 0: blue
    bits[4 + 2] = 255;  // row 1: red
    ASSERT_TRUE(
        w->StretchBlitDIB(POINT{10, 10}, SIZE{20, 20}, POINT{0, 0}, SIZE{1, 2}, bits.data(), SIZE{0, 0}));
    EXPECT_EQ(Back(15, 12), kRed);
    EXPECT_EQ(Back(15, 27), kBlue);
    ASSERT_TRUE(
        w->StretchBlitDIB(POINT{40, 10}, SIZE{20, 20}, POINT{0, 0}, SIZE{1, 2}, bits.data(), SIZE{1, -2}));
    EXPECT_EQ(Back(45, 12), kBlue);  // top-down
    EXPECT_EQ(Back(45, 27), kRed);
    EXPECT_FALSE(w->StretchBlitDIB(POINT{0, 0}, SIZE{5, 5}, POINT{0, 0}, SIZE{1, 1}, nullptr, SIZE{1, 1}));
    EXPECT_FALSE(w->StretchBlitDIB(POINT{0, 0}, SIZE{5, 5}, POINT{0, 0}, SIZE{1, 1}, bits.data(),
                                   SIZE{INT_MAX, INT_MIN}));
}

TEST_F(DrawingState, ScrollingMovesTheDrawingUpAndFillsTheFreedStrip) {
    Open();
    w->Surface().SelectBrush(kWhite);
    w->FillRectangle(0, 100, 240, 10, kRed, -1, false);
    const int bottom = w->Size().ClientRect().bottom;
    w->FillRectangle(0, bottom - 5, 240, 5, kBlue, -1, false);
    w->SetWritePosDirect(0, 120);
    ASSERT_TRUE(CEngineWindow::ScrollText(w, 20, true));
    EXPECT_EQ(Back(10, 85), kRed);
    EXPECT_EQ(Back(10, 105), kWhite);
    EXPECT_EQ(Back(10, bottom - 2), kWhite);  // the freed strip
    EXPECT_EQ(w->Text().State().cursorY, 100);
    EXPECT_FALSE(CEngineWindow::ScrollText(nullptr, 20, true));
}

TEST_F(DrawingState, ImmediateModeCopiesEachStepUnlessSkippedOnce) {
    Open();
    w->SetUpdateMode(1);
    w->FillRectangle(10, 10, 10, 10, kRed, -1, false);
    EXPECT_EQ(Screen(15, 15), kRed);
    EXPECT_FALSE(w->Updates().Drawn());
    w->SkipNextUpdate();
    w->FillRectangle(30, 10, 10, 10, kBlue, -1, false);
    EXPECT_EQ(Screen(35, 15), kWhite);  // skipped once
    w->FillRectangle(50, 10, 10, 10, kBlue, -1, false);
    EXPECT_EQ(Screen(35, 15), kBlue);
    EXPECT_EQ(Screen(55, 15), kBlue);
}

TEST_F(DrawingState, PacedUpdatesCopyOncePerInterval) {
    Open();
    w->FillRectangle(10, 10, 20, 20, kBlue, -1, false);
    EXPECT_EQ(Screen(15, 15), kWhite);
    w->Updates().SetLastPaced(Platform::ClockMs() - 1000);
    EXPECT_EQ(w->PacedUpdate(50, false, false), 1);
    EXPECT_EQ(Screen(15, 15), kBlue);
    w->FillRectangle(40, 10, 20, 20, kRed, -1, false);
    // Within the interval of the last one (a long interval, so that a slow machine cannot make
    // it pass between the two calls).
    EXPECT_EQ(w->PacedUpdate(60000, false, false), 0);
    EXPECT_EQ(Screen(45, 15), kWhite);
    w->Updates().SetLastPaced(Platform::ClockMs() - 60);
    EXPECT_EQ(w->PacedUpdate(50, false, false), 1);
    EXPECT_EQ(Screen(45, 15), kRed);

    // With updates off: 1 and nothing copied, unless the call turns them on.
    w->DisableAutoUpdate(true);
    w->FillRectangle(70, 10, 20, 20, kRed, -1, false);
    EXPECT_EQ(w->PacedUpdate(0, false, false), 1);
    EXPECT_EQ(Screen(75, 15), kWhite);
    EXPECT_EQ(w->PacedUpdate(0, true, false), 1);
    EXPECT_EQ(Screen(75, 15), kRed);
}

TEST_F(DrawingState, AFlushCopiesOnlyPendingOutputUnlessForced) {
    Open();
    HBRUSH red = CreateSolidBrush(kRed);
    RECT box{10, 10, 30, 30};
    FillRect(w->Surface().MemoryDc(), &box, red);  // behind the engine's back: nothing pending
    DeleteObject(red);
    {
        CDrawLock lock(*w, kLockUpdate);
        EXPECT_EQ(w->FlushToWindow(false), 1);
    }
    EXPECT_EQ(Screen(15, 15), kWhite);
    w->Updates().SetPaintHeld(true);
    {
        CDrawLock lock(*w, kLockUpdate);
        w->FlushToWindow(true);  // a held window is not copied, forced or not
    }
    EXPECT_EQ(Screen(15, 15), kWhite);
    w->Updates().SetPaintHeld(false);
    {
        CDrawLock lock(*w, kLockUpdate);
        EXPECT_NE(w->FlushToWindow(true), 0);
    }
    EXPECT_EQ(Screen(15, 15), kRed);
    CEngineWindow::SetBlitMode(w, true);
    w->FillRectangle(40, 10, 10, 10, kBlue, -1, false);
    {
        CDrawLock lock(*w, kLockUpdate);
        EXPECT_EQ(w->FlushToWindow(false), 1);
    }
    EXPECT_EQ(Screen(45, 15), kBlue);
    CEngineWindow::SetBlitMode(w, false);
}

TEST_F(DrawingState, TheMemorySwitchDrawsOffScreenUntilSwitchedBack) {
    Open();
    w->SetBufferMode1(false);  // drawing goes straight to the window
    ASSERT_FALSE(w->DrawsToMemory());
    w->FillRectangle(10, 10, 10, 10, kRed, -1, false);
    EXPECT_EQ(Screen(15, 15), kRed);
    w->Updates().SetBufferMode(2);
    w->SwitchToMemoryDC();
    ASSERT_TRUE(w->DrawsToMemory());
    EXPECT_EQ(Back(15, 15), kRed);  // the window's pixels came along
    w->FillRectangle(30, 10, 10, 10, kBlue, -1, false);
    EXPECT_EQ(Screen(35, 15), kWhite);
    EXPECT_EQ(Back(35, 15), kBlue);
    w->SetBufferMode1(false);
    EXPECT_EQ(Screen(35, 15), kBlue);
    EXPECT_FALSE(w->DrawsToMemory());
    EXPECT_EQ(w->Updates().Busy(), 0);
}

// Drawing made while a window is hidden, before it has ever been painted, is what its first paint
// shows; with updates switched off the first paint shows the background and leaves the buffer.
TEST_F(DrawingState, TheFirstPaintShowsTheBackBufferDrawnBeforeIt) {
    Open("noautoupdate hidden");
    const COLORREF background = Back(100, 100);
    w->FillRectangle(10, 10, 10, 10, kRed, -1, false);
    ShowWindow(hwnd, SW_SHOW);
    CTestDriver::WaitIdle();
    EXPECT_EQ(Back(15, 15), kRed);
    EXPECT_EQ(Screen(15, 15), kRed);
    EXPECT_EQ(Screen(100, 100), background);
    w->FillRectangle(30, 10, 10, 10, kBlue, -1, false);
    InvalidateRect(hwnd, nullptr, FALSE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(Screen(35, 15), kBlue);
    // Drawing straight to the window (the back buffer not ready): a paint copies the back buffer
    // over the window all the same, forced.
    w->SetBufferMode1(false);
    ASSERT_FALSE(w->DrawsToMemory());
    w->FillRectangle(10, 10, 10, 10, kGreen, -1, false);
    EXPECT_EQ(Screen(15, 15), kGreen);
    InvalidateRect(hwnd, nullptr, FALSE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(Screen(15, 15), kRed);
}

TEST_F(DrawingState, AFirstPaintWithUpdatesOffShowsTheBackgroundAndKeepsTheBuffer) {
    Open("noautoupdate hidden");
    const COLORREF background = Back(100, 100);
    w->FillRectangle(10, 10, 10, 10, kRed, -1, false);
    w->DisableAutoUpdate(true);
    ShowWindow(hwnd, SW_SHOW);
    CTestDriver::WaitIdle();
    EXPECT_EQ(Screen(15, 15), background);
    EXPECT_EQ(Back(15, 15), kRed);
    w->DisableAutoUpdate(false);
    InvalidateRect(hwnd, nullptr, FALSE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(Screen(15, 15), kRed);
}

TEST_F(DrawingState, ASurfaceIsCopiedFromAnotherWindowAtItsPosition) {
    Open();
    const int32_t other =
        Engine()->Windows().CreateWindowFromOptions(number, 30, 20, 50, 40, "child", "child noautoupdate");
    ASSERT_GT(other, 0);
    CRecordPin record = Engine()->FindControl(other - 1);
    CEngineWindow* source = record->win.engineWindow;
    source->ClearClient(kBlue, -1);
    record->UpdateRect();
    EXPECT_EQ(w->BlitSurface(*source), 1);
    EXPECT_EQ(Back(record->x + 5, record->y + 5), kBlue);
    EXPECT_EQ(Back(5, 5), kWhite);
}

TEST_F(DrawingState, DibSurfacesAreTopDownThirtyTwoBitOfTheirSize) {
    Open();
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(w->CreateDibSection(0, 10, dc), nullptr);
    EXPECT_EQ(w->Surface().DibBits(), nullptr);
    HBITMAP made = w->CreateDibSection(16, 8, dc);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(w->Surface().DibStride(), 64);
    EXPECT_EQ(w->Surface().DibHeight(), 8);
    BITMAP info{};
    GetObjectW(made, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    ReleaseDC(hwnd, dc);
    DeleteObject(made);  // the window goes next: nothing draws through the kept bits meanwhile
}

TEST_F(DrawingState, AFailedTryWritesItsOwnerCodeAndLeavesTheHolder) {
    Open();
    w->LockDraw(kLockShape);
    EXPECT_FALSE(w->TryLockDraw(kLockPixel));
    EXPECT_EQ(w->Surface().LockOwner(), kLockPixel);
    EXPECT_EQ(w->Surface().PreviousLockOwner(), kLockShape);
    EXPECT_TRUE(w->DrawLockHeld());
    w->UnlockDraw();
    EXPECT_TRUE(w->TryLockDraw(kLockPixel));
    w->UnlockDraw();
}

}  // namespace
}  // namespace Corv
