/*
 * Draws with Cairo into in-memory canvases and turns the result into BMP byte buffers, plain pixel
 * buffers and enlarged PNG previews. Callers draw through a Canvas's context, may blur it, then
 * hand it to a BMP converter, which passes its own pixel lambda to the shared writer. The
 * converters read colour through Canvas::Pixel, which undoes Cairo's premultiplied storage, so
 * colour and coverage come out separately. The plain buffers stand apart from Cairo: integer
 * blends run on them, and PutImage brings them back to a canvas.
 */
#include "resources/art/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace CorvArt {

namespace {

constexpr const char* kFace = "Liberation Sans";

// Stores the low byte first, as BMP headers require, whatever the host's own byte order. The
// vector is not grown, so at + 4 must not pass its end.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A BMP file with a 40-byte info header, uncompressed, bottom-up rows; `pixel` fills one pixel of
// canvas row y (from the top) into 3 or 4 bytes blue, green, red(, mask).
template <typename PixelFn>
std::vector<uint8_t> WriteBmp(int width, int height, int bytesPerPixel, RowOrder order, PixelFn pixel) {
    // BMP rows are padded to a multiple of four bytes: a 34-pixel row at 3 bytes is 102 bytes,
    // stored as 104. Four-byte pixels need no padding.
    const size_t rowBytes = bytesPerPixel == 4 ? size_t(width) * 4 : (size_t(width) * 3 + 3) & ~size_t{3};
    const size_t dataSize = rowBytes * height;
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression 0 (uncompressed). The pixels start at 54: a 14-byte file header plus the 40-byte
    // info header.
    std::vector<uint8_t> out(54 + dataSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<uint32_t>(width));
    Put32(out, 22, static_cast<uint32_t>(height));
    out[26] = 1;
    out[28] = static_cast<uint8_t>(bytesPerPixel * 8);
    Put32(out, 34, static_cast<uint32_t>(dataSize));
    Put32(out, 38, 2835);  // 72 dpi
    Put32(out, 42, 2835);
    for (int row = 0; row < height; ++row) {
        // The header's height stays positive, which means bottom-up rows, for both orders. With
        // height 31, Upright puts canvas row 30 into the first stored row, while TopRowFirst puts
        // row 0 there.
        const int y = order == RowOrder::Upright ? height - 1 - row : row;
        uint8_t* p = out.data() + 54 + rowBytes * row;
        for (int x = 0; x < width; ++x) pixel(x, y, p + size_t(x) * bytesPerPixel);
    }
    return out;
}

}  // namespace

