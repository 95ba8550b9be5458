// Compatible bitmaps and DCs made directly or on a window's thread, and 1-bit masks from 8-bit masks.
#include "controls/windows/SurfaceUtilities.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/Bitmap.h"
#include "engine/base/EngineMessage.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kDirectTries = 100;
constexpr int32_t kGuiRouteAtOnce = -1;

}  // namespace

// The value in *tries is read once on entry and overwritten on every way out, so a caller that
// wants the GUI route again must set it to -1 before each call; that route leaves 0 there.
HBITMAP CreateCompatibleBitmapRetry(HWND guiWindow, HDC dc, int32_t width, int32_t height, int32_t* tries) {
    int32_t made = 0;
    if (tries == nullptr || *tries != kGuiRouteAtOnce) {
        while (made < kDirectTries) {
            ++made;
            if (HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height)) {
                if (tries != nullptr) *tries = made;
                return bitmap;
            }
            Sleep(0);
        }
    }
    if (tries != nullptr) *tries = made;
    if (guiWindow == nullptr) return nullptr;
    // The request can live on this stack because SendMessageW does not return until the window's
    // thread has handled the message.
    BitmapRequest request{dc, width, height};
    return reinterpret_cast<HBITMAP>(
        SendMessageW(guiWindow, kEngineMessage, kSubCreateBitmap, reinterpret_cast<LPARAM>(&request)));
}

HDC CreateCompatibleDCOnGui(HWND guiWindow, HDC dc, int32_t* tries) {
    if (tries != nullptr) *tries = 0;
    if (guiWindow == nullptr) return CreateCompatibleDC(dc);
    return reinterpret_cast<HDC>(
        SendMessageW(guiWindow, kEngineMessage, kSubCreateDc, reinterpret_cast<LPARAM>(dc)));
}

HBITMAP CreateMaskBitmap(const CBitmap& bitmap, int32_t threshold) {
    if (bitmap.mask == nullptr || bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
    // Clamping keeps both ends meaningful: a mask value of 0 never sets a bit and 255 always does.
    const int32_t limit = std::clamp(threshold, 0, 254);
    // CreateBitmap expects rows of whole 16-bit words, so width 10 takes 2 bytes and width 17
    // takes 4. Pixel 10 is bit 0x20 of byte 1.
    const size_t rowBytes = static_cast<size_t>((bitmap.width + 15) / 16) * 2;
    std::vector<uint8_t> rows;
    try {
        rows.assign(rowBytes * static_cast<size_t>(bitmap.height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const uint8_t* mask = bitmap.mask;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        uint8_t* row = rows.data() + rowBytes * static_cast<size_t>(y);
        for (int32_t x = 0; x < bitmap.width; ++x)
            if (mask[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] >
                limit)
                row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    }
    // CreateBitmap copies the bits, so the vector may go when the function returns.
    return CreateBitmap(bitmap.width, bitmap.height, 1, 1, rows.data());
}

}  // namespace Corv
