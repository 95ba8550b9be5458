// Helpers of the style and skin tests: BMP items drawn from a function, style containers written
// with the container writer, reading pixels of rendered bitmaps, and PNG copies of them for looking
// at (written only when CORV_SKIN_PREVIEW_DIR names a folder).
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/resources/PgrHandle.h"
#include "controls/resources/PgrWriter.h"
#include "core/Bitmap.h"
#include "core/RgbColor.h"

namespace StyleTest {

using Bytes = std::vector<uint8_t>;

// A 24-bit BMP file of w x h; colour(x, y) gives the pixel at x, y counted from the top.
template <typename Colour>
Bytes Bmp(int w, int h, Colour colour) {
    const size_t row = (size_t(w) * 3 + 3) & ~size_t{3};
    Bytes b(54 + row * h, 0);
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Corv::RgbColor c = colour(x, y);
            uint8_t* p = b.data() + 54 + row * size_t(h - 1 - y) + size_t(x) * 3;
            p[0] = static_cast<uint8_t>(c.b);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.r);
        }
    }
    return b;
}

inline Bytes Solid(int w, int h, Corv::RgbColor c) {
    return Bmp(w, h, [c](int, int) { return c; });
}

// A grey coverage mask: value(x, y) in every channel.
template <typename Value>
Bytes Mask(int w, int h, Value value) {
    return Bmp(w, h, [&value](int x, int y) {
        const int v = value(x, y);
        return Corv::RgbColor{v, v, v};
    });
}

// A headerless container of texts and items, as the built-in style containers are.
class Container {
public:
    Container& Text(const std::string& key, const std::string& value) {
        m_source.AddText(key, value);
        return *this;
    }
    Container& Item(const std::string& key, Bytes data) {
        m_source.AddItem(key, "item" + std::to_string(m_source.items.size()), std::move(data));
        return *this;
    }
    Bytes Build() const {
        Corv::PgrContainerSource source = m_source;
        source.withHeader = false;
        return Corv::WritePgrContainer(source);
    }

private:
    Corv::PgrContainerSource m_source;
};

inline bool Open(Corv::PgrHandle& handle, const Bytes& image) {
    return !image.empty() && handle.Open(image.data(), static_cast<uint32_t>(image.size())) == Corv::kPgrOpen;
}

// The pixel at (x, y from the top) of a 24-bit bitmap.
inline Corv::RgbColor PixelAt(const Corv::CBitmap& b, int x, int y) {
    if (b.pixels == nullptr || x < 0 || y < 0 || x >= b.width || y >= b.height) return {-1, -1, -1};
    const uint8_t* p = b.pixels + int64_t{b.height - 1 - y} * b.stride + int64_t{x} * 3;
    return {p[2], p[1], p[0]};
}

// Whether two bitmaps hold the same size and pixels.
inline bool SamePixels(const Corv::CBitmap& a, const Corv::CBitmap& b) {
    if (a.pixels == nullptr || b.pixels == nullptr || a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) return false;
    return true;
}

// Writes the bitmaps side by side, 4 pixels apart, scaled up by `zoom`, as DIR/name.png when
// CORV_SKIN_PREVIEW_DIR is set.
inline void Preview(const std::string& name, const std::vector<const Corv::CBitmap*>& bitmaps, int zoom = 3) {
    const char* dir = std::getenv("CORV_SKIN_PREVIEW_DIR");
    if (dir == nullptr || *dir == '\0') return;
    int width = 4, height = 0;
    for (const Corv::CBitmap* b : bitmaps) {
        width += (b->width + 4) * zoom;
        height = std::max(height, b->height * zoom + 8);
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = 0x808080;
    int left = 4 * zoom;
    for (const Corv::CBitmap* b : bitmaps) {
        for (int y = 0; y < b->height * zoom; ++y)
            for (int x = 0; x < b->width * zoom; ++x) {
                const Corv::RgbColor c = PixelAt(*b, x / zoom, y / zoom);
                reinterpret_cast<uint32_t*>(data + (y + 4) * stride)[left + x] =
                    uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
            }
        left += (b->width + 4) * zoom;
    }
    cairo_surface_mark_dirty(sheet);
    cairo_surface_write_to_png(sheet, (std::string(dir) + "/" + name + ".png").c_str());
    cairo_surface_destroy(sheet);
}

}  // namespace StyleTest
