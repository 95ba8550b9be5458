// CVectorLine's drawing: the line with the caps the pen can draw (standard caps, arrow anchors and
// the square, round and diamond anchors as custom caps), the caps drawn apart as filled shapes in
// their own colours (the line shortened under them), then the label and the centre mark.
#include "draw/VectorLine.h"

#include <algorithm>
#include <cmath>

#include "draw/GradientGeometry.h"
#include "draw/LineStyles.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr double kPiF = 3.1415927410125732;  // the single-precision pi
constexpr float kPiF32 = 3.1415927f;

// Relies on the anchor types being consecutive values from kCapArrowAnchor to kCapDiamondAnchor; a
// new type placed between them counts as an anchor.
bool IsAnchor(int32_t type) {
    return type >= kCapArrowAnchor && type <= kCapDiamondAnchor;
}

// Both arrow types share one GDI+ cap, and kCapDiamond becomes a triangle, which past the line's
// end looks like half a diamond. Unlisted types end flat.
GpLineCap GdiPlusCap(int32_t type) {
    switch (type) {
        case kCapArrow:
        case kCapArrowAnchor:
            return Gdiplus::LineCapArrowAnchor;
        case kCapRound:
            return Gdiplus::LineCapRound;
        case kCapSquare:
            return Gdiplus::LineCapSquare;
        case kCapDiamond:
            return Gdiplus::LineCapTriangle;
        case kCapRoundAnchor:
            return Gdiplus::LineCapRoundAnchor;
        case kCapSquareAnchor:
            return Gdiplus::LineCapSquareAnchor;
        case kCapDiamondAnchor:
            return Gdiplus::LineCapDiamondAnchor;
        default:
            return Gdiplus::LineCapFlat;
    }
}

bool IsShapeCap(int32_t type) {
    const GpLineCap cap = GdiPlusCap(type);
    return cap == Gdiplus::LineCapSquareAnchor || cap == Gdiplus::LineCapRoundAnchor ||
           cap == Gdiplus::LineCapDiamondAnchor;
}

// Only the first colour and its opacity count; a difference elsewhere in the two values goes
// unnoticed.
bool SameColour(const RgbColor2& a, const RgbColor2& b) {
    return a.colour1 == b.colour1 && a.opacity1 == b.opacity1;
}

// How far an end drawn apart moves toward the other end (negative: outward), so that the line
// ends under its cap shape.
double CapInset(int32_t type, double w2, double size, int32_t opacity) {
    // With w2 = 10 and size 2, a square gives 10 * 2 / 2 - 0.35 = 9.65 and an arrow 19.65. The
    // 0.35 keeps a small overlap so no gap shows. An opaque round cap hides the line, which may
    // therefore run 0.35 past the centre; a translucent one would show it through, so the line
    // stops near the circle's edge.
    switch (type) {
        case kCapRound:
        case kCapRoundAnchor:
            return opacity < 255 ? w2 * size / 2 - 0.35 : -0.35;
        case kCapSquare:
        case kCapSquareAnchor:
            return w2 * size / 2 - 0.35;
        case kCapArrow:
        case kCapArrowAnchor:
            return w2 * size - 0.35;
        default:
            return 0;
    }
}

bool Finite(const double (&p)[4]) {
    return std::all_of(std::begin(p), std::end(p), [](double v) { return std::isfinite(v); });
}

}  // namespace

// Each cap's colour and given colour start out equal but white, so they differ from the line
// colour unless that is white too.
CVectorLine::CVectorLine(CWindow* window) : m_window(window) {
    m_begin.defaultType = m_begin.type = kCapRound;
    m_end.defaultType = m_end.type = kCapArrowAnchor;
    const RgbColor2 white = RgbColor2::FromRgba(255, 255, 255, 255);
    m_begin.colour = m_begin.given = m_end.colour = m_end.given = white;
    const RgbColor drawColour = window != nullptr ? window->GetDrawColor() : RgbColor{0, 0, 0};
    m_lineColour = RgbColor2::FromRgba(drawColour.r, drawColour.g, drawColour.b, 255);
    // Made (and GDI+ started) here, before any lock of the drawing is taken.
    m_graphics = window != nullptr ? window->GetGdiPlusGraphics() : nullptr;
    // Each end keeps one path, refilled by PenCap whenever its cap shape changes. If either
    // creation fails the pointer stays null and Draw returns false.
    GdipCreatePath(Gdiplus::FillModeAlternate, &m_begin.path);
    GdipCreatePath(Gdiplus::FillModeAlternate, &m_end.path);
}

