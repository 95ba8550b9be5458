// GDI+ drawing through a memory DC against the same drawing done with Cairo directly. Each
// benchmark alternates batches of the two, so that both see the same machine load, and reports
// the time of one drawing each way (gdiplus_ns, cairo_ns) and the median of the per-batch ratios
// (ratio): the cost of the layer. Run with --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/FontResolve.h"
#include "platform/win32.h"

namespace {

using namespace Gdiplus;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.14159265358979323846;
const wchar_t kText[] = L"The quick brown fox!";  // 20 characters

// A graphics over a 640 x 480 DIB section in a memory DC, anti-aliased, with a brush and a font.
struct GdiPlusScene {
    GdiPlusScene() {
        GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, dib);
        GdipCreateFromHDC(dc, &graphics);
        GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
        GdipCreateSolidFill(0xFF3060C0, &brush);
        LOGFONTW lf{};
        lf.lfHeight = -16;
        std::wcscpy(lf.lfFaceName, L"Arial");
        GdipCreateFontFromLogfontW(dc, &lf, &font);
    }
    ~GdiPlusScene() {
        GdipDeleteFont(font);
        GdipDeleteBrush(brush);
        GdipDeleteGraphics(graphics);
        DeleteDC(dc);
        DeleteObject(dib);
        GdiplusShutdown(token);
    }
    ULONG_PTR token = 0;
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    GpGraphics* graphics = nullptr;
    GpSolidFill* brush = nullptr;
    GpFont* font = nullptr;
};

// The same on a Cairo image surface of the same size, in GDI+ coordinates (pixel centres on
// integers), with the same face for text.
struct CairoScene {
    CairoScene() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cr = cairo_create(surface);
        cairo_translate(cr, 0.5, 0.5);
        LOGFONTW lf{};
        lf.lfHeight = -16;
        std::wcscpy(lf.lfFaceName, L"Arial");
        Corv::Platform::ResolveFont(lf, &font);
        cairo_set_font_face(cr, font.face);
        cairo_matrix_t m;
        cairo_matrix_init(&m, font.fontMatrix[0], font.fontMatrix[1], font.fontMatrix[2], font.fontMatrix[3],
                          0, 0);
        cairo_set_font_matrix(cr, &m);
    }
    ~CairoScene() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
    Corv::Platform::CResolvedFont font;
};

GpPointF Polygon(int i) {
    double a = i * 2 * kPi / 10, r = (i % 2) ? 60 : 120;
    return {float(320 + r * std::cos(a)), float(240 + r * std::sin(a))};
}

// Runs batches of `gdiplus` and `cairo` in turn (which goes first alternates).
template <class GdiPlusDraw, class CairoDraw>
void Paired(benchmark::State& state, GdiPlusDraw gdiplus, CairoDraw cairo) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 50;
    auto run = [](auto& draw) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) draw();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    double gdiplusTotal = 0, cairoTotal = 0;
    bool gdiplusFirst = true;
    for (auto _ : state) {
        double g, c;
        if (gdiplusFirst) {
            g = run(gdiplus);
            c = run(cairo);
        } else {
            c = run(cairo);
            g = run(gdiplus);
        }
        gdiplusFirst = !gdiplusFirst;
        ratios.push_back(g / c);
        gdiplusTotal += g;
        cairoTotal += c;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    double batches = double(ratios.size()) * kBatch;
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["gdiplus_ns"] = gdiplusTotal / batches;
    state.counters["cairo_ns"] = cairoTotal / batches;
}

void FillEllipse(benchmark::State& state) {
    GdiPlusScene g;
    CairoScene c;
    float r = float(state.range(0));
    Paired(
        state, [&] { GdipFillEllipse(g.graphics, g.brush, 320 - r, 240 - r, 2 * r, 2 * r); },
        [&] {
            cairo_set_source_rgb(c.cr, 0.19, 0.38, 0.75);
            cairo_arc(c.cr, 320, 240, r, 0, 2 * kPi);
            cairo_fill(c.cr);
        });
}
BENCHMARK(FillEllipse)->Arg(3)->Arg(50);

