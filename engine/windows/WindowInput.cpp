/*
 * Carries a drag through the mouse state: StartDrag sets the current, previous and start positions
 * to one point, EndDrag later copies that start and so relies on it, and ResetDragState touches
 * only the rectangle fields.
 */
#include "engine/windows/WindowInput.h"

namespace Corv {

void CWindowInput::StartDrag(POINT point) {
    CSpinLockGuard lock(m_mouseLock);
    m_mouse.dragX = point.x, m_mouse.dragY = point.y;
    m_mouse.dragPrevX = point.x, m_mouse.dragPrevY = point.y;
    m_mouse.dragStartX = point.x, m_mouse.dragStartY = point.y;
    m_mouse.dragEvent = 1;
}

void CWindowInput::EndDrag() {
    m_mouse.dragEndX = m_mouse.dragStartX.load();
    m_mouse.dragEndY = m_mouse.dragStartY.load();
}

void CWindowInput::ResetDragState() {
    for (int64_t& v : m_mouse.dragRect) v = 0;
    m_mouse.dragRectX = MouseState::kNoPosition;
    m_mouse.dragRectY = MouseState::kNoPosition;
    m_mouse.dragRectActive = 0;
}

}  // namespace Corv
