// The three built-in button styles: two composite buttons ("CompButton": a rounded face that the
// toolkit stretches to its caption and tints with a colour style) and a composite check box
// ("CompCheckbox": a rounded box, drawn as an outline when clear and as an accent box with a check
// mark when checked). Every layer is a coverage mask, except the check box's Graphic pictures.
//
// Flat look: the face is one colour; hover lightens it (Glow), pressing darkens it (Stroke, black)
// and moves the caption down a pixel, disabled washes it out (Gloss); a soft shadow sits under it.
#include <memory>

#include "resources/art/Art.h"

namespace CorvArt {

namespace {

// Indexes both StateArt::layers and kLayerNames, so a new layer needs its name at the same
// position and must stay before kLayerCount. This is the order in which entries are written, not
// the order of painting, which ComposeState sets.
enum Layer { kStroke, kGlow, kGloss, kGraphic, kGraphicMask, kOutline, kShadow, kButton, kLayerCount };
// These strings end the bitmap keys and item names in the container, so changing one changes what
// a reader has to look up.
const char* const kLayerNames[kLayerCount] = {"Stroke",      "Glow",    "Gloss",  "Graphic",
                                              "GraphicMask", "Outline", "Shadow", "Button"};

// One visual state of a control. A null layer means the state does without it: it gets no
// container entry and is skipped in previews. The canvases are owned here, which makes the struct
// movable but not copyable.
struct StateArt {
    const char* prefix;
    // The colour painted through the Stroke mask; it has no visible effect in a state without that
    // layer.
    Color stroke;
    int textDx = 0;
    int textDy = 0;
    std::unique_ptr<Canvas> layers[kLayerCount];
};

// One colour set that is applied to the same masks: button goes through the Button mask and
// outline through the Outline mask. Disabled text has no field, because AddColourStyles writes the
// same grey for each style.
struct ColourStyle {
    const char* name;
    Color button;
    Color outline;
    Color text;
    Color textHigh;
    Color textPressed;
};

// Measurements of one button size, in pixels. The face lies one pixel in from the left, right and
// top of a width by Height() canvas. The middle zone is given in canvas columns, and what remains
// to its right is the right end.
struct ButtonShape {
    const char* container;
    const char* itemPrefix;
    int width;
    int faceHeight;
    double radius;
    int middleLeft;
    int middleWidth;
    // Written to the container as it stands, while fontPixels only sizes the preview caption. The
    // two have to be changed together, or previews will show another text size than the entry asks
    // for.
    const char* font;
    double fontPixels;
    int pad;
    bool defaultStyle;
    int Height() const { return faceHeight + 3; }  // one row above the face, two for its shadow
};

// The middle zone starts and ends clear of the rounded corners and of their blurred shadow, so every
// column the toolkit repeats to stretch a face is the same.
const ButtonShape kMedium{"CorvDefaultButtonMed", "Med", 40, 28, 6, 12, 16, "Arial,15", 15, 6, true};
// The middle zone takes columns 11 to 22 of 34, which leaves 11 fixed columns at each end. The
// shadow's left corner ends at column 6 and its blur reaches three further, so the zone starts
// clear of both.
const ButtonShape kSmall{"CorvDefaultButtonSmall", "Small", 34, 22, 5, 11, 12, "Arial,13", 13, 4, false};

// The position in this table becomes the style's number in the container, counted from 1. The name
// "blue" is also written as the default style, so it must stay in the table.
const ColourStyle kButtonColours[] = {
    {"blue", Palette::Accent, Palette::AccentDeep, Palette::White, Palette::White, {236, 242, 255}},
    {"gray", {232, 236, 242}, {204, 210, 220}, Palette::TextDark, Palette::Ink, Palette::Ink},
    {"dark", Palette::SlateHigh, Palette::Line, Palette::Text, Palette::White, Palette::Text},
    {"white", Palette::White, Palette::PaperLine, Palette::TextDark, Palette::Ink, Palette::Ink},
    {"green", Palette::Green, {28, 146, 82}, Palette::White, Palette::White, {236, 250, 242}},
    {"red", Palette::Red, {198, 50, 50}, Palette::White, Palette::White, {255, 238, 238}},
    {"teal", Palette::Teal, {16, 138, 130}, Palette::White, Palette::White, {232, 250, 248}},
    {"violet", Palette::Violet, {108, 72, 214}, Palette::White, Palette::White, {244, 240, 255}},
    {"amber", Palette::Amber, {214, 138, 20}, {40, 28, 8}, {24, 16, 4}, {24, 16, 4}},
};

// The order matters to PreviewCheckbox, which shows the first style on the dark background and the
// second on the light one. The button colour is only a faint tint here, as the box masks carry it
// at a tenth of full weight or less.
const ColourStyle kCheckboxColours[] = {
    {"light", Palette::White, {200, 208, 222}, Palette::Text, Palette::White, Palette::White},
    {"dark", Palette::Ink, {120, 128, 145}, Palette::TextDark, Palette::Ink, Palette::Ink},
    {"gray", Palette::Ink, {160, 166, 178}, {70, 76, 90}, Palette::TextDark, Palette::TextDark},
};

std::unique_ptr<Canvas> NewLayer(int width, int height) {
    return std::make_unique<Canvas>(width, height);
}

// ---- Composite buttons ----

void FacePath(cairo_t* cr, const ButtonShape& s, double inset = 0, double dy = 0) {
    // Shrinking the radius along with the inset keeps the inner corners parallel to the outer
    // ones. For the medium size the plain face spans 1 to 39 across and 1 to 29 down; with inset 1
    // it spans 2 to 38 and 2 to 28, with radius 5.
    RoundedRect(cr, 1 + inset, 1 + inset + dy, s.width - 2 - 2 * inset, s.faceHeight - 2 * inset,
                s.radius - inset);
}

// The face shape with alpha as its weight: 1 gives coverage 255 and 0.5 about 128. White is just a
// carrier, since MaskBmp stores the coverage and ignores the colour.
std::unique_ptr<Canvas> FaceMask(const ButtonShape& s, double alpha) {
    auto layer = NewLayer(s.width, s.Height());
    FacePath(layer->cr(), s);
    SetColor(layer->cr(), Palette::White, alpha);
    cairo_fill(layer->cr());
    return layer;
}

std::unique_ptr<Canvas> FaceOutline(const ButtonShape& s) {
    auto layer = NewLayer(s.width, s.Height());
    cairo_t* cr = layer->cr();
    FacePath(cr, s);
    // The second, smaller outline joins the first in one path. Under the even-odd rule the area
    // inside both is left empty, so a ring one pixel wide remains; the default winding rule would
    // fill the whole face.
    FacePath(cr, s, 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    return layer;
}

// The half-pixel inset and the drop by dy are applied before blurring. At dy 1.5 the medium shadow
// runs from row 3 to row 30 of 31, so the blur still has a little room below; whatever passes the
// canvas edge is lost.
std::unique_ptr<Canvas> FaceShadow(const ButtonShape& s, double alpha, double dy) {
    auto layer = NewLayer(s.width, s.Height());
    FacePath(layer->cr(), s, 0.5, dy);
    SetColor(layer->cr(), Palette::White, alpha);
    cairo_fill(layer->cr());
    layer->Blur(1);
    return layer;
}

// Fills the states in the order Normal, High, Pressed, Disabled, which PreviewButtons relies on
// when it picks a text colour by index. Each whole-struct assignment resets all layers of that
// state, so it must come before the layers are set.
void MakeButtonStates(const ButtonShape& s, StateArt states[4]) {
    states[0] = {"Normal", {0, 0, 0}, 0, 0, {}};
    states[0].layers[kButton] = FaceMask(s, 1);
    states[0].layers[kOutline] = FaceOutline(s);
    states[0].layers[kShadow] = FaceShadow(s, 0.45, 1.5);

    // Hover keeps the normal face and outline, and its shadow is stronger and falls further. The
    // Glow weight of 0.13 is about 33 of 255, which lifts a red value of 52 to 78.
    states[1] = {"High", {0, 0, 0}, 0, 0, {}};
    states[1].layers[kButton] = FaceMask(s, 1);
    states[1].layers[kOutline] = FaceOutline(s);
    states[1].layers[kShadow] = FaceShadow(s, 0.55, 2);
    states[1].layers[kGlow] = FaceMask(s, 0.13);

    // The shadow shrinks and moves closer, so the button looks pushed in. The face itself stays
    // put; only the caption drops, through the text offset of 1.
    states[2] = {"Pressed", {0, 0, 0}, 0, 1, {}};
    states[2].layers[kButton] = FaceMask(s, 1);
    states[2].layers[kOutline] = FaceOutline(s);
    states[2].layers[kShadow] = FaceShadow(s, 0.3, 0.5);
    states[2].layers[kStroke] = FaceMask(s, 0.16);

    // Has no shadow, so the button looks flat. The half-weight white Gloss lies over face and
    // outline alike and pales any colour style without needing a disabled colour of its own.
    states[3] = {"Disabled", {0, 0, 0}, 0, 0, {}};
    states[3].layers[kButton] = FaceMask(s, 1);
    states[3].layers[kOutline] = FaceOutline(s);
    states[3].layers[kGloss] = FaceMask(s, 0.5);
}

// ---- Composite check box ----

constexpr int kBoxCanvasWidth = 26;  // the caption starts here
constexpr int kBoxCanvasHeight = 22;
// The box covers 1 to 19 across and 2 to 20 down. That leaves seven empty columns before the
// caption and two rows below for the shadow.
constexpr double kBoxX = 1, kBoxY = 2, kBoxSize = 18, kBoxRadius = 4.5;

// Adds to the current path, as FacePath does, so BoxOutline can nest two boxes. The radius shrinks
// with the inset to keep the border even around the corners.
void BoxPath(cairo_t* cr, double inset = 0) {
    RoundedRect(cr, kBoxX + inset, kBoxY + inset, kBoxSize - 2 * inset, kBoxSize - 2 * inset,
                kBoxRadius - inset);
}

std::unique_ptr<Canvas> BoxMask(double alpha) {
    auto layer = NewLayer(kBoxCanvasWidth, kBoxCanvasHeight);
    BoxPath(layer->cr());
    SetColor(layer->cr(), Palette::White, alpha);
    cairo_fill(layer->cr());
    return layer;
}

std::unique_ptr<Canvas> BoxOutline(double alpha) {
    auto layer = NewLayer(kBoxCanvasWidth, kBoxCanvasHeight);
    cairo_t* cr = layer->cr();
    BoxPath(cr);
    BoxPath(cr, 1.5);
    // Leaves a border 1.5 pixels wide between the two boxes. As with the button outline, the
    // default rule would fill the inside as well.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, Palette::White, alpha);
    cairo_fill(cr);
    return layer;
}

// The checked box: a filled box of the given colour with a check mark.
std::unique_ptr<Canvas> CheckedBox(Color fill, Color mark) {
    // Unlike the masks, this layer is stored with its colours. The 24-bit item drops its coverage,
    // so the rounded edge comes from the GraphicMask layer, which BoxMask draws from the same
    // path.
    auto layer = NewLayer(kBoxCanvasWidth, kBoxCanvasHeight);
    cairo_t* cr = layer->cr();
    BoxPath(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
    // The fill above has emptied the path, so the mark starts on its own. Its points fall at (5.6,
    // 11.4), (8.8, 14.6) and (14.6, 7.8) on the canvas, and they follow the box if kBoxX or kBoxY
    // changes.
    cairo_move_to(cr, kBoxX + 4.6, kBoxY + 9.4);
    cairo_line_to(cr, kBoxX + 7.8, kBoxY + 12.6);
    cairo_line_to(cr, kBoxX + 13.6, kBoxY + 5.8);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, mark);
    cairo_stroke(cr);
    return layer;
}

std::unique_ptr<Canvas> BoxShadow(double alpha) {
    auto layer = NewLayer(kBoxCanvasWidth, kBoxCanvasHeight);
    // A 17-pixel square from 1.5 to 18.5 across and 3.5 to 20.5 down: a little smaller than the
    // box and centred one pixel lower, so it shows mainly underneath.
    RoundedRect(layer->cr(), kBoxX + 0.5, kBoxY + 1.5, kBoxSize - 1, kBoxSize - 1, kBoxRadius);
    SetColor(layer->cr(), Palette::White, alpha);
    cairo_fill(layer->cr());
    layer->Blur(1);
    return layer;
}

// Unchecked states are a faint fill with an outline, while checked ones replace the outline with a
// Graphic picture and its mask. The order has to match the text colours listed in PreviewCheckbox.
void MakeCheckboxStates(StateArt states[6]) {
    // Accent pulled 65 percent of the way to grey, which gives 116, 143, 197. It is used for the
    // box that is both checked and disabled.
    const Color muted = Mix(Palette::Accent, {150, 156, 170}, 0.65);
    states[0] = {"Normal", {0, 0, 0}, 0, 0, {}};
    states[0].layers[kButton] = BoxMask(0.1);
    states[0].layers[kOutline] = BoxOutline(1);

    states[1] = {"High", {0, 0, 0}, 0, 0, {}};
    states[1].layers[kButton] = BoxMask(0.1);
    states[1].layers[kOutline] = BoxOutline(1);
    states[1].layers[kGlow] = BoxMask(0.14);

    states[2] = {"Pressed", {0, 0, 0}, 0, 0, {}};  // checked
    states[2].layers[kButton] = BoxMask(0.1);
    states[2].layers[kShadow] = BoxShadow(0.35);
    states[2].layers[kGraphic] = CheckedBox(Palette::Accent, Palette::White);
    states[2].layers[kGraphicMask] = BoxMask(1);

    // Disabled boxes are weakened through lower mask weights instead of a Gloss layer, so more of
    // the background shows through.
    states[3] = {"Disabled", {0, 0, 0}, 0, 0, {}};
    states[3].layers[kButton] = BoxMask(0.05);
    states[3].layers[kOutline] = BoxOutline(0.4);

    // Hover on a checked box is drawn into the picture itself by mixing 16 percent white into the
    // accent, giving 84, 142, 247. No Glow layer is set, so the check mark is not tinted either.
    states[4] = {"CheckedHigh", {0, 0, 0}, 0, 0, {}};
    states[4].layers[kButton] = BoxMask(0.1);
    states[4].layers[kShadow] = BoxShadow(0.4);
    states[4].layers[kGraphic] = CheckedBox(Mix(Palette::Accent, Palette::White, 0.16), Palette::White);
    states[4].layers[kGraphicMask] = BoxMask(1);

    states[5] = {"DisabledChecked", {0, 0, 0}, 0, 0, {}};
    states[5].layers[kButton] = BoxMask(0.05);
    states[5].layers[kGraphic] = CheckedBox(muted, {225, 228, 235});
    // A weight of 0.7 lets about 30 percent of what lies below show through the whole box, the
    // mark included.
    states[5].layers[kGraphicMask] = BoxMask(0.7);
}

// ---- Container entries ----

void AddStates(Corv::PgrContainerSource& source, const std::string& section, const std::string& itemPrefix,
               StateArt* states, int count) {
    // Keys are built from section, state and entry, such as "CompButton:Pressed:TextOffset" with
    // the value "0,1". Bitmap keys add one more level, as in "CompButton:Normal:Bitmaps:Button".
    for (int i = 0; i < count; ++i) {
        const StateArt& state = states[i];
        const std::string prefix = section + ":" + state.prefix;
        source.AddText(prefix + ":StrokeColor", Triple(state.stroke));
        source.AddText(prefix + ":TextOffset",
                       std::to_string(state.textDx) + "," + std::to_string(state.textDy));
        for (int layer = 0; layer < kLayerCount; ++layer) {
            // An absent layer leaves no key at all, not an empty one.
            if (!state.layers[layer]) continue;
            const Canvas& canvas = *state.layers[layer];
            // Graphic is the one layer whose colours matter; the others are reduced to their
            // coverage.
            std::vector<uint8_t> data = layer == kGraphic ? Bmp24(canvas) : MaskBmp(canvas);
            // Several states share identical layers. The High state's Button mask equals the
            // Normal one, so AddPicture makes its key name the item already stored for Normal and
            // does not store the bytes again.
            AddPicture(source, prefix + ":Bitmaps:" + kLayerNames[layer],
                       itemPrefix + state.prefix + kLayerNames[layer], std::move(data));
        }
    }
}

void AddColourStyles(Corv::PgrContainerSource& source, const std::string& section, const ColourStyle* styles,
                     int count) {
    for (int i = 0; i < count; ++i) {
        // Numbering starts at 1, so the first table row becomes "ColorStyles:1".
        const std::string prefix = section + ":ColorStyles:" + std::to_string(i + 1);
        source.AddText(prefix + ":Name", styles[i].name);
        source.AddText(prefix + ":ButtonColor", Triple(styles[i].button));
        source.AddText(prefix + ":OutlineColor", Triple(styles[i].outline));
        source.AddText(prefix + ":TextNormal", Triple(styles[i].text));
        source.AddText(prefix + ":TextHigh", Triple(styles[i].textHigh));
        source.AddText(prefix + ":TextPressed", Triple(styles[i].textPressed));
        source.AddText(prefix + ":TextDisabled", "128,128,128");
    }
}

// ---- Previews: the states composed as the toolkit's renderer will, on two backgrounds ----

std::vector<uint8_t> StretchMask(const std::vector<uint8_t>& mask, int width, int height, int left, int right,
                                 int newWidth) {
    // Widens a mask as a three-part stretch: the left and right columns are copied and the single
    // column at index left is repeated between them. From width 40 to 80 with left 11 and right
    // 12, column 5 comes from 5, column 40 from 11, column 68 from 28 and column 79 from 39. If
    // the ends overlap, the right one wins.
    std::vector<uint8_t> out(size_t(newWidth) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            int from = left;
            if (x < left) from = x;
            if (x >= newWidth - right) from = width - (newWidth - x);
            out[size_t(y) * newWidth + x] = mask[size_t(y) * width + from];
        }
    }
    return out;
}

RgbImage ComposeState(const StateArt& state, const ColourStyle& colours, Color background, int width,
                      int height, int left, int right, int newWidth) {
    // Starts from the solid background and paints bottom to top: shadow, face, picture, outline,
    // then the whole-face effects. As the effects come last, hover and press change the outline
    // along with the face.
    RgbImage image = SolidImage(newWidth, height, background);
    auto mask = [&](Layer layer) {
        return StretchMask(CoverageOf(*state.layers[layer]), width, height, left, right, newWidth);
    };
    if (state.layers[kShadow]) Tint(image, mask(kShadow), {0, 0, 0});
    // Not guarded like the others, so each state must have a Button layer.
    Tint(image, mask(kButton), colours.button);
    // A state with a Graphic must also have a GraphicMask, because the mask is read here without a
    // check.
    if (state.layers[kGraphic]) MaskBlend(image, ColourOf(*state.layers[kGraphic]), mask(kGraphicMask));
    if (state.layers[kOutline]) Tint(image, mask(kOutline), colours.outline);
    if (state.layers[kGloss]) Tint(image, mask(kGloss), Palette::White);
    if (state.layers[kGlow]) Tint(image, mask(kGlow), Palette::White);
    if (state.layers[kStroke]) Tint(image, mask(kStroke), state.stroke);
    return image;
}

void PreviewButtons(const ArtBook& book, const ButtonShape& s, StateArt states[4]) {
    const Color backgrounds[2] = {{22, 44, 133}, Palette::Paper};
    const int colourCount = static_cast<int>(sizeof kButtonColours / sizeof kButtonColours[0]);
    // Four state columns, 130 pixels apart, and one row per colour style, repeated for each
    // background. The nine styles at the medium height of 31 give a sheet of 530 by 712.
    Canvas sheet(4 * 130 + 10, 2 * colourCount * (s.Height() + 8) + 10);
    // For the medium size this gives 11 fixed columns on the left and 12 on the right, so the
    // repeated column is the one just before the middle zone.
    const int left = s.middleLeft - 1, right = s.width - s.middleWidth - s.middleLeft;
    const char* caption = "Button";
    SetFont(sheet.cr(), s.fontPixels);
    // The font has to be set on the sheet before this, since the width is measured with it. The
    // pad is added on both sides of the caption.
    const int newWidth = left + right + static_cast<int>(TextWidth(sheet.cr(), caption)) + 2 * s.pad;
    for (int b = 0; b < 2; ++b) {
        // Each band is ten pixels taller than its rows, and the second is painted over the
        // overlap. Both are filled before any button is drawn, so neither band can cover finished
        // rows.
        cairo_rectangle(sheet.cr(), 0, b * colourCount * (s.Height() + 8), sheet.Width(),
                        colourCount * (s.Height() + 8) + 10);
        SetColor(sheet.cr(), backgrounds[b]);
        cairo_fill(sheet.cr());
    }
    for (int b = 0; b < 2; ++b) {
        for (int c = 0; c < colourCount; ++c) {
            const int y = 5 + (b * colourCount + c) * (s.Height() + 8);
            for (int i = 0; i < 4; ++i) {
                RgbImage image = ComposeState(states[i], kButtonColours[c], backgrounds[b], s.width,
                                              s.Height(), left, right, newWidth);
                PutImage(sheet, image, 5 + i * 130, y);
                const Color text[4] = {kButtonColours[c].text,
                                       kButtonColours[c].textHigh,
                                       kButtonColours[c].textPressed,
                                       {128, 128, 128}};
                // PutImage leaves the colour of its last pixel on the context, so the text colour
                // must be set after it.
                SetColor(sheet.cr(), text[i]);
                SetFont(sheet.cr(), s.fontPixels);
                // The baseline lies 0.36 of the font size below the middle of the face, which
                // centres the letters by eye. For the medium size that is 1 + 14 + 5.4 = 20.4
                // below y, one more when pressed. The shadow rows are left out of the centring.
                DrawText(sheet.cr(), caption, 5 + i * 130 + newWidth / 2.0 + states[i].textDx,
                         y + 1 + s.faceHeight / 2.0 + s.fontPixels * 0.36 + states[i].textDy, true);
            }
        }
    }
    book.Picture(std::string("preview-") + s.container, sheet);
}

void PreviewCheckbox(const ArtBook& book, StateArt states[6]) {
    const Color backgrounds[2] = {{22, 44, 133}, Palette::Paper};
    Canvas sheet(6 * 110 + 10, 2 * (kBoxCanvasHeight + 10) + 10);
    for (int b = 0; b < 2; ++b) {
        const ColourStyle& colours = kCheckboxColours[b];
        const int y = 5 + b * (kBoxCanvasHeight + 10);
        cairo_rectangle(sheet.cr(), 0, y - 5, sheet.Width(), kBoxCanvasHeight + 10 + (b ? 5 : 0));
        SetColor(sheet.cr(), backgrounds[b]);
        cairo_fill(sheet.cr());
        for (int i = 0; i < 6; ++i) {
            // With right equal to the full width, every column counts as part of the right end and
            // maps to itself, so the box is copied without stretching.
            RgbImage image = ComposeState(states[i], colours, backgrounds[b], kBoxCanvasWidth,
                                          kBoxCanvasHeight, 1, kBoxCanvasWidth, kBoxCanvasWidth);
            PutImage(sheet, image, 5 + i * 110, y);
            // One colour per state, in the order MakeCheckboxStates fills them: the checked state
            // takes the pressed colour, checked with hover the hover colour, and both disabled
            // states the grey.
            const Color text[6] = {colours.text,    colours.textHigh, colours.textPressed,
                                   {128, 128, 128}, colours.textHigh, {128, 128, 128}};
            SetColor(sheet.cr(), text[i]);
            SetFont(sheet.cr(), 15);
            DrawText(sheet.cr(), "Option", 5 + i * 110 + kBoxCanvasWidth, y + 16);
        }
    }
    book.Picture("preview-CorvDefaultCheckboxMed", sheet);
}

void PreviewLayers(const ArtBook& book, const std::string& prefix, StateArt* states, int count) {
    for (int i = 0; i < count; ++i) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            if (!states[i].layers[layer]) continue;
            // Gives names such as "CorvDefaultButtonMed-High-Glow", which stay distinct because
            // each state's prefix and each layer's name differ.
            const std::string name = prefix + "-" + states[i].prefix + "-" + kLayerNames[layer];
            if (layer == kGraphic) {
                book.Picture(name, *states[i].layers[layer]);
            } else {
                book.Mask(name, *states[i].layers[layer]);
            }
        }
    }
}

