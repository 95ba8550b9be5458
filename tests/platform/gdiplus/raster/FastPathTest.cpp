// The coverage rasteriser behind the flat drawing calls: many translucent circles over opaque and
// transparent pixels come out as Cairo draws them, and bad geometry on the smallest and a very
// large canvas draws nothing outside the canvas, never hangs, and costs no more than the canvas.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/gdiplus/internal/GpGraphics.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

// An ARGB32 surface filled with one premultiplied pixel value, and a graphics drawing on it.
class CSurface {
public:
    // The surface must exist and be filled before the graphics is created on it. Antialiasing is
    // switched on here because the tests compare edges with Cairo's, which are antialiased by
    // default.
    CSurface(int width, int height, uint32_t fill)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        Fill(fill);
        CreateGraphicsOnSurface(m_surface, &m_graphics);
        GdipSetSmoothingMode(m_graphics, SmoothingModeAntiAlias);
    }
    // The graphics goes first because it draws on the surface, which has to outlive it.
    ~CSurface() {
        GdipDeleteGraphics(m_graphics);
        cairo_surface_destroy(m_surface);
    }
    // Both handles are owned and released in the destructor, so a copy would release them a second
    // time.
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    GpGraphics* Graphics() const { return m_graphics; }
    cairo_surface_t* Surface() const { return m_surface; }
    // The flush finishes any drawing Cairo still holds back, so direct reads see the final pixels.
    // The pointer leads into the surface's own memory and is valid only while this object lives.
    uint32_t* Pixels() const {
        cairo_surface_flush(m_surface);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    }
    // Treats the pixels as one unbroken run, which holds because an ARGB32 row is exactly four
    // bytes per pixel with no padding. The cast comes first so that the product is worked out in
    // size_t.
    size_t Count() const {
        return size_t(cairo_image_surface_get_width(m_surface)) * cairo_image_surface_get_height(m_surface);
    }
    bool All(uint32_t value) const {
        const uint32_t* p = Pixels();
        return std::all_of(p, p + Count(), [value](uint32_t pixel) { return pixel == value; });
    }
    void Fill(uint32_t value) {
        uint32_t* p = Pixels();
        std::fill(p, p + Count(), value);
        // Cairo has to be told of pixels written behind its back, or later drawing could work from
        // stale contents.
        cairo_surface_mark_dirty(m_surface);
    }

private:
    cairo_surface_t* m_surface;
    GpGraphics* m_graphics = nullptr;
};

