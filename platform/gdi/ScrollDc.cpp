/*
 * Moves a rectangle of a DC's pixels and works out which area the move left uncovered. ScrollDC
 * resolves the region handle, opens the canvas, limits the coordinates and copies the pixels at
 * equal size. The uncovered area is then computed from the same rectangles as a Cairo region,
 * because a diagonal move leaves an L shape that one RECT cannot hold.
 */
#include <cairo.h>

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/PixelSource.h"
#include "platform/gdi/Region.h"

namespace Corv::Platform {
namespace {

// Rectangles that do not meet give an inverted result (left 10, right 5), so test it with Empty
// before taking a width from it.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// The caller owns the returned region and must destroy it or pass it on.
cairo_region_t* RegionOf(const RECT& r) {
    if (Empty(r)) return cairo_region_create();
    cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
    return cairo_region_create_rectangle(&c);
}

// Coordinates are kept within this range so that moved rectangles cannot overflow.
constexpr LONG kLimit = 1 << 27;

// With edges and offsets both within 2^27, a moved edge stays within 2^28, far inside 32 bits.
RECT Limit(const RECT& r) {
    return RECT{std::clamp(r.left, -kLimit, kLimit), std::clamp(r.top, -kLimit, kLimit),
                std::clamp(r.right, -kLimit, kLimit), std::clamp(r.bottom, -kLimit, kLimit)};
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
              LPRECT update) {
    std::shared_ptr<CRegionObject> regionObject;
    // Looked up before any drawing, so a bad handle leaves the pixels untouched.
    if (updateRegion) {
        regionObject = CHandleTable::FindAs<CRegionObject>(updateRegion, HandleKind::Region);
        if (!regionObject) {
            SetLastErrorCode(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    dx = std::clamp(dx, -kLimit, kLimit);
    dy = std::clamp(dy, -kLimit, kLimit);
    RECT whole{0, 0, canvas.Width(), canvas.Height()};
    RECT from = Limit(scroll ? *scroll : whole);
    // Pixels of `from` move by (dx, dy); only destination pixels within `limit` (the clip
    // rectangle, else the scrolled rectangle itself) change.
    RECT limit = clip ? Limit(*clip) : from;
    // Scrolling rows 0 to 100 by dy = -10 without a clip gives -10 to 90, cut to 0 to 90; the copy
    // then reads from row 10 and rows 90 to 100 are uncovered.
    RECT to = Intersect(RECT{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy}, limit);
    if (!Empty(to)) {
        CPixelSource pixels = SourceOf(canvas);
        StretchPixels(canvas, to.left, to.top, to.right - to.left, to.bottom - to.top, pixels, to.left - dx,
                      to.top - dy, to.right - to.left, to.bottom - to.top);
    }
    // What the move uncovered: the scrolled area within the limit, minus where pixels landed.
    cairo_region_t* uncovered = RegionOf(Intersect(from, limit));
    cairo_region_t* landed = RegionOf(to);
    cairo_region_subtract(uncovered, landed);
    cairo_region_destroy(landed);
    if (update) {
        cairo_rectangle_int_t e;
        // The extents are the bounding box: for an L-shaped remainder they also take in pixels
        // that did receive new content.
        cairo_region_get_extents(uncovered, &e);
        *update = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    }
    if (regionObject)
        regionObject->Replace(ShareRegion(uncovered));
    else
        cairo_region_destroy(uncovered);
    return TRUE;
}
