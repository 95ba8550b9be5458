// CPaneZoomer: the zoom model of one before/after pane, a child window it does not own. It zooms
// and pans like CQuickZoomer but has no title, label, menu or handler; its poll redraws only on
// input, and a zoom about a point off the bitmap keeps the pan. GUI thread only.
#pragma once

#include "tools/imageview/ZoomTarget.h"

namespace Corv {

class CBitmap;
class CWindow;

class CPaneZoomer final : public IZoomTarget {
public:
    CPaneZoomer(CWindow* pane, const CBitmap* bitmap);

    void ResetToFit();
    bool PollMouse(bool force) override;
    void Redraw(bool moving, bool forceUpdate) override;
    // Copies this pane's view (zoom, pan, drag, size) into the other pane and redraws it there.
    void CopyViewTo(CPaneZoomer& other);
    // The fit of a pane of the given size: the whole bitmap, never enlarged.
    static double FitRatio(double bitmapWidth, double bitmapHeight, int32_t width, int32_t height);

    ZoomState& Zoom() override { return m_zoom; }
    CWindow* TargetWindow() override { return m_pane; }
    const CBitmap* TargetBitmap() const override { return m_bitmap; }
    bool TargetValid() override { return !m_invalid; }

private:
    CWindow* m_pane;
    const CBitmap* m_bitmap;
    ZoomState m_zoom;
    bool m_invalid = true;
};

}  // namespace Corv
