#include "draw/DrawOptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/ColorSpaces.h"
#include "core/FloatNarrowing.h"
#include "draw/DrawTarget.h"
#include "options/KeywordValues.h"
#include "options/NameTables.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"

namespace Corv {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.1415927f;

// One end of a colour run: the colour, its alpha and whether the alpha was given (an end without it
// is drawn opaque).
struct ColourEnd {
    RgbColor colour;
    int alpha = 255;
    bool hasAlpha = false;

    bool operator==(const ColourEnd& other) const {
        return colour == other.colour && alpha == other.alpha && hasAlpha == other.hasAlpha;
    }
    Gdiplus::ARGB Argb() const { return ToArgb(hasAlpha ? alpha : 255, colour.r, colour.g, colour.b); }
};

ColourEnd FirstEnd(const RgbColor2& c) {
    return {c.colour1, c.opacity1, c.hasOpacity1};
}
ColourEnd SecondEnd(const RgbColor2& c) {
    return {c.colour2, c.opacity2, c.hasOpacity2};
}

// The gradient colour options hold a pointer to the caller's record.
const RgbColor2* ColourOption(const kwTable& options, kwId id) {
    const auto* slot = options.Get<const RgbColor2*>(id);
    return slot != nullptr ? *slot : nullptr;
}

// The pen record: kw::PenColor's colour, else kw::BorderColor's.
const RgbColor2* PenRecord(const kwTable& options, const kwValue::PenColor* penColor) {
    return penColor != nullptr ? &penColor->color : ColourOption(options, kwId::BorderColor);
}

// A shape's opacity: -5 and 300 alike count as 255.
int ClampOpacity(int32_t value) {
    return value < 0 || value > 255 ? 255 : value;
}

// The highlight pair of a plain colour: brighter and darker shades of its hue.
void Highlight(ColourEnd& first, ColourEnd& second) {
    HsvColor hsv;
    hsv.FromRgb(first.colour);
    HsvColor bright = hsv, dark = hsv;
    bright.v = std::fmin(1.0, hsv.v * 1.35);
    dark.v = hsv.v / 1.35;
    second = first;
    first.colour = bright.ToRgb();
    second.colour = dark.ToRgb();
}

// Whether a filled shape gets an outline: wanted by the options, or refused by a pen size of 0 or
// less whatever else they say.
struct OutlineWish {
    bool wanted;
    bool refused;
};

// kw::PenSize (float before int), else the pen record's width, else the window's.
float ReadPenWidth(const kwTable& options, const kwValue::PenColor* penColor, int32_t windowPen,
                   OutlineWish& outline) {
    const float* sizeF = options.Get<float>(kwId::PenSizeF);
    const int32_t* sizeI = options.Get<int32_t>(kwId::PenSize);
    if (sizeF != nullptr || sizeI != nullptr) {
        const float width = sizeF != nullptr ? *sizeF : static_cast<float>(*sizeI);
        if (width > 0) outline.wanted = true;
        if (width <= 0) outline.refused = true;
        return width;
    }
    if (penColor != nullptr && penColor->widthF != kwValue::kNoPenWidth && penColor->widthF >= 0) {
        outline.wanted = true;
        return penColor->widthF;
    }
    if (penColor != nullptr && penColor->width >= 1 && penColor->width <= 2147483646) {
        outline.wanted = true;
        return static_cast<float>(penColor->width);
    }
    return static_cast<float>(windowPen);
}

// The fill ends (colour argument, gradient colour, opacity, highlight), then the pen ends (the
// colour argument's or the window's drawing colour, the pen record, the pen gradient colour), and
// the four ARGB words.
void ReadColours(DrawOptions& o, const kwTable& options, const RgbColor2& colour,
                 const kwValue::PenColor* penColor, const DrawTarget* target, OutlineWish& outline) {
    ColourEnd fill1 = FirstEnd(colour);
    ColourEnd fill2 =
        colour.hasOpacity2 ? SecondEnd(colour) : ColourEnd{colour.colour2, colour.opacity1, false};
    o.fillGradient = colour.colour2.isValid();
    if (const RgbColor2* gradient = ColourOption(options, kwId::GradientColor);
        gradient != nullptr && gradient->colour1.isValid()) {
        fill2 = {gradient->colour1, fill1.alpha, fill1.hasAlpha};
        o.fillGradient = true;
    }
    const int32_t* opacity = options.Get<int32_t>(kwId::Opacity);
    if (opacity != nullptr || (target != nullptr && target->drawOpacity < 255)) {
        const int alpha = ClampOpacity(opacity != nullptr ? *opacity : target->drawOpacity);
        fill1.alpha = fill2.alpha = alpha;
        fill1.hasAlpha = fill2.hasAlpha = true;
    }
    if (const uint8_t* highlight = options.Get<uint8_t>(kwId::Keyword250);
        highlight != nullptr && *highlight != 0 && !o.fillGradient) {
        Highlight(fill1, fill2);
        o.fillGradient = true;
    }

    ColourEnd pen1, pen2;
    if (o.mode == ShapeMode::Outline) {
        pen1 = fill1;
        pen2 = fill2;
        o.penGradient = o.fillGradient;
    } else {
        pen1.colour = RgbColor::FromColorRef(target != nullptr ? target->drawColor : 0);
        pen2.colour.SetNone();
        o.penGradient = false;
    }
    if (const RgbColor2* record = PenRecord(options, penColor);
        record != nullptr && record->colour1.isValid()) {
        pen1 = {record->colour1, record->hasOpacity1 ? record->opacity1 : 255, record->hasOpacity1};
        if (record->colour2.isValid()) {
            pen2 = {record->colour2, record->hasOpacity2 ? record->opacity2 : 255, record->hasOpacity2};
            o.penGradient = true;
        }
        outline.wanted = true;
    }
    if (const RgbColor2* gradient = ColourOption(options, kwId::PenGradientColor);
        gradient != nullptr && gradient->colour1.isValid()) {
        pen2 = {gradient->colour1, pen1.alpha, pen1.hasAlpha};
        o.penGradient = true;
    }
    if (fill2 == fill1) o.fillGradient = false;
    if (pen2 == pen1) o.penGradient = false;
    o.fillColor1 = fill1.Argb();
    o.fillColor2 = fill2.Argb();
    o.penColor1 = pen1.Argb();
    o.penColor2 = pen2.Argb();
}

// Join and caps: a word in no table leaves the field as it is.
void ReadLineStyle(DrawOptions& o, const kwTable& options) {
    if (const auto* text = options.Get<const char*>(kwId::JoinType); text != nullptr && *text != nullptr)
        ReadLineJoin(*text, o.join);
    if (const auto* text = options.Get<const char*>(kwId::LineCaps); text != nullptr && *text != nullptr)
        ReadLineCaps(*text, o.startCap, o.endCap);
}

// The angle (radians before degrees, floats before ints) and the explicit centre (the float pair
// before the int pair).
void ReadRotation(DrawOptions& o, const kwTable& options) {
    if (const float* radians = options.Get<float>(kwId::AngleRad)) {
        o.angleRad = *radians;
        o.angleDeg = static_cast<float>(*radians * 180 / kPi);
    } else if (const int32_t* radiansInt = options.Get<int32_t>(kwId::AngleRadInt)) {
        o.angleRad = static_cast<float>(*radiansInt);
        o.angleDeg = static_cast<float>(*radiansInt * 180 / kPi);
    } else if (const float* degrees = options.Get<float>(kwId::Angle)) {
        o.angleDeg = *degrees;
        o.angleRad = static_cast<float>(*degrees * kPi / 180);
    } else if (const int32_t* degreesInt = options.Get<int32_t>(kwId::AngleDeg)) {
        o.angleDeg = static_cast<float>(*degreesInt);
        o.angleRad = static_cast<float>(*degreesInt * kPi / 180);
    }
    o.rotated = o.angleRad != 0;
    if (const auto* point = options.Get<kwValue::FloatPair>(kwId::Keyword12)) {
        o.setCentre = {point->x, point->y};
        o.hasSetCentre = true;
    } else if (const auto* pointInt = options.Get<kwValue::IntPair>(kwId::Pos)) {
        o.setCentre = {static_cast<float>(pointInt->x), static_cast<float>(pointInt->y)};
        o.hasSetCentre = true;
    }
}

// Gradient directions: radians win over degrees; the pen follows the fill unless given.
void ReadGradientAngles(DrawOptions& o, const kwTable& options) {
    if (const float* radians = options.Get<float>(kwId::GradientAngleRad))
        o.fillGradientAngle = *radians;
    else if (const float* degrees = options.Get<float>(kwId::GradientAngle))
        o.fillGradientAngle = *degrees * kPiF / 180;
    if (const float* radians = options.Get<float>(kwId::PenGradientAngleRad))
        o.penGradientAngle = *radians;
    else if (const float* degrees = options.Get<float>(kwId::PenGradientAngle))
        o.penGradientAngle = *degrees * kPiF / 180;
    else
        o.penGradientAngle = o.fillGradientAngle;
}

// A window gradient: the option's area, else the window's default one; -1, -1 as the size means
// the whole client area. False when there is neither.
bool WindowGradient(const kwTable& options, kwId id, const DrawTarget* target, const GradientArea* fallback,
                    float (&rect)[4], float& angle) {
    kwValue::GradientArea area{};
    if (const auto* given = options.Get<kwValue::GradientArea>(id))
        area = *given;
    else if (fallback != nullptr && fallback->IsSet())
        area = {{fallback->x, fallback->y, fallback->width, fallback->height}, fallback->angleDeg};
    else
        return false;
    if (area.rect.width == -1 && area.rect.height == -1)
        area.rect = {0, 0, target != nullptr ? target->clientWidth : 0,
                     target != nullptr ? target->clientHeight : 0};
    rect[0] = static_cast<float>(area.rect.x);
    rect[1] = static_cast<float>(area.rect.y);
    rect[2] = static_cast<float>(area.rect.width);
    rect[3] = static_cast<float>(area.rect.height);
    angle = (90 + area.angle) * kPiF / 180;
    return true;
}

// The pen's and the fill's window gradients; an outline's pen without its own takes the fill's.
void ReadWindowGradients(DrawOptions& o, const kwTable& options, const DrawTarget* target) {
    if (o.penGradient)
        o.penWindowGradient = WindowGradient(options, kwId::WinPenGradient, target,
                                             target != nullptr ? &target->penGradient : nullptr,
                                             o.penWindowRect, o.penWindowGradientAngle);
    if (!o.fillGradient) return;
    o.fillWindowGradient = WindowGradient(options, kwId::WinGradient, target,
                                          target != nullptr ? &target->fillGradient : nullptr,
                                          o.fillWindowRect, o.fillWindowGradientAngle);
    if (o.mode == ShapeMode::Outline && o.penGradient && !o.penWindowGradient && o.fillWindowGradient) {
        for (int i = 0; i < 4; ++i) o.penWindowRect[i] = o.fillWindowRect[i];
        o.penWindowGradientAngle = o.fillWindowGradientAngle;
        o.penWindowGradient = true;
    }
}

}  // namespace

