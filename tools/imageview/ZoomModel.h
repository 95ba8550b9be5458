// The zoom model shared by the zoomable image window (CQuickZoomer), the before/after panes
// (CPaneZoomer) and the zoom boxes: where a bitmap lies in a window at a zoom, how the wheel, a drag
// and a right click change that, and how the image is kept inside the window when drawn.
//
// No lock: a model belongs to one window and is used on the thread that runs that window's handler
// (the GUI thread).
#pragma once

#include <cstdint>

namespace Corv {

class CBitmap;
class CWindow;

struct ZoomState {
    double minZoom = 0.1;
    double scaledWidth = 0, scaledHeight = 0;
    // Where the image's top-left corner lies when it is centred.
    double originX = 0, originY = 0;
    double fitZoom = 1.0;
    double zoom = 1.0;
    int32_t centreX = 0, centreY = 0;
    int32_t windowWidth = 0, windowHeight = 0;
    double bitmapWidth = 0, bitmapHeight = 0;
    double panX = 0, panY = 0;
    // The drag in progress: the drag position minus the point where the drag began.
    int32_t dragX = 0, dragY = 0;
    bool interactive = false;  // the moving argument of the last redraw
    bool moving = false;       // the last poll saw a drag or wheel step
    bool changed = false;      // set by every poll that redrew; the zoom box reads and clears it
    // A zoom about a point off the bitmap changes the zoom but leaves the pan (the panes).
    bool panOnlyOnBitmap = false;

    // The stored window size and the centre (half of it).
    void SetWindowSize(int32_t width, int32_t height);
    // Scaled size and centred origin from the zoom and the centre.
    void Rescale();
    // Zooms about a window point: the bitmap pixel under it stays under it (see panOnlyOnBitmap).
    // The zoom is at least 0.1 and minZoom; a non-finite zoom is ignored.
    void SetZoomAt(double newZoom, int32_t x, int32_t y);
    void SetZoomAtCentre(double newZoom) { SetZoomAt(newZoom, windowWidth / 2, windowHeight / 2); }
    void ResetToFit();
    void ClearPanAndDrag() { panX = panY = 0, dragX = dragY = 0; }
    double Left() const { return originX + panX + dragX; }
    double Top() const { return originY + panY + dragY; }
};

// Where a redraw puts the image.
struct ZoomPlacement {
    double left = 0, top = 0;
    bool uncovered = false;  // some of the window shows background
    bool dragEnded = false;  // the image was held at an edge: the window's drag must end
};

// The redraw's normalising steps: the minimum zoom (which, with minStopsMoving, clears moving),
// 0.95..1.05 snapped to 1.0, and the image kept inside the window (an image narrower or lower than
// the window centred on that axis, an edge that left the window put back to it).
ZoomPlacement PlaceImage(ZoomState& state, bool& moving, bool minStopsMoving);

// The window's mouse input applied to the model: a drag step, the end of a drag, one wheel step
// about the mouse, a right click back to the fit zoom. Whether
// a redraw is due (input came, force was given, or the last redraw was a moving one) and whether
// it is a moving one.
struct ZoomInput {
    bool redraw = false;
    bool moving = false;
};
ZoomInput PollZoomInput(CWindow& window, ZoomState& state, bool force);

// Clears the window with the background gradient when the image leaves some of it uncovered, then
// draws the bitmap stretched to its place.
void DrawZoomedImage(CWindow& window, const CBitmap& bitmap, const ZoomState& state,
                     const ZoomPlacement& placement);

}  // namespace Corv
