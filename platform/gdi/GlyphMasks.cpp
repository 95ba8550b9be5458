#include "platform/gdi/GlyphMasks.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Corv::Platform {
namespace {

// Glyphs larger than this (pixels of the drawing taken) are left to Cairo: a mask is kept for as
// long as its font, and Cairo keeps large glyphs for a while only.
constexpr double kLargestDrawing = 512 * 512;

// The colour of the second drawing: every channel different, none 0 or 255.
constexpr uint8_t kProbe[3] = {0x40, 0x80, 0xC0};  // red, green, blue

// Cairo's rounded product of two 8-bit values as fractions of 255.
inline uint8_t Scaled(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 0x80;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// A glyph drawn alone on a clear surface: `pad` pixels of room on every side of its ink box.
struct CDrawing {
    cairo_surface_t* white = nullptr;
    cairo_surface_t* probe = nullptr;
    int originX = 0;
    int originY = 0;
    ~CDrawing() {
        if (white) cairo_surface_destroy(white);
        if (probe) cairo_surface_destroy(probe);
    }
};

cairo_surface_t* DrawAlone(cairo_scaled_font_t* font, uint32_t index, int width, int height, int x, int y,
                           double red, double green, double blue) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, font);
    cairo_set_source_rgb(cr, red, green, blue);
    const cairo_glyph_t glyph{index, static_cast<double>(x), static_cast<double>(y)};
    cairo_show_glyphs(cr, &glyph, 1);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!ok || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

bool Draw(cairo_scaled_font_t* font, uint32_t index, const cairo_text_extents_t& ink, int pad,
          CDrawing* out) {
    const double left = std::floor(ink.x_bearing), top = std::floor(ink.y_bearing);
    const double right = std::ceil(ink.x_bearing + ink.width), bottom = std::ceil(ink.y_bearing + ink.height);
    const double width = right - left + 2 * pad, height = bottom - top + 2 * pad;
    if (!(width > 0 && height > 0 && width * height <= kLargestDrawing)) return false;
    if (!(std::abs(left) < 1e6 && std::abs(top) < 1e6)) return false;
    out->originX = pad - static_cast<int>(left);
    out->originY = pad - static_cast<int>(top);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    out->white = DrawAlone(font, index, w, h, out->originX, out->originY, 1, 1, 1);
    out->probe = DrawAlone(font, index, w, h, out->originX, out->originY, kProbe[0] / 255.0,
                           kProbe[1] / 255.0, kProbe[2] / 255.0);
    return out->white && out->probe;
}

// Whether the drawing has ink on its outermost pixels (it may have been cut off).
bool TouchesEdge(const uint32_t* pixels, int stride, int width, int height) {
    for (int x = 0; x < width; ++x)
        if (pixels[x] || pixels[(height - 1) * stride + x]) return true;
    for (int y = 0; y < height; ++y)
        if (pixels[y * stride] || pixels[y * stride + width - 1]) return true;
    return false;
}

}  // namespace

bool CaptureGlyphMask(cairo_scaled_font_t* font, uint32_t index, CGlyphMask* out) {
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return false;
    const cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t ink{};
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &ink);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return false;
    // Room beyond the ink box Cairo reports: anti-aliasing and hinting may reach a little further.
    for (int pad = 2; pad <= 64; pad *= 4) {
        CDrawing drawing;
        if (!Draw(font, index, ink, pad, &drawing)) return false;
        const int width = cairo_image_surface_get_width(drawing.white);
        const int height = cairo_image_surface_get_height(drawing.white);
        const int stride = cairo_image_surface_get_stride(drawing.white) / 4;
        const auto* white = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(drawing.white));
        const auto* probe = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(drawing.probe));
        if (TouchesEdge(white, stride, width, height) || TouchesEdge(probe, stride, width, height)) continue;
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t w = white[y * stride + x], p = probe[y * stride + x];
                const uint8_t a = static_cast<uint8_t>(w >> 24);
                // Coverage alone: white is the coverage in every channel, the probe colour is
                // scaled by it.
                if ((w & 0xFF) != a || ((w >> 8) & 0xFF) != a || ((w >> 16) & 0xFF) != a) return false;
                const uint32_t expected = uint32_t{a} << 24 | uint32_t{Scaled(kProbe[0], a)} << 16 |
                                          uint32_t{Scaled(kProbe[1], a)} << 8 | Scaled(kProbe[2], a);
                if (p != expected) return false;
                if (a) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                }
            }
        }
        *out = CGlyphMask{};
        if (x1 <= x0) return true;  // draws nothing
        out->left = x0 - drawing.originX;
        out->top = y0 - drawing.originY;
        out->width = x1 - x0;
        out->height = y1 - y0;
        out->stride = (out->width + 15) & ~15;
        out->coverage =
            std::make_unique<uint8_t[]>(static_cast<size_t>(out->stride) * out->height);  // zeroed
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out->coverage[static_cast<size_t>(y - y0) * out->stride + (x - x0)] =
                    static_cast<uint8_t>(white[y * stride + x] >> 24);
        return true;
    }
    return false;
}

CGlyphMaskTable::~CGlyphMaskTable() = default;

const CGlyphMask* CGlyphMaskTable::Get(cairo_scaled_font_t* font, uint32_t index) {
    const uint32_t page = index >> kPageBits;
    if (page >= kPages) return nullptr;
    if (m_pages.empty()) m_pages.resize(kPages);
    std::unique_ptr<CEntry[]>& entries = m_pages[page];
    if (!entries) entries = std::make_unique<CEntry[]>(kPageSize);
    CEntry& entry = entries[index & (kPageSize - 1)];
    if (entry.known) return entry.mask;
    entry.known = true;
    auto mask = std::make_unique<CGlyphMask>();
    if (!CaptureGlyphMask(font, index, mask.get())) return nullptr;
    const size_t bytes = sizeof(CGlyphMask) + static_cast<size_t>(mask->stride) * mask->height;
    if (m_bytes + bytes > kMostBytes) return nullptr;
    m_bytes += bytes;
    entry.mask = mask.get();
    m_masks.push_back(std::move(mask));
    return entry.mask;
}

}  // namespace Corv::Platform