DrawOptions::DrawOptions(const DrawTarget* target, ShapeMode shapeMode)
    : mode(shapeMode), window(target), graphics(target != nullptr ? target->graphics : nullptr) {}

DrawOptions::DrawOptions(const DrawTarget* target, const Quadrangle& shape, ShapeMode shapeMode)
    : DrawOptions(target, shapeMode) {
    for (int i = 0; i < 4; ++i) corners[i] = shape.corners[i];
    cornerCount = 4;
}

DrawOptions::DrawOptions(const DrawTarget* target, const Triangle& shape, ShapeMode shapeMode)
    : DrawOptions(target, shapeMode) {
    for (int i = 0; i < 3; ++i) corners[i] = shape.corners[i];
    cornerCount = 3;
}

DrawOptions::DrawOptions(const DrawTarget* target, int32_t x, int32_t y, int32_t width, int32_t height,
                         ShapeMode shapeMode)
    : DrawOptions(target, shapeMode) {
    integerGeometry = true;
    origin = drawOrigin = {static_cast<float>(x), static_cast<float>(y)};
    intOrigin[0] = x;
    intOrigin[1] = y;
    size = {static_cast<float>(width), static_cast<float>(height)};
}

DrawOptions::DrawOptions(const DrawTarget* target, float x, float y, float width, float height,
                         ShapeMode shapeMode)
    : DrawOptions(target, shapeMode) {
    origin = drawOrigin = {x, y};
    size = {width, height};
}

