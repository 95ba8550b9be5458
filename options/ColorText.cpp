/*
 * Parses colour text through NamedColors, keeping the low 24 bits; on failure packed stays
 * untouched.
 */
#include "options/ColorText.h"

#include "core/NamedColors.h"

namespace Corv {

bool ParseColorText(const char* text, uint32_t& packed) {
    bool found = false;
    const uint32_t colour = NamedColors::ParseColor(text, nullptr, &found);
    if (!found) return false;
    packed = colour & 0xFFFFFFu;
    return true;
}

}  // namespace Corv
