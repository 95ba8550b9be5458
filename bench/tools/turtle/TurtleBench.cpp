// 10,000 turtle line steps at the fastest speed (no delay) on a 600 x 600 window, against the same
// 10,000 segments stroked by Cairo directly on a surface of that size. The argument is the step
// length: 5 (a curve drawn in small steps) or 200 (long strokes across the window, whose cost is
// Cairo's rasterising). Goal: under 50 ms.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include "engine/host/EngineGlobals.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/turtle/TurtleShell.h"
#include "window/Window.h"

namespace {

constexpr int kSteps = 10000;
constexpr int kSize = 600;

void BM_TurtleTenThousandLines(benchmark::State& state) {
    Corv::CCorvane::Create();
    Corv::CWindow* window =
        Corv::NewWindow(Corv::GetEngineGlobals().host.load(), 20, 20, kSize, kSize, "turtle", Corv::kwNone);
    window->Show(true);
    for (auto _ : state) {
        Corv::CTurtleShell turtle(window);
        turtle.SetSpeed(0);
        const int64_t length = state.range(0);
        for (int i = 0; i < kSteps; ++i) {
            turtle.Forward(static_cast<int32_t>(state.range(0)));
            turtle.Right(length == 200 ? 170.0f : 3.6f);
        }
        benchmark::DoNotOptimize(turtle.GetPos());
    }
    window->CloseWindow();
}
BENCHMARK(BM_TurtleTenThousandLines)->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);

// The reference: the same path of segments, each stroked on its own as the turtle does.
void BM_CairoTenThousandLines(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    const double length = static_cast<double>(state.range(0));
    for (auto _ : state) {
        double x = kSize / 2, y = kSize / 2, heading = 0;
        for (int i = 0; i < kSteps; ++i) {
            const double nx = x + length * std::cos(heading), ny = y + length * std::sin(heading);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, nx, ny);
            cairo_stroke(cr);
            x = nx, y = ny;
            heading += (length == 200 ? 170 : 3.6) * M_PI / 180;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoTenThousandLines)->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
