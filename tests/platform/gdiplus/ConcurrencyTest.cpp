// Several threads on one graphics and on shared pens and brushes, one of them deleting and
// changing objects meanwhile: every call ends with a status, and the drawing stays whole.
#include <atomic>
#include <thread>

#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using Concurrency = CGdiPlusTest;

TEST_F(Concurrency, SharedObjectsSurviveUseAndDeletionOnOtherThreads) {
    CCanvas canvas(200, 200);
    GpGraphics* g = GraphicsOn(canvas);
    std::atomic<GpPen*> sharedPen{Pen(kBlack, 2)};
    GpBrush* brush = Solid(kBlue);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};

    auto expectOkOrGone = [&](GpStatus s) {
        if (s != Ok && s != InvalidParameter) ++unexpected;
    };
    std::vector<std::thread> drawers;
    for (int t = 0; t < 4; ++t) {
        drawers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                float x = float((t * 50 + i) % 180);
                expectOkOrGone(GdipFillEllipse(g, brush, x, x, 20, 20));
                expectOkOrGone(GdipDrawLine(g, sharedPen.load(), x, 0, 0, x));
                GraphicsContainer c = 0;
                if (GdipBeginContainer2(g, &c) == Ok) {
                    GdipRotateWorldTransform(g, float(i), MatrixOrderPrepend);
                    expectOkOrGone(GdipEndContainer(g, c));
                }
            }
        });
    }
    std::thread changer([&] {
        while (!stop.load()) {
            GpPen* fresh = nullptr;
            GdipCreatePen1(kRed, 3, UnitWorld, &fresh);
            GpPen* old = sharedPen.exchange(fresh);
            GdipSetPenLineCap197819(old, LineCapRound, LineCapArrowAnchor, DashCapFlat);
            GdipDeletePen(old);
            GdipSetClipRect(g, 0, 0, 200, 200, CombineModeReplace);
            GdipResetClip(g);
        }
    });
    for (std::thread& t : drawers) t.join();
    stop = true;
    changer.join();
    m_pens.push_back(sharedPen.load());

    EXPECT_EQ(unexpected.load(), 0);
    // Containers opened and ended by different threads interleave; what is left must still draw.
    ASSERT_EQ(GdipResetWorldTransform(g), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kRed), 150, 10, 20, 20), Ok);
    EXPECT_EQ(canvas.At(160, 20), (Rgb{255, 0, 0}));
}

// Drawing calls keep the last pen and brush they looked up: once deleted, those draw nothing
// more, and new ones (which may take the freed slots) draw in their own colours.
TEST_F(Concurrency, APenOrBrushDeletedAfterUseDrawsNoMore) {
    CCanvas canvas(60, 60);
    GpGraphics* g = GraphicsOn(canvas);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(kRed, 3, UnitWorld, &pen), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kBlue, &brush), Ok);
    ASSERT_EQ(GdipDrawLine(g, pen, 5, 10, 50, 10), Ok);
    ASSERT_EQ(GdipFillEllipse(g, brush, 5, 20, 10, 10), Ok);
    EXPECT_EQ(canvas.At(25, 10), (Rgb{255, 0, 0}));
    ASSERT_EQ(GdipDeletePen(pen), Ok);
    ASSERT_EQ(GdipDeleteBrush(brush), Ok);

    EXPECT_EQ(GdipDrawLine(g, pen, 5, 40, 50, 40), InvalidParameter);
    EXPECT_EQ(GdipFillEllipse(g, brush, 30, 20, 10, 10), InvalidParameter);
    EXPECT_TRUE(canvas.IsWhite(25, 40));
    EXPECT_TRUE(canvas.IsWhite(35, 25));
    ASSERT_EQ(GdipDrawLine(g, Pen(kBlack, 3), 5, 50, 50, 50), Ok);
    ASSERT_EQ(GdipFillEllipse(g, Solid(kRed), 30, 20, 10, 10), Ok);
    EXPECT_EQ(canvas.At(25, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas.At(35, 25), (Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace Corv::Platform::Testing
