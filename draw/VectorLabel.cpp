// The label of a vector: its font, its place along the line (justification, cap allowances,
// offsets, which side of the line), its angle (along the line, or turned, kept upright on request)
// and its drawing through the window's anti-aliased text.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw/VectorLine.h"
#include "options/KeywordConstructors.h"
#include "window/Window.h"
#include "window/WindowTextAAPlaced.h"

namespace Corv {

namespace {

constexpr double kPiF = 3.1415927410125732;  // the single-precision pi

// Horizontal mode l and the factors o (which side of the line) and m (how much of the box height)
// of each justification code.
struct JustRow {
    int mode;
    double o;
    double m;
};

JustRow JustOf(int32_t code) {
    switch (code) {
        case 0:
            return {2, 1, 1};
        case 1:
            return {0, 1, 1};
        case 2:
            return {1, 1, 1};
        case 3:
            return {3, 1, 1};
        case 4:
            return {4, 1, 1};
        case 6:
            return {0, -1, 0};
        case 7:
            return {1, -1, 0};
        case 8:
            return {3, -1, 0};
        case 9:
            return {4, -1, 0};
        case 10:
            return {2, 0, 0.5};
        case 11:
            return {0, 0, 0.5};
        case 12:
            return {1, 0, 0.5};
        case 13:
            return {3, 0, 0.5};
        case 14:
            return {4, 0, 0.5};
        default:
            return {2, -1, 0};
    }
}

// How much of the line an end's cap takes from the label's room (negative: gives room).
double CapAllowance(int32_t type, double width, double size) {
    const double a = std::max(2.0, width) * size / 2;
    switch (type) {
        case kCapArrowAnchor:
            return 2 * a;
        case kCapFlat:
            return -a / 2;
        case kCapRound:
        case kCapSquare:
        case kCapDiamond:
            return -a;
        default:
            return a;
    }
}

// The size of the box a w x h rectangle fills when turned by `angle`.
void TurnedBox(double w, double h, double angle, double& bw, double& bh) {
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = 1.7976931348623157e308, maxX = -1.7976931348623157e308;
    double minY = minX, maxY = maxX;
    for (const auto& [x, y] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
        const double tx = x * c - y * s, ty = x * s + y * c;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    bw = maxX - minX;
    bh = maxY - minY;
}

constexpr double kTextSizeFactors[] = {0.6, 0.8, 1.0, 1.15, 1.25, 1.4, 1.9};

}  // namespace

LabelPlace PlaceLabel(const LabelLayout& in) {
    const double c = std::atan2(in.y2 - in.y1, in.x2 - in.x1);
    double h = in.orientation == 1 ? -kPiF / 2 : in.orientation == 2 ? kPiF / 2 : 0;
    if (!in.staticOrientation) h += c;
    double bw = 0, bh = 0;
    TurnedBox(in.textWidth, in.textHeight, h - c, bw, bh);

    const JustRow just = JustOf(in.justification);
    const double beginRoom = CapAllowance(in.beginType, in.width, in.beginSize);
    const double endRoom = CapAllowance(in.endType, in.width, in.endSize);
    const double length = std::hypot(in.x2 - in.x1, in.y2 - in.y1);
    const double n = length - (beginRoom + endRoom);
    double along = n / 2 - bw / 2;
    if (just.mode == 0) along = 0;
    if (just.mode == 1 && along > 0) along -= (n - along - bw) / 2;
    if (just.mode == 3) along = n - bw;
    if (just.mode == 4 && along > 0) along += (n - along - bw) / 2;

    // The box laid out on the unturned line through the midpoint, then turned about it by c.
    const double mx = (in.x1 + in.x2) / 2, my = (in.y1 + in.y2) / 2;
    const double left = mx - length / 2 + along + beginRoom + in.padAlong;
    const double top = my - just.o * in.width / 2 - just.m * bh + in.padAcross;
    const double cc = std::cos(c), sc = std::sin(c);
    double sumX = 0, sumY = 0;
    for (const auto& [x, y] :
         {std::pair{left, top}, {left + bw, top}, {left + bw, top + bh}, {left, top + bh}}) {
        sumX += mx + (x - mx) * cc - (y - my) * sc;
        sumY += my + (y - my) * cc + (x - mx) * sc;
    }
    if (in.upright && !in.staticOrientation) {
        if (h <= -kPiF / 2) h += kPiF;
        if (h >= kPiF / 2) h += kPiF;
    }
    LabelPlace place;
    place.x = static_cast<int32_t>(sumX / 4 - in.textWidth / 2.0);
    place.y = static_cast<int32_t>(sumY / 4 - in.textHeight / 2.0);
    place.angle = h;
    return place;
}

std::string CVectorLine::LabelFont() const {
    if (!m_label.font.empty()) return m_label.font;
    const int32_t code = std::clamp(m_label.textSize, 0, 6);
    const double size = std::max(15.0, (0.6791 * m_width + 14.32) * m_label.scale) * kTextSizeFactors[code];
    return "Arial," + std::to_string(static_cast<int64_t>(std::min(size, 1e6)));
}

// Measured and drawn in one pass of the window's anti-aliased text: one font look-up and one GDI+
// graphics for both.
void CVectorLine::DrawLabel() {
    if (m_label.text == nullptr || *m_label.text == 0) return;
    const std::string font = LabelFont();
    const int32_t opacity = std::clamp(m_label.opacity, 0, 255);
    WriteAAPlaced(
        *m_window, m_label.text, kw::Font(font.c_str()) + kw::Opacity(opacity) + kw::fgColor(m_label.colour),
        [this](int32_t width, int32_t height) {
            const LabelLayout layout{
                m_current[0],    m_current[1],          m_current[2],        m_current[3],
                m_width,         m_begin.type,          m_end.type,          m_begin.size,
                m_end.size,      m_label.justification, m_label.orientation, m_label.staticOrientation,
                m_label.upright, m_label.padAlong,      m_label.padAcross,   width,
                height};
            const LabelPlace place = PlaceLabel(layout);
            return AATextPlace{place.x, place.y, place.angle};
        });
}

}  // namespace Corv
