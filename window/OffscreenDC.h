// OffscreenDC: a short-lived memory drawing surface of a given size, compatible with a window's
// device context: it captures the pixels of a window area, and draws and measures caption text
// whose pixels then serve as a blending mask (white text on black).
//
// Made on the stack of the operation that needs it and used by that one thread. It owns its memory
// DC and bitmap and never the source DC. With a window handle, the memory DC (always) and the bitmap
// (when 100 direct attempts fail) are made by the window's thread through the engine's private
// message, so a caller on another thread may work with objects the GUI thread created.
//
// Captures come back as a 24-bit CBitmap (bottom-up rows padded to 4 bytes) or a 32-bit Bitmap32
// (bottom-up rows without gaps). Every operation gives an empty result, or does nothing, when the
// surface has no memory DC or no size; the captures also without an engine or a source DC.
#pragma once

#include <cstdint>

#include "core/Bitmap.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineCore;

// A memory DC compatible with dc: with a window handle made on the window's thread (engine message
// 1046, sub-code 17), else directly. Null when it cannot be made.
HDC MakeCompatibleDC(HWND window, HDC dc);
// A bitmap compatible with dc: up to 100 direct attempts with a zero-length sleep between them
// (none when *attempts is -1 on entry), then, with a window handle, through the window's thread
// (sub-code 18). *attempts (when given) receives the direct attempts made. Null on failure.
HBITMAP MakeCompatibleBitmap(HWND window, HDC dc, int32_t width, int32_t height, int32_t* attempts = nullptr);

struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};

class OffscreenDC {
public:
    // window: the handle whose thread makes the DC and bitmap; null: the engine's status window.
    OffscreenDC(CEngineCore* engine, HDC source, int32_t width, int32_t height, HWND window = nullptr);
    ~OffscreenDC();
    OffscreenDC(const OffscreenDC&) = delete;
    OffscreenDC& operator=(const OffscreenDC&) = delete;

    // True when the surface now has that size (cleared to black); a failed bitmap leaves size 0.
    bool Resize(int32_t width, int32_t height);
    // Fills the surface with black.
    void Clear();
    // Copies the source's pixels at (x, y) into the surface (retried for up to 200 ms or 10000
    // attempts while the copy fails) and reads them back; a bitmap of the surface's size even when
    // every copy failed (it then holds the surface's previous pixels).
    CBitmap CaptureFrom(HDC source, int32_t x, int32_t y);
    // One copy of the source's pixels at (x, y), negative coordinates taken as 0, then GetImage.
    Bitmap32 CaptureImage(HDC source, int32_t x, int32_t y);
    // The surface's pixels (owned by the caller, who frees them).
    Bitmap32 GetImage();
    // Draws the text in white with a transparent background, its top-left at (x, y), in the font
    // (which stays selected), and returns the surface's pixels.
    Bitmap32 DrawText(const wchar_t* text, int32_t x, int32_t y, HFONT font);
    // (0, 0) without a memory DC, a non-empty text or a font.
    TextExtent GetTextExtent(const wchar_t* text, HFONT font);

    bool Failed() const { return m_failed; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    HDC MemoryDC() const { return m_memoryDc; }

private:
    void Init(CEngineCore* engine, HDC source, int32_t width, int32_t height, HWND window);
    bool Usable() const {
        return m_memoryDc != nullptr && m_bitmap != nullptr && m_width > 0 && m_height > 0;
    }
    bool MakeBitmap();
    // Reads the surface's bitmap into rows of `bitsPerPixel` (24 or 32), bottom-up.
    bool ReadBits(void* pixels, int bitsPerPixel);

    bool m_failed = false;
    CEngineCore* m_engine = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    HGDIOBJ m_previous = nullptr;  // what the memory DC held before the bitmap
    HDC m_memoryDc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_source = nullptr;
    HWND m_window = nullptr;
};

}  // namespace Corv
