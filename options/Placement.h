// Placements: where a window, control, label or text goes, given either as a code (stored by the
// justification keywords such as kw::Center or kw::JustTopLeft) or as a name ("topleft",
// "Top_Left", "middle", ...).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Corv {

struct Placement {
    enum : int32_t {
        None = 0,
        Center = 1,
        TopLeft = 2,
        TopCenter = 3,
        TopRight = 4,
        RightCenter = 5,
        BottomRight = 6,
        BottomCenter = 7,
        BottomLeft = 8,
        LeftCenter = 9,
        CenterX = 10,
        CenterY = 11,
    };

    // The placement from a pair of keyword-table slots: nameSlot null or pointing at a text
    // pointer, valueSlot null or pointing at an int32. A non-zero code wins over the name; the name
    // is normalised (lower case, quoted sections, underscores, blanks and tabs removed) and looked
    // up in PlacementNames. Returns defaultValue when neither gives a placement, and at once when
    // defaultFirst is set and defaultValue is not 0.
    static int32_t FromKeywords(const void* nameSlot, const void* valueSlot, int32_t defaultValue,
                                bool defaultFirst);
};

// A placement name as the look-ups compare it: ASCII letters lower-cased, double-quoted and then
// single-quoted sections (quotes included) removed, underscores, blanks and tabs removed.
std::string NormalisePlacementName(const char* name);

// Looks a name up the way the placement look-ups do: normalised, then compared with each key of
// table taken in lower case. False (value unchanged) when the name is empty or not found.
bool FindPlacementName(const std::map<std::string, int32_t>& table, const char* name, int32_t& value);

}  // namespace Corv