Color Mix(Color a, Color b, double t) {
    // Rounds to the nearest step per channel: 52 to 150 at t = 0.65 is 115.7, so 116. A t outside
    // 0 to 1 extrapolates, as nothing clamps it.
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

std::string Triple(Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

void SetColor(cairo_t* cr, Color c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate outline without dropping the current path. Two calls in a row therefore
    // give nested shapes that an even-odd fill turns into a ring.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void SetFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance, unlike the ink width, counts the side bearings and trailing spaces. It depends
    // on the font set on cr, so SetFont has to come first.
    return extents.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, bool centre) {
    if (centre) x -= TextWidth(cr, text) / 2;
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    // Showing text leaves a current point behind it; clearing the path keeps the next arc or line
    // from being joined to the text.
    cairo_new_path(cr);
}

void DrawLogo(cairo_t* cr, double cx, double cy, double radius, double lineWidth) {
    const Color colours[5] = {Palette::Accent, Palette::Teal, Palette::Green, Palette::Amber, Palette::Red};
    const double start = M_PI / 4, end = 2 * M_PI - M_PI / 4;  // open toward 3 o'clock
    // An angle in radians, covering 0.9 line widths along the ring. The round caps add half a line
    // width at each end, so neighbouring arcs just touch. The radius must not be zero.
    const double gap = lineWidth * 0.9 / radius;
    const double step = (end - start) / 5;
    cairo_save(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        // Each arc gives up half a gap at both ends. The stroke below empties the path, so no line
        // joins one arc to the next.
        cairo_arc(cr, cx, cy, radius, start + i * step + gap / 2, start + (i + 1) * step - gap / 2);
        SetColor(cr, colours[i]);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::Fill(Color c) {
    cairo_save(m_cr);
    SetColor(m_cr, c);
    // The source operator replaces what is there, coverage included, instead of blending over it.
    // Save and restore keep the operator and colour from leaking into later drawing.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

// The coordinates are not checked and must lie inside the canvas.
void Canvas::Pixel(int x, int y, uint8_t rgba[4]) const {
    cairo_surface_flush(m_surface);
    const uint8_t* row =
        cairo_image_surface_get_data(m_surface) + size_t(y) * cairo_image_surface_get_stride(m_surface);
    uint32_t word;
    // Cairo keeps an ARGB32 pixel as one native-endian word, so the channels are taken by shifting
    // the word, not by byte position.
    std::copy(row + size_t(x) * 4, row + size_t(x) * 4 + 4, reinterpret_cast<uint8_t*>(&word));
    const unsigned a = word >> 24;
    auto un = [a](unsigned premultiplied) {
        // Divides the coverage back out with rounding: a stored 64 at coverage 128 gives (64 * 255
        // + 64) / 128 = 128. Coverage 0 has no colour to recover and gives black.
        return a ? static_cast<uint8_t>(std::min(255u, (premultiplied * 255 + a / 2) / a)) : uint8_t{0};
    };
    rgba[0] = un((word >> 16) & 0xFF);
    rgba[1] = un((word >> 8) & 0xFF);
    rgba[2] = un(word & 0xFF);
    rgba[3] = static_cast<uint8_t>(a);
}

// Works on the premultiplied bytes, so transparent pixels add no false colour at the edges. Three
// passes reach 3 * radius pixels outward; a radius below 1 leaves the canvas alone.
void Canvas::Blur(int radius) {
    if (radius < 1) return;
    cairo_surface_flush(m_surface);
    uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<float> a(size_t(m_width) * m_height), b(a.size());
    for (int channel = 0; channel < 4; ++channel) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                a[size_t(y) * m_width + x] = data[size_t(y) * stride + x * 4 + channel];
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < m_height; ++y) {  // horizontal
                for (int x = 0; x < m_width; ++x) {
                    float sum = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        const int xx = x + k;
                        if (xx >= 0 && xx < m_width) sum += a[size_t(y) * m_width + xx];
                    }
                    // The divisor stays the full box width even where the box hangs over the
                    // border. Pixels outside thus count as transparent, and shapes touching the
                    // border fade there.
                    b[size_t(y) * m_width + x] = sum / float(2 * radius + 1);
                }
            }
            for (int y = 0; y < m_height; ++y) {  // vertical
                for (int x = 0; x < m_width; ++x) {
                    float sum = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        const int yy = y + k;
                        if (yy >= 0 && yy < m_height) sum += b[size_t(yy) * m_width + x];
                    }
                    a[size_t(y) * m_width + x] = sum / float(2 * radius + 1);
                }
            }
        }
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                data[size_t(y) * stride + x * 4 + channel] =
                    static_cast<uint8_t>(std::lround(std::clamp(a[size_t(y) * m_width + x], 0.0f, 255.0f)));
            }
        }
    }
    // The bytes were changed behind Cairo's back, so it must be told before it draws on or reads
    // the surface again.
    cairo_surface_mark_dirty(m_surface);
}

bool Canvas::WritePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Coverage is dropped: transparent pixels become black and half-covered edge pixels keep their
// full colour. Smooth edges need a separate mask.
std::vector<uint8_t> Bmp24(const Canvas& canvas, RowOrder order) {
    return WriteBmp(canvas.Width(), canvas.Height(), 3, order, [&](int x, int y, uint8_t* p) {
        uint8_t rgba[4];
        canvas.Pixel(x, y, rgba);
        p[0] = rgba[2], p[1] = rgba[1], p[2] = rgba[0];
    });
}

std::vector<uint8_t> Bmp24Over(const Canvas& canvas, Color background, RowOrder order) {
    return WriteBmp(canvas.Width(), canvas.Height(), 3, order, [&](int x, int y, uint8_t* p) {
        uint8_t rgba[4];
        canvas.Pixel(x, y, rgba);
        const int a = rgba[3];
        // Adding 127 rounds to nearest: 200 over 100 at coverage 128 is 38427 / 255, giving 150.
        auto over = [a](int c, int bg) { return static_cast<uint8_t>((c * a + bg * (255 - a) + 127) / 255); };
        p[0] = over(rgba[2], background.b), p[1] = over(rgba[1], background.g),
        p[2] = over(rgba[0], background.r);
    });
}

std::vector<uint8_t> Bmp32(const Canvas& canvas, RowOrder order) {
    return WriteBmp(canvas.Width(), canvas.Height(), 4, order, [&](int x, int y, uint8_t* p) {
        uint8_t rgba[4];
        canvas.Pixel(x, y, rgba);
        p[0] = rgba[2], p[1] = rgba[1], p[2] = rgba[0], p[3] = rgba[3];
    });
}

std::vector<uint8_t> Bmp32Over(const Canvas& canvas, Color background) {
    return WriteBmp(canvas.Width(), canvas.Height(), 4, RowOrder::Upright, [&](int x, int y, uint8_t* p) {
        uint8_t rgba[4];
        canvas.Pixel(x, y, rgba);
        const int a = rgba[3];
        auto over = [a](int c, int bg) { return static_cast<uint8_t>((c * a + bg * (255 - a) + 127) / 255); };
        p[0] = over(rgba[2], background.b), p[1] = over(rgba[1], background.g),
        p[2] = over(rgba[0], background.r);
        p[3] = rgba[3];
    });
}

