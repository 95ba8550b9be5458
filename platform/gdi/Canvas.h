// One GDI drawing operation on a DC: the DC's state copied, its target (selected bitmap or window
// surface) pinned and locked, and the clip as rectangles in target coordinates, already limited
// to the target. Internal to the platform layer's GDI.
//
// Lock order: a canvas locks only its target; OpenPair locks two targets together (deadlock-free)
// or one when both DCs draw on the same target. Never send or wait while a canvas is open.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/TargetView.h"

namespace Corv::Platform {

// COLORREF 0x00BBGGRR -> pixel 0xFFRRGGBB (memory order blue, green, red, 0xFF).
inline uint32_t PixelFromColor(COLORREF color) {
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// What a canvas is opened for. A canvas opened to read leaves a window surface whose pixels are not
// made yet as it is: it reads as the white the pixels will have (each row the same memory: a row
// step of 0), and nothing may be drawn through it.
enum class CanvasUse { Draw, Read };

class CCanvas {
public:
    CCanvas() = default;
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    // Finds the DC, copies its state and pins its target, then locks it. False (last error set)
    // for a bad handle or a DC with nothing to draw on.
    bool Open(HDC dc, CanvasUse use = CanvasUse::Draw);
    // The same for two DCs at once; `src` may be the same DC or draw on the same target (which is
    // then opened to draw, whatever `srcUse` says).
    static bool OpenPair(CCanvas* dst, HDC dstDc, CCanvas* src, HDC srcDc,
                         CanvasUse srcUse = CanvasUse::Draw);

    CDcObject& Dc() const { return *m_dc; }
    const CDcState& State() const { return m_state; }
    int Width() const { return m_view.width; }
    int Height() const { return m_view.height; }
    bool FlipY() const { return m_view.rowStep < 0; }
    cairo_surface_t* Surface() const { return m_view.surface; }
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(m_view.firstRow + y * m_view.rowStep); }
    // Bytes from one logical row to the next (negative for a bottom-up target).
    ptrdiff_t RowStep() const { return m_view.rowStep; }
    bool SameTarget(const CCanvas& other) const;

    // Target coordinates; non-overlapping, within the target. Empty: nothing may be drawn.
    const std::vector<RECT>& Clip() const { return m_clip; }
    bool Visible(int x, int y) const;
    // Calls fn(RECT) for each clip rectangle's intersection with the rectangle (non-empty ones).
    template <class F>
    void ForEachClipped(const RECT& rect, F&& fn) const {
        for (const RECT& c : m_clip) {
            RECT r{rect.left > c.left ? rect.left : c.left, rect.top > c.top ? rect.top : c.top,
                   rect.right < c.right ? rect.right : c.right,
                   rect.bottom < c.bottom ? rect.bottom : c.bottom};
            if (r.left < r.right && r.top < r.bottom) fn(r);
        }
    }

    void FillRect(const RECT& rect, uint32_t pixel);
    // Pixels [x0, x1) of row y.
    void FillSpan(int y, int x0, int x1, uint32_t pixel);
    void SetPixelClipped(int x, int y, uint32_t pixel);
    // Call after changing pixels: the target is marked for presentation when the canvas closes.
    void MarkDrawn() { m_drawn = true; }

private:
    bool Pin(HDC dc);
    void LockAndView(CanvasUse use);
    void ComputeClip();

    std::shared_ptr<CDcObject> m_dc;
    CDcState m_state;
    std::shared_ptr<CBitmapObject> m_bitmap;
    std::shared_ptr<CWindowSurface> m_window;
    std::mutex* m_mutex = nullptr;
    std::unique_lock<std::mutex> m_lock;
    CTargetView m_view;
    bool m_drawn = false;
    std::vector<RECT> m_clip;
};

}  // namespace Corv::Platform
