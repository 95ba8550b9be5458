// The line-label keywords: the option family of lines and arrows drawn as vector objects (caps,
// line colour and opacity, a text label along the line, a centre marker). Same machinery as the
// keyword options (KeywordNode.h) with its own 41 ids and value kinds; the node types of the two
// families are distinct, so a chain holds nodes of one family only.
#pragma once

#include <cstdint>

#include "core/RgbColor.h"
#include "options/KeywordNode.h"

namespace Corv {

struct FontRecord;

namespace vkwType {

inline constexpr int kLineLabelSlots = 41;
inline constexpr size_t kLineLabelValueSize = 24;  // the cap colour pair

using ckw = CKeywordNode<kLineLabelSlots, kLineLabelValueSize>;
using vkwTable = CKeywordTable<ckw>;

}  // namespace vkwType

using vkwType::vkwTable;

enum class vkwId : int32_t {
    BegCap = 0,             // text
    EndCap = 1,             // text
    BegCapCode = 2,         // int
    EndCapCode = 3,         // int
    BegCapColor = 4,        // cap colour pair
    EndCapColor = 5,        // cap colour pair
    BegCapColorText = 6,    // text
    EndCapColorText = 7,    // text
    Color = 8,              // RgbColor
    ColorText = 9,          // text
    BegCapSize = 10,        // double
    EndCapSize = 11,        // double
    CapSize = 12,           // double
    Opacity = 13,           // int
    Title = 14,             // text
    Angle = 15,             // int degrees
    AngleF = 16,            // float degrees
    AngleRad = 17,          // float radians
    LabelFontObject = 18,   // font object
    LabelFontText = 19,     // text
    LabelJustCode = 20,     // int
    LabelJust = 21,         // text
    LabelPadX = 22,         // int
    LabelPadY = 23,         // int
    TextSizeCode = 24,      // int
    TextSize = 25,          // text
    LabelOpacity = 28,      // int
    LabelColor = 29,        // RgbColor
    LabelColorText = 30,    // text
    LabelAngleMode = 31,    // angle mode
    LabelAngle = 32,        // text
    LabelUp = 33,           // bool
    SetCenter = 34,         // centre point
    ShowCenter = 35,        // RgbColor
    ShowCenterText = 36,    // text
    LabelFont = 37,         // int
    LabelAngleStatic = 38,  // bool
    LineCapCodes = 39,      // cap codes
    LineCaps = 40,          // text
};

namespace vkwValue {

// A cap colour and a second colour ((-1,-1,-1) from the constructors).
struct CapColorPair {
    RgbColor first;
    RgbColor second;
};

struct CenterPoint {
    double x;
    double y;
};

struct AngleMode {
    int32_t mode;
    bool isStatic;
};

struct CapCodes {
    int32_t begin;
    int32_t end;
};

struct IntPoint {
    int32_t x;
    int32_t y;
};

}  // namespace vkwValue

namespace vkw {

using vkwType::ckw;

template <class Setter>
ckw& Init(ckw& node, int id, Setter&& setter) {
    return ckw::Init(node, id, static_cast<Setter&&>(setter));
}
inline ckw& Clear(ckw& node) {
    return ckw::Clear(node);
}

ckw BegCap(const char* name);  // a null name is stored as "<nullptr>"
ckw EndCap(const char* name);  // likewise
ckw BegCapColor(const RgbColor& color);
ckw BegCapColor(const char* colorText);
ckw EndCapColor(const RgbColor& color);
ckw EndCapColor(const char* colorText);
ckw Color(const RgbColor& color);
ckw Color(const char* colorText);
ckw BegCapSize(int32_t size);
ckw BegCapSize(double size);
ckw EndCapSize(int32_t size);
ckw EndCapSize(double size);
ckw CapSize(int32_t size);
ckw CapSize(double size);
ckw Opacity(int32_t opacity);
ckw Title(const char* title);
ckw Angle(int32_t degrees);
ckw Angle(double degrees);
ckw AngleRad(double radians);
ckw LabelFont(const char* description);
ckw LabelFont(int32_t size);
ckw LabelJust(const char* name);
ckw LabelPadX(int32_t pad);
ckw LabelPadY(int32_t pad);
ckw TextSize(const char* name);
ckw LabelOpacity(int32_t opacity);
ckw LabelColor(const RgbColor& color);
ckw LabelColor(const char* colorText);
ckw LabelAngle(const char* angle);
ckw LabelUp(bool on);
ckw SetCenter(const vkwValue::CenterPoint& center);
ckw SetCenter(const vkwValue::IntPoint& center);
ckw ShowCenter(const RgbColor& color);
ckw ShowCenter(const char* colorText);
ckw LineCaps(const char* caps);

}  // namespace vkw

}  // namespace Corv
