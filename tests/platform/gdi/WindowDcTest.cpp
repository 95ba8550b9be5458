/*
 * Checks that drawing through window, paint and screen DCs behaves like drawing into memory, and
 * that clipping, dirty marks, release rules and concurrent drawing hold up. Tests create windows
 * through the fixture's Make, which records them for TearDown to destroy. Pixels usually go in
 * between GetDC and ReleaseDC and come back through CTestDriver, which reads the window without a
 * DC. The comparison of targets draws fixed scenes of kW x kH and holds each result against a
 * plain memory DC.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/display/WindowSurface.h"
#include "platform/gdi/DcTarget.h"
#include "platform/testing/TestDriver.h"

using namespace GdiTest;
using Corv::Platform::CPixelImage;
using Corv::Platform::CTestDriver;

namespace {

// The scenes use literal coordinates that fit this size, such as the line ending at x = 47, so
// shrinking it would cut them off.
constexpr int kW = 48, kH = 36;

// The static registers the window class on the first call and keeps the result, because
// registering the same name again would fail. A parent makes the window a child, placed relative
// to that parent. The popup style has no border or caption, so the client area is the full w x h.
HWND MakePopup(int x, int y, int w, int h, HWND parent = nullptr, DWORD style = 0) {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CorvGdiTestWindow";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    DWORD kind = parent ? WS_CHILD : WS_POPUP;
    return CreateWindowExW(0, L"CorvGdiTestWindow", L"gdi", kind | WS_VISIBLE | style, x, y, w, h, parent,
                           nullptr, nullptr, nullptr);
}

// A scene that uses every kind of drawing, in a kW x kH area.
void DrawScene(HDC dc) {
    // Painting the whole area first keeps the result independent of what the target held before.
    HBRUSH white = CreateSolidBrush(kWhite);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, white);
    DeleteObject(white);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 128, 0));
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 100));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Ellipse(dc, 2, 2, 30, 20);
    POINT tri[] = {{30, 5}, {45, 30}, {20, 33}};
    Polygon(dc, tri, 3);
    // Selecting the stock pen returns the green one, which is then free to be deleted. The brush
    // stays selected for the rectangle below.
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    Rectangle(dc, 5, 22, 15, 34);
    MoveToEx(dc, 0, 35, nullptr);
    LineTo(dc, 47, 20);
    SelectObject(dc, oldPen);
    DeleteObject(SelectObject(dc, oldBrush));
    // TRIVERTEX channels have 16 bits, so 0xFF00 stands for 255. The gradient runs from blue at x
    // = 33 to yellow at x = 47.
    TRIVERTEX v[2] = {{33, 1, 0, 0, 0xFF00, 0}, {47, 9, 0xFF00, 0xFF00, 0, 0}};
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    uint8_t dib[2 * 4] = {255, 0, 0, 0, 0, 255, 0, 0};  // 2 x 1 at 32 bpp: blue, green
    BITMAPINFO info{};
    info.bmiHeader = {40, 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Enlarges the two pixels four times each way, to a 4 x 4 blue block beside a 4 x 4 green one.
    StretchDIBits(dc, 16, 24, 8, 4, 0, 0, 2, 1, dib, &info, DIB_RGB_COLORS, SRCCOPY);
    CMemoryDc overlay(6, 6);
    overlay.Fill(RGB(255, 255, 0));
    // The constant alpha of 100 gives (yellow * 100 + below * 155) / 255. The format field is 0,
    // so alpha stored in the source pixels is not used.
    AlphaBlend(dc, 38, 26, 6, 6, overlay.dc(), 0, 0, 6, 6, BLENDFUNCTION{AC_SRC_OVER, 0, 100, 0});
    BitBlt(dc, 40, 12, 4, 4, overlay.dc(), 0, 0, SRCCOPY);
    SetPixel(dc, 1, 1, kRed);
}

// Text over a white area, with an opaque background.
void DrawSomeText(HDC dc) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkColor(dc, RGB(0, 255, 255));
    TextOutW(dc, 2, 4, L"Ag", 2);
}

// Reads row by row, so pixel (x, y) has index y * kW + x. The window's pixels must be gathered in
// the same order, as the comparison goes by index.
std::vector<COLORREF> ReadDc(HDC dc) {
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
}

class WindowDc : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may have destroyed a window itself, and destroying a parent takes its children
        // along, so handles in the list can already be dead.
        for (HWND h : m_windows)
            if (IsWindow(h)) DestroyWindow(h);
    }
    HWND Make(int x, int y, int w, int h, HWND parent = nullptr, DWORD style = 0) {
        HWND hwnd = MakePopup(x, y, w, h, parent, style);
        EXPECT_NE(hwnd, nullptr);
        m_windows.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> m_windows;
};

}  // namespace

TEST_F(WindowDc, TheSameDrawingGivesTheSamePixelsInEveryKindOfTarget) {
    using DrawFunction = void (*)(HDC);
    // GDI's own drawing is aliased and must agree exactly; anti-aliased text within 2 levels.
    struct Case {
        const char* name;
        DrawFunction draw;
        int tolerance;
    } cases[] = {{"shapes and blits", DrawScene, 0}, {"text", DrawSomeText, 2}};
    HWND hwnd = Make(10, 10, kW, kH);
    for (const auto& c : cases) {
        // The plain DC is the reference for the others. New DCs for each case keep one scene's
        // pixels and text settings out of the next.
        CMemoryDc plain(kW, kH), topDown(kW, kH, true), bottomUp(kW, kH, false);
        c.draw(plain.dc());
        c.draw(topDown.dc());
        c.draw(bottomUp.dc());
        HDC dc = GetDC(hwnd);
        ASSERT_NE(dc, nullptr);
        c.draw(dc);
        EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
        ASSERT_TRUE(CTestDriver::WaitIdle());
        CPixelImage image;
        ASSERT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
        ASSERT_EQ(image.width, kW);
        std::vector<COLORREF> expected = ReadDc(plain.dc()), window;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The window image holds red in bits 16 to 23, while a COLORREF holds it in the
                // lowest byte: 0x00FF0000 becomes 0x000000FF.
                uint32_t p = image.At(x, y);
                window.push_back(RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
            }
        // Without this check, targets that all stayed white would agree and pass.
        EXPECT_NE(std::count(expected.begin(), expected.end(), kWhite), kW * kH) << c.name << ": blank";
        struct Target {
            const char* name;
            std::vector<COLORREF> pixels;
        } targets[] = {{"top-down DIB", ReadDc(topDown.dc())},
                       {"bottom-up DIB", ReadDc(bottomUp.dc())},
                       {"window", window}};
        for (const auto& t : targets) {
            // Keeps the largest difference of a single channel over all pixels. With a tolerance
            // of 2, 255 against 253 passes and 255 against 252 fails.
            int worst = 0;
            for (size_t i = 0; i < expected.size(); ++i)
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int((expected[i] >> shift) & 0xFF) -
                                                     int((t.pixels[i] >> shift) & 0xFF)));
            EXPECT_LE(worst, c.tolerance) << c.name << " in a " << t.name;
        }
    }
}

TEST_F(WindowDc, DrawingMarksTheWindowForPresentation) {
    HWND hwnd = Make(0, 0, 20, 20);
    auto surface = Corv::Platform::GetWindowSurface(hwnd);
    ASSERT_NE(surface, nullptr);
    // Clears the mark that creating the window may have left, so the checks below see only their
    // own drawing.
    surface->TakeDirty();
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 3, 3) == CLR_INVALID, false);
    EXPECT_FALSE(surface->TakeDirty()) << "reading marks nothing";
    SetPixel(dc, 3, 3, kBlue);
    EXPECT_TRUE(surface->TakeDirty());
    // The DC is still held here: a pixel reaches the window without waiting for ReleaseDC.
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 3, 3), kBlue);
    ReleaseDC(hwnd, dc);
}

TEST_F(WindowDc, PaintDcsDrawOnlyInsideTheUpdateRectangle) {
    HWND hwnd = Make(0, 0, 30, 30);
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 30, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hwnd, dc);
    RECT update{5, 6, 15, 16};
    HDC paint = Corv::Platform::CreateWindowPaintDC(hwnd, &update);
    ASSERT_NE(paint, nullptr);
    RECT box{};
    EXPECT_EQ(GetClipBox(paint, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 16);
    // Asks for the whole window, so only the clip to the update rectangle can keep the outside
    // white.
    FillRect(paint, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Corv::Platform::DeleteWindowPaintDC(paint);
    // The rectangle's right and bottom are exclusive: (14, 15) is its last pixel and x = 15 is
    // already outside.
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 5, 6), kBlack);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 14, 15), kBlack);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 15, 15), kWhite);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 4, 6), kWhite);
}

TEST_F(WindowDc, GetClipBoxSeesChildrenAndSiblingsAbove) {
    HWND parent = Make(0, 0, 100, 80);
    HDC dc = GetDC(parent);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 80);
    // Siblings made earlier lie above those made later (as dialog controls do).
    HWND top = Make(10, 10, 40, 40, parent, WS_CLIPSIBLINGS);
    // The DC was fetched before the child existed, yet its clip box reports the change. The parent
    // without the child's 40 x 40 square is no longer a rectangle.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION) << "the child covers part of the parent";
    // Spans 30 to 70 both ways while the first child spans 10 to 50. The shared 20 x 20 corner
    // leaves this one an L-shaped visible part.
    HWND below = Make(30, 30, 40, 40, parent, WS_CLIPSIBLINGS);
    HDC topDc = GetDC(top), belowDc = GetDC(below);
    EXPECT_EQ(GetClipBox(topDc, &box), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(belowDc, &box), COMPLEXREGION) << "the earlier sibling lies above it";
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(GetClipBox(belowDc, &box), SIMPLEREGION);
    ReleaseDC(top, topDc);
    ReleaseDC(below, belowDc);
    ReleaseDC(parent, dc);
}

TEST_F(WindowDc, TheScreenDcReadsTheComposedScreen) {
    HWND hwnd = Make(200, 150, 20, 20);
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(dc, 5, 7, kRed);
    ReleaseDC(hwnd, dc);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    CMemoryDc copy(20, 20);
    // The source origin is the window's screen position, so window pixel (5, 7), at (205, 157) on
    // the screen, lands at (5, 7) in the copy.
    ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 20, 20, screen, 200, 150, SRCCOPY | CAPTUREBLT));
    EXPECT_EQ(copy.at(5, 7), kRed);
    EXPECT_EQ(copy.at(6, 7), kBlack);
    // The screen DC serves as a reference DC.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(WindowDc, BadWindowsAndMismatchedReleasesFail) {
    HWND hwnd = Make(0, 0, 10, 10);
    DestroyWindow(hwnd);
    EXPECT_EQ(GetDC(hwnd), nullptr);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x12345)), nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0) << "memory DCs are deleted, not released";
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 2, 2);
    HWND other = Make(0, 0, 10, 10);
    HDC windowDc = GetDC(other);
    // The refused bitmap is selected nowhere, so it can be deleted at the end.
    EXPECT_EQ(SelectObject(windowDc, bitmap), nullptr) << "bitmaps go into memory DCs only";
    EXPECT_EQ(Corv::Platform::CreateWindowPaintDC(hwnd, nullptr), nullptr);
    ReleaseDC(other, windowDc);
    EXPECT_EQ(ReleaseDC(other, windowDc), 0) << "released twice";
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(WindowDc, ThreadsDrawingIntoOneWindowAtOnceEachKeepTheirPixels) {
    HWND hwnd = Make(0, 0, 64, 64);
    // Each thread fetches its own DC in every round and fills every second row. Writing back a
    // stale copy of the neighbouring rows could undo the other thread's work and show as a wrong
    // colour.
    auto draw = [hwnd](int parity, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        for (int round = 0; round < 200; ++round) {
            HDC dc = GetDC(hwnd);
            for (int y = parity; y < 64; y += 2) {
                RECT row{0, y, 64, y + 1};
                FillRect(dc, &row, brush);
            }
            ReleaseDC(hwnd, dc);
        }
        DeleteObject(brush);
    };
    std::thread even(draw, 0, kRed), odd(draw, 1, kBlue);
    even.join();
    odd.join();
    // Every row is filled across its full width in one colour, so one column is enough to check
    // it.
    for (int y = 0; y < 64; ++y) EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 31, y), y % 2 ? kBlue : kRed) << y;
}
