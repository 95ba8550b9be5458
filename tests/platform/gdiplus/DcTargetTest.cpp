// Graphics made from a DC draw into whatever the DC draws into: a memory DC's bitmap, a DIB
// section of either row order, a window's client area; through the DC's clip region.
#include <cstring>
#include <functional>

#include "GdiPlusTestSupport.h"
#include "platform/base/PixelMemory.h"
#include "platform/display/WindowSurface.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

constexpr int kWidth = 100;
constexpr int kHeight = 80;

// The scene every target gets: anti-aliased edges, a translucent fill, a rotated shape.
void DrawScene(GpGraphics* g, std::vector<GpBrush*>* brushes, std::vector<GpPen*>* pens) {
    GpSolidFill *red = nullptr, *veil = nullptr;
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kRed, &red), Ok);
    ASSERT_EQ(GdipCreateSolidFill(0x8000A000, &veil), Ok);
    ASSERT_EQ(GdipCreatePen1(kBlue, 3, UnitWorld, &pen), Ok);
    brushes->insert(brushes->end(), {red, veil});
    pens->push_back(pen);
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    ASSERT_EQ(GdipFillEllipse(g, red, 10, 5, 50, 30), Ok);
    ASSERT_EQ(GdipDrawLine(g, pen, 5, 70, 95, 40), Ok);
    GraphicsContainer c = 0;
    ASSERT_EQ(GdipBeginContainer2(g, &c), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 70, 30, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g, 25, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipFillRectangle(g, veil, -20, -10, 40, 20), Ok);
    ASSERT_EQ(GdipEndContainer(g, c), Ok);
}

BITMAPINFO DibInfo(int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void FillWhite(HDC dc) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, white);
    DeleteObject(white);
}

Rgb FromColorRef(COLORREF c) {
    return {int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))};
}

class DcTargets : public CGdiPlusTest {
protected:
    // Draws the scene on a graphics made from `dc` and checks every pixel (read by `pixel`) against
    // the scene drawn straight onto a surface. `tolerance` allows for edges rasterised upside down.
    void ExpectScene(HDC dc, const std::function<Rgb(int, int)>& pixel, int tolerance = 0) {
        CCanvas expected(kWidth, kHeight);
        DrawScene(GraphicsOn(expected), &m_brushes, &m_pens);
        GpGraphics* g = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
        m_graphics.push_back(g);
        DrawScene(g, &m_brushes, &m_pens);
        int different = 0, worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int diff = MaxChannelDiff(pixel(x, y), expected.At(x, y));
                different += diff > tolerance;
                worst = std::max(worst, diff);
            }
        EXPECT_EQ(different, 0) << "worst " << worst;
        EXPECT_EQ(pixel(35, 20), (Rgb{255, 0, 0}));
    }
};

