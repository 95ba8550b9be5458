/*
 * Paints the button parts of the flat theme with cairo onto the surface behind a device context.
 * DrawThemeBackground checks its arguments, takes colours and sizes from LookUpPart, and borrows
 * the surface with AcquireDcTarget, which must be paired with ReleaseDcTarget. PrepareContext then
 * sets clip and coordinates, so the drawing helpers work in logical units throughout. Borders are
 * not stroked: each shape is filled in the border colour and then again, smaller, in the face
 * colour.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/DcTarget.h"
#include "platform/theme/ThemeLook.h"
#include "platform/theme/UxTheme.h"

namespace Corv::Platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// User space = the DC's logical coordinates (pixel x covers [x, x + 1)), clipped by its region.
void PrepareContext(cairo_t* cr, const CDcTarget& target) {
    // The region is added before the matrix is set, so its rectangles count as surface pixels;
    // cairo keeps a clip in place when the matrix changes later. A region without rectangles clips
    // everything away.
    if (target.clip) {
        int n = cairo_region_num_rectangles(target.clip);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(target.clip, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);
    }
    int height = cairo_image_surface_get_height(target.surface);
    cairo_matrix_t m;
    // Flipped, y grows upwards: with height 100 and originY 10, logical y 0 lands on row edge 90
    // and y 20 on 70.
    if (target.flipY)
        cairo_matrix_init(&m, 1, 0, 0, -1, target.originX, height - target.originY);
    else
        cairo_matrix_init(&m, 1, 0, 0, 1, target.originX, target.originY);
    cairo_set_matrix(cr, &m);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a shape 4 wide gets radius 2 instead of 3.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to any earlier current point with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void DrawPushButton(cairo_t* cr, const RECT& rect, const CPartLook& look) {
    double w = rect.right - rect.left, h = rect.bottom - rect.top, b = look.borderWidth;
    if (w <= 0 || h <= 0) return;
    RoundedRectangle(cr, rect.left, rect.top, w, h, 3);
    SetColor(cr, look.border);
    cairo_fill(cr);
    // A button too small for any face stays a plain patch of border colour.
    if (w > 2 * b && h > 2 * b) {
        // The inner radius shrinks with the border: 2.5 for a width of 1, 2 for a width of 2.
        RoundedRectangle(cr, rect.left + b, rect.top + b, w - 2 * b, h - 2 * b, 3 - b / 2);
        SetColor(cr, look.face);
        cairo_fill(cr);
    }
}

void DrawGlyph(cairo_t* cr, int part, const RECT& rect, const CPartLook& look) {
    // At the left of the rectangle, centred vertically, on whole pixels.
    const double s = kThemeGlyphSize;
    // Integer division keeps y whole: in a rectangle 20 high the glyph starts (20 - 13) / 2 = 3
    // below the top.
    double x = rect.left, y = rect.top + (rect.bottom - rect.top - kThemeGlyphSize) / 2;
    if (part == BP_CHECKBOX) {
        cairo_rectangle(cr, x, y, s, s);
        SetColor(cr, look.border);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 1, y + 1, s - 2, s - 2);
        SetColor(cr, look.face);
        cairo_fill(cr);
        if (look.checked) {
            cairo_move_to(cr, x + 3, y + 6.5);
            cairo_line_to(cr, x + 5.5, y + 9);
            cairo_line_to(cr, x + 10, y + 3.5);
            cairo_set_line_width(cr, 1.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(cr, look.mark);
            cairo_stroke(cr);
        }
        return;
    }
    // Only the radio button gets here, as LookUpPart refuses other parts.
    double cx = x + s / 2, cy = y + s / 2;
    cairo_arc(cr, cx, cy, s / 2, 0, 2 * kPi);
    SetColor(cr, look.border);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, s / 2 - 1, 0, 2 * kPi);
    SetColor(cr, look.face);
    cairo_fill(cr);
    if (look.checked) {
        cairo_arc(cr, cx, cy, 3, 0, 2 * kPi);
        SetColor(cr, look.mark);
        cairo_fill(cr);
    }
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
    // The checks come before the surface is acquired, so these early returns have nothing to
    // release.
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CPartLook look;
    if (!rect || !LookUpPart(part, state, &look)) return E_INVALIDARG;
    CDcTarget target;
    if (!AcquireDcTarget(dc, &target)) return E_HANDLE;
    cairo_t* cr = cairo_create(target.surface);
    PrepareContext(cr, target);
    if (clip) {
        // Added under the logical matrix, and cairo intersects it with the region set before, so
        // it can only narrow the drawing area.
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    if (part == BP_PUSHBUTTON)
        DrawPushButton(cr, *rect, look);
    else
        DrawGlyph(cr, part, *rect, look);
    // The context goes first, as it refers to the surface that is given back next.
    cairo_destroy(cr);
    ReleaseDcTarget(dc, &target, nullptr);
    return S_OK;
}
