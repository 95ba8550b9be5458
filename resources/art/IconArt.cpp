// The five small message icons of the dialogs ("StaticBitmap" styles, one headerless container
// each): a 15 x 15 badge that fits the dialogs' 15-pixel caption strip. Each holds the badge's
// colours (Graphic), its coverage (Mask) and a faint shadow (ShadowMask).
#include <cmath>
#include <functional>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

// The symbols below use literal coordinates on this 15-pixel grid, so changing the size means
// redrawing them too.
constexpr int kSize = 15;
constexpr double kCentre = 7.5;
// The disc spans 0.9 to 14.1. Moved down 0.8 for the shadow it ends at 14.9, still inside the
// canvas before blurring.
constexpr double kRadius = 6.6;

using Shape = std::function<void(cairo_t*)>;   // the badge's outline as a path
using Symbol = std::function<void(cairo_t*)>;  // draws the symbol in the current source

void Disc(cairo_t* cr) {
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * M_PI);
}

void Triangle(cairo_t* cr) {
    // The corners keep clear of the canvas edge because FillShape's 1.6 stroke adds 0.8 around
    // them: the top reaches 0.8, the base 13.7 and the sides 0.5 and 14.5.
    cairo_move_to(cr, kCentre, 1.6);
    cairo_line_to(cr, 13.7, 12.9);
    cairo_line_to(cr, 1.3, 12.9);
    // Closing the path makes the stroke cover the third side and round the corner where the path
    // began.
    cairo_close_path(cr);
}

// The triangle is drawn with a round stroke to soften its corners.
void FillShape(cairo_t* cr, const Shape& shape, bool rounded) {
    // The shape only adds its path; colour and any shift come from the context as the caller
    // prepared it. The rounded case keeps the path after filling so that the same outline can be
    // stroked.
    shape(cr);
    if (rounded) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1.6);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void InfoSymbol(cairo_t* cr) {
    cairo_arc(cr, kCentre, 4.4, 1.15, 0, 2 * M_PI);
    cairo_fill(cr);
    RoundedRect(cr, 6.6, 6.4, 1.8, 5.0, 0.8);
    cairo_fill(cr);
}

void StopSymbol(cairo_t* cr) {
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 5.2, 5.2);
    cairo_line_to(cr, 9.8, 9.8);
    cairo_move_to(cr, 9.8, 5.2);
    cairo_line_to(cr, 5.2, 9.8);
    cairo_stroke(cr);
}

void PencilSymbol(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.0);
    // Shaft and tip lie on the diagonal x + y = 15, as (6.2, 8.8), (10.2, 4.8) and (4.2, 10.8)
    // show, which keeps the pencil straight. Move them together.
    cairo_move_to(cr, 6.2, 8.8);
    cairo_line_to(cr, 10.2, 4.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 4.2, 10.8);  // the tip
    cairo_line_to(cr, 4.9, 8.3);
    cairo_line_to(cr, 6.7, 10.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);  // the line it writes
    cairo_move_to(cr, 7.6, 11.2);
    cairo_line_to(cr, 10.8, 11.2);
    cairo_stroke(cr);
}

void QuestionSymbol(cairo_t* cr) {
    SetFont(cr, 11.5, true);
    DrawText(cr, "?", kCentre + 0.1, 11.6, true);
}

