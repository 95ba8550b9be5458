/*
 * Builds the finished bitmaps of each button or checkbox state, and of static pictures, from a
 * skin style. A composite render stores its inputs in members through BeginComposite, sizes the
 * output and its layers to the caption or the wanted size, then FinishComposite captures the
 * background, stacks the tinted layers per state and blends the caption in last. Static renders
 * skip the stretching and captions and lay ready pictures, with an optional plate, over the
 * background. States the style lacks are copied from related ones. The stored members describe one
 * render at a time, so the steps depend on their order.
 */
#include "controls/skins/SkinComposer.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "window/OffscreenDC.h"

namespace Corv {

namespace {

constexpr RgbColor kBlack{0, 0, 0};
constexpr RgbColor kWhite{255, 255, 255};
// Captions of disabled states use this fixed grey; DrawCaption does not read textDisabled.
constexpr RgbColor kDisabledCaption{128, 128, 128};

// A 32-bit image freed at the end of the scope.
struct OwnedImage {
    Bitmap32 image;
    ~OwnedImage() { image.Free(); }
};

bool Usable(const CBitmap& b) {
    return !b.isEmpty() && !b.isInvalid();
}

bool SameSize(const CBitmap& a, const CBitmap& b) {
    return Usable(a) && Usable(b) && a.width == b.width && a.height == b.height;
}

// The sums are 64-bit so that a large position plus a width cannot wrap. A rectangle of zero width
// or height passes, even right at the far edge.
bool Inside(const CBitmap& b, int32_t x, int32_t top, int32_t w, int32_t h) {
    return x >= 0 && top >= 0 && w >= 0 && h >= 0 && int64_t{x} + w <= b.width &&
           int64_t{top} + h <= b.height;
}

// Copies w x h pixels (no mask) of `from` at (fx, fTop) to `to` at (tx, tTop), positions from the
// top; false when either rectangle is not wholly inside its bitmap.
bool CopyPixels(const CBitmap& from, int32_t fx, int32_t fTop, CBitmap& to, int32_t tx, int32_t tTop,
                int32_t w, int32_t h) {
    // Both rectangles are checked before the first write, so a false result leaves the target
    // untouched.
    if (!Usable(from) || !Usable(to) || !Inside(from, fx, fTop, w, h) || !Inside(to, tx, tTop, w, h))
        return false;
    for (int32_t row = 0; row < h; ++row) {
        // Rows are stored bottom-up with 3 bytes per pixel: in a bitmap 10 rows high, row 2 from
        // the top is stored row 7.
        const uint8_t* in =
            from.pixels + int64_t{from.height - 1 - (fTop + row)} * from.stride + int64_t{fx} * 3;
        uint8_t* out = to.pixels + int64_t{to.height - 1 - (tTop + row)} * to.stride + int64_t{tx} * 3;
        std::memcpy(out, in, static_cast<size_t>(w) * 3);
    }
    return true;
}

// Fills columns [tx, tx + w) of row tTop of `to` with the pixel at (fx, fTop) of `from` (rows
// counted from the top).
bool RepeatPixel(const CBitmap& from, int32_t fx, int32_t fTop, CBitmap& to, int32_t tx, int32_t tTop,
                 int32_t w) {
    // Comes before the bounds checks, so a button without any middle width succeeds even if the
    // style has no middle column.
    if (w == 0) return true;
    if (!Usable(from) || !Usable(to) || !Inside(from, fx, fTop, 1, 1) || !Inside(to, tx, tTop, w, 1))
        return false;
    // One pixel, then the filled part copied onto what follows it, doubling each time.
    const size_t total = static_cast<size_t>(w) * 3;
    const uint8_t* in = from.pixels + int64_t{from.height - 1 - fTop} * from.stride + int64_t{fx} * 3;
    uint8_t* out = to.pixels + int64_t{to.height - 1 - tTop} * to.stride + int64_t{tx} * 3;
    std::memcpy(out, in, 3);
    // For w = 5 the total is 15 bytes: 3 are filled, then 3, 6 and a last 3 are added. Source and
    // target of each copy never overlap, as memcpy requires.
    for (size_t filled = 3; filled < total; filled *= 2)
        std::memcpy(out + filled, out, std::min(filled, total - filled));
    return true;
}

// The style's row that row `row` of a button `height` rows high shows (rows from the top). The rows
// above the style's middle row and those below it keep their places at the top and the bottom, and
// the middle row fills what lies between, as the middle column does across; a button lower than
// the style loses rows from its middle instead.
int32_t StyleRowOf(int32_t row, int32_t height, int32_t styleHeight) {
    // Style height 21 on a button 30 high: rows 0 to 9 stay, rows 10 to 19 show row 10, and rows
    // 20 to 29 show 11 to 20. At height 10, rows 0 to 4 stay and rows 5 to 9 show 16 to 20; top
    // and bottom then add up to the height, so the middle row is not used.
    const int32_t middle = styleHeight / 2;
    const bool taller = height >= styleHeight;
    const int32_t top = taller ? middle : height / 2;
    const int32_t bottom = taller ? styleHeight - middle - 1 : height - top;
    if (row < top) return row;
    if (row >= height - bottom) return styleHeight - (height - row);
    return middle;
}

// Tint through a coverage mask of the same size (a missing or mismatched mask leaves d alone).
void Tint(CBitmap& d, const CBitmap& mask, const RgbColor& colour) {
    if (SameSize(d, mask)) d.BlendMaskColor(colour, mask);
}

bool CopyState(const CBitmap& from, CBitmap& to) {
    return Usable(from) && from.CopyWithMask(to);
}

void Apply(SkinColors& colours, const SkinColorStyle& style) {
    // Filled by position, so this order has to follow the member order of SkinColors.
    colours = {style.buttonColor, style.outlineColor, style.textNormal,
               style.textHigh,    style.textPressed,  style.textDisabled};
}

}  // namespace

void BlendCaptionAt(CBitmap& target, const Bitmap32& text, const RgbColor& colour, int32_t x, int32_t y) {
    if (!Usable(target) || text.data == nullptr || text.width < 1 || text.height < 1) return;
    // Clips the text to the target in text coordinates. A text 50 wide at x = -10 on a target 30
    // wide uses columns 10 to 39, which land on 0 to 29.
    const int32_t firstCol = std::max(0, -x), lastCol = std::min(text.width, target.width - x);
    const int32_t firstRow = std::max(0, -y), lastRow = std::min(text.height, target.height - y);
    if (firstCol >= lastCol || firstRow >= lastRow) return;
    // Listed blue first to match the byte order of the pixels. The clamp keeps a component outside
    // 0 to 255 from wrapping when made unsigned.
    const uint32_t c[3] = {static_cast<uint32_t>(std::clamp(colour.b, 0, 255)),
                           static_cast<uint32_t>(std::clamp(colour.g, 0, 255)),
                           static_cast<uint32_t>(std::clamp(colour.r, 0, 255))};
    for (int32_t row = firstRow; row < lastRow; ++row) {
        const uint8_t* in = text.data + int64_t{text.height - 1 - row} * text.stride + int64_t{firstCol} * 4;
        uint8_t* out = target.pixels + int64_t{target.height - 1 - (y + row)} * target.stride +
                       int64_t{x + firstCol} * 3;
        for (int32_t col = firstCol; col < lastCol; ++col, in += 4, out += 3) {
            // Zero weights would give back the same pixel, so skipping saves time without changing
            // the result.
            if ((in[0] | in[1] | in[2]) == 0) continue;  // most of a caption image is black
            for (int k = 0; k < 3; ++k) {
                const uint32_t w = in[k];
                // Each channel of the text image is the weight of the ink in that channel. Weight
                // 128 with black ink turns 200 into 127 * 200 / 255 = 99.
                out[k] = static_cast<uint8_t>(((255 - w) * out[k] + c[k] * w) / 255);
            }
        }
    }
}

SkinColors SkinComposer::ColorsFor(const CSkinGraphics& style, const SkinColorStyle* colorStyle) {
    // Later sources win as a whole: the style's own colours, then its default colour style when
    // found, then the one passed in. Apply replaces all six colours, so nothing is mixed between
    // them.
    SkinColors colours = style.colors;
    if (const SkinColorStyle* fallback = style.FindColorStyle(style.defaultColorStyle))
        Apply(colours, *fallback);
    if (colorStyle != nullptr) Apply(colours, *colorStyle);
    return colours;
}

// ---- Composite styles ----------------------------------------------------------------------------

bool SkinComposer::BeginComposite(Kind kind, CEngineWindow* window, const CSkinGraphics& style,
                                  CSkinGraphics& out, CBitmapSet& set, const wchar_t* caption, HFONT font,
                                  bool useFont) {
    // An output that already holds a normal button layer is refused before anything is freed, so
    // an earlier result and its bitmaps survive. The later refusals happen after the set has been
    // emptied.
    if (out.layerSets[CBitmapSet::kNormal].HasButton()) return false;
    set.Free();
    const bool checkbox = kind == kCompCheckbox;
    if (style.kind != (checkbox ? CSkinGraphics::kCheckbox : CSkinGraphics::kButton)) return false;
    // A button has four states; a checkbox adds the checked ones. SizeLayers and ComposeStates
    // loop up to this count.
    m_stateCount = checkbox ? CBitmapSet::kCount : 4;
    m_kind = kind;
    // These point at the caller's objects and are used until the render returns.
    m_style = &style;
    m_out = &out;
    m_set = &set;
    m_caption = caption;
    m_window = window;
    m_captionZone = {};
    m_captionWidth = m_captionHeight = 0;
    if (window == nullptr || caption == nullptr) return false;
    if (m_engine == nullptr) m_engine = window->Engine();
    // The style's named font is the default; the caller's font replaces it only when useFont is
    // set and the font is not null.
    m_font = style.defaultFont[0] != '\0' ? window->GetFont(style.defaultFont, nullptr, 1) : nullptr;
    if (useFont && font != nullptr) m_font = font;
    return true;
}

// Keeps the size in members as well, because DrawCaption centres the text with it later.
TextExtent SkinComposer::MeasureCaption(OffscreenDC& surface) {
    const TextExtent extent = surface.GetTextExtent(m_caption, m_font);
    m_captionWidth = extent.width;
    m_captionHeight = extent.height;
    return extent;
}

bool SkinComposer::RenderCompButton(CEngineWindow* window, const CSkinGraphics& style, CSkinGraphics& out,
                                    CBitmapSet& set, const RgbColor& background, bool noCapture,
                                    const wchar_t* caption, HFONT font, bool useFont,
                                    const SkinColorStyle* colorStyle, int32_t pad, int32_t x, int32_t y,
                                    int32_t width, int32_t height) {
    if (!BeginComposite(kCompButton, window, style, out, set, caption, font, useFont)) return false;
    OffscreenDC surface(m_engine, window->Surface().CurrentDc(), 0, 0, window->Handle());
    const TextExtent extent = MeasureCaption(surface);
    int64_t rendered = 0;
    // A wanted width is raised to leave at least 10 pixels between the fixed ends. Otherwise the
    // caption decides: fixed width 20, caption 60, pad 4 and default pad 6 give 20 + 60 + 2 * 10 =
    // 100, with a middle of 80.
    if (width > 0)
        rendered = std::max<int64_t>(width, int64_t{style.fixedWidth} + 10);
    else
        rendered =
            int64_t{style.fixedWidth} + extent.width + 2 * (int64_t{std::max(pad, 0)} + style.defaultPad);
    const int64_t middle = rendered - style.fixedWidth;
    const int32_t renderedHeight = height > 0 ? height : style.height;
    // Checked while still 64-bit, before the casts below. The middle can come out negative when
    // the style's default pad is negative.
    if (rendered < 1 || rendered > kMaxSide || middle < 0 || style.height < 1 || style.height > kMaxSide ||
        renderedHeight > kMaxSide)
        return Fail();

    out.kind = style.kind;
    out.width = static_cast<int32_t>(rendered);
    out.height = renderedHeight;
    out.colors = ColorsFor(style, colorStyle);
    if (!SizeLayers(out.width, out.height) || !StretchButtonLayers(static_cast<int32_t>(middle)))
        return Fail();
    // The caption zone grows (or shrinks) with the button as its middle does, and stays inside it.
    const int32_t zoneTop = std::min(style.textZoneTopLeft.y, out.height - 1);
    // zoneTop is at most the height minus 1, so the upper bound is at least 1 and the clamp's
    // range is valid. A style 30 high with a zone 20 high at row 5 gives 30 on a button 40 high,
    // and 2 on one 12 high.
    const int32_t zoneHeight =
        std::clamp(style.textZoneSize.y + (out.height - style.height), 1, out.height - zoneTop);
    m_captionZone = {style.textZoneTopLeft.x, zoneTop, style.textZoneSize.x + (out.width - style.width),
                     zoneHeight};
    return FinishComposite(surface, background, noCapture, x, y);
}

bool SkinComposer::RenderCompCheckbox(CEngineWindow* window, const CSkinGraphics& style, CSkinGraphics& out,
                                      CBitmapSet& set, const RgbColor& background, bool noCapture,
                                      const wchar_t* caption, HFONT font, bool useFont,
                                      const SkinColorStyle* colorStyle, int32_t padX, int32_t padY, int32_t x,
                                      int32_t y, int32_t width, int32_t height) {
    if (!BeginComposite(kCompCheckbox, window, style, out, set, caption, font, useFont)) return false;
    OffscreenDC surface(m_engine, window->Surface().CurrentDc(), 0, 0, window->Handle());
    const TextExtent extent = MeasureCaption(surface);
    const int64_t padLeft = int64_t{std::max(padX, 0)} + style.defaultPad;
    const int64_t padTop = int64_t{std::max(padY, 0)} + style.verticalPad;
    // The horizontal pad counts once and the vertical pad on both sides. A 16 x 16 box with a 50 x
    // 20 caption and pads of 4 and 2 gives 70 x 24.
    int64_t w = int64_t{style.width} + padLeft + extent.width;
    int64_t h = std::max<int64_t>(style.height, extent.height + 2 * padTop);
    // Wanted sizes are raised to the style's own, since PlaceCheckboxLayers fails when the box
    // does not fit.
    if (width > 0) w = std::max(width, style.width);
    if (height > 0) h = std::max(height, style.height);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return Fail();

    out.kind = style.kind;
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.colors = ColorsFor(style, colorStyle);
    // Runs after ColorsFor so that these three caption colours override every colour style; the
    // others stay.
    if (checkboxCaption) {
        out.colors.textNormal = checkboxCaption->normal;
        out.colors.textHigh = checkboxCaption->high;
        out.colors.textPressed = checkboxCaption->checked;
    }
    if (!SizeLayers(out.width, out.height) || !PlaceCheckboxLayers()) return Fail();
    m_captionZone = {style.width, out.height / 2 - extent.height / 2, extent.width, extent.height};
    return FinishComposite(surface, background, noCapture, x, y);
}

bool SkinComposer::FinishComposite(OffscreenDC& surface, const RgbColor& background, bool noCapture,
                                   int32_t x, int32_t y) {
    m_out->SetBackgroundColor(background);
    // The capture may fail without failing the render: ComposeLayers falls back to the background
    // colour when no capture of the right size is there. DrawCaption needs the composed states, so
    // it comes last, and a caption that cannot be drawn is no failure either.
    if (surface.Resize(m_out->width, m_out->height) && !noCapture)
        CaptureBackground(surface, x, y, m_out->background);
    if (!ComposeStates()) return Fail();
    DrawCaption(surface);
    return true;
}

// Frees both outputs, so a failed render leaves no half-built layers or states; it returns false
// for use in a return statement.
bool SkinComposer::Fail() {
    if (m_set != nullptr) m_set->Free();
    if (m_out != nullptr) m_out->Free();
    return false;
}

bool SkinComposer::SizeLayers(int32_t width, int32_t height) {
    for (int s = 0; s < m_stateCount; ++s) {
        const SkinLayerSet& from = m_style->layerSets[s];
        SkinLayerSet& to = m_out->layerSets[s];
        to.Free();
        to.strokeColor = from.strokeColor;
        for (int i = 0; i < SkinLayerSet::kLayerCount; ++i) {
            // Layers the style lacks stay empty in the output too, and the later steps skip them
            // by that.
            if (from.layers[i].isEmpty()) continue;
            if (!CBitmap::Alloc(width, height, to.layers[i])) return false;
        }
    }
    return true;
}

bool SkinComposer::StretchButtonLayers(int32_t middleWidth) {
    // Each row is the style's left end, its right end and the single column at x = left repeated
    // between them. The row is covered without a gap when leftWidth + rightWidth equals the
    // fixedWidth that the middle was worked out from.
    const int32_t left = m_style->leftWidth, right = m_style->rightWidth;
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < SkinLayerSet::kLayerCount; ++i) {
            const CBitmap& from = m_style->layerSets[s].layers[i];
            if (from.isEmpty()) continue;
            CBitmap& to = m_out->layerSets[s].layers[i];
            for (int32_t row = 0; row < to.height; ++row) {
                const int32_t styleRow = StyleRowOf(row, to.height, from.height);
                if (!CopyPixels(from, 0, styleRow, to, 0, row, left, 1) ||
                    !CopyPixels(from, from.width - right, styleRow, to, to.width - right, row, right, 1) ||
                    !RepeatPixel(from, left, styleRow, to, left, row, middleWidth))
                    return false;
            }
        }
    }
    return true;
}

