#include "tools/devpanel/DevBackgroundRows.h"

#include "window/Window.h"

namespace Corv {

void DevBackgroundRows::Capture(CWindow& window, int32_t top, int32_t bottom, int32_t width, int32_t key) {
    Clear();
    const PackedPair canvas = window.GetCanvasSize();
    // Rows past the canvas hold nothing to read back.
    if (top < 0 || bottom <= top || bottom > PackedHigh(canvas) || width > PackedLow(canvas)) return;
    m_rows = window.GetWindowBitmap(PackPair(0, top), PackPair(width, bottom - top));
    if (m_rows.height != bottom - top || m_rows.width != width) return Clear();
    m_top = top;
    m_key = key;
    m_canvas = canvas;
}

bool DevBackgroundRows::Copy(CWindow& window, int32_t top, int32_t bottom, int32_t key) {
    if (m_rows.pixels == nullptr || key != m_key || top < m_top || bottom > m_top + m_rows.height ||
        bottom <= top)
        return false;
    if (window.GetCanvasSize() != m_canvas) return false;
    // Bottom-up storage: the band's rows [top, bottom) are the memory rows counted from its end.
    const int32_t stride = (m_rows.width * 3 + 3) & ~3;
    const int32_t firstStored = m_top + m_rows.height - bottom;
    const uint8_t* pixels = m_rows.pixels + static_cast<int64_t>(firstStored) * stride;
    return window.DisplayBitmapRaw(0, top, m_rows.width, bottom - top, pixels);
}

void DevBackgroundRows::Clear() {
    m_rows.Free();
    m_top = 0;
    m_canvas = PackedPair{};
}

}  // namespace Corv
