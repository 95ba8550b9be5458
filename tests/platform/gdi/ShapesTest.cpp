/*
 * Draws GDI shapes into small memory DCs and checks the result pixel by pixel, down to which edge
 * pixels belong to a shape. A test makes its own CMemoryDc, selects a pen and brush through
 * CPenAndBrush where the shape uses them, draws, and reads back with at and Count. Untouched
 * pixels are expected to be kWhite, so a test that needs a blank area for a second shape calls
 * Fill(kWhite) first. The rectangles given to Count leave out their right and bottom edges, as
 * GDI's do.
 */
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

using namespace GdiTest;

namespace {
// Selects a pen and a brush for the scope of a test.
struct CPenAndBrush {
    // Takes over both handles, so callers can create them inline. Declare it after the CMemoryDc:
    // it is then destroyed first, while the DC still exists.
    CPenAndBrush(HDC dc, HGDIOBJ pen, HGDIOBJ brush) : dc(dc) {
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    // Selecting the old object returns the one chosen by the constructor, which is by then out of
    // the DC and can be deleted. Stock objects may be passed too, since DeleteObject does them no
    // harm.
    ~CPenAndBrush() {
        DeleteObject(SelectObject(dc, oldPen));
        DeleteObject(SelectObject(dc, oldBrush));
    }
    HDC dc;
    HGDIOBJ oldPen, oldBrush;
};
}  // namespace

TEST(Shapes, LinesLeaveOutTheirLastPixelAndMoveThePosition) {
    CMemoryDc m(20, 20);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 1, kRed), GetStockObject(NULL_BRUSH));
    MoveToEx(m.dc(), 2, 5, nullptr);
    LineTo(m.dc(), 12, 5);
    // Looks at row 5 alone: x runs from 2 to 11, so 12 - 2 = 10 pixels.
    EXPECT_EQ(m.Count(kRed, 0, 5, 20, 6), 10);
    EXPECT_EQ(m.at(2, 5), kRed);
    EXPECT_EQ(m.at(11, 5), kRed);
    EXPECT_EQ(m.at(12, 5), kWhite) << "end point excluded";
    POINT now{};
    GetCurrentPositionEx(m.dc(), &now);
    EXPECT_EQ(now.x, 12);
    // Continuing draws the shared corner once; vertical and diagonal lines follow the same rule.
    LineTo(m.dc(), 12, 15);
    // This pixel was white after the first line; it is now the first pixel of the second, which
    // runs from y = 5 to 14.
    EXPECT_EQ(m.at(12, 5), kRed);
    EXPECT_EQ(m.at(12, 14), kRed);
    EXPECT_EQ(m.at(12, 15), kWhite);
    MoveToEx(m.dc(), 0, 0, nullptr);
    LineTo(m.dc(), 4, 4);
    EXPECT_EQ(m.at(3, 3), kRed);
    EXPECT_EQ(m.at(4, 4), kWhite);
    EXPECT_EQ(m.Count(kRed, 0, 0, 5, 5), 4);
}

TEST(Shapes, WidePensAreCentredWithRoundEnds) {
    CMemoryDc m(40, 30);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 5, kBlue), GetStockObject(NULL_BRUSH));
    MoveToEx(m.dc(), 10, 15, nullptr);
    LineTo(m.dc(), 30, 15);
    // A pen 5 wide reaches 2 pixels to each side of y = 15, so rows 13 to 17.
    for (int y = 13; y <= 17; ++y) EXPECT_EQ(m.at(20, y), kBlue) << y;
    EXPECT_EQ(m.at(20, 12), kWhite);
    EXPECT_EQ(m.at(20, 18), kWhite);
    // The cap is a disc of radius 2.5 around (30, 15). The pixel (32, 13) is 2 off both ways, a
    // distance of about 2.83, and so falls outside.
    EXPECT_EQ(m.at(31, 15), kBlue) << "round cap beyond the end point";
    EXPECT_EQ(m.at(32, 13), kWhite) << "the cap's corner is cut";
    EXPECT_EQ(m.at(33, 15), kWhite);
}

