// A top-down 32-bit section with a memory DC of its own, for text drawn off-screen and read back
// pixel by pixel (shadow text, smoothed text). Pixels are B, G, R, X.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

namespace Corv {

class ScratchSurface {
public:
    // Allocation is tried twice: a large section can fail once while another frees memory.
    ScratchSurface(HDC reference, int width, int height) : width(width), height(height) {
        dc = CreateCompatibleDC(reference);
        if (dc == nullptr) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        for (int attempt = 0; attempt < 2 && m_bitmap == nullptr; ++attempt)
            m_bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                        nullptr, 0);
        if (m_bitmap != nullptr) m_previous = SelectObject(dc, m_bitmap);
    }
    ~ScratchSurface() {
        if (dc != nullptr && m_previous != nullptr) SelectObject(dc, m_previous);
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        if (dc != nullptr) DeleteDC(dc);
    }
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;

    bool Valid() const { return dc != nullptr && m_bitmap != nullptr && m_bits != nullptr; }
    uint8_t* Pixel(int x, int y) { return m_bits + (static_cast<size_t>(y) * width + x) * 4; }

    HDC dc = nullptr;
    const int width;
    const int height;

private:
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint8_t* m_bits = nullptr;
};

}  // namespace Corv
