// The records of control styles: what a style read from a resource container holds (the skin of a
// composite button or check box, a static bitmap button style, an icon, the slider style) and the
// state bitmaps a control's copy of a style is rendered into.
//
// Ownership: a record owns its bitmaps, texts and arrays (plain members, freed by Free or its
// destructor). The engine's style registry keeps a heap copy of each registered record (see
// StyleRegistry.h), which lives as long as the engine; a control works on a copy of its own, made
// by the renderers (controls/skins/SkinComposer.h), whose bitmaps the control's record then owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "core/RgbColor.h"

namespace Corv {

// The state bitmaps of one control: normal, highlighted, pressed (checked for check boxes),
// disabled, checked-highlighted, checked-disabled. Buttons fill the first four.
struct CBitmapSet {
    enum State : int { kNormal, kHighlighted, kPressed, kDisabled, kCheckedHighlighted, kCheckedDisabled };
    static constexpr int kCount = 6;

    CBitmap states[kCount];

    CBitmap& operator[](int state) { return states[state]; }
    const CBitmap& operator[](int state) const { return states[state]; }
    bool HasNormal() const { return !states[kNormal].isEmpty(); }
    void Free();
};

// One state of a composite style: where its caption moves, its stroke colour and eight layers.
// Every layer but Graphic is a 24-bit coverage mask (its first byte per pixel is the weight). The
// Button layer is the face's shape; every other layer is optional (empty when missing).
struct SkinLayerSet {
    enum Layer : int { kStroke, kGlow, kGloss, kGraphic, kGraphicMask, kOutline, kShadow, kButton };
    static constexpr int kLayerCount = 8;
    static const char* const kLayerNames[kLayerCount];  // "Stroke" .. "Button", the container suffixes

    int32_t textOffsetX = 0;
    int32_t textOffsetY = 0;
    RgbColor strokeColor{0, 0, 0};
    CBitmap layers[kLayerCount];

    bool HasButton() const { return !layers[kButton].isEmpty(); }
    void Free();
};

// A named colour scheme of a composite style.
struct SkinColorStyle {
    static constexpr int kNameSize = 50;  // 49 characters and the terminator

    char name[kNameSize] = {};
    RgbColor buttonColor{0, 0, 0};
    RgbColor outlineColor{220, 220, 220};
    RgbColor textNormal{220, 220, 220};
    RgbColor textHigh{220, 220, 220};
    RgbColor textPressed{220, 220, 220};
    RgbColor textDisabled{128, 128, 128};
};

// The colours a composite style draws with: the selected colour style's, over the style's own
// defaults.
struct SkinColors {
    RgbColor buttonColor{64, 64, 64};
    RgbColor outlineColor{0, 0, 0};
    RgbColor textNormal{220, 220, 220};
    RgbColor textHigh{255, 255, 255};
    RgbColor textPressed{255, 255, 255};
    RgbColor textDisabled{0, 0, 0};
};

struct SkinPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A composite style ("CompButton" or "CompCheckbox"): layers per state, stretched to a caption
// (buttons) or placed beside it (check boxes), tinted with a colour style.
struct CSkinGraphics {
    enum Kind : int32_t { kNoKind = 0, kButton = 1, kCheckbox = 2 };
    static constexpr int kColorStyleCapacity = 50;
    static constexpr int kTextSize = 50;   // style word and default colour style name: 49 characters
    static constexpr int kFontSize = 100;  // default font: 99 characters
    static constexpr int kStateCount = 6;  // layer sets, indexed like CBitmapSet's states

    std::string name;        // registered under
    std::string sourceName;  // its own name in the container
    char style[kTextSize] = {};
    char defaultColorStyle[kTextSize] = {};
    uint8_t defaultStyle = 0;
    int32_t kind = kNoKind;

    CBitmap background;  // pixels captured behind a control: only in a control's copy
    CBitmapSet states;   // rendered states: only in a control's copy

    std::vector<SkinColorStyle> colorStyles;  // at most kColorStyleCapacity
    // Normal, High, Pressed, Disabled, CheckedHigh, DisabledChecked: one per output state.
    SkinLayerSet layerSets[kStateCount];

    int32_t defaultPad = 0;
    int32_t verticalPad = 0;  // always 0
    char defaultFont[kFontSize] = {};
    int32_t leftWidth = 0;
    int32_t rightWidth = 0;
    int32_t fixedWidth = 0;  // left + right
    int32_t width = 0;       // the Normal Button layer's size; in a control's copy, the rendered size
    int32_t height = 0;

    SkinColors colors;
    RgbColor backgroundColor{0, 0, 0};  // where no background was captured

    SkinPoint textZoneTopLeft, textZoneSize, middleZoneTopLeft, middleZoneSize;  // buttons only