CVectorLine::~CVectorLine() {
    for (Cap* cap : {&m_begin, &m_end}) {
        if (cap->arrow != nullptr) GdipDeleteCustomLineCap(cap->arrow);
        if (cap->shape != nullptr) GdipDeleteCustomLineCap(cap->shape);
        if (cap->path != nullptr) GdipDeletePath(cap->path);
    }
}

// Overwrites the colours of both caps as well, so a cap colour of its own must be set after this
// call. An invalid colour changes nothing.
bool CVectorLine::SetColor(const RgbColor2& colour) {
    if (!colour.colour1.isValid()) return false;
    m_lineColour = colour;
    m_begin.colour = m_begin.given = m_end.colour = m_end.given = colour;
    return true;
}

// The given points stay as passed, while the current ones may be shifted by Recentre. The stored
// angle is atan2 plus pi, which puts it between 0 and 2 pi: a line from (0, 0) to (10, 0) stores
// pi.
void CVectorLine::SetPoints(double x1, double y1, double x2, double y2) {
    m_given[0] = m_current[0] = x1;
    m_given[1] = m_current[1] = y1;
    m_given[2] = m_current[2] = x2;
    m_given[3] = m_current[3] = y2;
    m_lineAngle = std::atan2(y2 - y1, x2 - x1) + kPiF;
}

// Accepts any value; Draw is where zero, negative and NaN widths are turned down.
bool CVectorLine::SetWidth(double width) {
    m_width = width;
    return true;
}

// Options change the stored state, so they stay in force for later calls. Empty options simply
// draw again with what is already set.
bool CVectorLine::Apply(const vkwType::ckw& options) {
    if (!options.IsEmpty()) {
        vkwTable table;
        vkwTable::Fill(options, table);
        SetOptions(table);
    }
    return Draw();
}

void CVectorLine::Points(double& x1, double& y1, double& x2, double& y2) const {
    x1 = m_current[0], y1 = m_current[1], x2 = m_current[2], y2 = m_current[3];
}

// Sizes as drawn (an end that is no anchor is 1; thin lines get larger anchors), the GDI+ caps and
// which ends the pen draws.
void CVectorLine::PrepareCaps() {
    for (Cap* cap : {&m_begin, &m_end}) {
        if (!IsAnchor(cap->type)) cap->size = 1.0;
        if (m_width < 5 && IsAnchor(cap->type)) cap->size *= 5 / std::max(2.0, m_width);
        // The cap must match the line in both its colour and its given colour for the pen to draw
        // it. A flat end has no shape to draw apart, so the pen handles it whatever its colour.
        const bool lineColoured =
            SameColour(m_lineColour, cap->colour) && SameColour(m_lineColour, cap->given);
        cap->byPen = lineColoured || cap->type == kCapFlat;
    }
}

// Moves both ends by the same amount, keeping length and direction. With the centre set to (20,
// 5), a line from (0, 0) to (10, 0) becomes (15, 5) to (25, 5). Running it again shifts by zero,
// so repeated draws do not drift.
void CVectorLine::Recentre() {
    if (!m_recentre) return;
    const double mx = (m_current[0] + m_current[2]) / 2, my = (m_current[1] + m_current[3]) / 2;
    const double dx = m_recentreX - mx, dy = m_recentreY - my;
    m_current[0] += dx, m_current[2] += dx;
    m_current[1] += dy, m_current[3] += dy;
}

