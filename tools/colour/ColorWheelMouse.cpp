// The colour wheel's handler slots (GUI thread): presses choose what a drag moves (the ring marker
// or the triangle marker), moves update the hover highlight and the dragged marker, releases and
// lost captures end the drag.
//
// Capture calls and notifications are made with m_lock let go: releasing the capture calls
// OnCaptureChanged on this thread, and the parent's handler may call back into the wheel.
#include "tools/colour/ColorWheel.h"

namespace Corv {

POINT CColorWheelWidget::MousePosition() {
    const PackedPair p = GetMousePos();
    return {PackedLow(p), PackedHigh(p)};
}

int CColorWheelWidget::OnLButtonDown(int, int) {
    if (!m_created) return kHandlerNormal;
    const POINT p = MousePosition();
    int32_t drag = kNone;
    {
        std::lock_guard lock(m_lock);
        if (p.x < m_geometry->Width() && m_geometry->TriangleSetAt(p.x, p.y))
            m_dragMode = kTriangle;
        else if (m_geometry->OnRing(p.x, p.y, true))
            m_dragMode = kRing;
        drag = m_dragMode;
    }
    if (drag == kNone)
        CaptureRelease();
    else
        CaptureMouse();
    HandleMove();
    return kHandlerNormal;
}

int CColorWheelWidget::OnMouseMove(int, int) {
    if (m_created) HandleMove();
    return kHandlerNormal;
}

int CColorWheelWidget::OnLButtonUp(int, int) {
    if (m_created) HandleRelease();
    return kHandlerNormal;
}

// Losing the capture ends a drag as a release would; the release's own capture change is skipped.
int CColorWheelWidget::OnCaptureChanged() {
    if (m_created && !m_inRelease) HandleRelease();
    return kHandlerNormal;
}

int CColorWheelWidget::OnNotify(Corv::CWindow* sender, int) {
    if (sender == this) Compose();
    return kHandlerNormal;
}

int CColorWheelWidget::OnMoving(int, int) {
    Compose();
    return kHandlerNormal;
}

void CColorWheelWidget::HandleRelease() {
    {
        std::lock_guard lock(m_lock);
        m_dragMode = kNone;
        m_hoverMode = kNone;
    }
    m_inRelease = true;
    CaptureRelease();
    m_inRelease = false;
    HandleMove();
}

void CColorWheelWidget::HandleMove() {
    const POINT p = MousePosition();
    const int w = m_geometry->Width(), h = m_geometry->Height();
    const bool outside = p.x < 0 || p.x >= w || p.y < 0 || p.y >= h;
    if (outside && !(MouseButtonDown() && DragMode() != kNone)) CaptureRelease();
    bool notify = false;
    {
        std::lock_guard lock(m_lock);
        m_hoverMode = kNone;
        const double angle = m_geometry->HueAngleAt(p.x, p.y);
        if (m_dragMode != kRing) {
            if (m_dragMode == kTriangle || (m_dragMode == kNone && m_geometry->TriangleSetAt(p.x, p.y)))
                m_hoverMode = kTriangle;
            if (m_dragMode == kTriangle) m_marker = p;
        }
        if (m_hoverMode != kTriangle) {
            if (m_geometry->OnRing(p.x, p.y, false)) m_hoverMode = kRing;
            if (m_dragMode == kRing) m_hueAngle = angle;
        }
        if (m_hoverMode != kNone) m_override.SetNone();
        notify = UpdateValue(true);
    }
    if (notify) NotifyParent();
    Compose();
}

}  // namespace Corv
