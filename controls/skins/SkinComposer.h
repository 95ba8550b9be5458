// SkinComposer: turns a registered style (controls/styles) into a control's state bitmaps, so that
// painting a styled control is a plain bitmap copy.
//
//   composite button     the style's layers stretched to the caption (three slices), tinted with
//                        the colour style, composed per state, the caption blended in;
//   composite check box  the layers placed at the left, the caption beside them;
//   static button style  the style's pictures composed over the background through its masks, with
//                        an optional graphic plate;
//   static bitmap (icon) the picture drawn over the pixels behind it.
//
// One composer serves one render. It runs on the thread that creates or re-renders the control and
// reads the window's DC (captures take the window's drawing lock, so the caller must not hold it).
// The style record is the registry's and is only read. The output record and set are the caller's:
// a render refuses an output record that already holds pictures; it frees them when it fails after
// the first checks, and the caller keeps them when it succeeds. Nothing here shows a message.
//
// Positions of captions, plates and placed layers are counted from the top-left corner of a state
// bitmap (CBitmap keeps its rows bottom-up; the steps convert).
#pragma once

#include <cstdint>
#include <optional>

#include "controls/styles/SkinRecords.h"
#include "core/Bitmap.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
class CEngineCore;
class OffscreenDC;
struct TextExtent;

struct CaptionZone {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

class SkinComposer {
public:
    // The largest rendered width or height; a larger request fails the render.
    static constexpr int32_t kMaxSide = 8192;

    explicit SkinComposer(CEngineCore* engine) : m_engine(engine) {}

    // Four states into `set` and the stretched layers into `out`; true when they were made. width:
    // the requested width (0 or less: sized to the caption); height: the requested height (0 or
    // less: the style's); pad: added on both sides of the caption (negative: none). colorStyle: the
    // style's colour style the control named, or null.
    bool RenderCompButton(CEngineWindow* window, const CSkinGraphics& style, CSkinGraphics& out,
                          CBitmapSet& set, const RgbColor& background, bool noCapture, const wchar_t* caption,
                          HFONT font, bool useFont, const SkinColorStyle* colorStyle, int32_t pad, int32_t x,
                          int32_t y, int32_t width, int32_t height);
    // Six states; the size follows the caption and the pads unless width or height (above 0) is
    // requested, never below the style's box.
    bool RenderCompCheckbox(CEngineWindow* window, const CSkinGraphics& style, CSkinGraphics& out,
                            CBitmapSet& set, const RgbColor& background, bool noCapture,
                            const wchar_t* caption, HFONT font, bool useFont,
                            const SkinColorStyle* colorStyle, int32_t padX, int32_t padY, int32_t x,
                            int32_t y, int32_t width, int32_t height);
    // Six states of a static button style with the plate of that index (none when out of range);
    // `out` becomes a copy of the style's values without pictures.
    bool RenderStaticButton(CEngineWindow* window, const CStaticButtonSkin& style, CStaticButtonSkin& out,
                            CBitmapSet& set, const RgbColor& background, bool noCapture, int32_t plateIndex,
                            int32_t x, int32_t y);
    // The icon over the window's pixels at (x, y) (over the background colour when nothing could be
    // captured) into out.
    bool RenderStaticBitmap(CEngineWindow* window, const CStaticBitmapSkin& record, CBitmap& out, int32_t x,
                            int32_t y);

    // The colours a composite render draws with: the style's, then its default colour style, then
    // the given one.
    static SkinColors ColorsFor(const CSkinGraphics& style, const SkinColorStyle* colorStyle);

    // Where the last composite render put the caption, and its extent.
    const CaptionZone& Caption() const { return m_captionZone; }
    int32_t CaptionWidth() const { return m_captionWidth; }
    int32_t CaptionHeight() const { return m_captionHeight; }

    // The background colour of static renders and icons (RenderStaticBitmap takes the caller's).
    RgbColor backgroundColor{0, 0, 0};

    // The caption colours of a composite check box: its caption lies on the window beside the box,
    // so it takes the control's text colours (normal, hover, checked) rather than the style's,
    // which are meant for captions on the skin's dark button. Unset: the style's.
    struct CaptionInks {
        RgbColor normal, high, checked;
    };
    std::optional<CaptionInks> checkboxCaption;

private:
    enum Kind { kCompButton = 0, kCompCheckbox = 1, kStatic = 3 };
    enum class Composed { kNothing, kDone, kFailed };

    // The steps before a composite of the kind is sized: false when out already holds one, the
    // style is of another kind or there is no window or caption.
    bool BeginComposite(Kind kind, CEngineWindow* window, const CSkinGraphics& style, CSkinGraphics& out,
                        CBitmapSet& set, const wchar_t* caption, HFONT font, bool useFont);
    // Measures the caption in the composite's font and keeps its size.
    TextExtent MeasureCaption(OffscreenDC& surface);
    bool FinishComposite(OffscreenDC& surface, const RgbColor& background, bool noCapture, int32_t x,
                         int32_t y);
    bool SizeLayers(int32_t width, int32_t height);
    bool StretchButtonLayers(int32_t middleWidth);
    bool PlaceCheckboxLayers();
    bool ComposeStates();
    Composed ComposeLayers(int state);
    void DrawCaption(OffscreenDC& surface);
    bool Fail();

    bool ComposeStaticStates(const CStaticButtonSkin& style, int32_t plateIndex);
    Composed ComposeStaticState(const CStaticButtonSkin& style, CBitmap& state, const CBitmap& picture,
                                const CBitmap* plate, int32_t offset);
    // The window's pixels at (x, y), the surface's size, as a 24-bit bitmap (empty when none).
    bool CaptureBackground(OffscreenDC& surface, int32_t x, int32_t y, CBitmap& into);

    CEngineCore* m_engine = nullptr;
    CEngineWindow* m_window = nullptr;
    int m_stateCount = 4;
    Kind m_kind = kStatic;
    const CSkinGraphics* m_style = nullptr;
    CSkinGraphics* m_out = nullptr;
    CBitmapSet* m_set = nullptr;
    const wchar_t* m_caption = nullptr;
    HFONT m_font = nullptr;
    int32_t m_captionWidth = 0, m_captionHeight = 0;
    CaptionZone m_captionZone;
    CBitmap m_background;  // captured behind a static style
};

// Caption blend of a colour through a text image (white text on black, as OffscreenDC::DrawText
// gives it), whose top-left lands at (x, y from the top) of the target; clipped to the target.
// Per channel k with weight w (the image's byte of that channel): d = ((255 - w) * d + c * w) / 255.
void BlendCaptionAt(CBitmap& target, const Bitmap32& text, const RgbColor& colour, int32_t x, int32_t y);

}  // namespace Corv
