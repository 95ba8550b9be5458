// The second half of the vector drawing against Cairo directly: a 1,000-point polyline and a
// 100-segment Bézier chain drawn through CWindow (points copied, options read, GDI+ on Cairo, the
// draw lock and the update tick) and the same geometry stroked with Cairo on a surface of the
// window's size, in alternating batches of the same run (ratio: the median of the per-batch
// ratios); and a vector with arrow caps at both ends and a label, against the same picture drawn
// with Cairo. Run with --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/draw/DrawBenchScenes.h"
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

// A wave of n points across the window.
std::vector<CfPointf> Wave(int n) {
    std::vector<CfPointf> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points[static_cast<size_t>(i)] = {20 + 600.0f * i / (n - 1),
                                          240 + 180 * std::sin(static_cast<float>(i) * 0.05f)};
    return points;
}

void CairoStroke(cairo_t* cr, double width, cairo_line_cap_t cap, cairo_line_join_t join) {
    cairo_set_source_rgb(cr, 0, 0.25, 0.75);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    cairo_stroke(cr);
}

void BM_Polyline1000(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    const std::vector<CfPointf> points = Wave(1000);
    const RgbColor2 colour = RgbColor2::Init(0, 64, 192);
    Paired(
        state, [&] { w.window->DrawLines(points.data(), 1000, colour, kw::PenSize(2)); },
        [&] {
            cairo_move_to(c.cr, points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i) cairo_line_to(c.cr, points[i].x, points[i].y);
            CairoStroke(c.cr, 2, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER);
        });
}
BENCHMARK(BM_Polyline1000);

void BM_BezierChain100(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    const std::vector<CfPointf> points = Wave(301);
    const RgbColor2 colour = RgbColor2::Init(0, 64, 192);
    Paired(
        state, [&] { w.window->DrawBeziers(points.data(), 301, colour, kw::PenSize(2)); },
        [&] {
            cairo_move_to(c.cr, points[0].x, points[0].y);
            for (size_t i = 1; i + 2 < points.size(); i += 3)
                cairo_curve_to(c.cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                               points[i + 2].x, points[i + 2].y);
            CairoStroke(c.cr, 2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
        });
}
BENCHMARK(BM_BezierChain100);

// A vector with arrow anchors at both ends and a label along it. The Cairo reference draws the same
// picture directly: the line 4 wide with butt ends stopping under the heads, the two heads filled,
// and the label in a 17-pixel sans face turned along the line.
void BM_VectorArrowsAndLabel(benchmark::State& state) {
    WindowScene w;
    CairoScene c;
    const RgbColor2 colour = RgbColor2::Init(192, 32, 32);
    const double x1 = 100, y1 = 300, x2 = 500, y2 = 180;
    const double length = std::hypot(x2 - x1, y2 - y1), ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    const double head = 10, half = 5;  // the anchor of a 4-wide line: 5 / 4 x 2 pen widths
    cairo_select_font_face(c.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c.cr, 17);
    Paired(
        state,
        [&] {
            w.window->DrawVector({x1, y1}, {x2, y2}, 4, colour,
                                 vkw::LineCaps("arrowanchor") + vkw::Title("velocity"));
        },
        [&] {
            cairo_set_source_rgb(c.cr, 192 / 255.0, 32 / 255.0, 32 / 255.0);
            cairo_move_to(c.cr, x1 + ux * (head - 1), y1 + uy * (head - 1));
            cairo_line_to(c.cr, x2 - ux * (head - 1), y2 - uy * (head - 1));
            CairoStroke(c.cr, 4, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER);
            for (int end = 0; end < 2; ++end) {
                const double ex = end ? x2 : x1, ey = end ? y2 : y1, ox = end ? ux : -ux, oy = end ? uy : -uy;
                cairo_move_to(c.cr, ex, ey);
                cairo_line_to(c.cr, ex - ox * head - oy * half, ey - oy * head + ox * half);
                cairo_line_to(c.cr, ex - ox * head + oy * half, ey - oy * head - ox * half);
                cairo_close_path(c.cr);
            }
            cairo_fill(c.cr);
            cairo_save(c.cr);
            cairo_translate(c.cr, (x1 + x2) / 2, (y1 + y2) / 2 - 12);
            cairo_rotate(c.cr, std::atan2(y2 - y1, x2 - x1));
            cairo_move_to(c.cr, -30, 0);
            cairo_show_text(c.cr, "velocity");
            cairo_restore(c.cr);
        });
}
BENCHMARK(BM_VectorArrowsAndLabel);

}  // namespace
