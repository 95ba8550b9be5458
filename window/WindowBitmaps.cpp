// The bitmap and clip calls that clearing and text output need: a bitmap shown on the window, the
// window's canvas pixels read into a bitmap, and a rectangular clip of the window's drawing.
//
// Runs on the caller's thread. Reading pixels makes a memory DC through the window's thread first
// (a send), and only then takes the drawing lock for the copy. The clip of the drawing frame's GDI+
// graphics is changed under the drawing lock, as the shapes drawn through it are.
#include <algorithm>
#include <cstdint>

#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"
#include "window/GraphicsHolder.h"
#include "window/OffscreenDC.h"
#include "window/Window.h"

namespace Corv {

bool CWindow::DisplayBitmap(int32_t x, int32_t y, const CBitmap& bitmap) {
    if (!Usable()) return false;
    if (bitmap.isValid() && !bitmap.isInvalid()) m_data->DrawBitmap(x, y, bitmap);
    return true;
}

namespace {

// The whole bitmap stretched into the rectangle; read as top-down rows when flipped.
bool StretchWhole(CEngineWindow& data, const CBitmap& bitmap, PackedPair position, PackedPair size,
                  bool flipped) {
    const SIZE source{bitmap.width, bitmap.height};  // positive height: rows stored bottom-up
    const SIZE stored{bitmap.width, flipped ? -bitmap.height : bitmap.height};
    return data.StretchBlitDIB(POINT{PackedLow(position), PackedHigh(position)},
                               SIZE{PackedLow(size), PackedHigh(size)}, POINT{0, 0}, source, bitmap.pixels,
                               stored);
}

}  // namespace

bool CWindow::StretchBitmap(const CBitmap& bitmap, PackedPair position, PackedPair size) {
    if (!Usable() || !bitmap.isValid() || bitmap.isInvalid()) return false;
    return StretchWhole(*m_data, bitmap, position, size, false);
}

bool CWindow::StretchBitmapR(const CBitmap& bitmap, PackedPair position, PackedPair size) {
    if (!Usable() || !bitmap.isValid() || bitmap.isInvalid()) return false;
    return StretchWhole(*m_data, bitmap, position, size, true);
}

CBitmap CWindow::GetWindowBitmap(PackedPair position, PackedPair size, bool fromScreen) {
    const int32_t width = PackedLow(size), height = PackedHigh(size);
    if (!Usable() || width <= 0 || height <= 0) return CBitmap();
    HDC source = fromScreen ? m_data->Surface().WindowDc() : m_data->Surface().MemoryDc();
    if (source == nullptr) return CBitmap();
    OffscreenDC surface(m_engine, source, width, height, m_hwnd);
    if (surface.Width() != width || surface.Height() != height) return CBitmap();
    CDrawLock lock(*m_data, kLockBlit);
    if (!lock) return CBitmap();
    // The canvas beyond the pixels drawn so far reads as its background, as it would from a
    // buffer of the whole canvas.
    const int32_t x = PackedLow(position), y = PackedHigh(position);
    if (!fromScreen)
        m_data->CoverDrawing(CEngineWindow::ReachBetween(x, y, int64_t{x} + width, int64_t{y} + height));
    return surface.CaptureFrom(source, x, y);
}

CBitmap CWindow::GetWindowBitmap(bool fromScreen) {
    if (!Usable()) return CBitmap();
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return GetWindowBitmap(PackPair(0, 0), PackPair(client.right, client.bottom), fromScreen);
}

namespace {

constexpr int32_t kLockClip = 29;

}  // namespace

// The GDI+ clip changes even when the engine refuses a second clip region.
bool CWindow::ClipWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool flag) {
    if (!Usable()) return false;
    GdiFlush();
    if (GraphicsHolder* holder = m_graphics.holder.load(std::memory_order_acquire)) {
        CDrawLock lock(*m_data, kLockClip);
        if (lock)
            holder->Note(GdipSetClipRect(holder->graphics, static_cast<float>(x), static_cast<float>(y),
                                         static_cast<float>(width), static_cast<float>(height),
                                         Gdiplus::CombineModeReplace));
    }
    // The far edges saturate: a huge width or height clips nothing away instead of wrapping.
    const auto edge = [](int32_t start, int32_t size) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + size, INT32_MIN, INT32_MAX));
    };
    return m_data->SetClipRegion(x, y, edge(x, width), edge(y, height), flag);
}

bool CWindow::ResetClip() {
    if (!Usable()) return false;
    if (GraphicsHolder* holder = m_graphics.holder.load(std::memory_order_acquire)) {
        CDrawLock lock(*m_data, kLockClip);
        if (lock) holder->Note(GdipResetClip(holder->graphics));
    }
    m_data->ClearClipRegion();
    return true;
}

}  // namespace Corv
