#include "engine/windows/WindowSize.h"

#include <algorithm>

#include "platform/win32.h"

namespace Corv {

void CWindowSize::ReadClient(HWND window) {
    GetClientRect(window, &m_clientRect);
    m_clientWidth.store(m_clientRect.right, std::memory_order_relaxed);
    m_clientHeight.store(m_clientRect.bottom, std::memory_order_relaxed);
}

void CWindowSize::ReadClientRect(HWND window) {
    GetClientRect(window, &m_clientRect);
}

void CWindowSize::FitCanvas(int32_t width, int32_t height, bool growOnly) {
    int32_t canvasWidth = width, canvasHeight = height;
    if (growOnly) {
        canvasWidth = std::max(width, CanvasWidth());
        canvasHeight = std::max(height, CanvasHeight());
    }
    SetCanvas(canvasWidth, canvasHeight);
    SetMin(std::min(MinWidth(), canvasWidth), std::min(MinHeight(), canvasHeight));
}

}  // namespace Corv
