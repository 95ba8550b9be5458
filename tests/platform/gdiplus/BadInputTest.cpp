// Bad input fails with a status and draws nothing; the graphics keeps working afterwards.
#include <cmath>
#include <limits>

#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

// NaN makes every ordered comparison false, so a check such as width <= 0 lets it through, and
// infinity passes that check too. Both need a test for finite values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Holds one working object of each kind, so that a call in a test has a single bad argument, along
// with handles to objects that are already deleted.
class BadInput : public CGdiPlusTest {
protected:
    // The base class goes first, because creating objects fails with GdiplusNotInitialized until
    // the library is started. The ASSERTs stop the setup at the first object that cannot be made.
    void SetUp() override {
        CGdiPlusTest::SetUp();
        g = GraphicsOn(canvas);
        pen = Pen(kBlack, 3);
        brush = Solid(kRed);
        ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
        ASSERT_EQ(GdipAddPathEllipse(path, 10, 10, 50, 50), Ok);
        // Created and deleted at once: the variable keeps the old handle value, which is not null
        // but no longer names a pen. The graphics below is treated the same way.
        ASSERT_EQ(GdipCreatePen1(kBlack, 2, UnitWorld, &deletedPen), Ok);
        ASSERT_EQ(GdipDeletePen(deletedPen), Ok);
        ASSERT_EQ(CreateGraphicsOnSurface(canvas.Surface(), &deletedGraphics), Ok);
        ASSERT_EQ(GdipDeleteGraphics(deletedGraphics), Ok);
    }
    void TearDown() override {
        // The path is created directly with GdipCreatePath and not through a helper of the base
        // class, so it is deleted here.
        GdipDeletePath(path);
        CGdiPlusTest::TearDown();
    }

    CCanvas canvas;
    GpGraphics* g = nullptr;
    GpPen* pen = nullptr;
    GpBrush* brush = nullptr;
    GpPath* path = nullptr;
    GpPen* deletedPen = nullptr;
    GpGraphics* deletedGraphics = nullptr;
};

