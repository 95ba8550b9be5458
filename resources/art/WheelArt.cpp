// The colour wheel's masks and geometry (one container with a header). The widget is 201 x 201
// with its centre on the middle row, a hue ring of radius 86 and width 22, and inside it a triangle
// with a horizontal bottom edge and its apex at the top centre. Markers are rings: a big one on the
// hue ring, a small one in the triangle, each with a highlighted (glow) form.
#include <cmath>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

constexpr int kSize = 201;
constexpr double kCentre = 100.5;  // pixel 100's middle
constexpr int kRadius = 86;
constexpr int kRingWidth = 22;
// Distance from the centre to a corner. The ring's inner edge is at 86 - 11 = 75, so 7 pixels stay
// free between the triangle's corners and the ring.
constexpr double kTriangleRadius = 68;

// Only builds the path, circles of radius 97 and 75 around the centre; the caller sets the colour
// and fills. The opposite directions make the inner circle a hole, and the new sub-path keeps a
// line from joining the two. `dy` moves the shape down for the shadow.
void RingPath(cairo_t* cr, double dy) {
    cairo_arc(cr, kCentre, kCentre + dy, kRadius + kRingWidth / 2.0, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kCentre, kCentre + dy, kRadius - kRingWidth / 2.0, 2 * M_PI, 0);
}

void TrianglePath(cairo_t* cr, double dy) {
    const double half = kTriangleRadius * std::sqrt(3.0) / 2;
    // 100.5 + 34 = 134.5 rounds to 135, so row 134 is the last one covered. The apex stays at 32.5
    // and the corners lie 58.9 to each side.
    const double bottom = std::round(kCentre + kTriangleRadius / 2);  // a whole row: a crisp edge
    cairo_move_to(cr, kCentre, kCentre - kTriangleRadius + dy);
    cairo_line_to(cr, kCentre + half, bottom + dy);
    cairo_line_to(cr, kCentre - half, bottom + dy);
    cairo_close_path(cr);
}

// A marker ring of the given radius and line width in a square canvas, centred.
void Ring(Canvas& canvas, double radius, double lineWidth, double halo) {
    const double c = canvas.Width() / 2.0;
    cairo_t* cr = canvas.cr();
    // The halo reaches 2 pixels past both edges of the ring: for radius 7.5 and width 3.2 it
    // covers 3.9 to 11.1. It is blurred before the ring itself is stroked, so the ring stays sharp
    // on top of it.
    if (halo > 0) {
        cairo_arc(cr, c, c, radius + lineWidth / 2 + 2, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c, c, radius - lineWidth / 2 - 2, 2 * M_PI, 0);
        SetColor(cr, Palette::White, halo);
        cairo_fill(cr);
        canvas.Blur(1);
    }
    cairo_arc(cr, c, c, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, lineWidth);
    SetColor(cr, Palette::White);
    cairo_stroke(cr);
}

void RingShadow(Canvas& canvas, double radius, double lineWidth) {
    const double c = canvas.Width() / 2.0;
    // Lower by 0.8 and one pixel wider than the ring it belongs to, so that a soft rim shows
    // around the marker after the blur.
    cairo_arc(canvas.cr(), c, c + 0.8, radius, 0, 2 * M_PI);
    cairo_set_line_width(canvas.cr(), lineWidth + 1);
    SetColor(canvas.cr(), Palette::White, 0.5);
    cairo_stroke(canvas.cr());
    canvas.Blur(1);
}