DrawOptions::DrawOptions(const DrawTarget* target, CfPointf* list, int32_t count, ShapeMode shapeMode)
    : DrawOptions(target, shapeMode) {
    points = list;
    pointCount = count > 0 ? count : 0;
}

void DrawOptions::Read(const kwTable& options, const RgbColor2& colour) {
    const DrawTarget* target = window != nullptr && window->usable ? window : nullptr;
    const int32_t windowPen = target != nullptr ? target->penWidth : 1;
    const auto* penColor = options.Get<kwValue::PenColor>(kwId::PenColor);
    OutlineWish outline{mode == ShapeMode::Outline, false};
    penWidth = ReadPenWidth(options, penColor, windowPen, outline);
    ReadColours(*this, options, colour, penColor, target, outline);
    // Without options (most calls) the style, rotation and gradient angles keep their defaults.
    if (!options.Empty()) {
        ReadLineStyle(*this, options);
        ReadRotation(*this, options);
        ReadGradientAngles(*this, options);
    }
    ReadWindowGradients(*this, options, target);
    // A width of 0 or less (or not a number) is the window's; one just under 1.5 is drawn as 1.5001.
    if (!(penWidth > 0) || !std::isfinite(penWidth)) penWidth = static_cast<float>(windowPen);
    if (penWidth > 1.498f && penWidth <= 1.5f) penWidth = 1.5001f;
    outlineOnFill = outline.wanted && !outline.refused;
}

