/*
 * Chooses one colour from an optional colour record and optional colour text: GetColorOrName tries
 * the record before the text, and ColorOrDefault reuses it with a null record when only the text
 * is left to try.
 */
#include "window/ColorChoice.h"

#include "options/ColorText.h"

namespace Corv {

RgbColor ParseColorName(const char* text, bool* ok) {
    uint32_t packed = 0;
    const bool parsed = text != nullptr && *text != 0 && ParseColorText(text, packed);
    if (ok != nullptr) *ok = parsed;
    return parsed ? RgbColor::FromColorRef(packed) : RgbColor{};
}

bool GetColorOrName(const RgbColor* colour, const char* const* text, RgbColor& out) {
    if (colour != nullptr && colour->isValid()) {
        out = *colour;
        return true;
    }
    if (text == nullptr || *text == nullptr || **text == 0) return false;
    const RgbColor parsed = ParseColorName(*text);
    if (!parsed.isValid()) return false;
    out = parsed;
    return true;
}

RgbColor ColorOrDefault(const RgbColor* colour, const char* const* text, const RgbColor& defaultColour) {
    // An invalid record ends in the default here, whereas GetColorOrName would go on to the text.
    if (colour != nullptr) return colour->isValid() ? *colour : defaultColour;
    RgbColor parsed;
    return GetColorOrName(nullptr, text, parsed) ? parsed : defaultColour;
}

}  // namespace Corv