// HSL to RGB for the preview, h, s, l in 0..1.
Color Hsl(double h, double s, double l) {
    auto channel = [](double p, double q, double t) {
        // A third added to or taken from a hue in 0..1 leaves that range by less than one turn, so
        // one step brings it back.
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // q is the highest channel and p the lowest. For h = 0, s = 1, l = 0.5 they are 1 and 0: red
    // is looked up at 1/3 and gets q, green at 0 and blue at 2/3 get p, which gives 255, 0, 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return {byte(channel(p, q, h + 1.0 / 3)), byte(channel(p, q, h)), byte(channel(p, q, h - 1.0 / 3))};
}

void Preview(const ArtBook& book, const Canvas& wheel, const Canvas& triangle, const Canvas& shadow,
             const Canvas& bigRing, const Canvas& smallRing) {
    const Color backgrounds[2] = {{22, 44, 133}, Palette::Paper};
    Canvas sheet(2 * kSize + 30, kSize + 20);
    const std::vector<uint8_t> wheelMask = CoverageOf(wheel), triangleMask = CoverageOf(triangle);
    RgbImage hues = SolidImage(kSize, kSize, {}), tri = SolidImage(kSize, kSize, {});
    // The bounds start inside out, so the first covered pixel sets all four. With an empty mask
    // `top` stays above `bottom` and the fill loop below doesn't run.
    int top = kSize, bottom = 0, left = kSize, right = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The angle is measured so that hue 0 lies at 3 o'clock and grows clockwise on screen:
            // the bottom gives 0.25, the left 0.5, the top 0.75. atan2 plus a quarter turn ends at
            // 0.75, so the upper right quarter comes out negative and gets 1 added.
            double h = (std::atan2(kSize / 2 - x, kSize / 2 - (kSize - 1 - y)) + M_PI / 2) /
                       (2 * M_PI);  // bitmap row
            if (h < 0) h += 1;
            const Color c = Hsl(h, 1, 0.5);
            uint8_t* p = hues.At(x, y);
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
            // Even faintly covered edge pixels count, so the gradient also lies under the
            // triangle's smoothed edges.
            if (triangleMask[size_t(y) * kSize + x]) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    }
    const double hue = 0.58;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const Color c =
                Hsl(hue, double(bottom - y) / (bottom - top + 1), double(x - left) / (right - left + 1));
            uint8_t* p = tri.At(x, y);
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
        }
    }
    for (int b = 0; b < 2; ++b) {
        // Each pass starts from a fresh background because the blends change the image. The shadow
        // has to go in first, under the ring and the triangle.
        RgbImage image = SolidImage(kSize, kSize, backgrounds[b]);
        Tint(image, CoverageOf(shadow), {0, 0, 0});
        MaskBlend(image, hues, wheelMask);
        MaskBlend(image, tri, triangleMask);
        PutImage(sheet, image, 10 + b * (kSize + 10), 10);
        const double a = -hue * 2 * M_PI;  // screen angle of the hue, clockwise from 3 o'clock
        cairo_set_source_rgb(sheet.cr(), 1, 1, 1);
        // The two minus signs cancel, so the marker sits at 0.58 of a turn, about 209 degrees
        // clockwise, in the upper left. That is where the hue image has the same hue.
        cairo_mask_surface(sheet.cr(), cairo_get_target(bigRing.cr()),
                           10 + b * (kSize + 10) + kCentre + kRadius * std::cos(-a) - bigRing.Width() / 2.0,
                           10 + kCentre + kRadius * std::sin(-a) - bigRing.Height() / 2.0);
        // A fixed spot 18 right of and 6 below the centre, inside the triangle; it isn't worked
        // out from a colour.
        cairo_mask_surface(sheet.cr(), cairo_get_target(smallRing.cr()),
                           10 + b * (kSize + 10) + kCentre + 18 - smallRing.Width() / 2.0,
                           10 + kCentre + 6 - smallRing.Height() / 2.0);
    }
    book.Picture("preview-ColorWheel", sheet);
}

}  // namespace

