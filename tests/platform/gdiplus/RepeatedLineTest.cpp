// A graphics keeps what it derived for its last line (the state's plan, the pen's paint, the DC's
// pixels) between calls: a change made between two lines must reach the second line exactly as a
// graphics and pen that never drew before draw it.
#include <functional>
#include <utility>

#include "GdiPlusTestSupport.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using Step = std::function<void(GpGraphics*, GpPen*)>;

// `apply` runs between the lines, after `before` (when given) ran ahead of both.
struct Change {
    const char* name;
    Step apply;
    Step before = nullptr;
};

void Move(GpGraphics* g, GpPen*) {
    GdipTranslateWorldTransform(g, 7, 11, MatrixOrderPrepend);
}
void Clip(GpGraphics* g, GpPen*) {
    GdipSetClipRect(g, 20, 20, 30.5f, 40, CombineModeReplace);
}

const Change kChanges[] = {
    {"translate", Move},
    {"rotate", [](GpGraphics* g, GpPen*) { GdipRotateWorldTransform(g, 30, MatrixOrderPrepend); }},
    {"reset transform", [](GpGraphics* g, GpPen*) { GdipResetWorldTransform(g); }, Move},
    {"clip", Clip},
    {"reset clip", [](GpGraphics* g, GpPen*) { GdipResetClip(g); }, Clip},
    {"rotated clip",
     [](GpGraphics* g, GpPen*) {
         GdipRotateWorldTransform(g, 10, MatrixOrderPrepend);
         GdipSetClipRect(g, 20, 20, 60, 60, CombineModeReplace);
         GdipResetWorldTransform(g);
     }},
    {"smoothing off", [](GpGraphics* g, GpPen*) { GdipSetSmoothingMode(g, SmoothingModeNone); }},
    {"smoothing on", [](GpGraphics* g, GpPen*) { GdipSetSmoothingMode(g, SmoothingModeHighQuality); },
     [](GpGraphics* g, GpPen*) { GdipSetSmoothingMode(g, SmoothingModeNone); }},
    {"container",
     [](GpGraphics* g, GpPen*) {
         GraphicsContainer c = 0;
         GdipBeginContainer2(g, &c);
         GdipTranslateWorldTransform(g, -5, 9, MatrixOrderPrepend);
     }},
    {"container ended", [](GpGraphics* g, GpPen*) { GdipEndContainer(g, 1); },
     [](GpGraphics* g, GpPen*) {
         GraphicsContainer c = 0;
         GdipBeginContainer2(g, &c);
         Move(g, nullptr);
         Clip(g, nullptr);
     }},
    {"pen colour", [](GpGraphics*, GpPen* p) { GdipSetPenColor(p, 0x80FF0000); }},
    {"pen width", [](GpGraphics*, GpPen* p) { GdipSetPenWidth(p, 7.5f); }},
    {"pen caps",
     [](GpGraphics*, GpPen* p) { GdipSetPenLineCap197819(p, LineCapFlat, LineCapFlat, DashCapFlat); }},
    {"pen caps unlike",
     [](GpGraphics*, GpPen* p) { GdipSetPenLineCap197819(p, LineCapRound, LineCapFlat, DashCapFlat); }},
};

class RepeatedLines : public CGdiPlusTest {
protected:
    GpPen* RoundPen() {
        GpPen* pen = Pen(kBlue, 3);
        EXPECT_EQ(GdipSetPenLineCap197819(pen, LineCapRound, LineCapRound, DashCapFlat), Ok);
        return pen;
    }
    static void First(GpGraphics* g, GpPen* p) { ASSERT_EQ(GdipDrawLine(g, p, 10, 15, 90.3f, 40.6f), Ok); }
    static void Second(GpGraphics* g, GpPen* p) { ASSERT_EQ(GdipDrawLine(g, p, 30.2f, 100, 60, 25.7f), Ok); }
};

TEST_F(RepeatedLines, AChangeBetweenTwoLinesReachesTheSecond) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        // A graphics on the canvas with a pen of its own, both as the change finds them.
        const auto prepared = [&](CCanvas& canvas) {
            GpGraphics* g = GraphicsOn(canvas);
            GpPen* pen = RoundPen();
            if (change.before) change.before(g, pen);
            return std::pair{g, pen};
        };
        // One graphics and pen through both lines, the change between them.
        CCanvas kept;
        const auto [g, pen] = prepared(kept);
        First(g, pen);
        change.apply(g, pen);
        Second(g, pen);
        // Each line drawn by a graphics and pen of their own, the second with the change made first.
        CCanvas fresh;
        const auto [g1, pen1] = prepared(fresh);
        First(g1, pen1);
        const auto [g2, pen2] = prepared(fresh);
        change.apply(g2, pen2);
        Second(g2, pen2);
        // The change shows (or the table tests nothing), and the kept graphics drew it the same.
        CCanvas unchanged;
        const auto [g3, pen3] = prepared(unchanged);
        First(g3, pen3);
        Second(g3, pen3);
        EXPECT_GT(CountDifferent(fresh, unchanged, 0), 0);
        EXPECT_EQ(CountDifferent(kept, fresh, 0), 0);
    }
}