    // Capacity, default colours, empty texts, zones and bitmaps.
    void Init();
    // The colour style whose name equals `styleName` without regard to case; null when the name is
    // empty or absent.
    const SkinColorStyle* FindColorStyle(const char* styleName) const;
    // Copies the named colour style's colours into the record's; false when it is empty or absent.
    bool SelectColorStyle(const char* styleName);
    void SetBackgroundColor(const RgbColor& colour) { backgroundColor = colour; }
    // Takes the set's bitmaps (the set is left empty); the record's previous ones are freed.
    void SetStateBitmaps(CBitmapSet& set);
    void Free();
};

// A picture laid over a static button style's states (a plate chosen by an option of the style).
struct GraphicPlate {
    static constexpr int kNameSize = 100;  // 99 characters

    char name[kNameSize] = {};
    int32_t pressMove = 0;
    uint8_t staticPress = 0;
    // normal, highlighted, pressed, checked-highlighted, disabled, checked-disabled; only normal and
    // pressed are read from a container.
    CBitmap pictures[6];

    void Free();
};

struct SkinRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A static bitmap button or check box style ("StaticButtonStyle"): a picture per state.
struct CStaticButtonSkin {
    // The order of the style bitmaps.
    enum Picture : int { kNormal, kHighlighted, kPressed, kCheckedHighlighted, kDisabled, kCheckedDisabled };
    static constexpr int kPictureCount = 6;
    static constexpr int kNameLimit = 100;
    static constexpr int kFontSize = 101;  // 100 characters

    std::string name;
    std::string sourceName;
    char font[kFontSize] = {};
    CBitmapSet states;  // rendered states: only in a control's copy
    CBitmap pictures[kPictureCount];
    CBitmap shadowMask;
    CBitmap mask;
    int32_t checkbox = 0;  // 1 when the check-box set was read
    int32_t width = 0;     // the normal picture's
    int32_t height = 0;
    SkinRect mouseZone;
    SkinRect textRegion;
    int32_t textPressMove = 0;
    uint8_t textStaticPress = 0;
    // Windows colour values (r | g << 8 | b << 16): normal, highlighted, pressed, checked-highlighted,
    // disabled.
    uint32_t textColors[5] = {};
    uint8_t allowText = 0;
    int32_t platesStartX = 0;
    int32_t platesStartY = 0;
    std::vector<GraphicPlate> plates;

    void Free();
};

// An icon ("StaticBitmap"), drawn over the pixels behind it.
struct CStaticBitmapSkin {
    std::string name;
    std::string sourceName;
    CBitmap graphic;
    CBitmap mask;
    CBitmap shadowMask;
    int32_t centerX = 0;
    int32_t centerY = 0;

    void Free();
};

// The engine's slider look: values and bitmaps of the slider container.
struct SliderStyle {
    int32_t sliderStartX = 0;
    int32_t sliderStartY = 0;
    int32_t leftBarWidth = 0;
    int32_t rightBarWidth = 0;
    int32_t middleLine = 0;
    CBitmap barGraphic;
    CBitmap handleGraphic;
    CBitmap shadowMask;
    CBitmap glowMask;

    void Free();
};

// ---- The button-style record operations the engine host offers the style code ----

// The record becomes a copy of source's values (sizes, zones, colours, flags) with empty names, no
// pictures, no state bitmaps and no plates; source keeps its own.
void InitButtonStyleFrom(CStaticButtonSkin& record, const CStaticButtonSkin& source);
// Releases the record's texts, state bitmaps, pictures, masks and plates.
void FreeButtonStyle(CStaticButtonSkin& record);
// Moves the set's state bitmaps into the record (its previous ones freed); the set is left empty.
void CopyStateBlock(CStaticButtonSkin& record, CBitmapSet& source);
// Releases a set of state bitmaps (also what a render made before it failed).
void FreeStyleBitmap(CBitmapSet& set);

// Builds a static button style from up to four pictures (normal, highlighted, pressed, disabled):
// false when normal is empty. Missing pictures are copies (highlighted of normal, pressed of
// highlighted, disabled of normal); the text colours are the engine's button text colours; the text
// region is the whole picture and the caption moves by 1 when pressed. Both names are `name`.
bool MakeStaticButtonStyle(const char* name, const CBitmap* normal, const CBitmap* highlighted,
                           const CBitmap* pressed, const CBitmap* disabled, CStaticButtonSkin& record);

// The pictures a button style definition gives (CWindow::AddButtonStyle; each may be null or empty).
struct ButtonStyleImages {
    const CBitmap* normal = nullptr;
    const CBitmap* highlighted = nullptr;
    const CBitmap* pressed = nullptr;
    const CBitmap* disabled = nullptr;
};

}  // namespace Corv
