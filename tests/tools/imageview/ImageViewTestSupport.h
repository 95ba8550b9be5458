// Shared by the image-view tests: a bitmap whose every pixel tells where it came from, and reading
// back which bitmap pixel a window shows at a point.
#pragma once

#include <string>

#include "core/Bitmap.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

namespace Corv::Testing {

// Pixel (x, y), y counted from the top: red x & 255, green y & 255, blue the high bits of both.
inline CBitmap PatternBitmap(int width, int height) {
    CBitmap bitmap = CBitmap::Create(width, height);
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = static_cast<uint8_t>(((x >> 8) << 4) | (y >> 8));
            row[x * 3 + 1] = static_cast<uint8_t>(y & 255);
            row[x * 3 + 2] = static_cast<uint8_t>(x & 255);
        }
    }
    return bitmap;
}

struct ImagePoint {
    int x = -1, y = -1;
};

// The pattern pixel a window shows at a client point.
inline ImagePoint ShownAt(HWND hwnd, int x, int y) {
    const COLORREF c = Platform::CTestDriver::WindowPixel(hwnd, x, y);
    if (c == CLR_INVALID) return {};
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return {((b >> 4) << 8) | r, ((b & 15) << 8) | g};
}

inline std::wstring WindowTitle(HWND hwnd) {
    for (const auto& info : Platform::CTestDriver::ListWindows())
        if (info.hwnd == hwnd) return info.title;
    return L"";
}

}  // namespace Corv::Testing