std::vector<uint8_t> MaskBmp(const Canvas& canvas, RowOrder order) {
    return WriteBmp(canvas.Width(), canvas.Height(), 3, order, [&](int x, int y, uint8_t* p) {
        uint8_t rgba[4];
        canvas.Pixel(x, y, rgba);
        p[0] = p[1] = p[2] = rgba[3];
    });
}

void ArtBook::Picture(const std::string& name, const Canvas& canvas) const {
    if (!Enabled()) return;
    // Small pictures are enlarged (whole pixels) so they can be looked at.
    const int scale = std::clamp(240 / std::max(canvas.Width(), canvas.Height()), 1, 8);
    Canvas shown(canvas.Width() * scale, canvas.Height() * scale);
    // The scale must be set before the source, because Cairo fixes a source to the transform in
    // force when it is set. Nearest filtering then keeps each pixel a hard square.
    cairo_scale(shown.cr(), scale, scale);
    cairo_set_source_surface(shown.cr(), cairo_get_target(canvas.cr()), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(shown.cr()), CAIRO_FILTER_NEAREST);
    cairo_paint(shown.cr());
    // A failed preview is only reported; the caller carries on.
    if (!shown.WritePng(m_folder + "/" + name + ".png")) {
        std::fprintf(stderr, "corv_pgr_pack: cannot write the preview %s\n", name.c_str());
    }
}

void ArtBook::Mask(const std::string& name, const Canvas& canvas) const {
    if (!Enabled()) return;
    Canvas shown(canvas.Width(), canvas.Height());
    shown.Fill({0, 0, 0});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            uint8_t rgba[4];
            canvas.Pixel(x, y, rgba);
            cairo_rectangle(shown.cr(), x, y, 1, 1);
            SetColor(shown.cr(), {rgba[3], rgba[3], rgba[3]});
            cairo_fill(shown.cr());
        }
    }
    Picture(name, shown);
}

void AddPicture(Corv::PgrContainerSource& source, const std::string& key, const std::string& itemName,
                std::vector<uint8_t> data) {
    // Compares whole files byte for byte, headers included, so a match also has the same size. On
    // a match itemName goes unused and key points at the earlier item.
    for (const Corv::PgrItemSource& item : source.items) {
        if (item.data == data) {
            source.AddText(key, item.name);
            return;
        }
    }
    source.AddItem(key, itemName, std::move(data));
}

RgbImage SolidImage(int width, int height, Color c) {
    RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        image.rgb[i] = static_cast<uint8_t>(c.r), image.rgb[i + 1] = static_cast<uint8_t>(c.g);
        image.rgb[i + 2] = static_cast<uint8_t>(c.b);
    }
    return image;
}

std::vector<uint8_t> CoverageOf(const Canvas& canvas) {
    std::vector<uint8_t> mask(size_t(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            uint8_t rgba[4];
            canvas.Pixel(x, y, rgba);
            mask[size_t(y) * canvas.Width() + x] = rgba[3];
        }
    }
    return mask;
}

RgbImage ColourOf(const Canvas& canvas) {
    RgbImage image = SolidImage(canvas.Width(), canvas.Height(), {});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            uint8_t rgba[4];
            canvas.Pixel(x, y, rgba);
            std::copy(rgba, rgba + 3, image.At(x, y));
        }
    }
    return image;
}

void Tint(RgbImage& image, const std::vector<uint8_t>& mask, Color c) {
    const int colour[3] = {c.r, c.g, c.b};
    for (size_t i = 0; i < mask.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            uint8_t& d = image.rgb[i * 3 + k];
            // The division truncates, yet mask 0 leaves d exactly as it was and 255 gives exactly
            // the colour. Between them, 52 tinted white at 128 gives 39244 / 255 = 153.
            d = static_cast<uint8_t>((d * (255 - mask[i]) + colour[k] * mask[i]) / 255);
        }
    }
}

void MaskBlend(RgbImage& image, const RgbImage& picture, const std::vector<uint8_t>& mask) {
    for (size_t i = 0; i < mask.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            uint8_t& d = image.rgb[i * 3 + k];
            d = static_cast<uint8_t>((picture.rgb[i * 3 + k] * mask[i] + d * (255 - mask[i])) / 255);
        }
    }
}

void PutImage(Canvas& canvas, const RgbImage& image, int x0, int y0) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // One-pixel rectangles on whole coordinates have no soft edges, so with an unscaled
            // context the image arrives unchanged. Parts beyond the canvas are clipped. The
            // context is left with the last pixel's colour.
            cairo_rectangle(canvas.cr(), x0 + x, y0 + y, 1, 1);
            SetColor(canvas.cr(), {p[0], p[1], p[2]});
            cairo_fill(canvas.cr());
        }
    }
}

}  // namespace CorvArt