// Draws in layers: the line first, then the separate caps over its ends, the label, and the centre
// mark on top. PrepareCaps must run before the ends are shortened, because it sets byPen and the
// sizes used there.
bool CVectorLine::Draw() {
    // The negated test also catches NaN, which fails every comparison. An infinite width passes
    // here and is skipped on the next line, which counts as success.
    if (m_begin.path == nullptr || m_end.path == nullptr || !(m_width > 0)) return false;
    if (m_window == nullptr || !std::isfinite(m_width)) return true;
    Recentre();
    if (!Finite(m_current)) return true;
    // Saved after the early returns, so none of them can leave the window with the vector's
    // opacity. The value is put back once everything is drawn.
    const int32_t savedOpacity = m_window->GetDrawOpacity();
    if (savedOpacity != m_opacity) m_window->SetDrawOpacity(m_opacity);
    PrepareCaps();

    // Copies are shortened, not m_current, because the caps, label and centre mark are placed from
    // the full line.
    double x1 = m_current[0], y1 = m_current[1], x2 = m_current[2], y2 = m_current[3];
    const double length = std::hypot(x2 - x1, y2 - y1);
    // A line of zero length gets a zero direction instead of a division by zero, so the insets
    // below move nothing.
    const double ux = length > 0 ? (x2 - x1) / length : 0, uy = length > 0 ? (y2 - y1) / length : 0;
    const double w2 = std::max(2.0, m_width);
    if (!m_begin.byPen) {
        const double d = CapInset(m_begin.type, w2, m_begin.size, m_opacity);
        x1 += d * ux, y1 += d * uy;
    }
    if (!m_end.byPen) {
        const double d = CapInset(m_end.type, w2, m_end.size, m_opacity);
        x2 -= d * ux, y2 -= d * uy;
    }
    bool lineDrawn = false;
    if (m_graphics != nullptr && m_graphics->graphics != nullptr) {
        // The lock covers only the pen line and is released at the end of this block. The fills
        // and the label below go through window methods that do their own locking, and the lock is
        // not re-entrant.
        const CWindow::CDrawLockScope lock(*m_window);
        if (lock) {
            const double pad = std::min(std::max(2.0, m_width) + 2, 1e9);
            // Converting a double outside the integer range is undefined, so coordinates are held
            // to one billion either way before the cast.
            auto whole = [](double v) { return static_cast<int64_t>(std::clamp(v, -1e9, 1e9)); };
            if (CEngineWindow* data = m_window->GetWindowData())
                CoverReach(
                    *data, *m_graphics,
                    CEngineWindow::ReachBetween(whole(x1), whole(y1), whole(x2), whole(y2), whole(pad)));
            DrawPenLine(*m_graphics, x1, y1, x2, y2);
            lineDrawn = true;
        }
    }
    if (lineDrawn) m_window->SetOutputPending(true);
    if (!m_begin.byPen) DrawCapShape(m_begin, true);
    if (!m_end.byPen) DrawCapShape(m_end, false);
    DrawLabel();
    if (m_showCentre) {
        const RgbColor2 mark = RgbColor2::FromRgba(m_centreColour.r, m_centreColour.g, m_centreColour.b, 255);
        m_window->FillCircle((m_current[0] + m_current[2]) / 2, (m_current[1] + m_current[3]) / 2, 5.0, mark);
    }
    m_window->SetDrawOpacity(savedOpacity);
    // The centre mark is good for one draw and has to be requested again for the next.
    m_showCentre = false;
    return true;
}

// The custom cap the pen draws at an anchor end: an arrow, or a square, circle or diamond path,
// remade only when its size or kind changed. Null for an end without one.
GpCustomLineCap* CVectorLine::PenCap(Cap& cap) {
    if (cap.type == kCapArrowAnchor) {
        // A failed creation leaves the pointer null, so the null test makes the next draw try
        // again even though the size was recorded.
        if (cap.arrow == nullptr || cap.arrowSize != cap.size) {
            if (cap.arrow != nullptr) GdipDeleteCustomLineCap(cap.arrow);
            cap.arrow = nullptr;
            const float size = static_cast<float>(cap.size);
            GdipCreateAdjustableArrowCap(size, size, TRUE, &cap.arrow);
            cap.arrowSize = cap.size;
        }
        return cap.arrow;
    }
    if (!IsShapeCap(cap.type)) return nullptr;
    if (cap.shape == nullptr || cap.shapeSize != cap.size || cap.shapeType != cap.type) {
        if (cap.shape != nullptr) GdipDeleteCustomLineCap(cap.shape);
        cap.shape = nullptr;
        // GDI+ scales custom cap coordinates by the pen width, so the path is in units of line
        // widths: size 2 on a pen 10 wide spans 20. Centring the path on the origin puts the
        // shape's middle on the line's end.
        const float s = static_cast<float>(cap.size), h = s / 2;
        // The path is reused, so without the reset the previous shape would remain in the new cap.
        GdipResetPath(cap.path);
        if (cap.type == kCapSquareAnchor) {
            GdipAddPathRectangle(cap.path, -h, -h, s, s);
        } else if (cap.type == kCapRoundAnchor) {
            GdipAddPathEllipse(cap.path, -h, -h, s, s);
        } else {
            const GpPointF diamond[4] = {{0, -h}, {h, 0}, {0, h}, {-h, 0}};
            GdipAddPathPolygon(cap.path, diamond, 4);
        }
        GdipCreateCustomLineCap(cap.path, nullptr, Gdiplus::LineCapFlat, 0, &cap.shape);
        cap.shapeSize = cap.size;
        cap.shapeType = cap.type;
    }
    return cap.shape;
}

