// A memory DC with a 32-bpp DIB section selected, filled white, whose pixels the tests read
// straight from the section's bits (either row order).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"

// The edges start inverted so that the first pixel found replaces all four through min and max: a
// lone pixel at (3, 5) gives left 3, top 5, right 4, bottom 6. While count is 0 the edges mean
// nothing, so test Empty() before reading them.
struct CInkBox {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);  // exclusive right/bottom
    int count = 0;
    bool Empty() const { return count == 0; }
};

class CDibCanvas {
public:
    CDibCanvas(int width, int height, bool bottomUp = false)
        : m_width(width), m_height(height), m_bottomUp(bottomUp) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = width;
        // A negative biHeight makes the section top-down, a positive one bottom-up; Row() has to
        // follow the same choice.
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The section owns this memory: it goes away with m_bitmap and is never freed on its own.
        m_bits = static_cast<uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(RGB(255, 255, 255));
    }
    ~CDibCanvas() {
        // The old bitmap goes back in first, because a bitmap still selected into a DC must not be
        // deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would hold the same handles, and both destructors would delete them.
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    bool Ok() const { return m_dc && m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The pixel as a COLORREF (0x00BBGGRR).
    COLORREF Pixel(int x, int y) const {
        // Rows of 32-bit pixels need no padding, so the width is also the stride. x and y must lie
        // inside the canvas; nothing here checks them. The section keeps red in bits 16 to 23 and
        // a COLORREF keeps it in the low byte, hence the swap.
        uint32_t p = m_bits[Row(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    void Fill(COLORREF color) {
        uint32_t p = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
        for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = p;
    }
    // Bounds of every pixel that differs from `background`.
    CInkBox Ink(COLORREF background) const {
        CInkBox box;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Pixel(x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                    ++box.count;
                }
        return box;
    }
    // right and bottom are exclusive, so (0, y, width, y + 1) counts exactly one row.
    int CountColor(COLORREF color, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Pixel(x, y) == color;
        return n;
    }

    // Pixels whose every channel is below `level`.
    int CountDarkerThan(int level, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                COLORREF c = Pixel(x, y);
                n += GetRValue(c) < level && GetGValue(c) < level && GetBValue(c) < level;
            }
        return n;
    }

private:
    // In a bottom-up section of height 160, y 0 is stored in row 159 and y 159 in row 0.
    int Row(int y) const { return m_bottomUp ? m_height - 1 - y : y; }

    int m_width;
    int m_height;
    bool m_bottomUp;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};