// Runs a table of failing calls against one graphics and one canvas, then shows that a normal call
// still works. The gradient brushes at the end are separate because they fail on creation and have
// an output pointer to check.
TEST_F(BadInput, FailsWithAStatusAndDrawsNothing) {
    GpPointF three[] = {{10, 10}, {50, 50}, {90, 10}};
    GpPointF nanPoints[] = {{10, 10}, {kNaN, 50}, {90, 10}, {100, 100}};
    // A Bezier list needs one start point and three more for each curve, so 4 or 7 points are
    // valid, while the 3 and 5 used below are not.
    GpPointF seven[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    GpPoint same{5, 5};
    GpRectF flat{10, 10, 0, 20};
    GpRectF infinite{10, 10, kInf, 20};
    GraphicsContainer unknown = 12345;
    // The handle is live and not null, so neither a null check nor a check for deleted objects
    // catches it; its kind has to be compared.
    GpPen* foreignPen = reinterpret_cast<GpPen*>(brush);  // a brush handle where a pen is expected
    struct Case {
        const char* what;
        // Wrapping each call lets functions with different arguments share one table. Nothing runs
        // until the loop below invokes it.
        std::function<GpStatus()> call;
        GpStatus expected;
    };
    // Two rows expect something other than InvalidParameter. The huge count would need about 17 GB
    // at 8 bytes a point, and it must be refused before the list is read, since that holds three
    // points. The width 4e12 is finite and so passes the check for infinity, but is too large to
    // process and gives ValueOverflow.
    const Case cases[] = {
        {"null graphics", [&] { return GdipDrawLine(nullptr, pen, 0, 0, 50, 50); }, InvalidParameter},
        {"deleted graphics", [&] { return GdipFillEllipse(deletedGraphics, brush, 0, 0, 50, 50); },
         InvalidParameter},
        {"null pen", [&] { return GdipDrawLine(g, nullptr, 0, 0, 50, 50); }, InvalidParameter},
        {"deleted pen", [&] { return GdipDrawEllipse(g, deletedPen, 0, 0, 50, 50); }, InvalidParameter},
        {"brush given as a pen", [&] { return GdipDrawLine(g, foreignPen, 0, 0, 50, 50); }, InvalidParameter},
        {"null brush", [&] { return GdipFillRectangle(g, nullptr, 0, 0, 50, 50); }, InvalidParameter},
        {"null path", [&] { return GdipFillPath(g, brush, nullptr); }, InvalidParameter},
        {"NaN end point", [&] { return GdipDrawLine(g, pen, 0, 0, kNaN, 50); }, InvalidParameter},
        {"infinite size", [&] { return GdipFillEllipse(g, brush, 0, 0, kInf, 50); }, InvalidParameter},
        {"NaN sweep", [&] { return GdipDrawArc(g, pen, 0, 0, 50, 50, 0, kNaN); }, InvalidParameter},
        {"infinite start angle", [&] { return GdipFillPie(g, brush, 0, 0, 50, 50, -kInf, 90); },
         InvalidParameter},
        {"NaN in a point list", [&] { return GdipFillPolygon(g, brush, nanPoints, 4, FillModeAlternate); },
         InvalidParameter},
        {"NaN tension", [&] { return GdipDrawCurve2(g, pen, three, 3, kNaN); }, InvalidParameter},
        {"null point list", [&] { return GdipDrawLines(g, pen, nullptr, 3); }, InvalidParameter},
        {"empty point list", [&] { return GdipDrawLines(g, pen, three, 0); }, InvalidParameter},
        {"one-point line", [&] { return GdipDrawLines(g, pen, three, 1); }, InvalidParameter},
        {"negative count", [&] { return GdipDrawPolygon(g, pen, three, -3); }, InvalidParameter},
        {"two-point polygon", [&] { return GdipFillPolygon(g, brush, three, 2, FillModeAlternate); },
         InvalidParameter},
        {"unknown fill mode", [&] { return GdipFillPolygon(g, brush, three, 3, GpFillMode(7)); },
         InvalidParameter},
        {"three Bezier points", [&] { return GdipDrawBeziers(g, pen, seven, 3); }, InvalidParameter},
        {"five Bezier points", [&] { return GdipDrawBeziers(g, pen, seven, 5); }, InvalidParameter},
        {"one-point curve", [&] { return GdipDrawCurve(g, pen, three, 1); }, InvalidParameter},
        {"two-point closed curve", [&] { return GdipFillClosedCurve(g, brush, three, 2); }, InvalidParameter},
        {"huge count", [&] { return GdipDrawLines(g, pen, three, std::numeric_limits<INT>::max()); },
         OutOfMemory},
        {"curve beyond the range of clipping", [&] { return GdipFillEllipse(g, brush, 0, 0, 4e12f, 50); },
         ValueOverflow},
        {"NaN translation", [&] { return GdipTranslateWorldTransform(g, kNaN, 0, MatrixOrderPrepend); },
         InvalidParameter},
        {"infinite rotation", [&] { return GdipRotateWorldTransform(g, kInf, MatrixOrderAppend); },
         InvalidParameter},
        {"unknown matrix order", [&] { return GdipRotateWorldTransform(g, 10, GpMatrixOrder(5)); },
         InvalidParameter},
        {"NaN clip", [&] { return GdipSetClipRect(g, 0, kNaN, 10, 10, CombineModeReplace); },
         InvalidParameter},
        {"unknown container", [&] { return GdipEndContainer(g, unknown); }, InvalidParameter},
        {"null container out", [&] { return GdipBeginContainer2(g, nullptr); }, InvalidParameter},
        {"unknown smoothing mode", [&] { return GdipSetSmoothingMode(g, SmoothingMode(42)); },
         InvalidParameter},
    };
    // EXPECT carries on after a mismatch, so one run reports each failing row by its name.
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(canvas.CountNonWhite(), 0);

    // Nothing above left the graphics unusable.
    ASSERT_EQ(GdipFillEllipse(g, brush, 20, 20, 40, 40), Ok);
    EXPECT_EQ(canvas.At(40, 40), (Rgb{255, 0, 0}));

    GpLineGradient* line = nullptr;
    // Two equal points give the gradient no direction. The output pointer must still be null
    // afterwards.
    EXPECT_EQ(GdipCreateLineBrushI(&same, &same, kRed, kBlue, WrapModeTile, &line), InvalidParameter);
    EXPECT_EQ(line, nullptr);
    GpPoint other{9, 9};
    // The points are valid here, so the refusal comes from the clamp wrap mode alone.
    EXPECT_EQ(GdipCreateLineBrushI(&same, &other, kRed, kBlue, WrapModeClamp, &line), InvalidParameter);
    // A box of zero width leaves no distance to spread the colours over, and an infinite one no
    // usable scale.
    EXPECT_EQ(GdipCreateLineBrushFromRectWithAngle(&flat, kRed, kBlue, 0, FALSE, WrapModeTile, &line),
              InvalidParameter);
    EXPECT_EQ(GdipCreateLineBrushFromRectWithAngle(&infinite, kRed, kBlue, 0, FALSE, WrapModeTile, &line),
              InvalidParameter);
}

TEST_F(BadInput, ObjectCreationRefusesBadArguments) {
    // Starts with a made-up value that is not null, so the check below proves that a failed
    // creation resets the output.
    GpPen* p = reinterpret_cast<GpPen*>(1);
    EXPECT_EQ(GdipCreatePen1(kBlack, kNaN, UnitWorld, &p), InvalidParameter);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(GdipCreatePen1(kBlack, -1, UnitWorld, &p), InvalidParameter);
    EXPECT_EQ(GdipCreatePen1(kBlack, 1, UnitInch, &p), InvalidParameter);
    EXPECT_EQ(GdipCreatePen1(kBlack, 1, UnitWorld, nullptr), InvalidParameter);
    EXPECT_EQ(GdipCreatePen2(nullptr, 1, UnitWorld, &p), InvalidParameter);
    // Uses the fixture's live pen, so the value outside the enumeration is what gets refused.
    EXPECT_EQ(GdipSetPenLineCap197819(pen, GpLineCap(77), LineCapFlat, DashCapFlat), InvalidParameter);
    EXPECT_EQ(GdipSetPenLineJoin(pen, GpLineJoin(9)), InvalidParameter);
    EXPECT_EQ(GdipSetPenCustomEndCap(pen, nullptr), InvalidParameter);

    GpCustomLineCap* cap = nullptr;
    // A cap needs a fill path or a stroke path. With neither it fails, and so it does when the
    // stroke path is really a pen.
    EXPECT_EQ(GdipCreateCustomLineCap(nullptr, nullptr, LineCapFlat, 0, &cap), InvalidParameter);
    EXPECT_EQ(GdipCreateCustomLineCap(nullptr, reinterpret_cast<GpPath*>(pen), LineCapFlat, 0, &cap),
              InvalidParameter);
    GpAdjustableArrowCap* arrow = nullptr;
    EXPECT_EQ(GdipCreateAdjustableArrowCap(kNaN, 3, TRUE, &arrow), InvalidParameter);

    GpPath* empty = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &empty), Ok);
    GpPathGradient* gradient = nullptr;
    // The path is a valid object without points. That gives OutOfMemory, unlike the bad handles
    // and numbers around it.
    EXPECT_EQ(GdipCreatePathGradientFromPath(empty, &gradient), OutOfMemory);
    GpPointF four[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    // The array holds five points, which is not one plus a multiple of three. The polygon then
    // gets two points where it needs at least three.
    EXPECT_EQ(GdipAddPathBeziers(empty, four, 5), InvalidParameter);
    EXPECT_EQ(GdipAddPathPolygon(empty, four, 2), InvalidParameter);
    EXPECT_EQ(GdipAddPathArc(empty, 0, 0, 10, 10, kNaN, 90), InvalidParameter);
    EXPECT_EQ(GdipDeletePath(empty), Ok);
    // The variable still holds the old handle, so a second deletion and a reset must both
    // recognise it as dead.
    EXPECT_EQ(GdipDeletePath(empty), InvalidParameter);
    EXPECT_EQ(GdipResetPath(empty), InvalidParameter);

    EXPECT_EQ(GdipDeleteGraphics(nullptr), InvalidParameter);
    EXPECT_EQ(GdipDeleteBrush(nullptr), InvalidParameter);
    EXPECT_EQ(GdipDeletePen(deletedPen), InvalidParameter);
}

