// Shared fixture of the drawing tests: a white 32-bit DIB section in a memory DC with a GDI+ holder
// on it (a DrawTarget as a window without engine data gives one), the same size of Cairo image
// surface for reference drawings, and the comparisons the tests use: colours at points, and whether
// two drawings agree to within a pixel.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "draw/DrawTarget.h"
#include "platform/win32.h"
#include "window/GraphicsHolder.h"

namespace CorvTest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline int Diff(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Pixels of a 32-bit top-down image (0x00RRGGBB per pixel).
class CPixels {
public:
    virtual ~CPixels() = default;
    virtual const uint32_t* Row(int y) const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    Rgb At(int x, int y) const {
        const uint32_t p = Row(y)[x];
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    }
    bool IsWhite(int x, int y) const { return At(x, y) == Rgb{255, 255, 255}; }
    int CountNonWhite() const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) n += !IsWhite(x, y);
        return n;
    }
    // The box of the pixels that are not white: left, top, right, bottom (inclusive); all -1 when
    // every pixel is white.
    RECT InkBox() const {
        RECT box{-1, -1, -1, -1};
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                if (IsWhite(x, y)) continue;
                if (box.left < 0 || x < box.left) box.left = x;
                if (box.top < 0) box.top = y;
                box.right = std::max<LONG>(box.right, x);
                box.bottom = y;
            }
        return box;
    }
};

// A white DIB section selected into a memory DC, with a GDI+ holder drawing on it.
class CDibCanvas : public CPixels {
public:
    CDibCanvas(int width = 160, int height = 120) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_dib = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_dib);
        std::fill(m_bits, m_bits + size_t(width) * height, 0x00FFFFFFu);
        m_holder = Corv::CreateGraphicsHolder(m_dc);
    }
    ~CDibCanvas() override {
        Corv::DeleteGraphicsHolder(m_holder);
        SelectObject(m_dc, m_old);
        DeleteObject(m_dib);
        DeleteDC(m_dc);
    }
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    // A target like a usable window's, without engine data (no drawing lock, no update tick).
    Corv::DrawTarget Target() const {
        Corv::DrawTarget target;
        target.usable = true;
        target.graphics = m_holder;
        target.penWidth = 1;
        target.drawColor = 0x000000;
        target.clientWidth = m_width;
        target.clientHeight = m_height;
        return target;
    }
    Corv::GraphicsHolder* Holder() const { return m_holder; }
    const uint32_t* Row(int y) const override {
        GdiFlush();
        return m_bits + size_t(y) * m_width;
    }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
    Corv::GraphicsHolder* m_holder = nullptr;
};

// The same size of white Cairo surface; Draw runs the reference drawing in GDI+ coordinates (pixel
// centres on integers), anti-aliased.
class CCairoCanvas : public CPixels {
public:
    CCairoCanvas(int width = 160, int height = 120)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~CCairoCanvas() override { cairo_surface_destroy(m_surface); }
    CCairoCanvas(const CCairoCanvas&) = delete;
    CCairoCanvas& operator=(const CCairoCanvas&) = delete;

    void Draw(const std::function<void(cairo_t*)>& draw) {
        cairo_t* cr = cairo_create(m_surface);
        cairo_translate(cr, 0.5, 0.5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    const uint32_t* Row(int y) const override {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                                 size_t(y) * cairo_image_surface_get_stride(m_surface));
    }
    int Width() const override { return cairo_image_surface_get_width(m_surface); }
    int Height() const override { return cairo_image_surface_get_height(m_surface); }

private:
    cairo_surface_t* m_surface;
};

// Pixels of `a` that no pixel of `b` within one pixel (the 3 x 3 neighbourhood) matches to within
// `tolerance` per channel: zero when every edge of `a` lies within a pixel of an edge of `b`.
inline int CountUnmatched(const CPixels& a, const CPixels& b, int tolerance) {
    int unmatched = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.At(x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= b.Width() || qy >= b.Height()) continue;
                    matched = Diff(p, b.At(qx, qy)) <= tolerance;
                }
            unmatched += !matched;
        }
    return unmatched;
}

// Both ways: every pixel of either drawing has a match within one pixel in the other.
inline void ExpectWithinAPixel(const CPixels& drawn, const CPixels& reference, int tolerance = 40) {
    EXPECT_GT(reference.CountNonWhite(), 20) << "the reference draws something";
    EXPECT_EQ(CountUnmatched(drawn, reference, tolerance), 0) << "drawn pixels the reference does not have";
    EXPECT_EQ(CountUnmatched(reference, drawn, tolerance), 0) << "reference pixels not drawn";
}

// Starts GDI+ for the test process (the drawing frame's holder needs it).
class CDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }
    ULONG_PTR m_token = 0;
};

inline void SetRgb(cairo_t* cr, int r, int g, int b, int alpha = 255) {
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, alpha / 255.0);
}

// The colour a white pixel takes under `colour` at `alpha`.
inline Rgb OverWhite(Rgb colour, int alpha) {
    auto mix = [&](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
    return {mix(colour.r), mix(colour.g), mix(colour.b)};
}

}  // namespace CorvTest
