/*
 * Provides a memory DC with a bitmap selected into it, for capturing pixels and for drawing or
 * measuring text. Init makes the DC, then the bitmap, then clears it to black; Resize swaps the
 * bitmap and keeps the DC. Captures copy from a source DC into the surface and then read the
 * bitmap back through ReadBits. Usable() guards the work on pixels, while measuring text needs
 * just the DC.
 */
#include "window/OffscreenDC.h"

#include <cwchar>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "platform/base/Clock.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int kDirectBitmapAttempts = 100;
constexpr int kCaptureAttempts = 10000;
constexpr int32_t kCaptureMs = 200;

// GetDIBits pads rows to 4 bytes, so at 24 bits a row of 5 pixels takes 16 bytes instead of 15; at
// 32 bits there is no padding.
BITMAPINFO InfoFor(int32_t width, int32_t height, int bitsPerPixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

HDC MakeCompatibleDC(HWND window, HDC dc) {
    if (window != nullptr)
        return reinterpret_cast<HDC>(
            SendMessageW(window, kEngineMessage, kSubCreateDc, reinterpret_cast<LPARAM>(dc)));
    return CreateCompatibleDC(dc);
}

HBITMAP MakeCompatibleBitmap(HWND window, HDC dc, int32_t width, int32_t height, int32_t* attempts) {
    HBITMAP bitmap = nullptr;
    int32_t tries = 0;
    if (attempts == nullptr || *attempts != -1) {
        while (bitmap == nullptr && tries < kDirectBitmapAttempts) {
            bitmap = CreateCompatibleBitmap(dc, width, height);
            ++tries;
            if (bitmap == nullptr) Sleep(0);
        }
    }
    // Written before the fallback, so a bitmap made by the window's thread is not counted.
    if (attempts != nullptr) *attempts = tries;
    if (bitmap == nullptr && window != nullptr) {
        // The request can live on this stack because SendMessageW returns after the message has
        // been handled.
        BitmapRequest request{dc, width, height};
        bitmap = reinterpret_cast<HBITMAP>(
            SendMessageW(window, kEngineMessage, kSubCreateBitmap, reinterpret_cast<LPARAM>(&request)));
    }
    return bitmap;
}

OffscreenDC::OffscreenDC(CEngineCore* engine, HDC source, int32_t width, int32_t height, HWND window) {
    Init(engine, source, width, height, window);
}

OffscreenDC::~OffscreenDC() {
    if (m_memoryDc == nullptr) return;
    if (m_bitmap != nullptr) {
        // GDI does not delete a bitmap that is still selected into a DC, so the earlier object
        // goes back first.
        SelectObject(m_memoryDc, m_previous);
        DeleteObject(m_bitmap);
    }
    DeleteDC(m_memoryDc);
}

void OffscreenDC::Init(CEngineCore* engine, HDC source, int32_t width, int32_t height, HWND window) {
    m_engine = engine;
    if (engine == nullptr) {
        m_failed = true;
        return;
    }
    m_window = window != nullptr ? window : engine->Status().Window();
    // Without a source there is no memory DC, so the surface is unusable, yet m_failed stays
    // false.
    if (source == nullptr) return;
    m_width = width;
    m_height = height;
    m_source = source;
    m_memoryDc = MakeCompatibleDC(m_window, source);
    // With a zero or negative size the DC is kept without a bitmap, which still suffices for
    // GetTextExtent.
    if (m_memoryDc != nullptr && width > 0 && height > 0) MakeBitmap();
    Clear();
}

bool OffscreenDC::MakeBitmap() {
    m_bitmap = MakeCompatibleBitmap(m_window, m_source, m_width, m_height);
    if (m_bitmap == nullptr) return false;
    m_previous = SelectObject(m_memoryDc, m_bitmap);
    return true;
}

bool OffscreenDC::Resize(int32_t width, int32_t height) {
    if (m_memoryDc == nullptr || width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    if (m_bitmap != nullptr) {
        SelectObject(m_memoryDc, m_previous);
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
        m_previous = nullptr;
    }
    if (!MakeBitmap()) {
        // The old bitmap is already gone, so the size is zeroed to match the empty surface.
        m_width = m_height = 0;
        return false;
    }
    Clear();
    return true;
}

void OffscreenDC::Clear() {
    if (!Usable()) return;
    RECT all{0, 0, m_width, m_height};
    FillRect(m_memoryDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

bool OffscreenDC::ReadBits(void* pixels, int bitsPerPixel) {
    BITMAPINFO info = InfoFor(m_width, m_height, bitsPerPixel);
    // GetDIBits returns the number of rows it copied; fewer than the full height counts as
    // failure.
    return GetDIBits(m_memoryDc, m_bitmap, 0, static_cast<UINT>(m_height), pixels, &info, DIB_RGB_COLORS) ==
           m_height;
}

CBitmap OffscreenDC::CaptureFrom(HDC source, int32_t x, int32_t y) {
    CBitmap result;
    if (m_failed || source == nullptr || !Usable()) return result;
    const int32_t start = Platform::ClockMs();
    for (int attempt = 0; attempt < kCaptureAttempts; ++attempt) {
        if (BitBlt(m_memoryDc, 0, 0, m_width, m_height, source, x, y, SRCCOPY)) break;
        // The time is checked after a failed copy, so at least one attempt is made.
        if (Platform::ClockMs() - start > kCaptureMs) break;
        Sleep(0);
    }
    // The result is allocated after the copying, whether or not an attempt succeeded.
    if (!CBitmap::Alloc(m_width, m_height, result)) return CBitmap{};
    if (!ReadBits(result.pixels, 24)) result.Free();
    return result;
}

Bitmap32 OffscreenDC::CaptureImage(HDC source, int32_t x, int32_t y) {
    if (m_failed || source == nullptr || !Usable()) return Bitmap32{};
    BitBlt(m_memoryDc, 0, 0, m_width, m_height, source, x < 0 ? 0 : x, y < 0 ? 0 : y, SRCCOPY);
    return GetImage();
}

Bitmap32 OffscreenDC::GetImage() {
    Bitmap32 image;
    if (!Usable() || !Bitmap32::Create(m_width, m_height, image)) return Bitmap32{};
    if (!ReadBits(image.data, 32)) image.Free();
    return image;
}

Bitmap32 OffscreenDC::DrawText(const wchar_t* text, int32_t x, int32_t y, HFONT font) {
    if (!Usable()) return Bitmap32{};
    if (font != nullptr) SelectObject(m_memoryDc, font);
    // Nothing is cleared here: a second text lands on top of the first unless Clear or Resize
    // comes between.
    SetBkMode(m_memoryDc, TRANSPARENT);
    SetTextColor(m_memoryDc, 0xFFFFFF);
    if (text != nullptr && *text != L'\0')
        TextOutW(m_memoryDc, x, y, text, static_cast<int>(std::wcslen(text)));
    return GetImage();
}

TextExtent OffscreenDC::GetTextExtent(const wchar_t* text, HFONT font) {
    // A bitmap is not required, so Usable() would be too strict here.
    if (m_memoryDc == nullptr || text == nullptr || *text == L'\0' || font == nullptr) return {};
    SelectObject(m_memoryDc, font);
    SIZE size{};
    if (!GetTextExtentPoint32W(m_memoryDc, text, static_cast<int>(std::wcslen(text)), &size)) return {};
    return {size.cx, size.cy};
}

}  // namespace Corv
