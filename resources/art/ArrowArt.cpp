// The arrow box's four masks (one container with a header): small chevrons pointing up and down,
// 12 x 9 so that two of them stand beside an input box of 18 to 21 pixels. The toolkit shows them
// as white shapes through these masks; pressed, a chevron moves a pixel toward the other one (as if
// pushed in) and dims a little.
#include "resources/art/Art.h"

namespace CorvArt {

namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 9;

// A chevron pointing up or down, its point `shift` pixels toward the other arrow's side.
void Arrow(Canvas& canvas, bool up, double shift, double alpha) {
    cairo_t* cr = canvas.cr();
    const double d = up ? 1 : -1;
    const double point = kHeight / 2.0 - d * (2.0 - shift);
    const double ends = point + d * 3.4;
    cairo_move_to(cr, kWidth / 2.0 - 3.6, ends);
    cairo_line_to(cr, kWidth / 2.0, point);
    cairo_line_to(cr, kWidth / 2.0 + 3.6, ends);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Palette::White, alpha);
    cairo_stroke(cr);
}

}  // namespace

void AddArrowBox(std::vector<ContainerArt>& out, const ArtBook& book) {
    Canvas up(kWidth, kHeight), down(kWidth, kHeight), upPressed(kWidth, kHeight),
        downPressed(kWidth, kHeight);
    Arrow(up, true, 0, 1);
    Arrow(down, false, 0, 1);
    Arrow(upPressed, true, 1, 0.75);
    Arrow(downPressed, false, 1, 0.75);

    ContainerArt art{"ArrowBox", {}};
    art.source.withHeader = true;
    art.source.AddItem("Bitmaps:UpMask", "ArrowUp", MaskBmp(up));
    art.source.AddItem("Bitmaps:DnMask", "ArrowDown", MaskBmp(down));
    art.source.AddItem("Bitmaps:UpPressedMask", "ArrowUpPressed", MaskBmp(upPressed));
    art.source.AddItem("Bitmaps:DnPressedMask", "ArrowDownPressed", MaskBmp(downPressed));
    out.push_back(std::move(art));

    if (book.Enabled()) {
        book.Mask("ArrowBox-UpMask", up);
        book.Mask("ArrowBox-DnMask", down);
        book.Mask("ArrowBox-UpPressedMask", upPressed);
        book.Mask("ArrowBox-DnPressedMask", downPressed);
        // Beside a 21-pixel input box on the default window colour, normal and pressed, 6 times.
        Canvas sheet(2 * (kWidth * 6 + 20) + 10, (2 * kHeight + 1) * 6 + 20);
        sheet.Fill({22, 44, 133});
        const Canvas* masks[2][2] = {{&up, &down}, {&upPressed, &downPressed}};
        for (int pressed = 0; pressed < 2; ++pressed) {
            RgbImage image = SolidImage(kWidth, 2 * kHeight + 1, {22, 44, 133});
            for (int half = 0; half < 2; ++half) {
                std::vector<uint8_t> mask = CoverageOf(*masks[pressed][half]);
                std::vector<uint8_t> full(size_t(kWidth) * (2 * kHeight + 1), 0);
                std::copy(mask.begin(), mask.end(), full.begin() + size_t(half) * kWidth * (kHeight + 1));
                Tint(image, full, Palette::White);
            }
            cairo_save(sheet.cr());
            cairo_translate(sheet.cr(), 10 + pressed * (kWidth * 6 + 20), 10);
            cairo_scale(sheet.cr(), 6, 6);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = image.At(x, y);
                    cairo_rectangle(sheet.cr(), x, y, 1, 1);
                    SetColor(sheet.cr(), {p[0], p[1], p[2]});
                    cairo_fill(sheet.cr());
                }
            }
            cairo_restore(sheet.cr());
        }
        book.Picture("preview-ArrowBox", sheet);
    }
}

}  // namespace CorvArt
