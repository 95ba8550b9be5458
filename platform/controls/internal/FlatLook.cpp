/*
 * Derives the controls' palette by mixing system colours, and draws the plain shapes the controls
 * are built from. The palette functions cache nothing and read GetSysColor on each call, so a
 * changed system colour shows at the next paint. The drawing helpers own the brushes and pens they
 * create and delete them before returning; the DC gets its previous objects back.
 */
#include "platform/controls/internal/FlatLook.h"

#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"

namespace Corv::Platform {

// Blends each 8-bit channel in signed arithmetic, so it can go down as well as up: from 200 to 100
// at 30 percent gives 170. Keep percent within 0 to 100, because a channel outside one byte would
// spill into its neighbour.
COLORREF MixColour(COLORREF a, COLORREF b, int percent) {
    auto channel = [&](int shift) {
        int from = static_cast<int>((a >> shift) & 0xFF), to = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<COLORREF>(from + (to - from) * percent / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

COLORREF CFlatLook::Accent() {
    return GetSysColor(COLOR_HIGHLIGHT);
}
COLORREF CFlatLook::AccentDark() {
    // Mixing towards black keeps the hue: a channel at 255 drops to 179.
    return MixColour(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 0), 30);
}
COLORREF CFlatLook::AccentLight() {
    return MixColour(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW), 80);
}
COLORREF CFlatLook::Face() {
    return MixColour(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), 20);
}
COLORREF CFlatLook::Border() {
    return MixColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNTEXT), 15);
}
COLORREF CFlatLook::DisabledFace() {
    return GetSysColor(COLOR_BTNFACE);
}
COLORREF CFlatLook::DisabledBorder() {
    return MixColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), 50);
}
COLORREF CFlatLook::Track() {
    return MixColour(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), 25);
}
COLORREF CFlatLook::Thumb() {
    // Track and thumb lie on the same scale from face to shadow, the track at 25 percent and the
    // thumb at 70, so they differ as long as those two system colours do.
    return MixColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), 30);
}
COLORREF CFlatLook::Glyph() {
    return MixColour(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW), 60);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    // Callers may pass empty or inverted rectangles, such as an arrow area of size 0; they draw
    // nothing.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour, int width) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = rect;
    // Draws one-pixel rings from the outside in and stops when the rectangle is used up: a 5 by 5
    // rectangle with width 4 gets three rings.
    for (int i = 0; i < width && r.left < r.right && r.top < r.bottom; ++i) {
        FrameRect(dc, &r, brush);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    DeleteObject(brush);
}

// Sets the pixels outright instead of inverting them, so drawing the frame a second time does not
// remove it; the background has to be repainted.
void DrawFocusFrame(HDC dc, const RECT& rect, COLORREF colour) {
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2) return;
    for (LONG x = rect.left; x < rect.right; x += 2) {
        SetPixel(dc, x, rect.top, colour);
        SetPixel(dc, x, rect.bottom - 1, colour);
    }
    for (LONG y = rect.top; y < rect.bottom; y += 2) {
        SetPixel(dc, rect.left, y, colour);
        SetPixel(dc, rect.right - 1, y, colour);
    }
}

void DrawArrowGlyph(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A 16 by 16 rectangle gives size 4, a base reaching 4 pixels to each side of the centre.
    int size = std::max(2, std::min(width, height) / 4);  // half the base of the triangle
    int cx = rect.left + width / 2, cy = rect.top + height / 2;
    POINT points[3];
    switch (direction) {
        case ArrowDirection::Up:
            points[0] = {cx - size, cy + size / 2};
            points[1] = {cx + size, cy + size / 2};
            points[2] = {cx, cy - size / 2 - 1};
            break;
        case ArrowDirection::Down:
            points[0] = {cx - size, cy - size / 2};
            points[1] = {cx + size, cy - size / 2};
            points[2] = {cx, cy + size / 2 + 1};
            break;
        case ArrowDirection::Left:
            points[0] = {cx + size / 2, cy - size};
            points[1] = {cx + size / 2, cy + size};
            points[2] = {cx - size / 2 - 1, cy};
            break;
        case ArrowDirection::Right:
            points[0] = {cx - size / 2, cy - size};
            points[1] = {cx - size / 2, cy + size};
            points[2] = {cx + size / 2 + 1, cy};
            break;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    // Polygon draws its outline with the selected pen, so the pen needs the fill colour too, or
    // the edge would show whatever pen the DC held.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    // The old objects go back first, because a brush or pen must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace Corv::Platform
