#include "platform/gdi/Region.h"

#include <cairo.h>

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/GdiObject.h"

namespace Corv::Platform {
namespace {

std::shared_ptr<const cairo_region_t> MakeRegion(cairo_region_t* region) {
    return std::shared_ptr<const cairo_region_t>(
        region, [](const cairo_region_t* r) { cairo_region_destroy(const_cast<cairo_region_t*>(r)); });
}

int RegionType(const cairo_region_t* region) {
    int n = cairo_region_num_rectangles(region);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ClipType(const std::vector<RECT>& rects) {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // Cairo's rectangles hold a width: keep coordinates where the width cannot overflow.
    constexpr int kLimit = 1 << 27;
    left = std::clamp(left, -kLimit, kLimit);
    top = std::clamp(top, -kLimit, kLimit);
    right = std::clamp(right, -kLimit, kLimit);
    bottom = std::clamp(bottom, -kLimit, kLimit);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    cairo_rectangle_int_t r{left, top, right - left, bottom - top};
    cairo_region_t* region =
        (r.width > 0 && r.height > 0) ? cairo_region_create_rectangle(&r) : cairo_region_create();
    if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(region);
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto object = std::make_shared<CRegionObject>(MakeRegion(region));
    return CHandleTable::ToHandle<HRGN>(CHandleTable::Insert(object));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    auto region = CHandleTable::FindAs<CRegionObject>(handle, HandleKind::Region);
    if (!region) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return cairo_region_contains_point(region->region.get(), x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC dc, HRGN handle) {
    auto object = CDcObject::Find(dc);
    std::shared_ptr<CRegionObject> region;
    if (handle) region = CHandleTable::FindAs<CRegionObject>(handle, HandleKind::Region);
    if (!object || (handle && !region)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    // Regions never change after creation, so sharing one is as good as a copy.
    object->Update([&](CDcState& s) { s.clip = region ? region->region : nullptr; });
    CCanvas canvas;
    if (!canvas.Open(dc)) return region ? RegionType(region->region.get()) : SIMPLEREGION;
    return ClipType(canvas.Clip());
}

int GetClipBox(HDC dc, LPRECT box) {
    if (!box) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return ERROR;
    const auto& rects = canvas.Clip();
    if (rects.empty()) {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT r = rects[0];
    for (const RECT& c : rects) {
        r.left = std::min(r.left, c.left);
        r.top = std::min(r.top, c.top);
        r.right = std::max(r.right, c.right);
        r.bottom = std::max(r.bottom, c.bottom);
    }
    *box = r;
    return ClipType(rects);
}

int GetWindowRgn(HWND, HRGN) {
    return ERROR;
}