void AddColorWheel(std::vector<ContainerArt>& out, const ArtBook& book) {
    Canvas wheel(kSize, kSize), triangle(kSize, kSize), shadow(kSize, kSize);
    RingPath(wheel.cr(), 0);
    SetColor(wheel.cr(), Palette::White);
    cairo_fill(wheel.cr());
    TrianglePath(triangle.cr(), 0);
    SetColor(triangle.cr(), Palette::White);
    cairo_fill(triangle.cr());
    RingPath(shadow.cr(), 1.5);
    SetColor(shadow.cr(), Palette::White, 0.5);
    cairo_fill(shadow.cr());
    TrianglePath(shadow.cr(), 1.5);
    SetColor(shadow.cr(), Palette::White, 0.4);
    cairo_fill(shadow.cr());
    // Ring and triangle shadows share one canvas and are blurred once, after both are drawn. Both
    // were shifted down by 1.5, the triangle's a little fainter.
    shadow.Blur(2);

    // Odd sizes give each marker a true middle pixel: 23 / 2 = 11.5 is the middle of pixel 11, and
    // 15 / 2 = 7.5 that of pixel 7. The two Center texts below repeat these pixels and must follow
    // when a size changes.
    Canvas bigRing(23, 23), bigGlow(23, 23), bigShadow(23, 23);
    Ring(bigRing, 7.5, 2.4, 0);
    Ring(bigGlow, 7.5, 3.2, 0.45);
    RingShadow(bigShadow, 7.5, 2.4);
    Canvas smallRing(15, 15), smallGlow(15, 15), smallShadow(15, 15);
    Ring(smallRing, 4.5, 1.8, 0);
    Ring(smallGlow, 4.5, 2.4, 0.45);
    RingShadow(smallShadow, 4.5, 1.8);

    ContainerArt art{"ColorWheel", {}};
    Corv::PgrContainerSource& source = art.source;
    source.withHeader = true;
    // Pixel numbers, not canvas coordinates: pixel 100 is the one whose middle is kCentre. The
    // text is fixed, so it doesn't follow kSize, while the radius and width do follow their
    // constants.
    source.AddText("Center", "100,100");
    source.AddText("Radius", std::to_string(kRadius));
    source.AddText("CircleWidth", std::to_string(kRingWidth));
    source.AddText("BigRing:Center", "11,11");
    source.AddText("SmallRing:Center", "7,7");
    source.AddItem("Bitmaps:ShadowMask", "WheelShadow", MaskBmp(shadow));
    source.AddItem("Bitmaps:WheelMask", "WheelRing", MaskBmp(wheel));
    source.AddItem("Bitmaps:TriangleMask", "WheelTriangle", MaskBmp(triangle));
    source.AddItem("Bitmaps:BigRing:RingMask", "BigRing", MaskBmp(bigRing));
    source.AddItem("Bitmaps:BigRing:GlowMask", "BigRingGlow", MaskBmp(bigGlow));
    source.AddItem("Bitmaps:BigRing:ShadowMask", "BigRingShadow", MaskBmp(bigShadow));
    source.AddItem("Bitmaps:SmallRing:RingMask", "SmallRing", MaskBmp(smallRing));
    source.AddItem("Bitmaps:SmallRing:GlowMask", "SmallRingGlow", MaskBmp(smallGlow));
    source.AddItem("Bitmaps:SmallRing:ShadowMask", "SmallRingShadow", MaskBmp(smallShadow));
    out.push_back(std::move(art));

    if (book.Enabled()) {
        book.Mask("ColorWheel-WheelMask", wheel);
        book.Mask("ColorWheel-TriangleMask", triangle);
        book.Mask("ColorWheel-ShadowMask", shadow);
        book.Mask("ColorWheel-BigRing-RingMask", bigRing);
        book.Mask("ColorWheel-BigRing-GlowMask", bigGlow);
        book.Mask("ColorWheel-SmallRing-RingMask", smallRing);
        book.Mask("ColorWheel-SmallRing-GlowMask", smallGlow);
        Preview(book, wheel, triangle, shadow, bigRing, smallRing);
    }
}

}  // namespace CorvArt