bool SkinComposer::PlaceCheckboxLayers() {
    if (m_out->width < m_style->width || m_out->height < m_style->height) return false;
    for (int s = 0; s < CBitmapSet::kCount; ++s) {
        for (int i = 0; i < SkinLayerSet::kLayerCount; ++i) {
            const CBitmap& from = m_style->layerSets[s].layers[i];
            if (from.isEmpty()) continue;
            CBitmap& to = m_out->layerSets[s].layers[i];
            // Cleared first because the box covers only part of the enlarged layer, and a mask
            // left unset elsewhere would tint stray pixels. The box sits at the left edge, centred
            // in height: 16 rows in 24 start at row 4.
            if (!to.FillRect(0) ||
                !CopyPixels(from, 0, 0, to, 0, (to.height - from.height) / 2, from.width, from.height))
                return false;
        }
    }
    return true;
}

SkinComposer::Composed SkinComposer::ComposeLayers(int s) {
    const SkinLayerSet& layers = m_out->layerSets[s];
    // The button layer decides whether a state exists and how large it is. kNothing is no error;
    // ComposeStates then fills the state from another.
    if (!layers.HasButton()) return Composed::kNothing;
    const CBitmap& face = layers.layers[SkinLayerSet::kButton];
    CBitmap& state = (*m_set)[s];
    if (state.isEmpty() && !CBitmap::AllocForWriting(face.width, face.height, state))
        return Composed::kFailed;
    if (SameSize(state, m_out->background))
        state.CopyFrom(m_out->background);
    else
        state.Fill(m_out->backgroundColor);
    const SkinColors& colours = m_out->colors;
    // The order is the stacking order, each layer covering those before it: shadow, face, graphic,
    // outline, gloss, glow, stroke. Moving a line changes what shows on top.
    Tint(state, layers.layers[SkinLayerSet::kShadow], kBlack);
    Tint(state, face, colours.buttonColor);
    const CBitmap& graphic = layers.layers[SkinLayerSet::kGraphic];
    const CBitmap& graphicMask = layers.layers[SkinLayerSet::kGraphicMask];
    if (SameSize(state, graphic) && SameSize(state, graphicMask))
        graphic.BlendMaskRect(state, state, graphicMask);
    Tint(state, layers.layers[SkinLayerSet::kOutline], colours.outlineColor);
    Tint(state, layers.layers[SkinLayerSet::kGloss], kWhite);
    Tint(state, layers.layers[SkinLayerSet::kGlow], kWhite);
    Tint(state, layers.layers[SkinLayerSet::kStroke], layers.strokeColor);
    return Composed::kDone;
}

