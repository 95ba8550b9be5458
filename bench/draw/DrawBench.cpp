// The drawing frame's cost: CWindow shapes (option chain flattened and read every call, GDI+ on
// Cairo, the draw lock and the update tick) against the same shape drawn with Cairo directly on a
// surface of the window's size, in alternating batches of the same run; and the option reading on
// its own. Each paired benchmark reports the time of one shape each way (window_ns, cairo_ns) and the
// median of the per-batch ratios (ratio). Run with --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/draw/DrawBenchScenes.h"
#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;
using namespace CorvBench;

namespace {

// DrawCircle asked for the filled circle, as a program passes it: the colour and the filled flag.
void BM_DrawCircleFilled(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    const int r = static_cast<int>(state.range(0));
    const RgbColor2 colour = RgbColor2::Init(48, 96, 192);
    Paired(
        state, [&] { w.window->DrawCircle(320, 240, r, colour, kw::Filled(true)); },
        [&] {
            cairo_set_source_rgb(c.cr, 48 / 255.0, 96 / 255.0, 192 / 255.0);
            cairo_arc(c.cr, 320, 240, r, 0, 2 * kPi);
            cairo_fill(c.cr);
        });
}
BENCHMARK(BM_DrawCircleFilled)->Arg(3)->Arg(50);

// A rectangle turned by 30 degrees (drawn as a quadrangle) with a top-to-bottom linear gradient.
void BM_RotatedGradientRectangle(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    RgbColor2 colours = RgbColor2::Init(255, 0, 0);
    colours.colour2 = {0, 0, 255};
    // The gradient line the window places across the turned corners (2 units outside them).
    const double angle = 30 * kPi / 180, cx = 320, cy = 240;
    double top = 1e9, bottom = -1e9, left = 1e9;
    for (auto [x, y] : {std::pair{-80.0, -50.0}, {80.0, -50.0}, {80.0, 50.0}, {-80.0, 50.0}}) {
        const double px = cx + x * std::cos(angle) - y * std::sin(angle);
        const double py = cy + y * std::cos(angle) + x * std::sin(angle);
        top = std::min(top, py), bottom = std::max(bottom, py), left = std::min(left, px);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(left - 2, top - 2, left - 2, bottom + 2);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0, 0, 1);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
    Paired(
        state, [&] { w.window->FillRectangle(240, 190, 160, 100, colours, kw::AngleDeg(30)); },
        [&] {
            cairo_save(c.cr);
            cairo_translate(c.cr, cx, cy);
            cairo_rotate(c.cr, angle);
            cairo_rectangle(c.cr, -80, -50, 160, 100);
            cairo_restore(c.cr);
            cairo_set_source(c.cr, pattern);
            cairo_fill(c.cr);
        });
    cairo_pattern_destroy(pattern);
}
BENCHMARK(BM_RotatedGradientRectangle);

// The ends of the i-th 100-pixel line of a course, as a program gives them (whole pixels):
// 0 horizontal, 1 slanted (80 across and 60 down), 2 in a random direction (a fixed seed, so both
// sides draw the same lines); every line inside the 640 x 480 window.
struct LineEnds {
    int x0, y0, x1, y1;
};
LineEnds Line100Ends(int course, int i) {
    const int x = 60 + (i * 37) % 420, y = 60 + (i * 53) % 300;
    if (course == 0) return {x + 50, y + 30, x + 150, y + 30};
    if (course == 1) return {x + 50, y, x + 130, y + 60};
    static const std::vector<double> angles = [] {
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> turn(0, 2 * kPi);
        std::vector<double> a(4093);
        for (double& v : a) v = turn(random);
        return a;
    }();
    const double angle = angles[size_t(i) % angles.size()];
    const int cx = x + 50, cy = 110 + (i * 53) % 260;  // the whole line inside the window
    return {cx, cy, cx + static_cast<int>(std::lround(100 * std::cos(angle))),
            cy + static_cast<int>(std::lround(100 * std::sin(angle)))};
}

// A 100-pixel line 2 px wide, as a program draws one: integer ends, the colour and kw::PenSize;
// horizontal (range 0: the axis-aligned path), slanted (1) or in random directions (2). The window
// draws it with round caps; the Cairo reference strokes the same line with round caps (range 1 = 0:
// the same pixels) or with Cairo's default butt caps (range 1 = 1: the plain Cairo call).
void BM_Line100(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    const RgbColor2 colour = RgbColor2::Init(220, 40, 40);
    const int course = static_cast<int>(state.range(0));
    const cairo_line_cap_t cap = state.range(1) == 0 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
    int i = 0, j = 0;
    Paired(
        state,
        [&] {
            const LineEnds e = Line100Ends(course, i++);
            w.window->DrawLine(e.x0, e.y0, e.x1, e.y1, colour, kw::PenSize(2));
        },
        [&] {
            const LineEnds e = Line100Ends(course, j++);
            cairo_set_source_rgb(c.cr, 220 / 255.0, 40 / 255.0, 40 / 255.0);
            cairo_set_line_width(c.cr, 2);
            cairo_set_line_cap(c.cr, cap);
            cairo_move_to(c.cr, e.x0, e.y0);
            cairo_line_to(c.cr, e.x1, e.y1);
            cairo_stroke(c.cr);
        });
}
BENCHMARK(BM_Line100)->ArgNames({"course", "butt"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// Flattening a typical option chain (pen colour, pen size, opacity, rotation) and reading it with
// the colour argument into a shape's record.
void BM_ReadDrawingOptions(benchmark::State& state) {
    DrawTarget target;
    target.usable = true;
    target.penWidth = 1;
    target.clientWidth = kWidth;
    target.clientHeight = kHeight;
    const RgbColor2 colour = RgbColor2::Init(48, 96, 192);
    const RgbColor2 pen = RgbColor2::Init(0, 0, 0);
    for (auto _ : state) {
        kwTable table;
        kwTable::Fill(kw::PenColor(pen, 2) + kw::PenSize(3) + kw::Opacity(180) + kw::AngleDeg(30), table);
        DrawOptions o(&target, 10.0f, 20.0f, 100.0f, 50.0f, ShapeMode::Filled);
        o.Read(table, colour);
        benchmark::DoNotOptimize(o.penColor1);
        benchmark::DoNotOptimize(o.angleRad);
    }
}
BENCHMARK(BM_ReadDrawingOptions);

}  // namespace
