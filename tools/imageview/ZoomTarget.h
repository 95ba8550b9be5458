// IZoomTarget: what a zoom box's image zoomer needs of the view it links to (an image view's
// CQuickZoomer, the left pane of a before/after view): its zoom model, window and bitmap, its poll
// and its redraw. Called on the GUI thread only.
#pragma once

#include "tools/imageview/ZoomModel.h"

namespace Corv {

class CBitmap;
class CWindow;

class IZoomTarget {
public:
    virtual ZoomState& Zoom() = 0;
    // Null when the view has no open window.
    virtual CWindow* TargetWindow() = 0;
    virtual const CBitmap* TargetBitmap() const = 0;
    virtual bool TargetValid() = 0;
    // Applies the window's mouse input; whether it redrew.
    virtual bool PollMouse(bool force) = 0;
    virtual void Redraw(bool moving, bool forceUpdate) = 0;

protected:
    ~IZoomTarget() = default;
};

}  // namespace Corv
