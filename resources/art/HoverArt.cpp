// The hover window's seven bitmaps (one headerless container): the ends and the middle column of
// the label's drop-shadow mask (16 + 1 + 16 columns, 31 rows), of the label mask (13 + 1 + 13
// columns, 27 rows), and the label's fill. The hover window stretches the middles to the text's
// width and reads every bitmap with its first stored row as the topmost row, so these are stored
// with the top row first.
#include <algorithm>
#include <cmath>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

constexpr int kShadowEnd = 16;
constexpr int kShadowRows = 31;  // picture rows 2..32
constexpr int kLabelEnd = 13;
constexpr int kLabelRows = 27;  // picture rows 0..26
constexpr int kWallpaperWidth = 1199;
constexpr double kRadius = 7;

// The shadow of a label 27 columns wide at picture rows 0..26, moved 3 right and 3 down, blurred; in
// a canvas of 33 columns (left end, middle column, right end) whose row 0 is picture row 2.
void ShadowCanvas(Canvas& canvas) {
    RoundedRect(canvas.cr(), 3, 1, 2 * kLabelEnd + 1, kLabelRows, kRadius);
    SetColor(canvas.cr(), Palette::White, 0.5);
    cairo_fill(canvas.cr());
    canvas.Blur(2);
}

void LabelCanvas(Canvas& canvas) {
    RoundedRect(canvas.cr(), 0, 0, 2 * kLabelEnd + 1, kLabelRows, kRadius);
    SetColor(canvas.cr(), Palette::White);
    cairo_fill(canvas.cr());
}

// Columns [x, x + width) of a canvas as a canvas of their own.
void CopyColumns(const Canvas& from, int x, Canvas& to) {
    cairo_set_source_surface(to.cr(), cairo_get_target(from.cr()), -x, 0);
    cairo_set_operator(to.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(to.cr());
}

void Preview(const ArtBook& book, const Canvas& shadow, const Canvas& label, const Canvas& wallpaper) {
    const char* text = "Opens the file in a new window";
    Canvas measure(1, 1);
    SetFont(measure.cr(), 13);
    const int w = static_cast<int>(std::ceil(TextWidth(measure.cr(), text)));
    const int width = w + 32, height = 40;
    const std::vector<uint8_t> shadowMask = CoverageOf(shadow), labelMask = CoverageOf(label);
    const RgbImage fill = ColourOf(wallpaper);
    const Color backgrounds[2] = {Palette::Paper, {22, 44, 133}};
    Canvas sheet(width + 20, 2 * height + 30);
    for (int b = 0; b < 2; ++b) {
        RgbImage image = SolidImage(width, height, backgrounds[b]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int m = 0;
                if (y >= 2 && y < 2 + kShadowRows) {
                    const int row = y - 2;
                    const int column = x < kShadowEnd            ? x
                                       : x >= width - kShadowEnd ? x - (width - 2 * kShadowEnd - 1)
                                                                 : kShadowEnd;
                    m = shadowMask[size_t(row) * shadow.Width() + column];
                }
                uint8_t* p = image.At(x, y);
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (255 - (2 * m) / 3)) >> 8);
                if (y < kLabelRows && x <= w + 25) {
                    const int column = x < kLabelEnd ? x
                                       : x > w + 12  ? x - (w + 13) + kLabelEnd + 1
                                                     : kLabelEnd;
                    const int l = labelMask[size_t(y) * label.Width() + column];
                    const uint8_t* q = fill.At(x, y);
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<uint8_t>((p[k] * (255 - l) + q[k] * l) >> 8);
                }
            }
        }
        PutImage(sheet, image, 10, 10 + b * (height + 10));
        SetFont(sheet.cr(), 13);
        SetColor(sheet.cr(), {0, 0, 0}, 0.25);
        DrawText(sheet.cr(), text, 10 + 15, 10 + b * (height + 10) + 19);
        SetColor(sheet.cr(), {255, 249, 223});
        DrawText(sheet.cr(), text, 10 + 13, 10 + b * (height + 10) + 17);
    }
    book.Picture("preview-HoverWindow", sheet);
}

}  // namespace

void AddHoverWindow(std::vector<ContainerArt>& out, const ArtBook& book) {
    Canvas shadow(2 * kShadowEnd + 1, kShadowRows), label(2 * kLabelEnd + 1, kLabelRows);
    ShadowCanvas(shadow);
    LabelCanvas(label);
    Canvas shadowLeft(kShadowEnd, kShadowRows), shadowMiddle(1, kShadowRows),
        shadowRight(kShadowEnd, kShadowRows);
    CopyColumns(shadow, 0, shadowLeft);
    CopyColumns(shadow, kShadowEnd, shadowMiddle);
    CopyColumns(shadow, kShadowEnd + 1, shadowRight);
    Canvas labelLeft(kLabelEnd, kLabelRows), labelMiddle(1, kLabelRows), labelRight(kLabelEnd, kLabelRows);
    CopyColumns(label, 0, labelLeft);
    CopyColumns(label, kLabelEnd, labelMiddle);
    CopyColumns(label, kLabelEnd + 1, labelRight);
    Canvas wallpaper(kWallpaperWidth, kLabelRows);
    wallpaper.Fill(Palette::Slate);

    const RowOrder order = RowOrder::TopRowFirst;
    ContainerArt art{"HoverWindow", {}};
    Corv::PgrContainerSource& source = art.source;
    source.withHeader = false;
    source.AddItem("Bitmaps:ShadowLeft", "HoverShadowLeft", MaskBmp(shadowLeft, order));
    source.AddItem("Bitmaps:ShadowMiddle", "HoverShadowMiddle", MaskBmp(shadowMiddle, order));
    source.AddItem("Bitmaps:ShadowRight", "HoverShadowRight", MaskBmp(shadowRight, order));
    source.AddItem("Bitmaps:Left", "HoverLabelLeft", MaskBmp(labelLeft, order));
    source.AddItem("Bitmaps:Middle", "HoverLabelMiddle", MaskBmp(labelMiddle, order));
    source.AddItem("Bitmaps:Right", "HoverLabelRight", MaskBmp(labelRight, order));
    source.AddItem("Bitmaps:Wallpaper2", "HoverWallpaper", Bmp24(wallpaper, order));
    out.push_back(std::move(art));

    if (book.Enabled()) {
        book.Mask("HoverWindow-Shadow", shadow);
        book.Mask("HoverWindow-Label", label);
        Preview(book, shadow, label, wallpaper);
    }
}

}  // namespace CorvArt
