// The value kinds stored in keyword nodes, in the layout each kind has at the start of a node's
// value area. A reader casts a table slot to the kind of its id (see KeywordIds.h), e.g.
// `table.Get<kwValue::Size>(kwId::Size)`. Plain kinds are stored as they are: bool (one byte),
// int32_t, float, `const char*` (the caller's text, not copied), RgbColor (copied),
// `const RgbColor2*` (a caller-owned record), int32_t placement codes and `const FontRecord*`.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "core/RgbColor.h"
#include "options/Keyword.h"

namespace Corv {

struct FontRecord;

namespace kwValue {

struct IntPair {
    int32_t x;
    int32_t y;
};

struct FloatPair {
    float x;
    float y;
};

struct Rect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A background colour: the colour, a second colour for a gradient ((-1,-1,-1) when absent) and a
// further int (0 from the constructors).
struct BgColor {
    RgbColor first;
    RgbColor second;
    int32_t extra;
};

// Colour text with an optional second colour text (null from the constructors).
struct ColorTextPair {
    const char* first;
    const char* second;
};

// A pen colour with its width: the int width as given (-1 when the caller has none) and a float
// width (FLT_MAX meaning not given).
struct PenColor {
    RgbColor2 color;
    int64_t reserved;
    int32_t width;
    float widthF;
};

// A region of a window: set (clip false) or used for clipping (clip true).
struct Region {
    Rect rect;
    bool clip;
};

// A size: int width and height, float width and height, each with a flag telling whether it was
// given.
struct Size {
    int32_t width;
    bool hasWidth;
    int32_t height;
    bool hasHeight;
    float widthF;
    bool hasWidthF;
    float heightF;
    bool hasHeightF;
};

// A gradient laid over an area: the area ((-1,-1,-1,-1) when not given) and an angle in degrees.
struct GradientArea {
    Rect rect;
    float angle;
};

// A real number kept both ways: as the float every reader of a float keyword takes (it comes first,
// so such a reader finds it where a plain float stands) and as the double the caller gave, for the
// readers that show the number as given.
struct GivenReal {
    float value;
    double given;
};

inline constexpr float kNoPenWidth = FLT_MAX;

}  // namespace kwValue

static_assert(sizeof(kwValue::PenColor) <= kwType::kKeywordValueSize);
static_assert(sizeof(kwValue::Size) <= kwType::kKeywordValueSize);
static_assert(sizeof(kwValue::BgColor) <= kwType::kKeywordValueSize);
static_assert(offsetof(kwValue::GivenReal, value) == 0);

}  // namespace Corv