TEST(Shapes, RectangleCoversLeftTopInclusiveRightBottomExclusive) {
    CMemoryDc m(20, 20);
    {
        CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
        Rectangle(m.dc(), 2, 3, 12, 9);
        EXPECT_EQ(m.at(2, 3), kRed);
        EXPECT_EQ(m.at(11, 8), kRed);
        EXPECT_EQ(m.at(12, 8), kWhite);
        EXPECT_EQ(m.at(11, 9), kWhite);
        EXPECT_EQ(m.at(3, 4), kBlue);
        EXPECT_EQ(m.at(10, 7), kBlue);
        // The box is 10 wide (2 to 11) and 6 high (3 to 8): two full rows of 10, then two columns
        // of the 4 rows between, with 8 x 4 left inside.
        EXPECT_EQ(m.Count(kRed), 2 * 10 + 2 * 4);
        EXPECT_EQ(m.Count(kBlue), 8 * 4);
    }
    m.Fill(kWhite);
    // Without a pen the fill stops one pixel short on the right and at the bottom.
    CPenAndBrush use(m.dc(), GetStockObject(NULL_PEN), CreateSolidBrush(kBlue));
    Rectangle(m.dc(), 2, 3, 12, 9);
    EXPECT_EQ(m.Count(kBlue), 9 * 5);
    EXPECT_EQ(m.at(2, 3), kBlue);
    EXPECT_EQ(m.at(11, 3), kWhite);
}

TEST(Shapes, EllipseStaysInsideItsBoxAndTouchesEachSide) {
    CMemoryDc m(40, 40);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    Ellipse(m.dc(), 5, 10, 35, 30);  // 30 x 20 box
    EXPECT_EQ(m.Count(kRed, 0, 0, 40, 10) + m.Count(kBlue, 0, 0, 40, 10), 0);
    EXPECT_EQ(m.Count(kRed, 0, 30, 40, 40) + m.Count(kBlue, 0, 30, 40, 40), 0);
    EXPECT_EQ(m.Count(kRed, 0, 0, 5, 40) + m.Count(kRed, 35, 0, 40, 40), 0);
    EXPECT_GT(m.Count(kRed, 0, 10, 40, 11), 0) << "top row";
    EXPECT_GT(m.Count(kRed, 0, 29, 40, 30), 0) << "bottom row";
    EXPECT_GT(m.Count(kRed, 5, 0, 6, 40), 0) << "left column";
    EXPECT_GT(m.Count(kRed, 34, 0, 35, 40), 0) << "right column";
    EXPECT_EQ(m.at(20, 20), kBlue);
    EXPECT_EQ(m.at(5, 10), kWhite) << "corners of the box stay clear";
    EXPECT_EQ(m.at(34, 29), kWhite);
    // The outline is closed: every row between top and bottom has outline at both ends.
    for (int y = 11; y < 29; ++y) {
        // Walks from the left to the first pixel that is not white. Blue there would mean a gap in
        // the outline, and an empty row ends at x = 35, which is white and fails as well.
        int x = 5;
        while (x < 35 && m.at(x, y) == kWhite) ++x;
        EXPECT_EQ(m.at(x, y), kRed) << y;
    }
}

// A box 3e9 pixels wide (a radius past the int range's half): its left edge lies at x = 3, with the
// ellipse's pixel rules, in every row near its middle.
TEST(Shapes, EllipseOfABoxPastTheIntRangeDrawsItsVisiblePart) {
    CMemoryDc m(10, 10);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    const int64_t half = 1'500'000'000;
    // The right edge, 3 + 3e9, does not fit 32 bits, hence the 64-bit coordinates. Five rows from
    // the middle the edge curves away by about 25 / 3e9 pixels, so it shows as a straight column.
    EXPECT_TRUE(Ellipse64(m.dc(), 3, 5 - half, 3 + 2 * half, 5 + half));
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(m.at(2, y), kWhite) << y;
        EXPECT_EQ(m.at(3, y), kRed) << y;
        EXPECT_EQ(m.at(4, y), kBlue) << y;
    }
}

