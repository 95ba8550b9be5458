/*
 * Does the arithmetic for zooming and panning a bitmap in a window. PollZoomInput turns mouse
 * input into changes of a ZoomState, PlaceImage corrects that state and finds where the image
 * goes, and DrawZoomedImage paints the result. The origin centres the image and the pan is an
 * offset from it, so Rescale must follow each change of zoom or window size before the origin is
 * used.
 */
#include "tools/imageview/ZoomModel.h"

#include <algorithm>
#include <cmath>

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "window/Window.h"

namespace Corv {

namespace {

// A coordinate or length for the drawing calls: truncated toward zero and kept inside int32.
int32_t ToPixels(double value) {
    // Converting NaN or a double beyond int32 to an integer is undefined, hence this test and the
    // clamp.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

}  // namespace

void ZoomState::SetWindowSize(int32_t width, int32_t height) {
    windowWidth = width;
    windowHeight = height;
    centreX = width / 2;
    centreY = height / 2;
}

void ZoomState::Rescale() {
    scaledWidth = bitmapWidth * zoom;
    scaledHeight = bitmapHeight * zoom;
    originX = centreX - scaledWidth * 0.5;
    originY = centreY - scaledHeight * 0.5;
}

void ZoomState::SetZoomAt(double newZoom, int32_t x, int32_t y) {
    if (!std::isfinite(newZoom)) return;
    // The bitmap pixel under the mouse must be found with the old zoom and origin, before Rescale
    // replaces them.
    const double column = std::trunc((x - (panX + originX)) / zoom);
    const double row = std::trunc((y - (panY + originY)) / zoom);
    zoom = std::max(newZoom, 0.1);
    zoom = std::max(zoom, minZoom);
    Rescale();
    const bool onBitmap = column >= 0 && column < bitmapWidth && row >= 0 && row < bitmapHeight;
    if (panOnlyOnBitmap && !onBitmap) return;
    // Puts that pixel back under the mouse. With a window 800 wide, a bitmap 1000 wide, zoom 1 and
    // no pan, x 600 is column 700. At zoom 2 the origin is -600 and the pan becomes -200, so
    // column 700 lands at -800 + 1400 = 600.
    panX = (scaledWidth * 0.5 - column * zoom) + (x - windowWidth * 0.5);
    panY = (scaledHeight * 0.5 - row * zoom) + (y - windowHeight * 0.5);
}

void ZoomState::ResetToFit() {
    ClearPanAndDrag();
    zoom = fitZoom;
    Rescale();
}

ZoomPlacement PlaceImage(ZoomState& s, bool& moving, bool minStopsMoving) {
    if (s.zoom <= s.minZoom) {
        s.zoom = s.minZoom;
        if (minStopsMoving) moving = false;
    }
    // Snaps to exact size near 100%: 1.04 becomes 1. A wheel step of 0.1 is large enough to leave
    // this range again.
    if (s.zoom >= 0.95 && s.zoom <= 1.05) s.zoom = 1.0;
    s.Rescale();
    ZoomPlacement p;
    p.left = s.Left();
    p.top = s.Top();
    const double right = std::trunc(s.scaledWidth + p.left), bottom = std::trunc(s.scaledHeight + p.top);
    const double width = s.windowWidth, height = s.windowHeight;
    // Judged before the corrections below, and an edge that just touches the window counts too.
    p.uncovered = p.left >= 0 || p.top >= 0 || right <= width || bottom <= height;
    // Each axis moves the other axis's drag into its pan before it clears the drag, so the image
    // stays where the drag put it on that axis.
    if ((p.left >= 0 && right <= width) || s.scaledWidth < width) {
        s.panY += s.dragY, s.panX = 0, s.dragX = s.dragY = 0;
        p.left = s.originX;
        p.dragEnded = true;
    } else if (p.left > 0) {
        s.panY += s.dragY, s.dragX = s.dragY = 0, s.panX = -s.originX;
        p.left = 0;
        p.dragEnded = true;
    } else if (right < width) {
        // Closes a gap on the right. In a window 800 wide, an image 1000 wide at -300 ends at 700;
        // it moves to -200, and with an origin of -100 the pan becomes -100.
        s.panY += s.dragY, s.dragX = s.dragY = 0, s.panX = width - s.scaledWidth - s.originX;
        p.left = -(s.scaledWidth - width);
        p.dragEnded = true;
    }
    // If the horizontal case has already cleared the drag, the dragX added below is zero, so
    // nothing is counted twice.
    if ((p.top >= 0 && bottom <= height) || s.scaledHeight < height) {
        s.panX += s.dragX, s.panY = 0, s.dragX = s.dragY = 0;
        p.top = s.originY;
        p.dragEnded = true;
    } else if (p.top > 0) {
        s.panX += s.dragX, s.dragX = s.dragY = 0, s.panY = -s.originY;
        p.top = 0;
        p.dragEnded = true;
    } else if (bottom < height) {
        s.panX += s.dragX, s.dragX = s.dragY = 0, s.panY = height - s.scaledHeight - s.originY;
        p.top = -(s.scaledHeight - height);
        p.dragEnded = true;
    }
    return p;
}

ZoomInput PollZoomInput(CWindow& window, ZoomState& s, bool force) {
    ZoomInput input;
    if (window.MouseDragEvent(0)) {
        window.CaptureMouse();
        const PackedPair at = window.MouseDragPos(), from = window.GetMouseDragStartPos();
        // The whole distance from the start of the drag, so it is assigned, not added up; it joins
        // the pan only when the drag ends.
        s.dragX = PackedLow(at) - PackedLow(from);
        s.dragY = PackedHigh(at) - PackedHigh(from);
        force = input.moving = true;
    }
    if (window.MouseDragEnded(0)) {
        window.CaptureRelease();
        s.panX += s.dragX, s.panY += s.dragY;
        s.dragX = s.dragY = 0;
        force = true;
    }
    int32_t steps = 0;
    if (window.MouseWheelMoved(&steps, 0)) {
        const PackedPair mouse = window.GetMousePos();
        s.SetZoomAt(s.zoom + steps / 10.0, PackedLow(mouse), PackedHigh(mouse));
        force = input.moving = true;
    }
    if (window.MouseRClicked(0)) {
        s.ResetToFit();
        force = true;
    }
    input.redraw = force || s.interactive;
    return input;
}

void DrawZoomedImage(CWindow& window, const CBitmap& bitmap, const ZoomState& s, const ZoomPlacement& p) {
    // An image that covers the window paints over everything, so the background is drawn only when
    // some of it may show.
    if (p.uncovered) window.Cls(RgbColor{64, 64, 64}, RgbColor{32, 32, 32});
    window.StretchBitmap(bitmap, PackPair(ToPixels(p.left), ToPixels(p.top)),
                         PackPair(ToPixels(s.scaledWidth), ToPixels(s.scaledHeight)));
}

}  // namespace Corv
