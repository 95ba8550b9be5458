#include "core/RgbColor.h"

#include <cstring>

#include "core/ColorSpaces.h"
#include "core/CoreServices.h"
#include "core/NamedColors.h"
#include "core/internal/CharClass.h"

namespace Corv {

namespace {

bool ToolkitExists() {
    const CoreServices& services = GetCoreServices();
    return !services.toolkitExists || services.toolkitExists();
}

// Finds where a second colour starts in a two-colour text: after the first comma, searched from the
// end of a leading brace group when a brace comes before the first comma.
const char* SecondColourStart(const char* text) {
    const char* brace = std::strchr(text, '{');
    const char* comma = std::strchr(text, ',');
    const char* from = text;
    if (brace && (!comma || brace < comma)) {
        const char* close = std::strchr(brace, '}');
        from = close ? close + 1 : text;
    }
    const char* separator = std::strchr(from, ',');
    return separator ? separator + 1 : nullptr;
}

const char* SkipBlanks(const char* p) {
    while (Internal::IsBlank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

uint32_t RgbColor::ToColorRef() const {
    if (r < 0 && g < 0 && b < 0) return 0xFFFFFFFFu;
    return (static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           ((static_cast<uint32_t>(b) & 0xFF) << 16);
}

RgbColor RgbColor::FromName(const char* name) {
    const CoreServices& services = GetCoreServices();
    if (services.createToolkit) services.createToolkit();
    int packed = 0;
    if (!name || !ToolkitExists() || !NamedColors::GetColorInt(name, &packed)) return {0, 0, 0};
    return FromColorRef(static_cast<uint32_t>(packed));
}

RgbColor RgbColor::FromHue(int degrees) {
    RgbColor colour;
    HslToRgb((degrees % 360) / 360.0, 1.0, 0.5, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor RgbColor::FromHsv(const HsvColor& hsv) {
    RgbColor colour;
    HsvToRgb(hsv.h, hsv.s, hsv.v, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor RgbColor::FromHsl(const HslColor& hsl) {
    RgbColor colour;
    HslToRgb(hsl.h, hsl.s, hsl.l, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor2 RgbColor2::Init(int r, int g, int b) {
    RgbColor2 colour;
    colour.colour1 = {r, g, b};
    return colour;
}

RgbColor2 RgbColor2::FromRgb(const RgbColor& rgb) {
    RgbColor2 colour;
    colour.colour1 = rgb;
    return colour;
}

RgbColor2 RgbColor2::FromRgba(int r, int g, int b, int opacity) {
    RgbColor2 colour;
    colour.colour1 = {r, g, b};
    colour.opacity1 = opacity;
    colour.hasOpacity1 = true;
    return colour;
}

RgbColor2 RgbColor2::FromText(const char* text) {
    RgbColor2 result;
    if (!text || !ToolkitExists()) return result;
    const char* second = *text ? SecondColourStart(text) : nullptr;

    bool opacityGiven = false;
    bool found = false;
    uint32_t packed = NamedColors::ParseColor(SkipBlanks(text), &opacityGiven, &found);
    if (found) result.colour1 = RgbColor::FromColorRef(packed);
    result.hasOpacity1 = opacityGiven;
    if (opacityGiven) result.opacity1 = static_cast<int>(packed >> 24);

    if (second) {
        opacityGiven = false;
        packed = NamedColors::ParseColor(SkipBlanks(second), &opacityGiven, &found);
        if (found) {
            result.colour2 = RgbColor::FromColorRef(packed);
            result.hasOpacity2 = opacityGiven;
            if (opacityGiven) result.opacity2 = static_cast<int>(packed >> 24);
        }
    }
    return result;
}

}  // namespace Corv