void CVectorLine::DrawPenLine(GraphicsHolder& holder, double x1, double y1, double x2, double y2) {
    // A line colour without an opacity of its own takes the vector's, as its caps and label do.
    const int alpha = std::clamp(m_lineColour.hasOpacity1 ? m_lineColour.opacity1 : m_opacity, 0, 255);
    const RgbColor& c = m_lineColour.colour1;
    GpPen* pen = nullptr;
    holder.Note(
        GdipCreatePen1(ToArgb(alpha, c.r, c.g, c.b), static_cast<float>(m_width), Gdiplus::UnitWorld, &pen));
    if (pen == nullptr) return;
    // An end drawn apart stays flat, since a pen cap there would stick out of the shortened line
    // in the line's colour.
    const GpLineCap start = m_begin.byPen ? GdiPlusCap(m_begin.type) : Gdiplus::LineCapFlat;
    const GpLineCap end = m_end.byPen ? GdiPlusCap(m_end.type) : Gdiplus::LineCapFlat;
    holder.Note(GdipSetPenLineCap197819(pen, start, end, Gdiplus::DashCapFlat));
    // Two ends of the same kind and size share one cap (the pen keeps each end's own copy).
    GpCustomLineCap* first = m_begin.byPen ? PenCap(m_begin) : nullptr;
    // Sharing needs the same type and size only; colour does not matter, as custom caps take the
    // pen's colour. If the begin has no custom cap, the end asks PenCap for its own.
    const bool shared = first != nullptr && m_end.type == m_begin.type && m_end.size == m_begin.size;
    GpCustomLineCap* second = !m_end.byPen ? nullptr : shared ? first : PenCap(m_end);
    // Custom caps are set after the standard ones, because setting a standard cap replaces a
    // custom one.
    if (first != nullptr) holder.Note(GdipSetPenCustomStartCap(pen, first));
    if (second != nullptr) holder.Note(GdipSetPenCustomEndCap(pen, second));
    holder.Note(GdipDrawLine(holder.graphics, pen, static_cast<float>(x1), static_cast<float>(y1),
                             static_cast<float>(x2), static_cast<float>(y2)));
    holder.Note(GdipDeletePen(pen));
}

// A cap drawn apart: a filled circle, square, diamond or arrow head at its end point, in the cap's
// colour, turned with the line.
void CVectorLine::DrawCapShape(const Cap& cap, bool atBegin) {
    // Uses the full line's end, not the shortened one that DrawPenLine received, so the shape
    // covers the gap left for it.
    const double x = atBegin ? m_current[0] : m_current[2], y = atBegin ? m_current[1] : m_current[3];
    const double angle = std::atan2(m_current[3] - m_current[1], m_current[2] - m_current[0]);
    // The full extent of the shape: width 10 and size 2 give 20. Widths below 2 count as 2, as
    // they do in CapInset, so that shape and inset fit together.
    const double e = std::max(2.0, m_width) * cap.size;
    switch (cap.type) {
        case kCapRound:
        case kCapRoundAnchor:
            m_window->FillCircle(x, y, e / 2, cap.colour);
            return;
        case kCapSquare:
        case kCapSquareAnchor:
            m_window->FillRectangle(x - e / 2, y - e / 2, e, e, cap.colour, kw::AngleRad(angle));
            return;
        case kCapDiamond:
        case kCapDiamondAnchor: {
            // A diamond is a square turned by a further eighth of a circle, so its side is chosen
            // to make the diagonal e: for e = 20 the side is about 14.14 and the corners lie 10
            // from the end point.
            const double side = e / 1.4142135623;
            m_window->FillRectangle(x - side / 2, y - side / 2, side, side, cap.colour,
                                    kw::AngleRad(angle + static_cast<double>(kPiF32 / 4)));
            return;
        }
        case kCapArrow:
        case kCapArrowAnchor: {
            // The head is laid out as if the line ran to the right, then turned by the angle. At
            // the end point (100, 50) with e = 20, the tip is (100, 50) and the sides are (80, 40)
            // and (80, 60). At the begin the sign flips, so that the head points away from the
            // line.
            const double back = atBegin ? e : -e;
            const auto at = [](double v) { return static_cast<LONG>(TruncToInt(v)); };
            const POINT tip{at(x), at(y)};
            const POINT side1{at(x + back), at(y - e / 2)}, side2{at(x + back), at(y + e / 2)};
            m_window->FillTriangle(tip, side1, side2, cap.colour, kw::AngleRad(angle) + kw::Keyword12(x, y));
            return;
        }
        default:
            return;
    }
}

}  // namespace Corv