// A circle outline of radius 50 drawn with a 3-px pen.
void Ring(benchmark::State& state) {
    GdiPlusScene g;
    CairoScene c;
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF3060C0, 3, UnitWorld, &pen);
    Paired(
        state, [&] { GdipDrawEllipse(g.graphics, pen, 270, 190, 100, 100); },
        [&] {
            cairo_set_source_rgb(c.cr, 0.19, 0.38, 0.75);
            cairo_set_line_width(c.cr, 3);
            cairo_arc(c.cr, 320, 240, 50, 0, 2 * kPi);
            cairo_stroke(c.cr);
        });
    GdipDeletePen(pen);
}
BENCHMARK(Ring);

// A 100 x 60 box at a fractional position.
void FillRectangle(benchmark::State& state) {
    GdiPlusScene g;
    CairoScene c;
    Paired(
        state, [&] { GdipFillRectangle(g.graphics, g.brush, 270.3f, 210.6f, 100, 60); },
        [&] {
            cairo_set_source_rgb(c.cr, 0.19, 0.38, 0.75);
            cairo_rectangle(c.cr, 270.3, 210.6, 100, 60);
            cairo_fill(c.cr);
        });
}
BENCHMARK(FillRectangle);

struct Segment {
    GpPointF from, to;
};

// Lines drawn both ways with the same pen (width, cap at both ends): each side draws the lines in
// turn, one per call, the same lines in the same order.
void PairedLines(benchmark::State& state, LineCap cap, float width, std::vector<Segment> lines) {
    GdiPlusScene g;
    CairoScene c;
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF202020, width, UnitWorld, &pen);
    GdipSetPenLineCap197819(pen, cap, cap, DashCapFlat);
    const cairo_line_cap_t cairoCap = cap == LineCapRound    ? CAIRO_LINE_CAP_ROUND
                                      : cap == LineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_BUTT;
    size_t gdiplusNext = 0, cairoNext = 0;
    Paired(
        state,
        [&] {
            const Segment& line = lines[gdiplusNext++ % lines.size()];
            GdipDrawLine(g.graphics, pen, line.from.X, line.from.Y, line.to.X, line.to.Y);
        },
        [&] {
            const Segment& line = lines[cairoNext++ % lines.size()];
            cairo_set_source_rgb(c.cr, 0.125, 0.125, 0.125);
            cairo_set_line_width(c.cr, width);
            cairo_set_line_cap(c.cr, cairoCap);
            cairo_move_to(c.cr, line.from.X, line.from.Y);
            cairo_line_to(c.cr, line.to.X, line.to.Y);
            cairo_stroke(c.cr);
        });
    GdipDeletePen(pen);
}

// One line drawn both ways, the same every call.
void PairedLine(benchmark::State& state, LineCap cap, float width, GpPointF from, GpPointF to) {
    PairedLines(state, cap, width, {{from, to}});
}

// Lines of one length from starts spread over a 40 x 40 area at every fraction of a pixel, in every
// direction: a drawing's many different short lines. More of them than a graphics keeps masks for,
// each drawn again only after thousands of others (a fixed seed: both sides and every run draw the
// same lines).
std::vector<Segment> VariedLines(float length) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> place(0, 40), turn(0, float(2 * kPi));
    std::vector<Segment> lines(4093);
    for (Segment& line : lines) {
        const float x = 300 + place(random), y = 220 + place(random), angle = turn(random);
        line = {{x, y}, {x + length * std::cos(angle), y + length * std::sin(angle)}};
    }
    return lines;
}

// The courses of a 100-px line: 0 horizontal (the same line every call), 1 slanted (80 across and
// 60 down, from starts that move by whole pixels from call to call), 2 in random directions from
// random starts at every fraction of a pixel (VariedLines). `from` is where the horizontal one
// starts, and the slanted ones start around it.
std::vector<Segment> Lines100(int64_t course, GpPointF from) {
    if (course == 0) return {{from, {from.X + 100, from.Y}}};
    if (course == 2) return VariedLines(100);
    std::vector<Segment> lines;
    for (int i = 0; i < 97; ++i) {
        const float x = from.X - 60 + float((i * 37) % 120), y = from.Y - 80 + float((i * 53) % 100);
        lines.push_back({{x, y}, {x + 80, y + 60}});
    }
    return lines;
}

