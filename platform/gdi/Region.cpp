/*
 * Implements region handles and a DC's clip queries on top of Cairo regions. A region's rectangles
 * are held as a shared constant object, which SelectClipRgn hands to the DC's state; the canvas
 * opened on that DC then supplies the clip whose type is reported. GetClipBox goes further for
 * window DCs and also takes away what child and sibling windows cover. Bad arguments and handles
 * are reported through the last error code.
 */
#include "platform/gdi/Region.h"

#include <cairo.h>

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/User.h"

namespace Corv::Platform {

// Takes over the caller's reference: the region is destroyed with the last shared owner, so the
// caller must not destroy it. It is const because several holders may share it; the cast is there
// only for Cairo's destroy function.
std::shared_ptr<const cairo_region_t> ShareRegion(cairo_region_t* region) {
    return std::shared_ptr<const cairo_region_t>(
        region, [](const cairo_region_t* r) { cairo_region_destroy(const_cast<cairo_region_t*>(r)); });
}

namespace {

int RegionType(const cairo_region_t* region) {
    int n = cairo_region_num_rectangles(region);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Works in the client coordinates of `client`, so the other window's screen rectangle is converted
// first. A window that is hidden or has no rectangle to give leaves the region as it was.
void SubtractWindow(cairo_region_t* region, HWND client, HWND other) {
    RECT r;
    if (!IsWindowVisible(other) || !GetWindowRect(other, &r)) return;
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(client, &corners[0]);
    ScreenToClient(client, &corners[1]);
    cairo_rectangle_int_t c{corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                            corners[1].y - corners[0].y};
    if (c.width > 0 && c.height > 0) cairo_region_subtract_rectangle(region, &c);
}

// What of a window's client area can be seen: without its visible children and, for a child
// window that clips its siblings, without the visible siblings above it. Other top-level
// windows never count as covering it.
cairo_region_t* VisibleClientRegion(HWND hwnd) {
    // Zeroed first, so a failed GetClientRect yields an empty region. The caller owns the region
    // returned and must destroy it.
    RECT client{};
    GetClientRect(hwnd, &client);
    cairo_rectangle_int_t all{0, 0, client.right, client.bottom};
    cairo_region_t* region = cairo_region_create_rectangle(&all);
    // Direct children are enough, since deeper descendants are clipped to them.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SubtractWindow(region, hwnd, child);
    auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if ((style & WS_CHILD) && (style & WS_CLIPSIBLINGS)) {
        for (HWND above = GetWindow(hwnd, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
            SubtractWindow(region, hwnd, above);
    }
    return region;
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // Cairo's rectangles hold a width: keep coordinates where the width cannot overflow.
    constexpr int kLimit = 1 << 27;
    // Widths then reach at most 2^28, which fits an int.
    left = std::clamp(left, -kLimit, kLimit);
    top = std::clamp(top, -kLimit, kLimit);
    right = std::clamp(right, -kLimit, kLimit);
    bottom = std::clamp(bottom, -kLimit, kLimit);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    // A rectangle without area still makes a valid handle, to an empty region.
    cairo_rectangle_int_t r{left, top, right - left, bottom - top};
    cairo_region_t* region =
        (r.width > 0 && r.height > 0) ? cairo_region_create_rectangle(&r) : cairo_region_create();
    // Cairo signals failed allocation through the status of the object it returns, not by a null
    // pointer.
    if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(region);
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto object = std::make_shared<CRegionObject>(ShareRegion(region));
    return CHandleTable::ToHandle<HRGN>(InsertGdiHandle(object));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Right and bottom edges are outside: in a region from 0 to 10, x = 9 is in and x = 10 is not.
BOOL PtInRegion(HRGN handle, int x, int y) {
    auto region = CHandleTable::FindAs<CRegionObject>(handle, HandleKind::Region);
    if (!region) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return cairo_region_contains_point(region->Region().get(), x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC dc, HRGN handle) {
    auto object = CDcObject::Find(dc);
    std::shared_ptr<CRegionObject> region;
    if (handle) region = CHandleTable::FindAs<CRegionObject>(handle, HandleKind::Region);
    // Both handles are checked before the DC is touched, so a bad one leaves the old clip in
    // place. A null region handle is valid and removes the clip.
    if (!object || (handle && !region)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    auto rectangles = region ? region->Region() : nullptr;
    object->Update([&](CDcState& s) { s.clip = rectangles; });
    CCanvas canvas;
    // Opened after the update so that the new clip is the one read. If no canvas can be had, the
    // answer describes the region alone, or is SIMPLEREGION when the clip was removed.
    if (!canvas.Open(dc, CanvasUse::Read)) return rectangles ? RegionType(rectangles.get()) : SIMPLEREGION;
    const auto& clip = canvas.Clip();
    return clip.empty() ? NULLREGION : clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipBox(HDC dc, LPRECT box) {
    if (!box) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    auto object = CDcObject::Find(dc);
    // Stays null for other DC types, which have no windows covering them. Once made, it has to be
    // destroyed on each way out.
    cairo_region_t* visible =
        object && object->Type() == DcType::Window ? VisibleClientRegion(object->Window()) : nullptr;
    CCanvas canvas;
    if (!canvas.Open(dc, CanvasUse::Read)) {
        if (visible) cairo_region_destroy(visible);
        return ERROR;
    }
    cairo_region_t* region = cairo_region_create();
    for (const RECT& c : canvas.Clip()) {
        cairo_rectangle_int_t r{c.left, c.top, c.right - c.left, c.bottom - c.top};
        cairo_region_union_rectangle(region, &r);
    }
    if (visible) {
        cairo_region_intersect(region, visible);
        cairo_region_destroy(visible);
    }
    cairo_rectangle_int_t e;
    // The box bounds all pieces, while the type tells whether there are several. In a 100 x 100
    // client area with an otherwise full clip, a child over the top 40 rows gives (0, 40, 100,
    // 100) and SIMPLEREGION; one in the middle gives the full box and COMPLEXREGION. An empty
    // region gives a box without area and NULLREGION.
    cairo_region_get_extents(region, &e);
    *box = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    int type = RegionType(region);
    cairo_region_destroy(region);
    return type;
}

// Answers ERROR for any window and leaves the region untouched; in the Windows API that value also
// covers a window with no region set.
int GetWindowRgn(HWND, HRGN) {
    return ERROR;
}