bool SkinComposer::ComposeStates() {
    Composed result[CBitmapSet::kCount] = {};
    for (int s = 0; s < m_stateCount; ++s) {
        result[s] = ComposeLayers(s);
        if (result[s] == Composed::kFailed) return false;
    }
    // Every fallback chain below starts at the normal state, so the style must supply it.
    if (result[CBitmapSet::kNormal] != Composed::kDone) return false;
    CBitmapSet& set = *m_set;
    // Copies a state only when the style had no layers for it. The order of the calls matters,
    // since a source may itself be a copy: with only a normal state, highlighted takes normal and
    // pressed then takes highlighted. This runs before the caption is drawn, so each copy still
    // gets its own ink.
    const auto fill = [&](int state, int from) {
        return result[state] != Composed::kNothing || CopyState(set[from], set[state]);
    };
    if (m_kind == kCompButton) {
        return fill(CBitmapSet::kHighlighted, CBitmapSet::kNormal) &&
               fill(CBitmapSet::kPressed, CBitmapSet::kHighlighted) &&
               fill(CBitmapSet::kDisabled, CBitmapSet::kNormal);
    }
    // Here pressed falls back to normal, not highlighted, and serves as the source for both
    // checked states.
    return fill(CBitmapSet::kHighlighted, CBitmapSet::kNormal) &&
           fill(CBitmapSet::kPressed, CBitmapSet::kNormal) &&
           fill(CBitmapSet::kCheckedHighlighted, CBitmapSet::kPressed) &&
           fill(CBitmapSet::kDisabled, CBitmapSet::kNormal) &&
           fill(CBitmapSet::kCheckedDisabled, CBitmapSet::kPressed);
}