// A pen shared by two graphics (and changed while both keep its paint) draws as it now is on each.
TEST_F(RepeatedLines, APenChangedWhileTwoGraphicsKeepItDrawsAsChangedOnBoth) {
    CCanvas a, b, expected;
    GpGraphics *ga = GraphicsOn(a), *gb = GraphicsOn(b);
    GpPen* pen = RoundPen();
    First(ga, pen);
    First(gb, pen);
    ASSERT_EQ(GdipSetPenColor(pen, kRed), Ok);
    Second(ga, pen);
    Second(gb, pen);
    GpGraphics* ge = GraphicsOn(expected);
    First(ge, RoundPen());
    GpPen* red = Pen(kRed, 3);
    ASSERT_EQ(GdipSetPenLineCap197819(red, LineCapRound, LineCapRound, DashCapFlat), Ok);
    Second(ge, red);
    EXPECT_EQ(CountDifferent(a, expected, 0), 0);
    EXPECT_EQ(CountDifferent(b, expected, 0), 0);
}

// A graphics on a memory DC follows the bitmap the DC selects between two lines: the second line
// lands on the new bitmap as a graphics made for it draws it; the first bitmap keeps only the first.
TEST_F(RepeatedLines, TheSecondLineLandsOnTheBitmapTheDcSelectedSince) {
    constexpr int kSide = 120;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bitsA = nullptr, *bitsB = nullptr;
    HBITMAP a = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bitsA, nullptr, 0);
    HBITMAP b = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bitsB, nullptr, 0);
    ASSERT_TRUE(bitsA && bitsB);
    HGDIOBJ old = SelectObject(dc, a);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    m_graphics.push_back(g);
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    GpPen* pen = RoundPen();
    First(g, pen);
    SelectObject(dc, b);
    Second(g, pen);
    SelectObject(dc, old);

    // The bitmaps start black: so do the canvases drawn for comparison.
    auto black = [](CCanvas& canvas) {
        canvas.DrawReference([](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        });
        return &canvas;
    };
    CCanvas onlyFirst(kSide, kSide), onlySecond(kSide, kSide);
    First(GraphicsOn(*black(onlyFirst)), RoundPen());
    Second(GraphicsOn(*black(onlySecond)), RoundPen());
    auto different = [](const void* bits, const CCanvas& expected) {
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t p = static_cast<const uint32_t*>(bits)[y * kSide + x];
                n += !(Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)} == expected.At(x, y));
            }
        return n;
    };
    EXPECT_GT(CountDifferent(onlyFirst, onlySecond, 0), 0);
    EXPECT_EQ(different(bitsA, onlyFirst), 0);
    EXPECT_EQ(different(bitsB, onlySecond), 0);
    DeleteDC(dc);
    DeleteObject(a);
    DeleteObject(b);
}

// The thread that drew last keeps the graphics object, but a deleted graphics holds its target no
// longer (here the surface, through the fast raster and the Cairo context both).
TEST_F(RepeatedLines, ADeletedGraphicsLetsGoOfItsTargetAtOnce) {
    CCanvas canvas;
    GpGraphics* g = nullptr;
    ASSERT_EQ(CreateGraphicsOnSurface(canvas.Surface(), &g), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    GpPen* pen = RoundPen();
    First(g, pen);
    const GpPointF bend[] = {{10, 10}, {50, 80}, {90, 20}};
    ASSERT_EQ(GdipDrawLines(g, pen, bend, 3), Ok);
    EXPECT_GT(cairo_surface_get_reference_count(canvas.Surface()), 1u);
    ASSERT_EQ(GdipDeleteGraphics(g), Ok);
    EXPECT_EQ(cairo_surface_get_reference_count(canvas.Surface()), 1u);
    EXPECT_EQ(GdipDrawLine(g, pen, 5, 5, 50, 50), InvalidParameter);
    EXPECT_EQ(GdipDeleteGraphics(g), InvalidParameter);
}

}  // namespace
}  // namespace Corv::Platform::Testing
