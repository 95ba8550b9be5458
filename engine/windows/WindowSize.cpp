#include "engine/windows/WindowSize.h"

#include "platform/win32.h"

namespace Corv {

void CWindowSize::ReadClient(HWND window) {
    GetClientRect(window, &m_clientRect);
    m_clientWidth = m_clientRect.right;
    m_clientHeight = m_clientRect.bottom;
}

void CWindowSize::ReadClientRect(HWND window) {
    GetClientRect(window, &m_clientRect);
}

void CWindowSize::FitCanvas(int32_t width, int32_t height, bool growOnly) {
    if (growOnly) {
        if (width > m_canvasWidth) m_canvasWidth = width;
        if (height > m_canvasHeight) m_canvasHeight = height;
    } else {
        m_canvasWidth = width;
        m_canvasHeight = height;
    }
    if (m_minWidth > m_canvasWidth) m_minWidth = m_canvasWidth;
    if (m_minHeight > m_canvasHeight) m_minHeight = m_canvasHeight;
}

}  // namespace Corv