void DrawOptions::BeginRotation() {
    if (!rotated) return;
    boxCentre = {(2 * origin.x + size.x) * 0.5f, (2 * origin.y + size.y) * 0.5f};
    centre = hasSetCentre ? setCentre : boxCentre;
    centreKnown = true;
    drawOrigin.x -= centre.x;
    drawOrigin.y -= centre.y;
    if (integerGeometry) {
        intOrigin[0] = TruncToInt(intOrigin[0] - static_cast<double>(centre.x));
        intOrigin[1] = TruncToInt(intOrigin[1] - static_cast<double>(centre.y));
    }
}

void DrawOptions::OpenContainer() {
    GpGraphics* g = graphics != nullptr ? graphics->graphics : nullptr;
    if (!rotated || !centreKnown || containerOpen || g == nullptr) return;
    Gdiplus::GraphicsContainer state = 0;
    if (graphics->Note(GdipBeginContainer2(g, &state)) != Gdiplus::Ok) return;
    containerState = state;
    containerOpen = true;
    graphics->Note(GdipTranslateWorldTransform(g, centre.x, centre.y, Gdiplus::MatrixOrderPrepend));
    graphics->Note(GdipRotateWorldTransform(g, angleDeg, Gdiplus::MatrixOrderPrepend));
}

