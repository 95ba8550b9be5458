// The pixels a DC draws into (its selected bitmap or its window's surface) as seen under the
// target's lock: rows top-down whatever their order in memory. Internal to the platform layer's GDI.
#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace Corv::Platform {

class CBitmapObject;
class CWindowSurface;

struct CTargetView {
    cairo_surface_t* surface = nullptr;
    uint8_t* firstRow = nullptr;  // the top row, wherever it lies in memory
    ptrdiff_t rowStep = 0;        // bytes from one row to the next, negative for a bottom-up bitmap
    int width = 0;
    int height = 0;

    // Under the target's lock: the bitmap's pixels when there is one, else the window's. Drawing
    // done through Cairo has reached the memory when this returns, so it may be drawn over directly.
    static CTargetView Of(const CBitmapObject* bitmap, CWindowSurface* window);
};

}  // namespace Corv::Platform