TEST_F(DcTargets, MemoryDcBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillWhite(dc);
    std::vector<uint32_t> rows(kWidth * kHeight);
    ExpectScene(dc, [&](int x, int y) {
        if (x == 0 && y == 0) {
            BITMAPINFO info = DibInfo(-kHeight);
            EXPECT_EQ(GetDIBits(dc, bitmap, 0, kHeight, rows.data(), &info, DIB_RGB_COLORS), kHeight);
        }
        uint32_t p = rows[y * kWidth + x];
        return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(DcTargets, DibSectionsOfEitherRowOrder) {
    for (int height : {-kHeight, kHeight}) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = DibInfo(height);
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        FillWhite(dc);
        ExpectScene(
            dc,
            [&](int x, int y) {
                int row = height < 0 ? y : kHeight - 1 - y;  // bottom-up keeps its last row first
                uint32_t p = static_cast<const uint32_t*>(bits)[row * kWidth + x];
                return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
            },
            height < 0 ? 0 : 24);
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
}

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A shown popup window of the scene's size, painted by nobody.
HWND PlainWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = L"CorvGdiPlusTarget";
    RegisterClassW(&wc);  // fails harmlessly when a test before registered it
    return CreateWindowExW(0, L"CorvGdiPlusTarget", L"target", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                           nullptr, nullptr, nullptr, nullptr);
}

TEST_F(DcTargets, WindowDc) {
    HWND hwnd = PlainWindow();
    ASSERT_NE(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    FillWhite(dc);
    ExpectScene(dc, [&](int x, int y) { return FromColorRef(CTestDriver::WindowPixel(hwnd, x, y)); });
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

// A shape drawn on a window marks what it drew for the display, not the whole window; after a
// resize (which moves the window's pixels) the next shape lands in the new pixels.
TEST_F(DcTargets, AWindowIsMarkedWhereDrawnAndFollowedThroughAResize) {
    HWND hwnd = PlainWindow();
    ASSERT_NE(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    FillWhite(dc);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    m_graphics.push_back(g);
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    auto surface = GetWindowSurface(hwnd);
    ASSERT_NE(surface, nullptr);
    surface->TakeDirty();

    ASSERT_EQ(GdipFillEllipse(g, Solid(kRed), 20, 20, 10, 10), Ok);
    RECT marked{};
    ASSERT_TRUE(surface->TakeDirty(&marked));
    EXPECT_LE(marked.left, 20);
    EXPECT_LE(marked.top, 20);
    EXPECT_GE(marked.right, 30);
    EXPECT_GE(marked.bottom, 30);
    EXPECT_LT(marked.right - marked.left, kWidth / 2);
    EXPECT_EQ(FromColorRef(CTestDriver::WindowPixel(hwnd, 25, 25)), (Rgb{255, 0, 0}));

    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 2 * kWidth, 2 * kHeight, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_EQ(GdipFillEllipse(g, Solid(kBlue), 150, 120, 10, 10), Ok);
    EXPECT_EQ(FromColorRef(CTestDriver::WindowPixel(hwnd, 155, 125)), (Rgb{0, 0, 255}));
    ASSERT_TRUE(surface->TakeDirty(&marked));
    EXPECT_LE(marked.left, 150);
    EXPECT_GE(marked.bottom, 130);
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

TEST_F(DcTargets, FollowsTheSelectedBitmapAndTheClipRegion) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = DibInfo(-kHeight);
    void *bitsA = nullptr, *bitsB = nullptr;
    HBITMAP a = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bitsA, nullptr, 0);
    HBITMAP b = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bitsB, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, a);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    m_graphics.push_back(g);
    auto at = [](void* bits, int x, int y) {
        return static_cast<const uint32_t*>(bits)[y * kWidth + x] & 0xFFFFFF;
    };

    // A bitmap selected after the graphics was made receives the drawing.
    SelectObject(dc, b);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kRed), 0, 0, kWidth, kHeight), Ok);
    EXPECT_EQ(at(bitsB, 50, 40), 0xFF0000u);
    EXPECT_EQ(at(bitsA, 50, 40), 0u);

    // The DC's clip region limits it, together with the graphics' own clip.
    HRGN region = CreateRectRgn(10, 10, 30, 30);
    SelectClipRgn(dc, region);
    ASSERT_EQ(GdipSetClipRect(g, 20, 0, 100, 100, CombineModeReplace), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlue), 0, 0, kWidth, kHeight), Ok);
    EXPECT_EQ(at(bitsB, 25, 25), 0x0000FFu);
    EXPECT_EQ(at(bitsB, 15, 15), 0xFF0000u);
    EXPECT_EQ(at(bitsB, 35, 25), 0xFF0000u);
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);

    // Selecting the first bitmap again sends the drawing back there.
    SelectObject(dc, a);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlue), 40, 40, 10, 10), Ok);
    EXPECT_EQ(at(bitsA, 45, 45), 0x0000FFu);
    EXPECT_EQ(at(bitsB, 45, 45), 0xFF0000u);

    // Once the DC is gone the graphics fails cleanly.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(GdipFillRectangle(g, Solid(kBlue), 0, 0, 10, 10), Win32Error);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(DcTargets, KeepNoBitmapTheDcLetGoOf) {
    // A bitmap the DC no longer holds, deleted by its program, goes with its pixels at once, though
    // a graphics drew into it last (a closed window's back buffer, replaced under a graphics that
    // may never draw again). Its freed block is seen in the cache of large pixel blocks.
    if (!IsMappedPixelBlock(kHugeBlockBytes)) GTEST_SKIP() << "no mapped blocks in this build";
    constexpr int kSide = 1024;  // 4 MB of pixels
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = DibInfo(-kSide);
    info.bmiHeader.biWidth = kSide;
    void* bits = nullptr;
    HBITMAP big = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(big, nullptr);
    HGDIOBJ old = SelectObject(dc, big);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    m_graphics.push_back(g);
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    ASSERT_EQ(GdipFillEllipse(g, Solid(kRed), 0, 0, 10, 10), Ok);
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[5 * kSide + 5] & 0xFFFFFF, 0xFF0000u);
    ReleaseCachedPixelMemory();
    SelectObject(dc, old);
    DeleteObject(big);
    EXPECT_EQ(CachedPixelBytes(), size_t{kSide} * kSide * 4);
    // The graphics draws on into what the DC holds now.
    GdipFillEllipse(g, Solid(kRed), 0, 0, 10, 10);
    DeleteDC(dc);
    ReleaseCachedPixelMemory();
}

TEST_F(DcTargets, RefusesWhatIsNotADc) {
    GpGraphics* g = reinterpret_cast<GpGraphics*>(1);
    EXPECT_EQ(GdipCreateFromHDC(nullptr, &g), InvalidParameter);
    EXPECT_EQ(g, nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(brush), &g), InvalidParameter);
    DeleteObject(brush);
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    EXPECT_EQ(GdipCreateFromHDC(dc, &g), InvalidParameter);
}

}  // namespace
}  // namespace Corv::Platform::Testing