// Uses no fixture, because it starts and stops the library itself. The first two checks hold only
// while no other startup is in effect.
TEST(GdiPlusStartup, ObjectsNeedTheLibraryStarted) {
    GpPen* pen = nullptr;
    GpPath* path = nullptr;
    EXPECT_EQ(GdipCreatePen1(kBlack, 1, UnitWorld, &pen), GdiplusNotInitialized);
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);

    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    input.GdiplusVersion = 1;
    input.SuppressBackgroundThread = TRUE;
    // Suppressing the background thread makes the caller responsible for the hooks, so an output
    // structure is required. The same input succeeds below once one is passed.
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);  // needs the hooks back
    GdiplusStartupOutput output{};
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
    EXPECT_NE(output.NotificationHook, nullptr);

    ASSERT_EQ(GdipCreatePen1(kBlack, 1, UnitWorld, &pen), Ok);
    GdiplusShutdown(token + 1000);  // not a token of ours: changes nothing
    // Creating a path proves that the library is still running after the shutdown with an unknown
    // token.
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    GdiplusShutdown(token);
    // Existing objects stay usable; new ones cannot be made.
    EXPECT_EQ(GdipSetPenLineJoin(pen, LineJoinRound), Ok);
    EXPECT_EQ(GdipAddPathLine(path, 0, 0, 1, 1), Ok);
    GpPath* another = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &another), GdiplusNotInitialized);
    // Both objects outlived the shutdown, so they are still the test's to delete.
    GdipDeletePen(pen);
    GdipDeletePath(path);
}

}  // namespace
}  // namespace Corv::Platform::Testing