// Starts GDI+ before each test and shuts it down afterwards with the token that startup returned,
// so pens, brushes and surfaces must be created and released inside the test body.
class FastPath : public ::testing::Test {
protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&m_token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// Centre and radius, as cairo_arc takes them; the GDI+ call wants the bounding box, so the test
// passes x - r, y - r and 2 * r.
struct Circle {
    float x, y, r;
    ARGB color;
};

TEST_F(FastPath, TranslucentOverlapsMatchCairo) {
    constexpr int kWidth = 320, kHeight = 240;
    // The fixed seed repeats the same circles on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // The list is made once, before the loop over backgrounds, so both backgrounds receive the
    // same circles in the same order. Order matters because translucent layers do not commute.
    std::vector<Circle> circles;
    for (int i = 0; i < 300; ++i) {
        const ARGB alpha = static_cast<ARGB>(real(20, 230));
        // Centres may lie up to 20 pixels off the canvas, so some circles are cut by its sides.
        // Values in a braced list are evaluated left to right, which fixes the order of the random
        // draws. The alpha, 20 to 229, is shifted into the top byte above a random colour.
        circles.push_back({float(real(-20, kWidth + 20)), float(real(-20, kHeight + 20)),
                           float(real(0.5, 60)), alpha << 24 | static_cast<ARGB>(real(0, 0xFFFFFF))});
    }
    for (const uint32_t background : {0xFF204060u, 0x00000000u}) {
        CSurface drawn(kWidth, kHeight, background), reference(kWidth, kHeight, background);
        cairo_t* cr = cairo_create(reference.Surface());
        cairo_translate(cr, 0.5, 0.5);  // pixel centres on integers, as the graphics has them
        for (const Circle& c : circles) {
            GpSolidFill* brush = nullptr;
            ASSERT_EQ(GdipCreateSolidFill(c.color, &brush), Ok);
            ASSERT_EQ(GdipFillEllipse(drawn.Graphics(), brush, c.x - c.r, c.y - c.r, 2 * c.r, 2 * c.r), Ok);
            GdipDeleteBrush(brush);
            // Cairo takes the colour unpremultiplied in 0..1, as the ARGB value holds it: an alpha
            // byte of 0x80 becomes 128 / 255, about 0.502.
            cairo_set_source_rgba(cr, (c.color >> 16 & 0xFF) / 255.0, (c.color >> 8 & 0xFF) / 255.0,
                                  (c.color & 0xFF) / 255.0, (c.color >> 24) / 255.0);
            cairo_arc(cr, c.x, c.y, c.r, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        const uint32_t *a = drawn.Pixels(), *b = reference.Pixels();
        int worst = 0;
        double total = 0;
        for (size_t i = 0; i < drawn.Count(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                // Each byte is widened to int before subtracting, since an unsigned difference
                // would wrap round when b is the larger.
                const int diff = std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF));
                worst = std::max(worst, diff);
                total += diff;
            }
        // Two limits work together: no single channel may stray by more than 16 after all the
        // overlaps, and the mean must stay below 1. With 320 * 240 * 4 = 307200 channel values,
        // the second catches a small bias spread over the whole picture that the first would let
        // through.
        EXPECT_LE(worst, 16) << "background " << std::hex << background;
        EXPECT_LT(total / (drawn.Count() * 4), 1.0) << "background " << std::hex << background;
    }
}

// Largest difference of any channel between two canvases of one size.
int WorstDifference(const CSurface& a, const CSurface& b) {
    // Both canvases must be of one size, because the loop bound comes from the first alone.
    const uint32_t *p = a.Pixels(), *q = b.Pixels();
    int worst = 0;
    for (size_t i = 0; i < a.Count(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int(p[i] >> shift & 0xFF) - int(q[i] >> shift & 0xFF)));
    return worst;
}

// Under a turned world a circle stays a circle and a line a line (drawn by the rasteriser about the
// moved centre); a box turns and must not be drawn upright. Each as Cairo draws it turned alike.
TEST_F(FastPath, ATurnedWorldDrawsAsCairoTurnsIt) {
    constexpr int kSide = 120;
    // One shape described twice in the same unturned coordinates, once for each library. The pen
    // width and cap here serve only Cairo's stroke and must agree with the GDI+ pen made in the
    // loop, which is 3 wide.
    struct Case {
        const char* name;
        std::function<void(GpGraphics*, GpBrush*, GpPen*)> draw;
        std::function<void(cairo_t*)> path;  // stroked when `stroke`
        bool stroke;
        double pen;
        cairo_line_cap_t cap;
    };
    // The two descriptions must be kept in step by hand: the disc's box at (40.3, 20.6) with side
    // 40 is Cairo's arc about (60.3, 40.6) with radius 20, and the ring's box at (30.3, 30.6) with
    // side 50 is the arc about (55.3, 55.6) with radius 25.
    const std::vector<Case> cases = {
        {"disc", [](GpGraphics* g, GpBrush* b, GpPen*) { GdipFillEllipse(g, b, 40.3f, 20.6f, 40, 40); },
         [](cairo_t* cr) { cairo_arc(cr, 60.3, 40.6, 20, 0, 2 * std::numbers::pi); }, false, 0,
         CAIRO_LINE_CAP_BUTT},
        {"small disc", [](GpGraphics* g, GpBrush* b, GpPen*) { GdipFillEllipse(g, b, 30.3f, 50.6f, 3, 3); },
         [](cairo_t* cr) { cairo_arc(cr, 31.8, 52.1, 1.5, 0, 2 * std::numbers::pi); }, false, 0,
         CAIRO_LINE_CAP_BUTT},
        {"ring", [](GpGraphics* g, GpBrush*, GpPen* p) { GdipDrawEllipse(g, p, 30.3f, 30.6f, 50, 50); },
         [](cairo_t* cr) { cairo_arc(cr, 55.3, 55.6, 25, 0, 2 * std::numbers::pi); }, true, 3,
         CAIRO_LINE_CAP_BUTT},
        {"round-capped line",
         [](GpGraphics* g, GpBrush*, GpPen* p) {
             GdipSetPenLineCap197819(p, LineCapRound, LineCapRound, DashCapFlat);
             GdipDrawLine(g, p, 20, 40, 90, 45);
         },
         [](cairo_t* cr) {
             cairo_move_to(cr, 20, 40);
             cairo_line_to(cr, 90, 45);
         },
         true, 3, CAIRO_LINE_CAP_ROUND},
        {"box", [](GpGraphics* g, GpBrush* b, GpPen*) { GdipFillRectangle(g, b, 30.3f, 40.6f, 50, 20); },
         [](cairo_t* cr) { cairo_rectangle(cr, 30.3, 40.6, 50, 20); }, false, 0, CAIRO_LINE_CAP_BUTT},
    };
    for (const Case& c : cases) {
        for (const float degrees : {30.0f, -117.0f}) {
            CSurface drawn(kSide, kSide, 0xFF204060), reference(kSide, kSide, 0xFF204060);
            GpGraphics* g = drawn.Graphics();
            // With prepending, the call made last acts on a point first: (55, 45) is moved to the
            // origin, turned there, then moved to (60, 60). Shapes thus turn about a point near
            // their middle and stay on the canvas.
            GdipTranslateWorldTransform(g, 60, 60, MatrixOrderPrepend);
            GdipRotateWorldTransform(g, degrees, MatrixOrderPrepend);
            GdipTranslateWorldTransform(g, -55, -45, MatrixOrderPrepend);
            GpSolidFill* brush = nullptr;
            GpPen* pen = nullptr;
            ASSERT_EQ(GdipCreateSolidFill(0xC0F0A020, &brush), Ok);
            // A new pen for each drawing keeps the round caps set by the line case from reaching
            // the next one.
            ASSERT_EQ(GdipCreatePen1(0xC0F0A020, 3, UnitWorld, &pen), Ok);
            c.draw(g, brush, pen);
            GdipDeletePen(pen);
            GdipDeleteBrush(brush);

            cairo_t* cr = cairo_create(reference.Surface());
            // Cairo's calls combine in the same order as the prepended ones above. The half pixel
            // belongs to this first, outermost move, so it shifts the finished picture and is not
            // itself turned.
            cairo_translate(cr, 0.5 + 60, 0.5 + 60);
            cairo_rotate(cr, degrees * std::numbers::pi / 180);
            cairo_translate(cr, -55, -45);
            c.path(cr);
            cairo_set_source_rgba(cr, 0xF0 / 255.0, 0xA0 / 255.0, 0x20 / 255.0, 0xC0 / 255.0);
            if (c.stroke) {
                cairo_set_line_width(cr, c.pen);
                cairo_set_line_cap(cr, c.cap);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            EXPECT_LE(WorstDifference(drawn, reference), 16) << c.name << " turned " << degrees;
        }
    }
}

// One drawing call with one bad value in it.
struct BadCall {
    std::string name;
    std::function<GpStatus(GpGraphics*, GpBrush*, GpPen*)> draw;
    bool drawsNothing;  // nothing at all may show (else only "no crash, no write outside")
};

// Builds every call up front with its own expectation. The lambdas capture the bad value by copy
// because they run after these loops have ended.
std::vector<BadCall> BadCalls() {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<BadCall> calls;
    for (const float v : {nan, inf, -inf, float(1e300), float(-1e300), 1e30f, -1e30f}) {
        const std::string value = std::to_string(v);
        // A frame or line reaching a finite far point still passes the canvas's corner there.
        const bool edgeShows = std::isfinite(v);
        calls.push_back(
            {"circle centre " + value,
             [v](GpGraphics* g, GpBrush* b, GpPen*) { return GdipFillEllipse(g, b, v, 10, 20, 20); }, true});
        // The box's corner is at the origin, yet a ring of huge size shows nothing: the curve
        // passes the corner at about 0.41 of its radius, far beyond the canvas. A frame of such a
        // size does run along the canvas's edge.
        calls.push_back({"ring size " + value,
                         [v](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawEllipse(g, p, 0, 0, v, v); },
                         true});
        calls.push_back(
            {"box corner " + value,
             [v](GpGraphics* g, GpBrush* b, GpPen*) { return GdipFillRectangle(g, b, 0, v, 30, 30); }, true});
        calls.push_back(
            {"frame size " + value,
             [v](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawRectangle(g, p, 0, 0, v, 5); },
             !edgeShows});
        calls.push_back({"line end " + value,
                         [v](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawLine(g, p, 0, 0, v, 3); },
                         !edgeShows});
    }
    // The circle keeps its centre at (4, 4) whatever the size: for -20 the box starts at 24 and is
    // -40 wide. Only size 0 has to leave the canvas untouched.
    for (const float size : {0.0f, -20.0f, 1e9f}) {
        const std::string value = std::to_string(size);
        // A negative size draws the box flipped over its corner, as the general path does.
        const bool empty = size == 0;
        calls.push_back({"circle of radius " + value,
                         [size](GpGraphics* g, GpBrush* b, GpPen*) {
                             return GdipFillEllipse(g, b, 4 - size, 4 - size, 2 * size, 2 * size);
                         },
                         empty});
        calls.push_back(
            {"box of side " + value,
             [size](GpGraphics* g, GpBrush* b, GpPen*) { return GdipFillRectangle(g, b, 0, 0, size, size); },
             empty});
    }
    return calls;
}

// Pens of bad widths drawing ordinary shapes: no crash, nothing outside the canvas.
std::vector<float> BadWidths() {
    return {0.0f, -3.0f, 1e9f, std::numeric_limits<float>::infinity()};
}

TEST_F(FastPath, BadGeometryDrawsNothingOutsideTheCanvas) {
    // The two extremes: one pixel, where nearly every shape crosses a side, and 64 million pixels,
    // where a long reach has room to show.
    for (const int side : {1, 8000}) {
        const uint32_t background = 0xFF808080;
        CSurface canvas(side, side, background);
        GpSolidFill* brush = nullptr;
        GpPen* pen = nullptr;
        ASSERT_EQ(GdipCreateSolidFill(0xC0FF0000, &brush), Ok);
        ASSERT_EQ(GdipCreatePen1(0xC00000FF, 3, UnitWorld, &pen), Ok);
        for (const BadCall& call : BadCalls()) {
            call.draw(canvas.Graphics(), brush, pen);  // any status; ASan watches the writes
            if (call.drawsNothing) {
                // The canvas is not refilled after this check, since a passing call left it as it
                // was. After a failure the stray pixels remain, so the next such call may be
                // reported too; look at the first one named.
                EXPECT_TRUE(canvas.All(background)) << call.name << " on " << side;
            } else {
                canvas.Fill(background);  // start over for the next call
            }
        }
        for (const float width : BadWidths()) {
            GpPen* bad = nullptr;
            // Creation may refuse a bad width, and that is an acceptable outcome; only widths that
            // give a pen go on to draw.
            if (GdipCreatePen1(0xC00000FF, width, UnitWorld, &bad) != Ok) continue;
            GdipDrawEllipse(canvas.Graphics(), bad, 0.3f, 0.3f, 50, 50);
            GdipDrawRectangle(canvas.Graphics(), bad, 0.3f, 0.3f, 50, 50);
            // Reaches well past the one-pixel canvas but ends inside the large one, so both a cut
            // line and a whole one are drawn. No pixels are checked here, because a very wide pen
            // may rightly cover the canvas.
            GdipDrawLine(canvas.Graphics(), bad, 0, 0, 5000, 3000);
            GdipDeletePen(bad);
        }
        GdipDeletePen(pen);
        GdipDeleteBrush(brush);
    }
}

// Uses the steady clock, which never steps back, so a change of the system time cannot spoil a
// measurement.
double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A shape far larger than the canvas costs what the canvas costs: only the canvas's rows and
// columns are visited, however far the shape reaches.
TEST_F(FastPath, AShapeLargerThanTheCanvasCostsTheCanvas) {
    constexpr int kSide = 8000;
    CSurface canvas(kSide, kSide, 0xFF000000);
    GpSolidFill* brush = nullptr;
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0x80FF8040, &brush), Ok);
    ASSERT_EQ(GdipCreatePen1(0x80FF8040, 3, UnitWorld, &pen), Ok);
    GpGraphics* g = canvas.Graphics();
    // The canvas's cost: one translucent fill of every pixel.
    const double canvasFill = Seconds([&] { GdipFillRectangle(g, brush, -0.5f, -0.5f, kSide, kSide); });
    const float huge = 4e6f;
    // Each shape reaches millions of pixels out but still meets the canvas. The ring's right edge
    // is at x = 7000 and bends only about 8 pixels by the bottom row (8000 * 8000 / (2 * 4e6));
    // the ellipse fills rows from 3000 to 6000; the line passes through the origin and leaves the
    // right side near y = 5600. The lambdas hold references, so they must run before the pen and
    // brush are deleted.
    const std::vector<std::pair<const char*, std::function<void()>>> shapes = {
        {"disc", [&] { GdipFillEllipse(g, brush, 4000 - huge, 4000 - huge, 2 * huge, 2 * huge); }},
        {"ring across the canvas",
         [&] { GdipDrawEllipse(g, pen, 7000 - 2 * huge, -huge, 2 * huge, 2 * huge); }},
        {"ellipse", [&] { GdipFillEllipse(g, brush, -huge, 3000, 2 * huge, 3000); }},
        {"box", [&] { GdipFillRectangle(g, brush, -huge, -huge, 2 * huge, 2 * huge); }},
        {"line", [&] { GdipDrawLine(g, pen, -huge, -huge * 0.7f, huge, huge * 0.7f); }},
    };
    for (const auto& [name, draw] : shapes) {
        // The factor of 10 leaves room for edge work and noise, and the added 0.05 s keeps a very
        // quick baseline from making the limit too tight: a fill of 0.03 s allows 0.35 s. Work
        // that grew with the shape's reach, a thousand times the canvas's side, would go far over.
        EXPECT_LT(Seconds(draw), 10 * canvasFill + 0.05) << name;
    }
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
}

}  // namespace
}  // namespace Corv::Platform::Testing
