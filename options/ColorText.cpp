#include "options/ColorText.h"

namespace Corv {

// Colour names and triples arrive with the colour parser of the core value types.
bool ParseColorText(const char* text, uint32_t& packed) {
    (void)text;
    (void)packed;
    return false;
}

}  // namespace Corv
