// Colours given to window calls either as a colour record or as colour text: the toolkit's colour
// parser (named colours, engine colour names, decimal triples with their suffixes) and the two
// choosers the window's text and clearing calls use.
#pragma once

#include <cstdint>

#include "core/RgbColor.h"

namespace Corv {

// The colour of colour text; no colour (-1, -1, -1) for null, empty or unreadable text. `ok`, when
// given, says whether the text was a colour.
RgbColor ParseColorName(const char* text, bool* ok = nullptr);

// A valid given colour, else a non-empty colour text that parses to a valid colour; false (out
// untouched) when neither.
bool GetColorOrName(const RgbColor* colour, const char* const* text, RgbColor& out);

// The given colour when valid, else (only without a given colour) the parsed text when valid, else
// the default.
RgbColor ColorOrDefault(const RgbColor* colour, const char* const* text, const RgbColor& defaultColour);

// r | g << 8 | b << 16 of the low bytes; -1 when all three components are negative (no colour).
inline int32_t ToColorRefOrNone(const RgbColor& colour) {
    return static_cast<int32_t>(colour.ToColorRef());
}

}  // namespace Corv
