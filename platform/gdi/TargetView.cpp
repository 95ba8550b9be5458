/*
 * Describes a bitmap's or window's pixels so that row y from the top is at firstRow + y * rowStep
 * in either memory order. With neither given, the pointers stay null and the sizes 0.
 */
#include "platform/gdi/TargetView.h"

#include <cairo.h>

#include "platform/display/WindowSurface.h"
#include "platform/gdi/BitmapObject.h"

namespace Corv::Platform {

CTargetView CTargetView::Of(const CBitmapObject* bitmap, CWindowSurface* window) {
    CTargetView view;
    int stride = 0;
    uint8_t* bits = nullptr;
    bool bottomUp = false;
    if (bitmap) {
        view.surface = bitmap->Surface();
        bits = bitmap->Bits();
        view.width = bitmap->Width();
        view.height = bitmap->Height();
        stride = bitmap->Stride();
        bottomUp = bitmap->BottomUp();
    } else if (window) {
        view.surface = window->Surface();
        bits = window->Bits();
        view.width = window->Width();
        view.height = window->Height();
        stride = window->Stride();
    }
    if (view.surface) cairo_surface_flush(view.surface);
    view.rowStep = bottomUp ? -ptrdiff_t{stride} : ptrdiff_t{stride};
    // For 4 bottom-up rows of 16 bytes, the top row is at bits + 48 and the step is -16.
    view.firstRow = bits && bottomUp ? bits + ptrdiff_t{stride} * (view.height - 1) : bits;
    return view;
}

}  // namespace Corv::Platform
