// The default slider style (one container with a header, values and bitmaps without a section): a
// thin rounded track whose two ends are LeftBarWidth and RightBarWidth wide (the middle stretches),
// and a round handle with its shadow and hover glow.
#include <cmath>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

// The four sizes tie together: the round ends take kBarHeight / 2 = 3 columns each, which leaves
// 42 of the 48 for the stretched middle, and the halo is 6 wider than the handle, 3 on each side.
constexpr int kBarWidth = 48;
constexpr int kBarHeight = 6;
constexpr int kHandleSize = 18;
constexpr int kHaloSize = 24;  // shadow and glow: the handle with room around it

void Bar(Canvas& canvas) {
    // A radius of half the height turns each end into a half circle 3 pixels wide, the same width
    // that the container gives for the ends.
    RoundedRect(canvas.cr(), 0, 0, kBarWidth, kBarHeight, kBarHeight / 2.0);
    SetColor(canvas.cr(), Palette::Muted, 0.55);
    cairo_fill(canvas.cr());
}

void Handle(Canvas& canvas) {
    const double c = kHandleSize / 2.0;
    // Centre 9 and radius 8.5 leave half a pixel free on each side, so the smoothed edge isn't cut
    // off by the 18-pixel canvas. cairo_fill clears the path, so the accent dot below starts a new
    // one.
    cairo_arc(canvas.cr(), c, c, c - 0.5, 0, 2 * M_PI);
    SetColor(canvas.cr(), Palette::White);
    cairo_fill(canvas.cr());
    cairo_arc(canvas.cr(), c, c, 4.6, 0, 2 * M_PI);
    SetColor(canvas.cr(), Palette::Accent);
    cairo_fill(canvas.cr());
}

void Shadow(Canvas& canvas) {
    const double c = kHaloSize / 2.0;
    // The disc has the handle's radius but sits 1.2 lower: its bottom is at 12 + 1.2 + 8.5 = 21.7
    // of 24, which leaves room for the blur. White is only a carrier here, since the drawing is
    // used as a mask.
    cairo_arc(canvas.cr(), c, c + 1.2, kHandleSize / 2.0 - 0.5, 0, 2 * M_PI);
    SetColor(canvas.cr(), Palette::White, 0.5);
    cairo_fill(canvas.cr());
    canvas.Blur(1);
}

void Glow(Canvas& canvas) {
    const double c = kHaloSize / 2.0;
    cairo_arc(canvas.cr(), c, c, kHaloSize / 2.0 - 0.5, 0, 2 * M_PI);
    // The inner circle runs the opposite way, so the winding rule leaves a hole of radius 8. That
    // is half a pixel less than the handle's 8.5, so glow and handle overlap without a gap.
    cairo_arc_negative(canvas.cr(), c, c, kHandleSize / 2.0 - 1, 2 * M_PI, 0);
    SetColor(canvas.cr(), Palette::White, 0.35);
    cairo_fill(canvas.cr());
}

}  // namespace

void AddSliderStyle(std::vector<ContainerArt>& out, const ArtBook& book) {
    Canvas bar(kBarWidth, kBarHeight), handle(kHandleSize, kHandleSize);
    Canvas shadow(kHaloSize, kHaloSize), glow(kHaloSize, kHaloSize);
    Bar(bar);
    Handle(handle);
    Shadow(shadow);
    Glow(glow);

    ContainerArt art{"SliderStyle", {}};
    Corv::PgrContainerSource& source = art.source;
    source.withHeader = true;
    source.AddText("SliderStartX", std::to_string(kHaloSize / 2));
    // 12 - 3 = 9 puts the 6-pixel track in the middle of the 24-pixel halo height. The start x of
    // 12 likewise lets a halo centred on the track's start begin at column 0.
    source.AddText("SliderStartY", std::to_string(kHaloSize / 2 - kBarHeight / 2));
    source.AddText("LeftBarWidth", std::to_string(kBarHeight / 2));
    source.AddText("RightBarWidth", std::to_string(kBarHeight / 2));
    source.AddText("MiddleLine", std::to_string(kBarHeight / 2));
    source.AddItem("Bitmaps:BarGraphic", "SliderBar", Bmp32(bar));
    source.AddItem("Bitmaps:HandleGraphic", "SliderHandle", Bmp32(handle));
    source.AddItem("Bitmaps:ShadowMask", "SliderShadow", MaskBmp(shadow));
    source.AddItem("Bitmaps:GlowMask", "SliderGlow", MaskBmp(glow));
    // The art is moved away here, so `art` and `source` must not be used below; the canvases
    // remain for the book.
    out.push_back(std::move(art));

    if (book.Enabled()) {
        book.Picture("SliderStyle-BarGraphic", bar);
        book.Picture("SliderStyle-HandleGraphic", handle);
        book.Mask("SliderStyle-ShadowMask", shadow);
        book.Mask("SliderStyle-GlowMask", glow);
        // A 200-pixel slider as it might be drawn, on the default window colour and on paper.
        const Color backgrounds[2] = {{22, 44, 133}, Palette::Paper};
        // Two bands of 36 rows, one per background, each with 6 rows free above and below the
        // halo.
        Canvas sheet(230, 2 * (kHaloSize + 12));
        for (int b = 0; b < 2; ++b) {
            const double y0 = b * (kHaloSize + 12) + 6;
            cairo_rectangle(sheet.cr(), 0, y0 - 6, 230, kHaloSize + 12);
            SetColor(sheet.cr(), backgrounds[b]);
            cairo_fill(sheet.cr());
            RoundedRect(sheet.cr(), 15, y0 + kHaloSize / 2.0 - kBarHeight / 2.0, 200, kBarHeight,
                        kBarHeight / 2.0);
            SetColor(sheet.cr(), Palette::Muted, 0.55);
            cairo_fill(sheet.cr());
            for (int i = 0; i < 2; ++i) {
                const double x = 60 + i * 90;
                // Only the mask's alpha counts, so the same kind of white drawing gives a black
                // shadow here and a white glow below. Shadow, glow and handle must be painted in
                // this order, with the handle on top. The handle at x = 150 shows the hovered
                // state, the one at 60 the plain one.
                cairo_set_source_rgba(sheet.cr(), 0, 0, 0, 1);
                cairo_mask_surface(sheet.cr(), cairo_get_target(shadow.cr()), x - kHaloSize / 2.0, y0);
                if (i == 1) {
                    cairo_set_source_rgba(sheet.cr(), 1, 1, 1, 1);
                    cairo_mask_surface(sheet.cr(), cairo_get_target(glow.cr()), x - kHaloSize / 2.0, y0);
                }
                cairo_set_source_surface(sheet.cr(), cairo_get_target(handle.cr()), x - kHandleSize / 2.0,
                                         y0 + (kHaloSize - kHandleSize) / 2.0);
                cairo_paint(sheet.cr());
            }
        }
        book.Picture("preview-SliderStyle", sheet);
    }
}

}  // namespace CorvArt