ContainerArt CompositeButton(const ButtonShape& s, const ArtBook& book) {
    ContainerArt art{s.container, {}};
    Corv::PgrContainerSource& source = art.source;
    source.withHeader = false;
    const std::string section = "CompButton";
    source.AddText(section + ":Name", s.container);
    source.AddText(section + ":Style", "Flat");
    source.AddText(section + ":DefaultStyle", s.defaultStyle ? "TRUE" : "FALSE");
    source.AddText(section + ":DefaultPad", std::to_string(s.pad));
    source.AddText(section + ":DefaultFont", s.font);
    // The text zone starts at row 1 and is as tall as the face, so it leaves out the row above the
    // face and the shadow rows below.
    source.AddText(section + ":TextZone:TopLeft", "0,1");
    source.AddText(section + ":TextZone:Size", std::to_string(s.width) + "," + std::to_string(s.faceHeight));
    // The middle zone covers the full canvas height, shadow rows included: 16 by 31 at column 12
    // for the medium size.
    source.AddText(section + ":MiddleZone:TopLeft", std::to_string(s.middleLeft) + ",0");
    source.AddText(section + ":MiddleZone:Size",
                   std::to_string(s.middleWidth) + "," + std::to_string(s.Height()));
    StateArt states[4];
    // The states must be filled before AddStates reads them. The source keeps encoded bytes, not
    // canvases, so the states can be dropped when the function returns.
    MakeButtonStates(s, states);
    AddStates(source, section, s.itemPrefix, states, 4);
    AddColourStyles(source, section, kButtonColours,
                    static_cast<int>(sizeof kButtonColours / sizeof kButtonColours[0]));
    source.AddText(section + ":DefaultColorStyle", "blue");
    // Skips the costly composing when there is no preview folder; the container's contents are the
    // same either way.
    if (book.Enabled()) {
        PreviewLayers(book, s.container, states, 4);
        PreviewButtons(book, s, states);
    }
    return art;
}

