// Small helpers of the window-manager tests beyond WindowTestSupport.h: screen pixels, and a
// 32-bit DIB section for layered pictures.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

namespace CorvTest {

// 0x00RRGGBB of a screen pixel, as the compositor shows it.
inline uint32_t ScreenPixel(int x, int y) {
    Corv::Platform::CPixelImage image;
    Corv::Platform::CTestDriver::ReadScreen(RECT{x, y, x + 1, y + 1}, &image);
    return image.At(0, 0);
}

inline uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// Every channel within `tolerance` of the expected one.
inline bool Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 24; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (a - e > tolerance || e - a > tolerance) return false;
    }
    return true;
}

// A 32-bit DIB section selected into a memory DC; rows stored bottom-up (positive height) or
// top-down. Pixel(x, y) addresses the picture's row y counted from the top.
class CDibPicture {
public:
    CDibPicture(int width, int height, bool bottomUp)
        : m_width(width), m_height(height), m_bottomUp(bottomUp) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap =
            CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~CDibPicture() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC Dc() const { return m_dc; }
    uint32_t& Pixel(int x, int y) {
        return m_bits[static_cast<size_t>(m_bottomUp ? m_height - 1 - y : y) * m_width + x];
    }
    // Premultiplied blue, green, red, alpha as one word.
    static uint32_t Premultiplied(int r, int g, int b, int a) {
        return static_cast<uint32_t>(a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255));
    }

private:
    int m_width, m_height;
    bool m_bottomUp;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

}  // namespace CorvTest