void SkinComposer::DrawCaption(OffscreenDC& surface) {
    if (m_caption == nullptr || *m_caption == L'\0') return;
    CBitmapSet& set = *m_set;
    const SkinColors& colours = m_out->colors;
    if (m_kind == kCompButton) {
        const CaptionZone& zone = m_captionZone;
        if (!surface.Resize(zone.width, zone.height)) return;
        // The text is drawn once and blended into each state with that state's ink. A caption 60
        // wide in a zone 100 wide starts at 50 - 30 = 20.
        OwnedImage text{surface.DrawText(m_caption, zone.width / 2 - m_captionWidth / 2,
                                         zone.height / 2 - m_captionHeight / 2, m_font)};
        const RgbColor inks[4] = {colours.textNormal, colours.textHigh, colours.textPressed,
                                  kDisabledCaption};
        for (int s = 0; s < 4; ++s) {
            const SkinLayerSet& offsets = m_style->layerSets[s];
            // The style can shift the caption per state; whatever passes the bitmap's edge is
            // clipped.
            BlendCaptionAt(set[s], text.image, inks[s], zone.x + offsets.textOffsetX,
                           zone.y + offsets.textOffsetY);
        }
        return;
    }
    if (!surface.Resize(m_out->width, m_out->height)) return;
    // This image is as large as the checkbox and already has the text right of the box, so it is
    // blended at 0, 0.
    OwnedImage text{
        surface.DrawText(m_caption, m_style->width, m_out->height / 2 - m_captionHeight / 2, m_font)};
    const RgbColor inks[CBitmapSet::kCount] = {colours.textNormal, colours.textHigh, colours.textPressed,
                                               kDisabledCaption,   colours.textHigh, kDisabledCaption};
    for (int s = 0; s < CBitmapSet::kCount; ++s) BlendCaptionAt(set[s], text.image, inks[s], 0, 0);
}

