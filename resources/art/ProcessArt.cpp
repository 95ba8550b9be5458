// The process window's two containers (with a header). The first holds its whole look: the
// backdrop (title bar, control row, output area), the frame of the text area, the buttons in their
// normal and pressed forms with their places, sizes, colours and the help picture. The second holds
// the overlay the window draws over its backdrop: the toolkit's mark at the title bar's left end.
//
// Layout (440 x 300): title bar 0..24, control row 24..60 (the height while the mouse rests on the
// collapsed window), output frame from y 68. The buttons of the collapsed state (Top) and of the
// expanded state (Bottom) share the control row; a button shows pressed while its state is on.
#include <cmath>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 300;
constexpr int kTitleBar = 24;
constexpr int kNormalHeight = 60;
// The 24-pixel buttons stand centred in the control row: 6 pixels below the title bar's end at 24
// and 6 above the row's end at 60.
constexpr int kButtonY = 30;
constexpr int kButtonHeight = 24;
// The frame leaves 10 pixels left, right and below (10 + 420 + 10 = 440, 68 + 222 + 10 = 300).
// Backdrop draws its grip in the lower gap.
constexpr int kFrameX = 10, kFrameY = 68, kFrameWidth = 420, kFrameHeight = 222;
constexpr int kRegionInset = 6;
// Used both to paint the frame and for the Colors:DebugBg entry, so the painted area and the
// colour given to the window stay equal.
constexpr Color kDebugBackground{18, 21, 28};

enum class Glyph { None, ChevronDown, ChevronUp, Hash, Question };

// Draws centred on (cx, cy) in the current source colour. It changes line settings, and for the
// question mark the font as well, so callers must set their own again before drawing further text.
void DrawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy) {
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (glyph) {
        case Glyph::ChevronDown:
        case Glyph::ChevronUp: {
            // The sign flips the chevron vertically: with d = 1 it runs (-4, -2), (0, 2), (4, -2),
            // with d = -1 the point is at the top.
            const double d = glyph == Glyph::ChevronDown ? 1 : -1;
            cairo_move_to(cr, cx - 4, cy - 2 * d);
            cairo_line_to(cr, cx, cy + 2 * d);
            cairo_line_to(cr, cx + 4, cy - 2 * d);
            cairo_stroke(cr);
            break;
        }
        case Glyph::Hash:
            cairo_set_line_width(cr, 1.5);
            // Both passes add one upright and one level bar. The uprights lean by 1.6 in total:
            // for i = 1 from (3.0, -5.5) to (1.4, 5.5).
            for (int i = -1; i <= 1; i += 2) {
                cairo_move_to(cr, cx + i * 2.2 + 0.8, cy - 5.5);
                cairo_line_to(cr, cx + i * 2.2 - 0.8, cy + 5.5);
                cairo_move_to(cr, cx - 5.5, cy + i * 2.2);
                cairo_line_to(cr, cx + 5.5, cy + i * 2.2);
            }
            cairo_stroke(cr);
            break;
        case Glyph::Question:
            SetFont(cr, 14, true);
            DrawText(cr, "?", cx, cy + 5, true);
            break;
        case Glyph::None:
            break;
    }
}

struct ButtonLook {
    Color fill;
    Color ink;
};

// A button: a rounded pill on the control row's colour, with a label and/or a glyph, drawn with its
// top left corner at the origin.
void PaintButton(cairo_t* cr, int width, ButtonLook look, const char* label, Glyph glyph) {
    // The whole rectangle is painted first because the bitmap carries no transparency; the corners
    // outside the pill must already show the control row's colour.
    cairo_rectangle(cr, 0, 0, width, kButtonHeight);
    SetColor(cr, Palette::Slate);
    cairo_fill(cr);
    RoundedRect(cr, 0.5, 0.5, width - 1, kButtonHeight - 1, 6);
    SetColor(cr, look.fill);
    cairo_fill(cr);
    SetColor(cr, look.ink);
    // A null and an empty label are treated alike: the glyph alone is centred.
    if (label && *label) {
        SetFont(cr, 12.5, true);
        const double textWidth = TextWidth(cr, label);
        const double glyphWidth = glyph == Glyph::None ? 0 : 14;
        // Label and glyph are centred as one block, with 14 pixels reserved for the glyph. With a
        // width of 118 and a text of 74, x is (118 - 74 - 14) / 2 = 15, the text ends at 89 and
        // the glyph's centre is at 98.
        const double x = (width - textWidth - glyphWidth) / 2;
        DrawText(cr, label, x, 16.5);
        if (glyph != Glyph::None) DrawGlyph(cr, glyph, x + textWidth + 9, kButtonHeight / 2.0);
    } else {
        DrawGlyph(cr, glyph, width / 2.0, kButtonHeight / 2.0);
    }
}

