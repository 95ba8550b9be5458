// The single pictures of three containers with a header: the banner above the image window's
// instructions (item "image"), the heading badge of the before/after view (item "image") and the
// information window's picture (item "Image", with room in its lower right corner for the version
// text the window writes there).
#include <cmath>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

// ---- Image window instructions: three cards, drag / wheel / right-click ----

constexpr Color kImageWindowBackground{32, 32, 32};  // the instructions window's own colour

// Draws four arrows pointing away from (cx, cy) in whatever source colour the caller has set.
// Quarter turns give the unit vector (dx, dy), and (-dy, dx) is its perpendicular, so the same
// arithmetic serves all four directions.
void MoveIcon(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2, dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, cx + dx * 4, cy + dy * 4);
        cairo_line_to(cr, cx + dx * 17, cy + dy * 17);
        // The head is one polyline from barb to tip to barb, with the barbs 5 back from the tip
        // and 5 to either side. For i = 0 the tip is (17, 0) and the barbs are (12, 5) and (12,
        // -5), relative to the centre.
        cairo_move_to(cr, cx + dx * 17 - dy * 5 - dx * 5, cy + dy * 17 + dx * 5 - dy * 5);
        cairo_line_to(cr, cx + dx * 17, cy + dy * 17);
        cairo_line_to(cr, cx + dx * 17 + dy * 5 - dx * 5, cy + dy * 17 - dx * 5 - dy * 5);
    }
    cairo_stroke(cr);
}

// Cairo applies the line width at the moment of stroking, so ring, handle and plus sign must each
// be stroked before the width changes for the next part.
void ZoomIcon(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx - 3, cy - 3, 11, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    // This point is about 12 from the lens centre at (-3, -3), inside the ring's stroke (9.7 to
    // 12.3), so the handle joins the ring without a gap.
    cairo_move_to(cr, cx + 5.5, cy + 5.5);
    cairo_line_to(cr, cx + 14, cy + 14);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, cx - 8, cy - 3);
    cairo_line_to(cr, cx + 2, cy - 3);
    cairo_move_to(cr, cx - 3, cy - 8);
    cairo_line_to(cr, cx - 3, cy + 2);
    cairo_stroke(cr);
}

void FitIcon(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double r = 17, arm = 7;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            // For sx = sy = -1 the bracket runs (-17, -10), (-17, -17), (-10, -17); the signs
            // mirror it into the other three corners.
            cairo_move_to(cr, cx + sx * r, cy + sy * (r - arm));
            cairo_line_to(cr, cx + sx * r, cy + sy * r);
            cairo_line_to(cr, cx + sx * (r - arm), cy + sy * r);
        }
    }
    cairo_stroke(cr);
    RoundedRect(cr, cx - 9, cy - 7, 18, 14, 2.5);
    cairo_fill(cr);
}

// The size is fixed at 200 x 112 and ImageViewBanner's positions count on it. The icon callback
// receives its centre point and draws in the AccentSoft source set just before the call.
void Card(cairo_t* cr, double x, double y, void (*icon)(cairo_t*, double, double), const char* title,
          const char* text) {
    RoundedRect(cr, x, y, 200, 112, 10);
    SetColor(cr, Palette::Slate);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::Line);
    cairo_set_line_width(cr, 1);
    // Stroking also clears the path, so the icon starts with an empty one. Otherwise the arc in
    // ZoomIcon would be joined by a line to the leftover point.
    cairo_stroke(cr);
    SetColor(cr, Palette::AccentSoft);
    icon(cr, x + 100, y + 38);
    SetColor(cr, Palette::Text);
    SetFont(cr, 15, true);
    DrawText(cr, title, x + 100, y + 82, true);
    SetColor(cr, Palette::Muted);
    SetFont(cr, 12.5);
    DrawText(cr, text, x + 100, y + 100, true);
}

// The cards fill the 680 x 144 canvas exactly: 20 + 200 + 20 + 200 + 20 + 200 + 20 across and 16 +
// 112 + 16 down. A wider card or a fourth one needs a larger canvas in AddHelpPictures.
void ImageViewBanner(Canvas& canvas) {
    canvas.Fill(kImageWindowBackground);
    cairo_t* cr = canvas.cr();
    Card(cr, 20, 16, MoveIcon, "Drag", "Move the image around");
    Card(cr, 240, 16, ZoomIcon, "Wheel", "Zoom in and out");
    Card(cr, 460, 16, FitIcon, "Right-click", "Fit the image to the window");
}

// ---- Before/after heading badge, at the top left of the view's window ----

constexpr Color kViewBackgroundTop{22, 44, 133};  // the default window colour, top of its gradient