bool SkinComposer::CaptureBackground(OffscreenDC& surface, int32_t x, int32_t y, CBitmap& into) {
    if (m_window == nullptr) return false;
    OwnedImage pixels;
    {
        // The lock is held only while the window's pixels are read; the conversion below works on
        // our own copy.
        CDrawLock lock(*m_window, kLockBlit);
        if (!lock) return false;
        pixels.image = surface.CaptureImage(m_window->Surface().CurrentDc(), x, y);
    }
    return pixels.image.data != nullptr && pixels.image.ToCBitmap(into);
}

// ---- Static styles and icons ---------------------------------------------------------------------

bool SkinComposer::RenderStaticButton(CEngineWindow* window, const CStaticButtonSkin& style,
                                      CStaticButtonSkin& out, CBitmapSet& set, const RgbColor& background,
                                      bool noCapture, int32_t plateIndex, int32_t x, int32_t y) {
    // An output already holding a normal picture is refused before the set is freed, so an earlier
    // result is kept.
    if (!out.pictures[CStaticButtonSkin::kNormal].isEmpty()) return false;
    set.Free();
    m_kind = kStatic;
    m_set = &set;
    m_window = window;
    InitButtonStyleFrom(out, style);
    if (window == nullptr) return false;
    if (m_engine == nullptr) m_engine = window->Engine();
    backgroundColor = background;
    // Freed before the optional capture, so that with noCapture or a failed capture the states are
    // filled with the colour, not with pixels of an earlier render.
    m_background.Free();
    if (!noCapture) {
        OffscreenDC surface(m_engine, window->Surface().CurrentDc(), 0, 0, window->Handle());
        if (surface.Resize(style.width, style.height)) CaptureBackground(surface, x, y, m_background);
    }
    const bool composed = ComposeStaticStates(style, plateIndex);
    m_background.Free();
    if (!composed) {
        set.Free();
        FreeButtonStyle(out);
        return false;
    }
    return true;
}

