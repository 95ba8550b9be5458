// The colour values of the toolkit.
//
// RgbColor: three ints; (-1,-1,-1) is "no colour" and is what an unset colour holds. A colour is
// valid only when every component lies in 0..255. Toward the platform a colour is packed as
// r | g << 8 | b << 16 (a COLORREF).
//
// RgbColor2: the colour carried by drawing calls and colour options: a first colour and a second
// one (the end of a gradient), each with an opacity (255 unless one was given).
#pragma once

#include <cstdint>

namespace Corv {

struct HslColor;
struct HsvColor;

struct RgbaColor {
    int r = 0;
    int g = 0;
    int b = 0;
    int opacity = 255;
};

struct RgbColor {
    int r = -1;
    int g = -1;
    int b = -1;

    void SetNone() { r = g = b = -1; }
    bool isValid() const {
        return static_cast<unsigned>(r) <= 255 && static_cast<unsigned>(g) <= 255 &&
               static_cast<unsigned>(b) <= 255;
    }
    bool isInvalid() const { return !isValid(); }
    RgbaColor ToRgba() const { return {r, g, b, 255}; }

    // r | g << 8 | b << 16 from the low bytes; a colour whose three components are negative
    // (no colour) becomes 0xFFFFFFFF, the platform's -1.
    uint32_t ToColorRef() const;
    static RgbColor FromColorRef(uint32_t packed) {
        return {static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                static_cast<int>((packed >> 16) & 0xFF)};
    }

    // Makes sure the toolkit runs (its colour tables are plain data and exist anyway), then looks the
    // colour text up; black (0,0,0) when the name is null or not a colour. In RgbColorText.cpp.
    static RgbColor FromName(const char* name);
    // From the colour models (in ColorSpaces.cpp). FromHue: hue in degrees (truncating remainder by
    // 360), full saturation, lightness 0.5.
    static RgbColor FromHue(int degrees);
    static RgbColor FromHsv(const HsvColor& hsv);
    static RgbColor FromHsl(const HslColor& hsl);

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct RgbColor2 {
    bool hasOpacity1 = false;
    bool hasOpacity2 = false;
    int opacity1 = 255;
    int opacity2 = 255;
    RgbColor colour1;
    RgbColor colour2;

    // colour1 = (r,g,b) without range check; no second colour, no opacities.
    static RgbColor2 Init(int r, int g, int b);
    static RgbColor2 FromRgb(const RgbColor& colour);
    // colour1 and opacity1 as given (no range check), hasOpacity1 set.
    static RgbColor2 FromRgba(int r, int g, int b, int opacity);
    static RgbColor2 FromRgba(const RgbaColor& colour) {
        return FromRgba(colour.r, colour.g, colour.b, colour.opacity);
    }
    // One or two colours of colour text ("Red,{0,0,255}", "{255,0,0}(100),Blue"); both colours none
    // for a null, empty or unreadable text, or while the toolkit does not exist. In RgbColorText.cpp.
    static RgbColor2 FromText(const char* text);

    friend bool operator==(const RgbColor2&, const RgbColor2&) = default;
};

}  // namespace Corv