void DrawOptions::RotatePoints(CfPointf* list, int count) {
    if (list == nullptr || count <= 0) return;
    double sumX = 0, sumY = 0;
    for (int i = 0; i < count; ++i) sumX += list[i].x, sumY += list[i].y;
    boxCentre = {static_cast<float>(sumX / count), static_cast<float>(sumY / count)};
    centre = hasSetCentre ? setCentre : boxCentre;
    centreKnown = true;
    if (!rotated) return;
    const double c = std::cos(static_cast<double>(angleRad)), s = std::sin(static_cast<double>(angleRad));
    for (int i = 0; i < count; ++i) {
        const double dx = list[i].x - centre.x, dy = list[i].y - centre.y;
        list[i] = {static_cast<float>(centre.x + dx * c - dy * s),
                   static_cast<float>(centre.y + dy * c + dx * s)};
    }
}

void DrawOptions::RotatePoints(PointD* list, int count) {
    if (list == nullptr || count <= 0) return;
    double sumX = 0, sumY = 0;
    for (int i = 0; i < count; ++i) sumX += list[i].x, sumY += list[i].y;
    const PointD mean{sumX / count, sumY / count};
    boxCentre = {NarrowToFloat(mean.x), NarrowToFloat(mean.y)};
    const PointD about = hasSetCentre ? PointD{setCentre.x, setCentre.y} : mean;
    centre = hasSetCentre ? setCentre : boxCentre;
    centreKnown = true;
    if (!rotated) return;
    const double c = std::cos(static_cast<double>(angleRad)), s = std::sin(static_cast<double>(angleRad));
    for (int i = 0; i < count; ++i) {
        const double dx = list[i].x - about.x, dy = list[i].y - about.y;
        list[i] = {about.x + dx * c - dy * s, about.y + dy * c + dx * s};
    }
}

bool FilledAsked(const kwTable& options) {
    const uint8_t* filled = options.Get<uint8_t>(kwId::Filled);
    return filled != nullptr && *filled != 0;
}

bool DrawOptions::RotationFinite() const {
    if (!rotated) return true;
    return std::isfinite(angleRad) && std::isfinite(angleDeg) &&
           (!hasSetCentre || (std::isfinite(setCentre.x) && std::isfinite(setCentre.y)));
}

void DrawOptions::EndContainer() {
    if (!containerOpen) return;
    containerOpen = false;
    if (graphics != nullptr && graphics->graphics != nullptr)
        graphics->Note(GdipEndContainer(graphics->graphics, containerState));
}

RECT DrawOptions::Reach(bool turnedWorld) const {
    if (reachesEverywhere) return RECT{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    // Every geometry field the shape uses: its box, its corners and its points.
    float left = std::min(origin.x, origin.x + size.x), right = std::max(origin.x, origin.x + size.x);
    float top = std::min(origin.y, origin.y + size.y), bottom = std::max(origin.y, origin.y + size.y);
    auto take = [&](CfPointf p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    };
    for (int32_t i = 0; i < cornerCount; ++i) take(corners[i]);
    for (int32_t i = 0; points != nullptr && i < pointCount; ++i) take(points[i]);
    // Curves through the points may swing out beyond them.
    float pad = pointCount > 2 ? std::max(right - left, bottom - top) / 4 : 0;
    // Miter joins reach a few pen widths out.
    pad += 2 + 5 * std::fabs(penWidth);
    if (turnedWorld && rotated && centreKnown) {
        // Turned about the centre: within the circle through the farthest corner.
        const float dx = std::max(std::fabs(left - centre.x), std::fabs(right - centre.x));
        const float dy = std::max(std::fabs(top - centre.y), std::fabs(bottom - centre.y));
        const float radius = std::hypot(dx, dy);
        left = centre.x - radius, right = centre.x + radius;
        top = centre.y - radius, bottom = centre.y + radius;
    }
    // NaN reaches nowhere; the rest is kept well inside int32. One pixel more on each side stands
    // for rounding outwards (cheaper than floor and ceil, and the reach is generous anyway).
    auto whole = [](float v) { return v != v ? 0 : static_cast<int32_t>(std::clamp(v, -1e9f, 1e9f)); };
    return RECT{whole(left - pad) - 1, whole(top - pad) - 1, whole(right + pad) + 1, whole(bottom + pad) + 1};
}

}  // namespace Corv
