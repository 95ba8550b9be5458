// DrawTarget: what an anti-aliased shape call needs of the window it draws on, gathered once at
// the start of the call. CWindow fills one from itself (its validity, its GDI+ holder, its engine
// window and its drawing defaults); tests and benchmarks fill one over a bare memory DC.
//
// Threads: the target lives on the caller's stack for one call. `data`'s drawing lock is taken
// around the pen, brush and drawing of the shape; its auto-update tick runs after the lock is let go.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "window/GraphicsHolder.h"

namespace Corv {

class CEngineWindow;

// A default gradient area of a window (one of its drawing defaults): x, y, width, height and an
// angle in degrees; not set while x is INT_MIN.
struct GradientArea {
    int32_t x = INT32_MIN;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float angleDeg = 0;

    bool IsSet() const { return x != INT32_MIN; }
};

struct DrawTarget {
    bool usable = false;                 // the window passed its validity guard
    GraphicsHolder* graphics = nullptr;  // the window's GDI+ holder
    CEngineWindow* data = nullptr;       // draw lock and auto-update tick; null for a bare DC
    int32_t penWidth = 1;                // the window's pen width
    COLORREF drawColor = 0;              // the window's drawing colour (outline of filled shapes)
    int32_t drawOpacity = 255;           // below 255: the opacity of shapes without kw::Opacity
    int32_t clientWidth = 0;             // the area of a window gradient given as -1, -1
    int32_t clientHeight = 0;
    GradientArea fillGradient;  // the window's default gradient areas
    GradientArea penGradient;
    Gdiplus::WrapMode wrapMode = Gdiplus::WrapModeTileFlipXY;  // of every gradient brush

    // Whether the target can be drawn on: usable, with a graphics.
    bool CanDraw() const { return usable && graphics != nullptr && graphics->graphics != nullptr; }
};

// The one entry of CWindow's shape calls: fills a target from the window (CWindow::GetDrawTarget)
// and runs the worker on it; false, without running the worker, when the window gives none.
template <typename Window, typename Worker>
bool DrawOnWindow(Window& window, Worker&& worker) {
    DrawTarget target;
    return window.GetDrawTarget(target) && worker(target);
}

}  // namespace Corv