bool SkinComposer::ComposeStaticStates(const CStaticButtonSkin& style, int32_t plateIndex) {
    using P = CStaticButtonSkin;
    const CBitmap* plate[P::kPictureCount] = {};
    int32_t press = 0;
    bool staticPress = false;
    // An index outside the list, such as -1, means no plate and no press offset.
    if (plateIndex >= 0 && static_cast<size_t>(plateIndex) < style.plates.size()) {
        const GraphicPlate& chosen = style.plates[static_cast<size_t>(plateIndex)];
        const auto pick = [&](int i, const CBitmap* otherwise) {
            return chosen.pictures[i].isEmpty() ? otherwise : &chosen.pictures[i];
        };
        // The order matters, as later lines fall back on earlier results: a plate with only a
        // normal picture shows it in all six states.
        plate[P::kNormal] = pick(P::kNormal, nullptr);
        plate[P::kHighlighted] = pick(P::kHighlighted, plate[P::kNormal]);
        plate[P::kPressed] = pick(P::kPressed, plate[P::kNormal]);
        plate[P::kDisabled] = pick(P::kDisabled, plate[P::kNormal]);
        plate[P::kCheckedHighlighted] = pick(P::kCheckedHighlighted, plate[P::kPressed]);
        plate[P::kCheckedDisabled] = pick(P::kCheckedDisabled, plate[P::kDisabled]);
        press = chosen.pressMove;
        staticPress = chosen.staticPress != 0;
    }
    // Output state <- style picture, and the press offset of each.
    struct Step {
        int state;
        int picture;
        int32_t offset;
    };
    const Step steps[] = {{CBitmapSet::kNormal, P::kNormal, 0},
                          {CBitmapSet::kHighlighted, P::kHighlighted, 0},
                          {CBitmapSet::kPressed, P::kPressed, press},
                          {CBitmapSet::kDisabled, P::kDisabled, 0},
                          {CBitmapSet::kCheckedHighlighted, P::kCheckedHighlighted, staticPress ? press : 0},
                          {CBitmapSet::kCheckedDisabled, P::kCheckedDisabled, 0}};
    CBitmapSet& set = *m_set;
    // States without a picture come back as kNothing and are left for fill; only the normal one
    // must be drawn.
    for (const Step& step : steps) {
        const Composed result = ComposeStaticState(style, set[step.state], style.pictures[step.picture],
                                                   plate[step.picture], step.offset);
        if (result == Composed::kFailed) return false;
        if (step.state == CBitmapSet::kNormal && result != Composed::kDone) return false;
    }
    // Copies a finished state, plate included. A pressed state without its own picture therefore
    // shows the highlighted one, with the plate not moved by the press offset.
    const auto fill = [&](int picture, int state, int from) {
        return !style.pictures[picture].isEmpty() || CopyState(set[from], set[state]);
    };
    // Only checkboxes get their checked states filled in; other buttons have them just when the
    // style brings pictures for them.
    if (style.checkbox) {
        return fill(P::kHighlighted, CBitmapSet::kHighlighted, CBitmapSet::kNormal) &&
               fill(P::kPressed, CBitmapSet::kPressed, CBitmapSet::kHighlighted) &&
               fill(P::kCheckedHighlighted, CBitmapSet::kCheckedHighlighted, CBitmapSet::kPressed) &&
               fill(P::kDisabled, CBitmapSet::kDisabled, CBitmapSet::kNormal) &&
               fill(P::kCheckedDisabled, CBitmapSet::kCheckedDisabled, CBitmapSet::kPressed);
    }
    return fill(P::kHighlighted, CBitmapSet::kHighlighted, CBitmapSet::kNormal) &&
           fill(P::kPressed, CBitmapSet::kPressed, CBitmapSet::kHighlighted) &&
           fill(P::kDisabled, CBitmapSet::kDisabled, CBitmapSet::kNormal);
}

