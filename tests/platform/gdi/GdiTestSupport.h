// Helpers of the GDI tests: memory DCs with a bitmap, reading pixels back as COLORREF.
#pragma once

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace GdiTest {

// A memory DC with a white 32-bit bitmap (or a DIB section) selected; deleted at scope end.
class CMemoryDc {
public:
    CMemoryDc(int width, int height) : m_dc(CreateCompatibleDC(nullptr)) {
        m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
        Init(width, height);
    }
    // A DIB section: topDown picks the row order.
    CMemoryDc(int width, int height, bool topDown) : m_dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = {40, width, topDown ? -height : height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        Init(width, height);
    }
    ~CMemoryDc() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    CMemoryDc(const CMemoryDc&) = delete;
    CMemoryDc& operator=(const CMemoryDc&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    uint32_t* bits() const { return static_cast<uint32_t*>(m_bits); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

    void Fill(COLORREF color) const {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, m_width, m_height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // Number of pixels of the colour inside [l, r) x [t, b).
    int Count(COLORREF color, int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += at(x, y) == color;
        return n;
    }
    int Count(COLORREF color) const { return Count(color, 0, 0, m_width, m_height); }

private:
    void Init(int width, int height) {
        m_width = width;
        m_height = height;
        EXPECT_NE(m_dc, nullptr);
        EXPECT_NE(m_bitmap, nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        Fill(RGB(255, 255, 255));
    }

    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace GdiTest
