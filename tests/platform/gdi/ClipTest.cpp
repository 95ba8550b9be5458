/*
 * Checks how a DC's clip region limits drawing, how regions report their type and edges, and how
 * ScrollDC moves pixels within its rectangles. The first test runs a table of drawing calls, each
 * set up to cover the full surface with a colour other than white, and then counts white pixels
 * inside and outside the clip. The scroll test gives each row its own red value, so a pixel tells
 * which row it came from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestSupport.h"

using namespace GdiTest;

namespace {
// Draws one kind of thing over the whole 20 x 20 surface in red.
using Draw = void (*)(const CMemoryDc& m, const CMemoryDc& source);
}  // namespace

TEST(Clip, EveryKindOfDrawingStaysInsideTheClipRegion) {
    struct Case {
        const char* name;
        Draw draw;
    } cases[] = {
        {"FillRect", [](const CMemoryDc& m, const CMemoryDc&) { m.Fill(kRed); }},
        {"Rectangle",
         [](const CMemoryDc& m, const CMemoryDc&) {
             // The default brush is white, the colour that counts as untouched here, so a black
             // one is selected for the interior. The bounds reach past the surface, which keeps
             // the outline off it.
             HGDIOBJ b = SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
             Rectangle(m.dc(), -5, -5, 30, 30);
             SelectObject(m.dc(), b);
         }},
        {"Ellipse",
         [](const CMemoryDc& m, const CMemoryDc&) {
             HGDIOBJ b = SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
             // Bounds of -20 to 40 give centre 10 and radius 30. The surface corners are about 14
             // from the centre, so the ellipse covers the full square.
             Ellipse(m.dc(), -20, -20, 40, 40);
             SelectObject(m.dc(), b);
         }},
        {"Polygon",
         [](const CMemoryDc& m, const CMemoryDc&) {
             HGDIOBJ b = SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
             POINT p[] = {{-10, -10}, {40, -10}, {40, 40}, {-10, 40}};
             Polygon(m.dc(), p, 4);
             SelectObject(m.dc(), b);
         }},
        {"LineTo",
         [](const CMemoryDc& m, const CMemoryDc&) {
             // A 41-pixel pen along y = 10 reaches about 20 pixels up and down, so one line covers
             // rows 0 to 19.
             HPEN pen = CreatePen(PS_SOLID, 41, kBlack);
             HGDIOBJ old = SelectObject(m.dc(), pen);
             MoveToEx(m.dc(), -5, 10, nullptr);
             LineTo(m.dc(), 25, 10);
             // SelectObject hands back the pen it replaces, so the pen is deselected before it is
             // deleted.
             DeleteObject(SelectObject(m.dc(), old));
         }},
        {"SetPixel",
         [](const CMemoryDc& m, const CMemoryDc&) {
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 20; ++x) SetPixel(m.dc(), x, y, kRed);
         }},
        {"BitBlt",
         [](const CMemoryDc& m, const CMemoryDc& s) { BitBlt(m.dc(), 0, 0, 20, 20, s.dc(), 0, 0, SRCCOPY); }},
        {"StretchBlt",
         [](const CMemoryDc& m, const CMemoryDc& s) {
             StretchBlt(m.dc(), 0, 0, 20, 20, s.dc(), 0, 0, 5, 5, SRCCOPY);
         }},
        {"AlphaBlend",
         [](const CMemoryDc& m, const CMemoryDc& s) {
             AlphaBlend(m.dc(), 0, 0, 20, 20, s.dc(), 0, 0, 20, 20, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0});
         }},
        {"GradientFill",
         [](const CMemoryDc& m, const CMemoryDc&) {
             // Both corners have the same red, so the gradient is one flat colour.
             TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {20, 20, 0xFF00, 0, 0, 0}};
             GRADIENT_RECT r{0, 1};
             GradientFill(m.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_V);
         }},
        {"PlgBlt",
         [](const CMemoryDc& m, const CMemoryDc& s) {
             POINT p[3] = {{0, 0}, {20, 0}, {0, 20}};
             PlgBlt(m.dc(), p, s.dc(), 0, 0, 20, 20, nullptr, 0, 0);
         }},
        {"SetDIBitsToDevice",
         [](const CMemoryDc& m, const CMemoryDc&) {
             // In a 32 bpp DIB red is 0xFF0000, whereas a COLORREF keeps red in the low byte.
             std::vector<uint32_t> red(20 * 20, 0xFF0000);
             BITMAPINFO info{};
             info.bmiHeader = {40, 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
             SetDIBitsToDevice(m.dc(), 0, 0, 20, 20, 0, 0, 0, 20, red.data(), &info, DIB_RGB_COLORS);
         }},
        {"StretchDIBits",
         [](const CMemoryDc& m, const CMemoryDc&) {
             uint8_t bits[4] = {0, 0, 255, 0};  // one red pixel, 24 bpp, padded row
             BITMAPINFO info{};
             info.bmiHeader = {44, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
             StretchDIBits(m.dc(), 0, 0, 20, 20, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
         }},
    };
    CMemoryDc source(20, 20);
    source.Fill(kRed);
    for (const auto& c : cases) {
        CMemoryDc m(20, 20);
        HRGN clip = CreateRectRgn(5, 6, 12, 15);
        EXPECT_EQ(SelectClipRgn(m.dc(), clip), SIMPLEREGION);
        DeleteObject(clip);  // the DC keeps its own copy
        c.draw(m, source);
        SelectClipRgn(m.dc(), nullptr);
        // The clip covers 7 x 9 = 63 of 400 pixels, so 337 must stay white. The total alone could
        // balance a stray pixel outside against a missed one inside; the next check, that no white
        // is left inside, rules that out.
        int outside = m.Count(kWhite) - (20 * 20 - 7 * 9);
        EXPECT_EQ(outside, 0) << c.name << ": pixels changed outside the clip";
        EXPECT_EQ(m.Count(kWhite, 5, 6, 12, 15), 0) << c.name << ": the clip area is covered";
    }
}

TEST(Clip, GetClipBoxReportsTheRegionType) {
    CMemoryDc m(50, 40);
    RECT box{};
    EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 40);
    HRGN part = CreateRectRgn(10, 10, 80, 20);
    EXPECT_EQ(SelectClipRgn(m.dc(), part), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 50) << "limited to the bitmap";
    // Lies wholly beyond the 50 x 40 bitmap, so nothing is left to draw on. Selecting a null
    // region afterwards removes the clip and restores the full surface.
    HRGN outside = CreateRectRgn(60, 60, 70, 70);
    EXPECT_EQ(SelectClipRgn(m.dc(), outside), NULLREGION);
    EXPECT_EQ(GetClipBox(m.dc(), &box), NULLREGION);
    EXPECT_EQ(SelectClipRgn(m.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(nullptr, &box), ERROR);
    EXPECT_EQ(GetClipBox(m.dc(), nullptr), ERROR);
    EXPECT_EQ(SelectClipRgn(m.dc(), reinterpret_cast<HRGN>(m.dc())), ERROR);
    DeleteObject(part);
    DeleteObject(outside);
}

TEST(Clip, PtInRegionUsesRightAndBottomExclusiveEdges) {
    HRGN r = CreateRectRgn(2, 3, 6, 8);
    EXPECT_TRUE(PtInRegion(r, 2, 3));
    EXPECT_TRUE(PtInRegion(r, 5, 7));
    EXPECT_FALSE(PtInRegion(r, 6, 7));
    EXPECT_FALSE(PtInRegion(r, 5, 8));
    // Corners given in reverse are put in order, so this is the same region as r.
    HRGN swapped = CreateRectRgn(6, 8, 2, 3);
    EXPECT_TRUE(PtInRegion(swapped, 2, 3));
    DeleteObject(r);
    DeleteObject(swapped);
    // r is a stale handle by now and must give false for a point that was inside.
    EXPECT_FALSE(PtInRegion(r, 2, 3));
    EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
    EXPECT_EQ(GetWindowRgn(nullptr, nullptr), ERROR);
}

TEST(ScrollDc, MovesPixelsInsideTheScrollRectAndReportsTheUncoveredStrip) {
    CMemoryDc m(10, 10);
    for (int y = 0; y < 10; ++y) SetPixel(m.dc(), 0, y, RGB(y * 20, 0, 0));
    RECT scroll{0, 2, 10, 8}, update{};
    HRGN updateRegion = CreateRectRgn(0, 0, 0, 0);
    // Rows 2 to 7 move up by 3. Whatever would land above row 2 is dropped, so rows 2 to 4 receive
    // rows 5 to 7, and rows 5 to 7 are uncovered. The update rectangle and region report that
    // strip, with 8 as the exclusive bottom.
    ASSERT_TRUE(ScrollDC(m.dc(), 0, -3, &scroll, nullptr, updateRegion, &update));
    EXPECT_EQ(m.at(0, 2), RGB(100, 0, 0)) << "row 5 moved up to row 2";
    EXPECT_EQ(m.at(0, 4), RGB(140, 0, 0));
    EXPECT_EQ(m.at(0, 1), RGB(20, 0, 0)) << "outside the scroll rect: untouched";
    EXPECT_EQ(m.at(0, 6), RGB(120, 0, 0)) << "the uncovered strip keeps its old pixels";
    EXPECT_EQ(m.at(0, 8), RGB(160, 0, 0));
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.bottom, 8);
    EXPECT_TRUE(PtInRegion(updateRegion, 3, 5));
    EXPECT_FALSE(PtInRegion(updateRegion, 3, 4));
    // Downwards, with a clip rectangle that stops the move at row 6.
    m.Fill(kWhite);
    for (int y = 0; y < 10; ++y) SetPixel(m.dc(), 0, y, RGB(y * 20, 0, 0));
    RECT clip{0, 0, 10, 6};
    // Without a scroll rectangle the full surface moves. Row 5 takes row 3, red 3 x 20 = 60; row 6
    // would take row 4 but lies outside the clip and keeps 120.
    ASSERT_TRUE(ScrollDC(m.dc(), 0, 2, nullptr, &clip, nullptr, nullptr));
    EXPECT_EQ(m.at(0, 2), RGB(0, 0, 0));
    EXPECT_EQ(m.at(0, 5), RGB(60, 0, 0));
    EXPECT_EQ(m.at(0, 6), RGB(120, 0, 0)) << "outside the clip: untouched";
    DeleteObject(updateRegion);
}