SkinComposer::Composed SkinComposer::ComposeStaticState(const CStaticButtonSkin& style, CBitmap& state,
                                                        const CBitmap& picture, const CBitmap* plate,
                                                        int32_t offset) {
    if (picture.isEmpty()) return Composed::kNothing;
    if (!Usable(picture)) return Composed::kFailed;
    if (state.isEmpty() && !CBitmap::AllocForWriting(picture.width, picture.height, state))
        return Composed::kFailed;
    if (SameSize(state, m_background))
        state.CopyFrom(m_background);
    else
        state.Fill(backgroundColor);
    Tint(state, style.shadowMask, kBlack);
    // The picture goes on through the style's mask, its own mask plane, or both in turn. Only when
    // neither fits is it copied opaque, cut to the smaller of the two sizes.
    const bool styleMask = SameSize(state, style.mask);
    if (styleMask) picture.BlendMaskRect(state, state, style.mask);
    if (picture.mask != nullptr && SameSize(state, picture))
        picture.BlendWithMaskPlane(state, state, picture);
    else if (!styleMask)
        CopyPixels(picture, 0, 0, state, 0, 0, std::min(picture.width, state.width),
                   std::min(picture.height, state.height));
    if (plate != nullptr && Usable(*plate)) {
        // The press offset moves the plate right and down alike: start 5, 5 with offset 1 gives 6,
        // 6. A plate that would pass an edge is left out whole, not clipped.
        const int64_t px = int64_t{style.platesStartX} + offset, py = int64_t{style.platesStartY} + offset;
        if (px >= 0 && py >= 0 && px + plate->width <= state.width && py + plate->height <= state.height)
            CopyPixels(*plate, 0, 0, state, static_cast<int32_t>(px), static_cast<int32_t>(py), plate->width,
                       plate->height);
    }
    return Composed::kDone;
}

