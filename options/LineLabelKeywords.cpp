/*
 * Makes one node per option for line caps, centres and labels: a public function picks the id, and
 * Make writes the value into the node. Colours are copied, while texts stay pointers to the
 * caller's characters. A colour and its text form have separate ids, so a chain may carry both.
 */
#include "options/LineLabelKeywords.h"

namespace Corv::vkw {

namespace {

// T decides the stored layout, so an argument must already have the kind its id is read as.
template <class T>
ckw Make(vkwId id, const T& value) {
    ckw node;
    ckw::Init(node, static_cast<int>(id), [&](ckw& n) { n.Store(value); });
    return node;
}

ckw Text(vkwId id, const char* text) {
    return Make(id, text);
}
// Keeps a double, not a float. Int sizes are widened on the way in, so both overloads share one id
// and kind: CapSize(3) + CapSize(2.5) ends as 2.5.
ckw Size(vkwId id, double size) {
    return Make(id, size);
}
// Even a single colour is stored as a pair, so cap colour slots are read as CapColorPair, not as a
// plain RgbColor.
ckw CapColor(vkwId id, const RgbColor& color) {
    return Make(id, vkwValue::CapColorPair{color, RgbColor{}});
}
// Replaces null by a printable text, so a cap name slot never holds a null pointer; the other
// texts here are stored as given.
ckw CapName(vkwId id, const char* name) {
    return Text(id, name ? name : "<nullptr>");
}

static_assert(sizeof(vkwValue::CapColorPair) <= vkwType::kLineLabelValueSize);

}  // namespace

ckw BegCap(const char* name) {
    return CapName(vkwId::BegCap, name);
}
ckw EndCap(const char* name) {
    return CapName(vkwId::EndCap, name);
}
ckw BegCapColor(const RgbColor& color) {
    return CapColor(vkwId::BegCapColor, color);
}
ckw BegCapColor(const char* colorText) {
    return Text(vkwId::BegCapColorText, colorText);
}
ckw EndCapColor(const RgbColor& color) {
    return CapColor(vkwId::EndCapColor, color);
}
ckw EndCapColor(const char* colorText) {
    return Text(vkwId::EndCapColorText, colorText);
}
ckw Color(const RgbColor& color) {
    return Make(vkwId::Color, color);
}
ckw Color(const char* colorText) {
    return Text(vkwId::ColorText, colorText);
}
ckw BegCapSize(int32_t size) {
    return Size(vkwId::BegCapSize, size);
}
ckw BegCapSize(double size) {
    return Size(vkwId::BegCapSize, size);
}
ckw EndCapSize(int32_t size) {
    return Size(vkwId::EndCapSize, size);
}
ckw EndCapSize(double size) {
    return Size(vkwId::EndCapSize, size);
}
ckw CapSize(int32_t size) {
    return Size(vkwId::CapSize, size);
}
ckw CapSize(double size) {
    return Size(vkwId::CapSize, size);
}
ckw Opacity(int32_t opacity) {
    return Make(vkwId::Opacity, opacity);
}
ckw Title(const char* title) {
    return Text(vkwId::Title, title);
}
ckw Angle(int32_t degrees) {
    return Make(vkwId::Angle, degrees);
}
// Unlike cap sizes, int and real angles have separate ids, so Angle(30) + Angle(45.0) leaves both
// in the table.
ckw Angle(double degrees) {
    return Make(vkwId::AngleF, static_cast<float>(degrees));
}
ckw AngleRad(double radians) {
    return Make(vkwId::AngleRad, static_cast<float>(radians));
}
ckw LabelFont(const char* description) {
    return Text(vkwId::LabelFontText, description);
}
ckw LabelFont(int32_t size) {
    return Make(vkwId::LabelFont, size);
}
ckw LabelJust(const char* name) {
    return Text(vkwId::LabelJust, name);
}
ckw LabelPadX(int32_t pad) {
    return Make(vkwId::LabelPadX, pad);
}
ckw LabelPadY(int32_t pad) {
    return Make(vkwId::LabelPadY, pad);
}
ckw TextSize(const char* name) {
    return Text(vkwId::TextSize, name);
}
ckw LabelOpacity(int32_t opacity) {
    return Make(vkwId::LabelOpacity, opacity);
}
ckw LabelColor(const RgbColor& color) {
    return Make(vkwId::LabelColor, color);
}
ckw LabelColor(const char* colorText) {
    return Text(vkwId::LabelColorText, colorText);
}
ckw LabelAngle(const char* angle) {
    return Text(vkwId::LabelAngle, angle);
}
ckw LabelUp(bool on) {
    return Make(vkwId::LabelUp, on);
}
ckw SetCenter(const vkwValue::CenterPoint& center) {
    return Make(vkwId::SetCenter, center);
}
// Converts to the kind of the overload above, so the slot has one layout: {3, 4} becomes {3.0,
// 4.0}.
ckw SetCenter(const vkwValue::IntPoint& center) {
    return Make(vkwId::SetCenter,
                vkwValue::CenterPoint{static_cast<double>(center.x), static_cast<double>(center.y)});
}
ckw ShowCenter(const RgbColor& color) {
    return Make(vkwId::ShowCenter, color);
}
ckw ShowCenter(const char* colorText) {
    return Text(vkwId::ShowCenterText, colorText);
}
ckw LineCaps(const char* caps) {
    return Text(vkwId::LineCaps, caps);
}

}  // namespace Corv::vkw
