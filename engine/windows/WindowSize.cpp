/*
 * Cuts requested sizes to what a bitmap can hold and stores the client, canvas and smallest sizes.
 * Width and height are separate atomic stores, so another thread may briefly read a new width with
 * an old height.
 */
#include "engine/windows/WindowSize.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/BitmapLimits.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int64_t kMaxSide = Platform::kMaxBitmapSide;
constexpr int64_t kMaxPixels = Platform::kMaxBitmapBytes / 4;

int32_t Side(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

bool CWindowSize::WithinLimit(int64_t width, int64_t height) {
    // The side tests run first, so the product cannot overflow; negative sides count as 0, or two
    // of them would make a positive area.
    return width <= kMaxSide && height <= kMaxSide &&
           std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0) <= kMaxPixels;
}

SIZE CWindowSize::AtLimit(int64_t width, int64_t height) {
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    // The width is kept: 32767 x 32767 becomes 32767 x 8192 (268435456 / 32767, rounded down).
    if (width > 0 && height > 0 && width * height > kMaxPixels) height = kMaxPixels / width;
    return SIZE{Side(width), Side(height)};
}

SIZE CWindowSize::HeldInside(int64_t width, int64_t height) const {
    if (width > kMaxSide) width = CanvasWidth();
    if (height > kMaxSide) height = CanvasHeight();
    return AtLimit(width, height);
}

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
    // This only lowers the smallest size: 400 drops to 300 with a 300 canvas and stays there when
    // the canvas grows again.
    SetMin(std::min(MinWidth(), canvasWidth), std::min(MinHeight(), canvasHeight));
}

}  // namespace Corv
