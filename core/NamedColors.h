// The named-colour table and the colour-text parser.
//
// The table maps upper-cased keys to colours: the 140 web colour names bare and under the prefixes
// "ZalColor:", "ZalColor." and "ZalColor::", and the toolkit's 53 own names only under "CorvColor:",
// "CorvColor." and "CorvColor::" (719 keys). It is plain data, complete from its first use; the
// engine's start-up runs Build once more, which assigns the same values again.
//
// Colour text: three decimal components separated by commas, optionally in braces, or a name. A name
// is looked up first in the engine colour list (bare names, see EngineColors.h), then in this table.
// After a name or a braced triple an opacity in parentheses "(128)" and a factor "*0.5" may follow in
// either order. Components without a factor keep their low eight bits; products with a factor are
// clamped to 0..255.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/RgbColor.h"

namespace Corv {

class NamedColors {
public:
    static void Build();
    static const std::map<std::string, RgbColor>& Table();
    // Exact look-up of an already upper-cased key.
    static bool FindKey(const std::string& key, RgbColor* colour);

    // The packed colour r | g << 8 | b << 16 of a colour text. With an opacity-flag pointer the
    // opacity (255 when none was given) stands in bits 24..31 and the flag says whether one was given;
    // without one bits 24..31 are zero. Not a colour: result 0, *found false, opacity flag untouched.
    static uint32_t ParseColor(const char* text, bool* opacityGiven, bool* found);
    // ParseColor without opacity: the COLORREF of the text, or 0.
    static uint32_t GetRgb(const char* text, bool* found);
    // Writes the packed colour only when the text is a colour; false for a null text.
    static bool GetColorInt(const char* text, int* packed);

    // The toolkit's default window background, (20, 40, 121).
    static RgbColor DefaultBackground() { return {20, 40, 121}; }
};

}  // namespace Corv