// Bar and dot sit low, from 4.6 to 11.85, because the triangle is narrow near its top and has its
// base at 12.9.
void WarningSymbol(cairo_t* cr) {
    RoundedRect(cr, 6.75, 4.6, 1.5, 4.6, 0.7);
    cairo_fill(cr);
    cairo_arc(cr, kCentre, 10.9, 0.95, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The name serves as container name, as prefix of the item names and in the preview names. The
// triangle flag picks both the outline and the corner rounding.
struct IconArt {
    const char* name;
    Color badge;
    Color symbol;
    bool triangle;
    Symbol draw;
};

// Draws the same outline on three canvases, so that colours, coverage and shadow line up, then
// packs them into one container.
ContainerArt MakeIcon(const IconArt& icon, const ArtBook& book) {
    const Shape shape = icon.triangle ? Shape(Triangle) : Shape(Disc);
    Canvas graphic(kSize, kSize);  // the colours: badge and symbol, opaque inside the shape
    SetColor(graphic.cr(), icon.badge);
    FillShape(graphic.cr(), shape, icon.triangle);
    SetColor(graphic.cr(), icon.symbol);
    icon.draw(graphic.cr());

    // The symbol is left out here: it lies inside the badge and is carried by the colours, while
    // the mask says just where the badge covers.
    Canvas mask(kSize, kSize);
    SetColor(mask.cr(), Palette::White);
    FillShape(mask.cr(), shape, icon.triangle);

    Canvas shadow(kSize, kSize);
    // The shift must precede the drawing, since Cairo transforms path points as they are added.
    cairo_translate(shadow.cr(), 0, 0.8);
    SetColor(shadow.cr(), Palette::White, 0.3);
    FillShape(shadow.cr(), shape, icon.triangle);
    shadow.Blur(1);

    ContainerArt art{icon.name, {}};
    art.source.withHeader = false;
    art.source.AddText("StaticBitmap:Name", icon.name);
    // The middle pixel of 0..14; a literal that has to follow kSize.
    art.source.AddText("StaticBitmap:Center", "7,7");
    art.source.AddItem("StaticBitmap:Bitmaps:Graphic", std::string(icon.name) + "Graphic", Bmp24(graphic));
    art.source.AddItem("StaticBitmap:Bitmaps:Mask", std::string(icon.name) + "Mask", MaskBmp(mask));
    art.source.AddItem("StaticBitmap:Bitmaps:ShadowMask", std::string(icon.name) + "Shadow", MaskBmp(shadow));

    if (book.Enabled()) {
        book.Mask(std::string(icon.name) + "-Mask", mask);
        book.Mask(std::string(icon.name) + "-ShadowMask", shadow);
        // As a dialog shows it: over the caption strip's light grey, eight times as large too.
        Canvas strip(kSize * 10 + 30, kSize * 8 + 10);
        strip.Fill({240, 240, 240});
        RgbImage image = SolidImage(kSize, kSize, {240, 240, 240});
        // Shadow first, then the badge over it; the other way round the shadow would darken the
        // badge.
        Tint(image, CoverageOf(shadow), {0, 0, 0});
        MaskBlend(image, ColourOf(graphic), CoverageOf(mask));
        PutImage(strip, image, 5, 5);
        cairo_save(strip.cr());
        // Translating before scaling keeps the offset at 25 and 5 strip pixels instead of eight
        // times that. The enlarged icon then covers x 25 to 145 and y 5 to 125 of the 180 x 130
        // strip.
        cairo_translate(strip.cr(), 25, 5);
        cairo_scale(strip.cr(), 8, 8);
        // One filled square per pixel keeps hard pixel edges in the enlargement, where a scaled
        // surface could be smoothed.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = image.At(x, y);
                cairo_rectangle(strip.cr(), x, y, 1, 1);
                SetColor(strip.cr(), {p[0], p[1], p[2]});
                cairo_fill(strip.cr());
            }
        }
        cairo_restore(strip.cr());
        book.Picture(std::string("preview-") + icon.name, strip);
    }
    return art;
}

}  // namespace

// Appends one container per table row, in table order. A further icon needs just a row here and a
// symbol function.
void AddMessageIcons(std::vector<ContainerArt>& out, const ArtBook& book) {
    const IconArt icons[] = {
        {"IconInfoSmall", Palette::Accent, Palette::White, false, InfoSymbol},
        {"IconStopSmall", Palette::Red, Palette::White, false, StopSymbol},
        {"IconEnterDataSmall", Palette::Teal, Palette::White, false, PencilSymbol},
        {"IconQuestionSmall", Palette::Violet, Palette::White, false, QuestionSymbol},
        {"IconWarningSmall", Palette::Amber, {40, 28, 8}, true, WarningSymbol},
    };
    for (const IconArt& icon : icons) out.push_back(MakeIcon(icon, book));
}

}  // namespace CorvArt