void BeforeAfterBadge(Canvas& canvas) {
    canvas.Fill(kViewBackgroundTop);
    cairo_t* cr = canvas.cr();
    RoundedRect(cr, 4, 3, 14, 14, 3);
    // With the rounded square as the clip, the two plain rectangles below get its outer corners
    // while meeting in a straight edge at x = 11.
    cairo_clip(cr);
    SetColor(cr, Palette::Muted);
    cairo_rectangle(cr, 4, 3, 7, 14);
    cairo_fill(cr);
    SetColor(cr, Palette::Accent);
    cairo_rectangle(cr, 11, 3, 7, 14);
    cairo_fill(cr);
    // The dividing line runs from y 2 to 18, one pixel past the square at both ends, so the clip
    // has to go first.
    cairo_reset_clip(cr);
    SetColor(cr, Palette::White);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 11, 2);
    cairo_line_to(cr, 11, 18);
    cairo_stroke(cr);
    SetColor(cr, Palette::Text);
    SetFont(cr, 12, true);
    DrawText(cr, "Before & After", 25, 14.5);
}

// ---- Information window ----

void Chip(cairo_t* cr, double& x, double y, const char* text) {
    // The font must be set before the text is measured. The width adds 11 of padding on both
    // sides, and x moves on past the chip plus a gap of 8: a text 50 wide at x = 48 gives a chip
    // of 72 and leaves x at 128.
    SetFont(cr, 12.5);
    const double w = TextWidth(cr, text) + 22;
    RoundedRect(cr, x, y, w, 24, 12);
    SetColor(cr, Palette::SlateHigh);
    cairo_fill(cr);
    SetColor(cr, Palette::Text);
    DrawText(cr, text, x + 11, y + 16.5);
    x += w + 8;
}

void InfoPicture(Canvas& canvas) {
    canvas.Fill(Palette::Ink);
    cairo_t* cr = canvas.cr();
    const double w = canvas.Width(), h = canvas.Height();
    DrawLogo(cr, 96, 104, 40, 13);
    SetColor(cr, Palette::White);
    SetFont(cr, 46, true);
    DrawText(cr, "Corvane", 168, 112);
    SetColor(cr, Palette::Muted);
    SetFont(cr, 15.5);
    DrawText(cr, "A toolkit for creative and teaching programs", 170, 140);
    double x = 48;
    for (const char* chip : {"Windows", "Drawing", "Controls", "Dialogs", "Image views", "Turtle"}) {
        Chip(cr, x, 188, chip);
    }
    cairo_rectangle(cr, 0, h - 40, w, 40);
    SetColor(cr, Palette::Slate);
    cairo_fill(cr);
    SetColor(cr, Palette::Muted);
    SetFont(cr, 12.5);
    DrawText(cr, "Python module _pycorv", 48, h - 15);
}

}  // namespace

// Appends the three containers in a fixed order. The pictures are converted to bitmaps before the
// book part runs, which matters because that part goes on drawing on one of the canvases.
void AddHelpPictures(std::vector<ContainerArt>& out, const ArtBook& book) {
    Canvas banner(680, 144), badge(220, 20), info(560, 300);
    ImageViewBanner(banner);
    BeforeAfterBadge(badge);
    InfoPicture(info);

    ContainerArt imageView{"ImageView", {}};
    imageView.source.AddItem("image", "ImageWindowInstructions", Bmp24(banner));
    out.push_back(std::move(imageView));

    ContainerArt beforeAfter{"BeforeAfter", {}};
    beforeAfter.source.AddItem("image", "BeforeAfterHeading", Bmp24(badge));
    out.push_back(std::move(beforeAfter));

    ContainerArt libraryInfo{"LibraryInfo", {}};
    libraryInfo.source.AddItem("Image", "LibraryInfoPicture", Bmp24(info));
    out.push_back(std::move(libraryInfo));

    if (book.Enabled()) {
        book.Picture("ImageView-image", banner);
        book.Picture("BeforeAfter-image", badge);
        book.Picture("LibraryInfo-Image", info);
        // The information window as it shows: the version text in its lower right corner.
        cairo_t* cr = info.cr();
        // From here on the info canvas is altered. Its bitmap and its plain picture have been
        // produced already, so the version text appears in the preview alone; moving this block up
        // would put the text into the container.
        SetFont(cr, 11, true);
        const char* version = "Corvane Library version 1.24 (64-bit)";
        SetColor(cr, {190, 190, 90});
        DrawText(cr, version, info.Width() - TextWidth(cr, version) - 10, info.Height() - 8);
        book.Picture("preview-LibraryInfo", info);
    }
}

}  // namespace CorvArt