// A 100-px line 2 px wide with round caps, as windows draw their lines: horizontal (the axis-aligned
// path), slanted, and in random directions (see Lines100).
void RoundLine(benchmark::State& state) {
    PairedLines(state, LineCapRound, 2, Lines100(state.range(0), {270, 240}));
}
BENCHMARK(RoundLine)->ArgName("course")->Arg(0)->Arg(1)->Arg(2);

// 5-px lines 1 px wide with round caps, each from a new start in a new direction, as a turtle
// draws its steps.
void ShortRoundLine(benchmark::State& state) {
    PairedLines(state, LineCapRound, 1, VariedLines(5));
}
BENCHMARK(ShortRoundLine);

// One 5-px round-capped line at a slant drawn over and over (a pattern repeating one step): after
// the first call the graphics blends the mask it kept for it.
void RepeatedShortRoundLine(benchmark::State& state) {
    PairedLine(state, LineCapRound, 1, {300.2f, 240.7f}, {304.2f, 243.7f});
}
BENCHMARK(RepeatedShortRoundLine);

// Short lines (length, width in px; round caps, then flat ones), each from a new start in a new
// direction: rows an end reaches are most of what they cost.
void ShortLine(benchmark::State& state) {
    const float length = float(state.range(0)), width = float(state.range(1));
    const LineCap cap = state.range(2) ? LineCapRound : LineCapFlat;
    PairedLines(state, cap, width, VariedLines(length));
}
BENCHMARK(ShortLine)->ArgsProduct({{1, 5, 10}, {1, 3}, {1, 0}});

// A 100-px line 2 px wide with flat caps. Horizontal, it lies on pixel edges: an exact box (rows
// 240 and 241), as Cairo's own fastest line is; then slanted and in random directions (Lines100).
void ButtLine(benchmark::State& state) {
    PairedLines(state, LineCapFlat, 2, Lines100(state.range(0), {269.5f, 240.5f}));
}
BENCHMARK(ButtLine)->ArgName("course")->Arg(0)->Arg(1)->Arg(2);

// A long slanted line, 1 or 4 px wide with flat caps.
void Line(benchmark::State& state) {
    PairedLine(state, LineCapFlat, float(state.range(0)), {20, 30}, {600, 400});
}
BENCHMARK(Line)->Arg(1)->Arg(4);

void Polygon10(benchmark::State& state) {
    GdiPlusScene g;
    CairoScene c;
    GpPointF points[10];
    for (int i = 0; i < 10; ++i) points[i] = Polygon(i);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    Paired(
        state, [&] { GdipFillPolygon(g.graphics, g.brush, points, 10, FillModeAlternate); },
        [&] {
            cairo_set_source_rgb(c.cr, 0.19, 0.38, 0.75);
            cairo_move_to(c.cr, points[0].X, points[0].Y);
            for (int i = 1; i < 10; ++i) cairo_line_to(c.cr, points[i].X, points[i].Y);
            cairo_close_path(c.cr);
            cairo_fill(c.cr);
        });
}
BENCHMARK(Polygon10);

void String20(benchmark::State& state) {
    GdiPlusScene g;
    CairoScene c;
    GpRectF at{40, 200, 0, 0};
    std::string utf8 = Corv::Platform::WideToUtf8(kText);
    Paired(
        state, [&] { GdipDrawString(g.graphics, kText, 20, g.font, &at, nullptr, g.brush); },
        [&] {
            cairo_set_source_rgb(c.cr, 0.19, 0.38, 0.75);
            cairo_move_to(c.cr, 40 + 16.0 / 6, 200 + 15);
            cairo_show_text(c.cr, utf8.c_str());
        });
}
BENCHMARK(String20);

}  // namespace
