// What a drawing call on a window costs beyond its pixels: once the window's caches are warm, no
// call of the common shapes allocates on the heap, and a line takes the drawing lock once. This program
// counts the calling thread's malloc, calloc and realloc calls (operator new goes through malloc), so it is a
// test program of its own.
#include <functional>
#include <string>
#include <vector>

#include "draw/ShapePainter.h"
#include "options/KeywordConstructors.h"
#include "tests/support/AllocationCounter.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {
namespace {

using namespace Corv;

const Corv::RgbColor2 kRed = Corv::RgbColor2::Init(220, 40, 40);

struct Call {
    const char* name;
    std::function<bool(CWindow*, int)> draw;  // call i
};

class DrawCallCost : public WindowTest {
protected:
    // Allocations made by `calls` further calls once a few have warmed the caches.
    static int AllocationsOf(CWindow* w, const Call& call, int calls = 200) {
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(call.draw(w, i)) << call.name;
        AllocationCounter::Start();
        for (int i = 0; i < calls; ++i) call.draw(w, i);
        return AllocationCounter::Stop(w != nullptr ? call.name : nullptr);
    }
};

float X(int i) {
    return 40 + (i * 37) % 240 + 0.25f;
}
float Y(int i) {
    return 40 + (i * 53) % 160 + 0.5f;
}

TEST_F(DrawCallCost, CommonShapesMakeNoHeapAllocation) {
#ifdef CORV_SANITIZED_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's runtime owns malloc";
#endif
    AllocationCounter::WarmUp();
    // The count sees the allocations of this program and of the libraries it uses.
    const Call allocating{"allocating", [](CWindow*, int i) {
                              std::vector<int> v(100 + i);
                              return !v.empty();
                          }};
    EXPECT_GE(AllocationsOf(nullptr, allocating, 10), 10);

    CWindow* w = Open(320, 240);
    const std::vector<Call> calls = {
        {"filled circle, whole numbers",
         [](CWindow* w, int i) { return w->FillCircle(int(X(i)), int(Y(i)), 3, kRed); }},
        {"filled circle, fractions",
         [](CWindow* w, int i) { return w->FillCircle(X(i), Y(i), 30.0f, kRed); }},
        {"circle outline", [](CWindow* w, int i) { return w->DrawCircle(int(X(i)), int(Y(i)), 50, kRed); }},
        {"translucent circle",
         [](CWindow* w, int i) { return w->FillCircle(X(i), Y(i), 20.0f, kRed, kw::Opacity(50)); }},
        {"filled box", [](CWindow* w, int i) { return w->FillRectangle(X(i), Y(i), 100.0f, 60.0f, kRed); }},
        {"box outline",
         [](CWindow* w, int i) { return w->DrawRectangle(int(X(i)), int(Y(i)), 100, 60, kRed); }},
        {"line, whole numbers",
         [](CWindow* w, int i) {
             return w->DrawLine(int(X(i)), int(Y(i)), int(X(i)) + 100, int(Y(i)), kRed);
         }},
        {"line, fractions, pen size",
         [](CWindow* w, int i) {
             return w->DrawLine(X(i), Y(i), X(i) + 100, Y(i) + 7, kRed, kw::PenSize(2));
         }},
    };
    for (const Call& call : calls) EXPECT_EQ(AllocationsOf(w, call), 0) << call.name;
}

// A line and the pen move after it share one hold of the drawing lock: the line is the lock's last
// taker, not a move after it.
TEST_F(DrawCallCost, ALineTakesTheDrawingLockOnce) {
    CWindow* w = Open(320, 240);
    const auto& surface = w->GetWindowData()->Surface();
    const auto lineTakesOnce = [&](const std::function<bool()>& line) {
        w->GetWindowData()->MoveTo(0, 0, -1);
        ASSERT_EQ(surface.LockOwner(), Corv::kLockMoveTo);
        EXPECT_TRUE(line());
        EXPECT_EQ(surface.LockOwner(), Corv::kLockGdiPlusShape);
    };
    lineTakesOnce([&] { return w->DrawLine(10, 20, 110, 40, kRed); });
    EXPECT_EQ(surface.PosX(), 110);
    EXPECT_EQ(surface.PosY(), 40);
    lineTakesOnce([&] { return w->DrawLine(10.5f, 20.0f, 60.25f, 70.5f, kRed); });
    EXPECT_FLOAT_EQ(surface.PosXf(), 60.25f);
    EXPECT_FLOAT_EQ(surface.PosYf(), 70.5f);
    EXPECT_EQ(surface.PosX(), 60);
}

}  // namespace
}  // namespace CorvTest
