// CWindow::ClampToDesktop: whether a window sticks out of the desktop (or of a reference window) by
// more than its margins, moving it back and marking it red as the mode asks.
#include <algorithm>

#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Sets the red component of every pixel of the window's back buffer within width x height, under
// the drawing lock; then one paced update shows it.
void MarkRed(CEngineWindow& data, int32_t width, int32_t height) {
    {
        CDrawLock lock(data, kLockShape);
        if (!lock) return;
        CDrawingSurface& surface = data.Surface();
        uint32_t* bits = surface.DibBits();
        if (bits == nullptr) return;
        GdiFlush();  // drawing queued on the surface lands before the pixels are read
        const int32_t rows = std::min(height, surface.DibHeight());
        const int32_t columns = std::min(width, surface.DibWidth());
        const size_t stride = static_cast<size_t>(surface.DibStride() / 4);
        for (int32_t y = 0; y < rows; ++y) {
            uint32_t* row = bits + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < columns; ++x) row[x] |= 0x00FF0000u;
        }
        data.Updates().MarkDrawn();
    }
    data.PacedUpdate(0, false, false);
}

}  // namespace

bool CWindow::ClampToDesktop(CWindow* reference, int32_t marginX, int32_t marginY, int32_t mode,
                             IPositionReceiver* receiver) {
    if (!Usable()) return false;
    const PackedPair position = GetWindowPos();
    int64_t x = PackedLow(position), y = PackedHigh(position);
    RECT box{};
    GetWindowRect(m_hwnd, &box);
    const int64_t width = int64_t{box.right} - box.left, height = int64_t{box.bottom} - box.top;

    // The area, and the offset that turns the window's position into the area's coordinates.
    int64_t areaWidth = 0, areaHeight = 0;
    POINT offset{0, 0};
    if (reference == nullptr) {
        RECT desktop{};
        GetClientRect(GetDesktopWindow(), &desktop);
        areaWidth = desktop.right - desktop.left;
        areaHeight = desktop.bottom - desktop.top;
        if ((GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD) != 0) ClientToScreen(::GetParent(m_hwnd), &offset);
        x += offset.x;
        y += offset.y;
    } else {
        RECT area{};
        if (reference->Usable()) GetWindowRect(reference->m_hwnd, &area);
        areaWidth = int64_t{area.right} - area.left;
        areaHeight = int64_t{area.bottom} - area.top;
    }

    const bool outside = x + marginX < 0 || y + marginY < 0 || x + width - marginX > areaWidth ||
                         y + height - marginY > areaHeight;
    if (!outside) return false;
    if (mode == 1 || mode == 2) {
        const auto clamp = [](int64_t v, int64_t limit) {
            return static_cast<int32_t>(
                std::clamp<int64_t>(std::min(std::max(v, int64_t{0}), limit), INT32_MIN, INT32_MAX));
        };
        const int32_t newX = clamp(x, areaWidth - width), newY = clamp(y, areaHeight - height);
        if (receiver != nullptr)
            receiver->SetLocation(newX, newY);
        else
            SetPos(newX - offset.x, newY - offset.y);  // back into the parent's coordinates
    }
    if (mode == 0 || mode == 2) MarkRed(*m_data, static_cast<int32_t>(width), static_cast<int32_t>(height));
    return true;
}

}  // namespace Corv
