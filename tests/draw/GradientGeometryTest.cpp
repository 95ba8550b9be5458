// The gradient placement routines and the point storage of the drawing frame.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "draw/GradientGeometry.h"
#include "draw/PointBuffer.h"
#include "draw/ShapeWorkers.h"

namespace Corv {
namespace {

constexpr double kPi = 3.141592653589793;

double Rad(double degrees) {
    return degrees * kPi / 180;
}

TEST(RotatedPointsBounds, NullListIsAllZeroAndEmptyListKeepsTheSeeds) {
    const RotatedBounds none = RotatedPointsBounds(nullptr, 4, 0.5f, 2, 2);
    EXPECT_EQ(none.minX, 0);
    EXPECT_EQ(none.maxV, 0);
    EXPECT_EQ(none.corners[2].x, 0);

    const CfPointf point{1, 2};
    const RotatedBounds empty = RotatedPointsBounds(&point, 0, 0, 2, 2);
    EXPECT_EQ(empty.minX, 3.4028235e38f);
    EXPECT_EQ(empty.minV, 3.4028235e38f);
    EXPECT_EQ(empty.maxX, -3.4028235e38f);
    EXPECT_EQ(empty.maxU, -3.4028235e38f);
    EXPECT_FALSE(empty.empty);
}

// The turned-frame box, turned back, holds every point, with the padding as its distance to the
// nearest point on each side.
TEST(RotatedPointsBounds, TurnedBoxHoldsThePointsAtThePadding) {
    const CfPointf pts[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {40, 95}};
    for (double degrees : {0.0, 30.0, -75.0, 200.0}) {
        const float a = static_cast<float>(Rad(degrees));
        const RotatedBounds r = RotatedPointsBounds(pts, 5, a, 3, 7);
        EXPECT_EQ(r.minX, 10);
        EXPECT_EQ(r.maxY, 95);
        // Each side of the padded box (direction (cos a, sin a) for u, (-sin a, cos a) for v).
        const double ux = std::cos(a), uy = std::sin(a), vx = -std::sin(a), vy = std::cos(a);
        double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
        for (const CfPointf& p : pts) {
            minU = std::min(minU, p.x * ux + p.y * uy), maxU = std::max(maxU, p.x * ux + p.y * uy);
            minV = std::min(minV, p.x * vx + p.y * vy), maxV = std::max(maxV, p.x * vx + p.y * vy);
        }
        const CfPointf& c0 = r.corners[0];  // (minU - pad, minV - pad)
        const CfPointf& c2 = r.corners[2];  // (maxU + pad, maxV + pad)
        EXPECT_NEAR(c0.x * ux + c0.y * uy, minU - 3, 1e-3) << degrees;
        EXPECT_NEAR(c0.x * vx + c0.y * vy, minV - 3, 1e-3) << degrees;
        EXPECT_NEAR(c2.x * ux + c2.y * uy, maxU + 3, 1e-3) << degrees;
        EXPECT_NEAR(c2.x * vx + c2.y * vy, maxV + 3, 1e-3) << degrees;
        const CfPointf& b2 = r.cornersB[2];
        EXPECT_NEAR(b2.x * ux + b2.y * uy, maxU + 7, 1e-3) << degrees;
    }
}

TEST(OutlineJoinGeometry, RightAngleCornerGivesTheMiterPoint) {
    // A clockwise rectangle (screen coordinates): every corner's miter lies half a width out on
    // both sides.
    const CfPointf box[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    const float expected[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (int i = 0; i < 4; ++i) {
        const JoinOffsets j = OutlineJoinGeometry(box, i, 4, 2);
        EXPECT_FALSE(j.clipped) << i;
        EXPECT_NEAR(j.first.x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(j.first.y, expected[i][1], 1e-4) << i;
        EXPECT_EQ(j.second.x, j.first.x);
    }
}

TEST(OutlineJoinGeometry, SharpCornerIsClippedIntoTwoPointsAboutTheBisector) {
    // A 10 degree spike at the origin, pointing to -x (its neighbours lie to the right).
    const double half = Rad(5);
    const CfPointf spike[] = {{0, 0},
                              {float(100 * std::cos(half)), float(100 * std::sin(half))},
                              {float(100 * std::cos(half)), float(-100 * std::sin(half))}};
    const JoinOffsets j = OutlineJoinGeometry(spike, 0, 3, 1);
    ASSERT_TRUE(j.clipped);
    const double length = 1 / std::sin(Rad(5.75));
    EXPECT_NEAR(std::hypot(j.first.x, j.first.y), length, 1e-3);
    EXPECT_NEAR(std::hypot(j.second.x, j.second.y), length, 1e-3);
    // Symmetric about the outward bisector (-x): mirror images in y, both pointing out.
    EXPECT_NEAR(j.first.x, j.second.x, 1e-3);
    EXPECT_NEAR(j.first.y, -j.second.y, 1e-3);
    EXPECT_LT(j.first.x, -9);
    EXPECT_GT(std::fabs(j.first.y), 0.05);
}

TEST(OutlineJoinGeometry, EndsWrapAroundTheList) {
    const CfPointf tri[] = {{0, 0}, {40, 0}, {0, 30}};
    // Index 0 takes the last point as predecessor, index 2 the first as successor; the same
    // corners listed from another start give the same offsets.
    const CfPointf rotated[] = {{0, 30}, {0, 0}, {40, 0}};
    const JoinOffsets a = OutlineJoinGeometry(tri, 0, 3, 1.5f);
    const JoinOffsets b = OutlineJoinGeometry(rotated, 1, 3, 1.5f);
    EXPECT_NEAR(a.first.x, b.first.x, 1e-5);
    EXPECT_NEAR(a.first.y, b.first.y, 1e-5);
    const JoinOffsets c = OutlineJoinGeometry(tri, 2, 3, 1.5f);
    const JoinOffsets d = OutlineJoinGeometry(rotated, 0, 3, 1.5f);
    EXPECT_NEAR(c.first.x, d.first.x, 1e-5);
    EXPECT_NEAR(c.first.y, d.first.y, 1e-5);
}

TEST(PointsGradientLine, RunsAlongTheTurnedFrameTwoUnitsOutside) {
    const CfPointf box[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    struct Case {
        float penWidth;
        float angleDeg;
        GradientLine expected;
    };
    const Case cases[] = {
        {1, 0, {8, 18, 8, 72}},              // the bare corners
        {3, 0, {6.5f, 16.5f, 6.5f, 73.5f}},  // thickened by the pen's miters
        {0, 90, {112, 18, 8, 18}},           // turned: from right to left along the top
    };
    for (const Case& c : cases) {
        GradientLine line;
        ASSERT_TRUE(PointsGradientLine(box, 4, static_cast<float>(Rad(c.angleDeg)), c.penWidth, line));
        EXPECT_NEAR(line.x1, c.expected.x1, 1e-3) << c.penWidth << " " << c.angleDeg;
        EXPECT_NEAR(line.y1, c.expected.y1, 1e-3) << c.penWidth << " " << c.angleDeg;
        EXPECT_NEAR(line.x2, c.expected.x2, 1e-3) << c.penWidth << " " << c.angleDeg;
        EXPECT_NEAR(line.y2, c.expected.y2, 1e-3) << c.penWidth << " " << c.angleDeg;
    }
}

TEST(RotatedShapeBounds, AngleZeroGivesTheLeftSideFromTopToBottom) {
    const TangentBox box = RotatedShapeBounds(30, 20, 0, 0);
    EXPECT_NEAR(box.points[3].x, -30, 1e-9);  // C
    EXPECT_NEAR(box.points[3].y, 20, 1e-9);
    EXPECT_NEAR(box.points[0].x, -30, 1e-9);  // -C'
    EXPECT_NEAR(box.points[0].y, -20, 1e-9);
    const GradientLine line = EllipseGradientLine(30, 20, 0);
    EXPECT_NEAR(line.x1, -30, 1e-5);
    EXPECT_NEAR(line.y1, -20, 1e-5);
    EXPECT_NEAR(line.x2, -30, 1e-5);
    EXPECT_NEAR(line.y2, 20, 1e-5);
}

// At every angle the side from -C' to C touches the ellipse: its distance from the centre is the
// ellipse's extent along the side's normal, and it runs along the gradient direction.
TEST(RotatedShapeBounds, SideIsATangentRunningAlongTheGradient) {
    const double a = 40, b = 15;
    for (int degrees = -170; degrees <= 180; degrees += 17) {
        const TangentBox box = RotatedShapeBounds(40, 15, Rad(degrees), 0);
        const PointD& p = box.points[0];
        const PointD& q = box.points[3];
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        ASSERT_GT(len, 1) << degrees;
        const double nx = -dy / len, ny = dx / len;
        const double distance = std::fabs(p.x * nx + p.y * ny);
        EXPECT_NEAR(distance, std::sqrt(a * a * nx * nx + b * b * ny * ny), 0.05) << degrees;
        // Direction (-sin g, cos g), as the point shapes' lines.
        EXPECT_NEAR(dx / len, -std::sin(Rad(degrees)), 0.02) << degrees;
        EXPECT_NEAR(dy / len, std::cos(Rad(degrees)), 0.02) << degrees;
    }
}

TEST(RotatedShapeBounds, WholeTurnsGiveTheSameBox) {
    const TangentBox a = RotatedShapeBounds(25, 12, Rad(600), 0);
    const TangentBox b = RotatedShapeBounds(25, 12, Rad(240), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(a.points[i].x, b.points[i].x, 1e-9) << i;
        EXPECT_NEAR(a.points[i].y, b.points[i].y, 1e-9) << i;
    }
}

TEST(PenEllipseHalves, WidenTheLongerHalfMore) {
    int32_t a = 0, b = 0;
    PenEllipseHalves(40, 40, 4, a, b);  // a circle: ceil halves + 2 + p
    EXPECT_EQ(a, 24);
    EXPECT_EQ(b, 24);
    PenEllipseHalves(80, 20, 4, a, b);  // G = 40, H = 10: 40 + 2 + 2 * ((4 - 1) * 0.25 + 1)
    EXPECT_EQ(a, 45);
    EXPECT_EQ(b, 14);
    PenEllipseHalves(10, 0, 2, a, b);  // a flat box: no division trouble
    EXPECT_EQ(b, 3);
    EXPECT_GT(a, 5);
}

TEST(EllipsePointAt, PointsOnTheAxesAndTheRunningBox) {
    EllipsePointAt at(20, 10);
    const CfPointf right = at(0);
    EXPECT_NEAR(right.x, 20, 1e-4);
    EXPECT_NEAR(right.y, 0, 1e-4);
    const CfPointf down = at(static_cast<float>(kPi / 2));
    EXPECT_NEAR(down.x, 0, 1e-4);
    EXPECT_NEAR(down.y, 10, 1e-4);
    const CfPointf diagonal = at(static_cast<float>(kPi / 4));  // r = ab / sqrt((b^2 + a^2) / 2)
    EXPECT_NEAR(std::hypot(diagonal.x, diagonal.y), 200 / std::sqrt(250.0), 1e-3);
    EXPECT_EQ(at.samples, 3);
    EXPECT_NEAR(at.maxX, 20, 1e-4);
    EXPECT_NEAR(at.minY, 0, 1e-4);
    EXPECT_NEAR(at.maxY, 10, 1e-4);
}

TEST(PointBuffer, AcceptsThreeToTenThousandPointsAndRepeatsTheFirst) {
    static CfPointf many[10001];
    for (int i = 0; i < 10001; ++i) many[i] = {float(i), float(-i)};
    for (int n : {2, 10001, -1}) {
        PointBuffer buffer(many, n);
        EXPECT_FALSE(buffer.ok) << n;
        EXPECT_EQ(buffer.count, 0) << n;
    }
    PointBuffer three(many, 3);
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(three.heapBlock, nullptr);
    EXPECT_EQ(three.pointsData[3].x, 0);
    EXPECT_EQ(three.pointsData[2].x, 2);

    PointBuffer heap(many, 501);
    ASSERT_TRUE(heap.ok);
    ASSERT_NE(heap.heapBlock, nullptr);
    EXPECT_EQ(heap.workData, heap.pointsData + 502);  // the work array right after the points
    EXPECT_EQ(heap.pointsData[500].x, 500);
    EXPECT_EQ(heap.pointsData[501].x, 0);
    PointBuffer largest(many, 10000);
    EXPECT_TRUE(largest.ok);
}

TEST(InlinePointArray, InlineUpToItsCapacityThenOnTheHeap) {
    InlinePointArray<250> points;
    ASSERT_TRUE(points.Resize(250));
    EXPECT_FALSE(points.OnHeap());
    points[249] = {1, 2};
    ASSERT_TRUE(points.Resize(251));
    EXPECT_TRUE(points.OnHeap());
    points[250] = {3, 4};
    EXPECT_EQ(points[250].y, 4);
    EXPECT_FALSE(points.Resize(-1));
    EXPECT_EQ(points.Size(), 0);
}

TEST(TruncToInt, SaturatesAndMapsNanToZero) {
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(1e12), INT32_MAX);
    EXPECT_EQ(TruncToInt(-1e12), INT32_MIN);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(HUGE_VAL), INT32_MAX);
}

}  // namespace
}  // namespace Corv