// Follows the same steps as CompositeButton, but with six states and without text or middle zone
// entries, since the box is not stretched in the previews either.
ContainerArt CompositeCheckbox(const ArtBook& book) {
    ContainerArt art{"CorvDefaultCheckboxMed", {}};
    Corv::PgrContainerSource& source = art.source;
    source.withHeader = false;
    const std::string section = "CompCheckbox";
    source.AddText(section + ":Name", "CorvDefaultCheckboxMed");
    source.AddText(section + ":Style", "Flat");
    source.AddText(section + ":DefaultStyle", "TRUE");
    source.AddText(section + ":DefaultPad", "4");
    source.AddText(section + ":DefaultFont", "Arial,15");
    StateArt states[6];
    MakeCheckboxStates(states);
    AddStates(source, section, "Check", states, 6);
    AddColourStyles(source, section, kCheckboxColours,
                    static_cast<int>(sizeof kCheckboxColours / sizeof kCheckboxColours[0]));
    source.AddText(section + ":DefaultColorStyle", "light");
    if (book.Enabled()) {
        PreviewLayers(book, "CorvDefaultCheckboxMed", states, 6);
        PreviewCheckbox(book, states);
    }
    return art;
}

}  // namespace

// Appends the medium button, the small button and the check box, leaving earlier entries in place.
// Both buttons use the section "CompButton" without clashing, because each has its own source, and
// identical pictures are shared only within one source.
void AddButtonStyles(std::vector<ContainerArt>& out, const ArtBook& book) {
    out.push_back(CompositeButton(kMedium, book));
    out.push_back(CompositeButton(kSmall, book));
    out.push_back(CompositeCheckbox(book));
}

}  // namespace CorvArt
