// Shared fixture of the GDI+ tests: the library started, white canvases, a graphics on a canvas,
// pixel reads and image comparison.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/gdiplus/internal/GpGraphics.h"

namespace Corv::Platform::Testing {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// An RGB24 image surface, white to begin with (the format of window surfaces and DIB sections).
class CCanvas {
public:
    CCanvas(int width = 120, int height = 120)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~CCanvas() { cairo_surface_destroy(m_surface); }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }

    Rgb At(int x, int y) const {
        cairo_surface_flush(m_surface);
        const uint8_t* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    }
    bool IsWhite(int x, int y) const { return At(x, y) == Rgb{255, 255, 255}; }
    int CountNonWhite() const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) n += !IsWhite(x, y);
        return n;
    }

    // Draws with Cairo directly, in GDI+ coordinates (pixel centres on integers).
    void DrawReference(const std::function<void(cairo_t*)>& draw) {
        cairo_t* cr = cairo_create(m_surface);
        cairo_translate(cr, 0.5, 0.5);
        draw(cr);
        cairo_destroy(cr);
    }

private:
    cairo_surface_t* m_surface;
};

inline int MaxChannelDiff(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Number of pixels whose channels differ by more than `tolerance`.
inline int CountDifferent(const CCanvas& a, const CCanvas& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += MaxChannelDiff(a.At(x, y), b.At(x, y)) > tolerance;
    return n;
}

constexpr Gdiplus::ARGB kBlack = 0xFF000000;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;

// Starts the library for each test and gives a graphics on a canvas (anti-aliased).
class CGdiPlusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override {
        for (GpGraphics* g : m_graphics) GdipDeleteGraphics(g);
        for (GpPen* p : m_pens) GdipDeletePen(p);
        for (GpBrush* b : m_brushes) GdipDeleteBrush(b);
        Gdiplus::GdiplusShutdown(m_token);
    }

    GpGraphics* GraphicsOn(CCanvas& canvas, Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeAntiAlias) {
        GpGraphics* g = nullptr;
        EXPECT_EQ(CreateGraphicsOnSurface(canvas.Surface(), &g), Gdiplus::Ok);
        EXPECT_EQ(GdipSetSmoothingMode(g, mode), Gdiplus::Ok);
        m_graphics.push_back(g);
        return g;
    }
    GpPen* Pen(Gdiplus::ARGB color, float width) {
        GpPen* pen = nullptr;
        EXPECT_EQ(GdipCreatePen1(color, width, Gdiplus::UnitWorld, &pen), Gdiplus::Ok);
        m_pens.push_back(pen);
        return pen;
    }
    GpBrush* Solid(Gdiplus::ARGB color) {
        GpSolidFill* brush = nullptr;
        EXPECT_EQ(GdipCreateSolidFill(color, &brush), Gdiplus::Ok);
        m_brushes.push_back(brush);
        return brush;
    }
    // Keeps a brush made elsewhere for deletion at the end of the test.
    GpBrush* Keep(GpBrush* brush) {
        m_brushes.push_back(brush);
        return brush;
    }
    // A pen painting red to blue from `from` to `to`, tiled; *gradient, when asked for, is its brush.
    GpPen* GradientPen(GpPoint from, GpPoint to, float width, GpLineGradient** gradient = nullptr) {
        GpLineGradient* brush = nullptr;
        EXPECT_EQ(GdipCreateLineBrushI(&from, &to, kRed, kBlue, Gdiplus::WrapModeTile, &brush), Gdiplus::Ok);
        GpPen* pen = nullptr;
        EXPECT_EQ(GdipCreatePen2(Keep(brush), width, Gdiplus::UnitWorld, &pen), Gdiplus::Ok);
        m_pens.push_back(pen);
        if (gradient) *gradient = brush;
        return pen;
    }

    ULONG_PTR m_token = 0;
    std::vector<GpGraphics*> m_graphics;
    std::vector<GpPen*> m_pens;
    std::vector<GpBrush*> m_brushes;
};

}  // namespace Corv::Platform::Testing