TEST(Shapes, PolygonFillsAlternateAndIncludesItsOutline) {
    CMemoryDc m(30, 30);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    POINT square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    Polygon(m.dc(), square, 4);
    EXPECT_EQ(m.Count(kRed) + m.Count(kBlue), 11 * 11) << "the outline runs through the vertices";
    EXPECT_EQ(m.at(12, 12), kRed);
    EXPECT_EQ(m.at(7, 7), kBlue);
    // A five-pointed star: its centre is covered twice, so alternate filling leaves it empty.
    m.Fill(kWhite);
    // Selected on top of the first pair, so it saves that pair as its old objects. Reverse
    // destruction order puts them back before they are deleted in turn.
    CPenAndBrush noPen(m.dc(), GetStockObject(NULL_PEN), CreateSolidBrush(kBlue));
    POINT star[] = {{15, 1}, {24, 28}, {1, 11}, {29, 11}, {6, 28}};
    Polygon(m.dc(), star, 5);
    EXPECT_EQ(m.at(15, 16), kWhite);
    EXPECT_EQ(m.at(15, 5), kBlue);
}

TEST(Shapes, FillRectFrameRectAndPixels) {
    CMemoryDc m(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{1, 1, 4, 3};
    FillRect(m.dc(), &r, red);
    EXPECT_EQ(m.Count(kRed), 6);
    RECT inverted{8, 8, 5, 5};
    FillRect(m.dc(), &inverted, red);
    EXPECT_EQ(m.Count(kRed), 6) << "an inverted rectangle is empty";
    m.Fill(kWhite);
    RECT frame{2, 2, 7, 6};
    FrameRect(m.dc(), &frame, red);
    // The frame is 5 x 4 and one pixel thick: two rows of 5 and two columns of 2.
    EXPECT_EQ(m.Count(kRed), 2 * 5 + 2 * 2);
    EXPECT_EQ(m.at(4, 4), kWhite);
    EXPECT_EQ(SetPixel(m.dc(), 9, 9, kBlue), kBlue);
    EXPECT_EQ(m.at(9, 9), kBlue);
    EXPECT_EQ(SetPixel(m.dc(), 10, 9, kBlue), CLR_INVALID);
    EXPECT_EQ(GetPixel(m.dc(), -1, 0), CLR_INVALID);
    DeleteObject(red);
}

TEST(Shapes, HugeCoordinatesAndEmptyPointListsFailCleanlyOrDrawOnlyWhatIsVisible) {
    CMemoryDc m(10, 10);
    CPenAndBrush use(m.dc(), CreatePen(PS_SOLID, 3, kRed), CreateSolidBrush(kBlue));
    // The width, 4294967295, overflows an int, so sizes must be worked out in a wider type. The
    // centre lies near the origin, which puts the whole bitmap inside the fill.
    EXPECT_TRUE(Ellipse(m.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(m.at(5, 5), kBlue);
    MoveToEx(m.dc(), INT32_MIN, 5, nullptr);
    EXPECT_TRUE(LineTo(m.dc(), INT32_MAX, 5));
    EXPECT_EQ(m.at(5, 5), kRed);
    // The pen is 3 wide and covers rows 4 to 6, so row 2 keeps the ellipse's fill.
    EXPECT_EQ(m.at(5, 2), kBlue);
    POINT huge[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {0, INT32_MAX}};
    EXPECT_TRUE(Polygon(m.dc(), huge, 3));
    EXPECT_EQ(m.at(5, 5), kBlue);
    EXPECT_TRUE(Rectangle(m.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    POINT one[] = {{1, 1}};
    // A null list fails even with a usable count, and counts of 1 and -5 fail even with a real
    // list.
    EXPECT_FALSE(Polygon(m.dc(), nullptr, 3));
    EXPECT_FALSE(Polygon(m.dc(), one, 1));
    EXPECT_FALSE(Polygon(m.dc(), one, -5));
    EXPECT_FALSE(Polyline(m.dc(), nullptr, 0));
    EXPECT_FALSE(Polyline(m.dc(), one, 1));
}
