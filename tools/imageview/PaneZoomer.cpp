/*
 * Keeps the zoom state of a pane and draws its bitmap from it. PollMouse turns mouse input into
 * changes of the ZoomState and Redraw places and paints the image from that state; CopyViewTo
 * hands the state to another pane, which then draws itself. A pane or bitmap that fails the
 * constructor's checks leaves the object invalid, and polling and drawing then do nothing.
 */
#include "tools/imageview/PaneZoomer.h"

#include <algorithm>
#include <cmath>

#include "core/Bitmap.h"
#include "window/Window.h"

namespace Corv {

// Tries the width first and turns to the height if that overflows: 2000 by 1000 in 500 by 200
// gives 0.25, but 250 is too high, so 0.2.
double CPaneZoomer::FitRatio(double bw, double bh, int32_t width, int32_t height) {
    double ratio = width / bw;
    if (std::trunc(bh * ratio) > height) ratio = height / bh;
    return std::min(ratio, 1.0);
}

CPaneZoomer::CPaneZoomer(CWindow* pane, const CBitmap* bitmap) : m_pane(pane), m_bitmap(bitmap) {
    m_zoom.panOnlyOnBitmap = true;
    if (pane == nullptr || !pane->isValid() || bitmap == nullptr || !bitmap->isValid() || bitmap->isInvalid())
        return;
    m_zoom.bitmapWidth = bitmap->width;
    m_zoom.bitmapHeight = bitmap->height;
    const PackedPair size = pane->GetWindowSize();
    m_zoom.fitZoom = FitRatio(m_zoom.bitmapWidth, m_zoom.bitmapHeight, PackedLow(size), PackedHigh(size));
    pane->SetClientDrag(false);
    pane->SetUpdateMode(false);
    m_zoom.SetWindowSize(PackedLow(size), PackedHigh(size));
    // Has to come before the next two calls, which skip their work while the pane is invalid.
    m_invalid = false;
    ResetToFit();
    Redraw(false, false);
    pane->Show(true);
}

void CPaneZoomer::ResetToFit() {
    m_zoom.SetWindowSize(m_zoom.windowWidth, m_zoom.windowHeight);
    if (m_invalid) return;
    m_zoom.ResetToFit();
}

bool CPaneZoomer::PollMouse(bool force) {
    if (m_invalid) return false;
    const ZoomInput input = PollZoomInput(*m_pane, m_zoom, force);
    if (!input.redraw) return false;
    m_zoom.moving = input.moving;
    m_zoom.changed = true;
    Redraw(input.moving, false);
    return true;
}

void CPaneZoomer::Redraw(bool moving, bool /*forceUpdate*/) {
    if (m_invalid) return;
    const ZoomPlacement placement = PlaceImage(m_zoom, moving, false);
    if (placement.dragEnded) m_pane->ResetMouseState();
    DrawZoomedImage(*m_pane, *m_bitmap, m_zoom, placement);
    m_pane->Update();
    m_zoom.interactive = false;
}

// The other pane keeps its own bitmap size and fit zoom, and its changed flag is not set.
void CPaneZoomer::CopyViewTo(CPaneZoomer& other) {
    ZoomState& o = other.m_zoom;
    o.originX = m_zoom.originX, o.originY = m_zoom.originY;
    o.zoom = m_zoom.zoom;
    o.panX = m_zoom.panX, o.panY = m_zoom.panY;
    o.dragX = m_zoom.dragX, o.dragY = m_zoom.dragY;
    o.moving = m_zoom.moving;
    o.windowWidth = m_zoom.windowWidth, o.windowHeight = m_zoom.windowHeight;
    o.centreX = m_zoom.centreX, o.centreY = m_zoom.centreY;
    o.scaledWidth = m_zoom.scaledWidth, o.scaledHeight = m_zoom.scaledHeight;
    if (o.moving) o.interactive = false;
    other.Redraw(o.moving, false);
    if (o.moving) o.interactive = false;
}

}  // namespace Corv