// The canvas has exactly the button's size, so the picture can be placed at the button's location
// without an offset. The same canvas goes to the book and into the returned bitmap.
std::vector<uint8_t> ButtonPicture(int width, ButtonLook look, const char* label, Glyph glyph,
                                   const ArtBook& book, const std::string& previewName) {
    Canvas canvas(width, kButtonHeight);
    PaintButton(canvas.cr(), width, look, label, glyph);
    book.Picture(previewName, canvas);
    return Bmp24(canvas);
}

// There is no y because the buttons share kButtonY. The name has a second use: the preview looks
// for "Top" or "Bottom" in it to decide in which state a button appears.
struct ButtonArt {
    const char* name;  // the key's middle part, "Buttons:<name>:..."
    int x;
    int width;
    const char* label;
    Glyph glyph;
    ButtonLook normal;
    ButtonLook pressed;
};

void Backdrop(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    canvas.Fill(Palette::Slate);
    cairo_rectangle(cr, 0, 0, kWidth, kTitleBar);
    SetColor(cr, Palette::Ink);
    cairo_fill(cr);
    SetColor(cr, Palette::Text);
    SetFont(cr, 12.5, true);
    // The title starts at 30 to stay clear of the 24-pixel overlay drawn at the bar's left end.
    DrawText(cr, "Process Window", 30, 16.5);
    SetColor(cr, Palette::Muted);  // the close box's cross
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The cross is centred at (428, 12), the middle of a 24 x 24 square at the bar's right end, in
    // agreement with the CloseButtonSize entry.
    cairo_move_to(cr, kWidth - 16, 8);
    cairo_line_to(cr, kWidth - 8, 16);
    cairo_move_to(cr, kWidth - 8, 8);
    cairo_line_to(cr, kWidth - 16, 16);
    cairo_stroke(cr);
    // Row 59 is the last one visible while the window is collapsed, so this line forms its lower
    // edge there and divides the control row from the output when expanded.
    cairo_rectangle(cr, 0, kNormalHeight - 1, kWidth, 1);
    SetColor(cr, Palette::Line);
    cairo_fill(cr);
    SetColor(cr, Palette::Line);  // the grip under the output frame
    for (int i = -1; i <= 1; ++i) {
        // The dots are at x 212, 220 and 228, y 295, midway between the frame's end at 290 and the
        // window's at 300. Filling inside the loop keeps them from being joined into one path.
        cairo_arc(cr, kWidth / 2.0 + i * 8, kHeight - 5, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void DebugFrame(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // Shows at the rounded corners and must equal the backdrop's colour, since the frame is an
    // opaque bitmap laid over it.
    canvas.Fill(Palette::Slate);
    // The half-pixel inset lets the one-pixel outline cover whole pixels instead of being smeared
    // over two.
    RoundedRect(cr, 0.5, 0.5, kFrameWidth - 1, kFrameHeight - 1, 8);
    SetColor(cr, kDebugBackground);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::Line);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Draws a key that looks like a button and its explanation. y is the text's baseline; the key
// reaches from y - 16 to y + 8, so its middle is y - 4, where the glyph goes.
void HelpLine(cairo_t* cr, double y, const char* key, Color keyFill, Color keyInk, Glyph glyph,
              const char* text, const char* second = nullptr) {
    SetFont(cr, 12.5, true);
    // The font set above decides this width. Text gets 11 pixels on both sides, plus 14 if a glyph
    // follows; a key without text is 30 wide like the real button. Keys start at 24 and
    // explanations at 160, so a key must stay narrower than 136.
    const double keyWidth = key && *key ? TextWidth(cr, key) + (glyph == Glyph::None ? 22 : 36) : 30;
    RoundedRect(cr, 24, y - 16, keyWidth, 24, 6);
    SetColor(cr, keyFill);
    cairo_fill(cr);
    SetColor(cr, keyInk);
    if (key && *key) {
        DrawText(cr, key, 35, y);
        if (glyph != Glyph::None) DrawGlyph(cr, glyph, 35 + TextWidth(cr, key) + 10, y - 4);
    } else {
        DrawGlyph(cr, glyph, 24 + keyWidth / 2, y - 4);
    }
    SetColor(cr, Palette::Text);
    // Needed after the key's bold font, and after DrawGlyph, which may have set yet another one.
    SetFont(cr, 13.5);
    DrawText(cr, text, 160, y);
    if (second) {
        SetColor(cr, Palette::Muted);
        DrawText(cr, second, 160, y + 18);
    }
}

void HelpPicture(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    canvas.Fill(Palette::Ink);
    DrawLogo(cr, 40, 38, 12, 5);
    SetColor(cr, Palette::White);
    SetFont(cr, 22, true);
    DrawText(cr, "The Process Window", 64, 46);
    SetColor(cr, Palette::Muted);
    SetFont(cr, 13.5);
    DrawText(cr, "Collects the program's debug output and can end a program that hangs.", 24, 80);
    // Repeats the idle look of AddProcessWindow, so that the keys shown here match the real
    // buttons; change both together.
    const ButtonLook idle{Palette::SlateHigh, Palette::Text};
    HelpLine(cr, 124, "Show output", idle.fill, idle.ink, Glyph::ChevronDown,
             "Shows the output below the buttons;", "press again to fold it away.");
    HelpLine(cr, 178, "", idle.fill, idle.ink, Glyph::Hash, "Line numbers on or off.");
    HelpLine(cr, 216, "", idle.fill, idle.ink, Glyph::Question, "Opens this help.");
    HelpLine(cr, 254, "Terminate", Palette::Red, Palette::White, Glyph::None, "Ends the program at once,",
             "even when it no longer responds.");
    SetColor(cr, Palette::Line);
    cairo_rectangle(cr, 24, 294, canvas.Width() - 48, 1);
    cairo_fill(cr);
    SetColor(cr, Palette::Text);
    SetFont(cr, 13.5);
    DrawText(cr, "Move the mouse into the top right corner of the screen to show or hide", 24, 322);
    DrawText(cr, "the window. Drag it by its title bar; the cross hides it.", 24, 340);
}

// Called for two canvases: an unfilled one for the container and one filled with the title bar's
// colour for the pictures.
void Overlay(Canvas& canvas) {
    DrawLogo(canvas.cr(), 13.5, 12, 6.2, 2.6);
}

}  // namespace

// Appends the window's container first and the overlay's second. The button table drives both the
// entries and the preview, so a change there reaches both.
void AddProcessWindow(std::vector<ContainerArt>& out, const ArtBook& book) {
    const ButtonLook idle{Palette::SlateHigh, Palette::Text};
    const ButtonLook on{Palette::Accent, Palette::White};
    const ButtonLook stop{Palette::Red, Palette::White};
    const ButtonLook stopPressed{Mix(Palette::Red, Palette::Ink, 0.3), {255, 230, 230}};
    // Places in the control row: 10 to 128, 134 to 164 and 170 to 200 from the left, and 330 to
    // 430 for Terminate, 10 from the right edge. Top and Bottom partners share place and width
    // because just one of them belongs to either state.
    const ButtonArt buttons[] = {
        {"Terminate", kWidth - 110, 100, "Terminate", Glyph::None, stop, stopPressed},
        {"ShowDebugTop", 10, 118, "Show output", Glyph::ChevronDown, idle, on},
        {"ShowDebugBottom", 10, 118, "Hide output", Glyph::ChevronUp, idle, on},
        {"ShowLinesTop", 134, 30, "", Glyph::Hash, idle, on},
        {"ShowLinesBottom", 134, 30, "", Glyph::Hash, idle, on},
        {"HelpTop", 170, 30, "", Glyph::Question, idle, on},
        {"HelpBottom", 170, 30, "", Glyph::Question, idle, on},
    };

    ContainerArt art{"ProcessWindow", {}};
    Corv::PgrContainerSource& source = art.source;
    Canvas backdrop(kWidth, kHeight), frame(kFrameWidth, kFrameHeight), help(560, 360);
    Backdrop(backdrop);
    DebugFrame(frame);
    HelpPicture(help);
    source.AddItem("Bitmaps:Backdrop", "ProcessBackdrop", Bmp24(backdrop));
    source.AddItem("Bitmaps:DebugWindow:Bitmap", "ProcessOutputFrame", Bmp24(frame));
    source.AddText("Bitmaps:DebugWindow:WinLoc", std::to_string(kFrameX) + "," + std::to_string(kFrameY));
    // The text region is the frame less 6 pixels on every side, giving "6,6" and "408,210".
    source.AddText("Bitmaps:DebugWindow:RegionLoc",
                   std::to_string(kRegionInset) + "," + std::to_string(kRegionInset));
    source.AddText("Bitmaps:DebugWindow:RegionSize", std::to_string(kFrameWidth - 2 * kRegionInset) + "," +
                                                         std::to_string(kFrameHeight - 2 * kRegionInset));
    source.AddItem("Bitmaps:Help", "ProcessHelp", Bmp24(help));
    for (const ButtonArt& b : buttons) {
        // For HelpTop this yields the keys Buttons:HelpTop:Normal, :Pressed, :Location with
        // "170,30" and :Show.
        const std::string key = std::string("Buttons:") + b.name;
        AddPicture(source, key + ":Normal", std::string(b.name) + "Normal",
                   ButtonPicture(b.width, b.normal, b.label, b.glyph, book,
                                 std::string("ProcessWindow-") + b.name + "-Normal"));
        AddPicture(source, key + ":Pressed", std::string(b.name) + "Pressed",
                   ButtonPicture(b.width, b.pressed, b.label, b.glyph, book,
                                 std::string("ProcessWindow-") + b.name + "-Pressed"));
        source.AddText(key + ":Location", std::to_string(b.x) + "," + std::to_string(kButtonY));
        source.AddText(key + ":Show", "TRUE");
    }
    // A literal that belongs to the title bar's height of 24 and to the position of the cross in
    // Backdrop.
    source.AddText("CloseButtonSize", "24,24");
    // The preview below repeats this colour for its sample lines.
    source.AddText("Colors:DebugText", "214,220,230");
    source.AddText("Colors:DebugBg", Triple(kDebugBackground));
    source.AddText("Colors:LineNumBg", "30,34,44");
    source.AddText("Colors:LineNumFg", "120,128,145");
    source.AddText("WinSizeNormal", std::to_string(kNormalHeight));
    source.AddText("TitleBarHeight", std::to_string(kTitleBar));
    source.AddText("LinePostSpace", "3");
    // source refers into art, so entries have to be added before this move.
    out.push_back(std::move(art));

    Canvas overlay(24, 24);
    Overlay(overlay);
    ContainerArt overlayArt{"ProcessOverlay", {}};
    overlayArt.source.AddItem("Bitmap", "ProcessOverlay", Bmp32Over(overlay, Palette::Ink));
    out.push_back(std::move(overlayArt));

    if (book.Enabled()) {
        book.Picture("ProcessWindow-Backdrop", backdrop);
        book.Picture("ProcessWindow-DebugWindow", frame);
        book.Picture("ProcessWindow-Help", help);
        Canvas overlayOverBar(24, 24);
        overlayOverBar.Fill(Palette::Ink);
        Overlay(overlayOverBar);
        book.Picture("ProcessOverlay-Bitmap", overlayOverBar);
        // Collapsed with the mouse on it, and expanded, as the window paints them.
        Canvas sheet(kWidth, kNormalHeight + 10 + kHeight);
        cairo_t* cr = sheet.cr();
        sheet.Fill({90, 96, 110});
        for (int expanded = 0; expanded < 2; ++expanded) {
            const double y0 = expanded ? kNormalHeight + 10 : 0;
            // Cairo clips intersect. Without this save and its restore, the second pass would be
            // limited to the overlap of both areas, which is empty, and nothing of the expanded
            // view would appear.
            cairo_save(cr);
            // The full backdrop is painted in both passes; this clip cuts it to its first 60 rows
            // for the collapsed view.
            cairo_rectangle(cr, 0, y0, kWidth, expanded ? kHeight : kNormalHeight);
            cairo_clip(cr);
            cairo_set_source_surface(cr, cairo_get_target(backdrop.cr()), 0, y0);
            cairo_paint(cr);
            cairo_set_source_surface(cr, cairo_get_target(overlayOverBar.cr()), 0, y0);
            cairo_paint(cr);
            if (expanded) {
                cairo_set_source_surface(cr, cairo_get_target(frame.cr()), kFrameX, y0 + kFrameY);
                cairo_paint(cr);
                SetColor(cr, {214, 220, 230});
                SetFont(cr, 12);
                const char* lines[] = {"Loaded 24 images", "Frame time 16.6 ms", "Done."};
                for (int i = 0; i < 3; ++i) DrawText(cr, lines[i], kFrameX + 12, y0 + kFrameY + 22 + i * 17);
            }
            for (const ButtonArt& b : buttons) {
                const bool top = std::string(b.name).find("Top") != std::string::npos;
                const bool bottom = std::string(b.name).find("Bottom") != std::string::npos;
                // Terminate has neither word in its name and is therefore drawn in both states.
                if ((top && expanded) || (bottom && !expanded)) continue;
                // The output is shown in the expanded view, so its button appears pressed there.
                const bool pressed = expanded && std::string(b.name) == "ShowDebugBottom";
                cairo_save(cr);
                // PaintButton draws at the origin, so the origin moves to the button's place and
                // is put back afterwards.
                cairo_translate(cr, b.x, y0 + kButtonY);
                PaintButton(cr, b.width, pressed ? b.pressed : b.normal, b.label, b.glyph);
                cairo_restore(cr);
            }
            cairo_restore(cr);
        }
        book.Picture("preview-ProcessWindow", sheet);
    }
}

}  // namespace CorvArt