bool SkinComposer::RenderStaticBitmap(CEngineWindow* window, const CStaticBitmapSkin& record, CBitmap& out,
                                      int32_t x, int32_t y) {
    out.Free();
    m_kind = kStatic;
    m_window = window;
    const CBitmap& graphic = record.graphic;
    if (window == nullptr || !Usable(graphic)) return false;
    if (m_engine == nullptr) m_engine = window->Engine();
    {
        OffscreenDC surface(m_engine, window->Surface().CurrentDc(), 0, 0, window->Handle());
        if (surface.Resize(graphic.width, graphic.height)) CaptureBackground(surface, x, y, out);
    }
    // Covers a failed resize and a failed capture alike. The fill uses the member backgroundColor,
    // as no colour is passed in here; RenderStaticButton overwrites that member.
    if (!SameSize(out, graphic)) {
        if (!CBitmap::AllocForWriting(graphic.width, graphic.height, out)) return false;
        out.Fill(backgroundColor);
    }
    Tint(out, record.shadowMask, kBlack);
    // A separate mask of the right size takes precedence over the graphic's own.
    if (SameSize(out, record.mask))
        graphic.BlendMaskRect(out, out, record.mask);
    else
        graphic.CopyWithMask(out);
    return true;
}

}  // namespace Corv
