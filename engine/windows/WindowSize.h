// CWindowSize: the sizes of an engine window: its client area, the back buffer, the canvas (the
// largest size the window may take) and the smallest size, whether the user may resize it, the
// state of a size-move loop, and the resize and size-change counts the program polls. A part of
// CEngineWindow.
//
// Threads: the client rectangle is written on the thread that owns the window, with the window's
// drawing lock held, and read there or under the drawing lock (drawing steps on the program's
// threads). Every other size, and the resizable flag, is one atomic value that any thread reads
// and sets whole (the program sets the canvas, the smallest size and the flag from its own thread,
// and polls the client size without a lock). The flags of a size-move loop belong to the owning
// thread; the counts the program polls are atomic.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWindowSize {
public:
    // The size limit of a window's drawing area (its client area and the back buffer behind it):
    // what a bitmap of the platform can be, at most 32767 pixels a side and 2^28 pixels in all.
    static bool WithinLimit(int64_t width, int64_t height);
    // A size brought within the limit: each side cut to the limit's side, then the height cut until
    // the area fits. Sizes within the limit, and sides of 0 or less, come back as they are.
    static SIZE AtLimit(int64_t width, int64_t height);
    // The size of a control or child window made in this window: a side beyond the limit's side
    // becomes this window's canvas side (nothing of it past its window could ever be shown, and
    // its pixels are not worth keeping), and then the whole is brought within the limit.
    SIZE HeldInside(int64_t width, int64_t height) const;

    // The client area as last read from the window (see Threads above).
    const RECT& ClientRect() const { return m_clientRect; }
    int32_t ClientWidth() const { return m_clientWidth.load(std::memory_order_relaxed); }
    int32_t ClientHeight() const { return m_clientHeight.load(std::memory_order_relaxed); }
    // Reads the window's client area again; ReadClientRect leaves the width and height as they were.
    // On the owning thread with the drawing lock held.
    void ReadClient(HWND window);
    void ReadClientRect(HWND window);

    int32_t BackWidth() const { return m_backWidth.load(std::memory_order_relaxed); }
    int32_t BackHeight() const { return m_backHeight.load(std::memory_order_relaxed); }
    void SetBack(int32_t width, int32_t height) {
        m_backWidth.store(width, std::memory_order_relaxed);
        m_backHeight.store(height, std::memory_order_relaxed);
    }
    int32_t CanvasWidth() const { return m_canvasWidth.load(std::memory_order_relaxed); }
    int32_t CanvasHeight() const { return m_canvasHeight.load(std::memory_order_relaxed); }
    void SetCanvas(int32_t width, int32_t height) {
        m_canvasWidth.store(width, std::memory_order_relaxed);
        m_canvasHeight.store(height, std::memory_order_relaxed);
    }
    int32_t MinWidth() const { return m_minWidth.load(std::memory_order_relaxed); }
    int32_t MinHeight() const { return m_minHeight.load(std::memory_order_relaxed); }
    void SetMin(int32_t width, int32_t height) {
        m_minWidth.store(width, std::memory_order_relaxed);
        m_minHeight.store(height, std::memory_order_relaxed);
    }
    // The canvas for a resize to width x height: it grows to that size, and shrinks too unless it
    // may only grow; the smallest size never exceeds it.
    void FitCanvas(int32_t width, int32_t height, bool growOnly);
    // What the window can show of its drawing: the smaller of back buffer and canvas.
    int32_t DrawableWidth() const { return std::min(BackWidth(), CanvasWidth()); }
    int32_t DrawableHeight() const { return std::min(BackHeight(), CanvasHeight()); }

    bool UserResizable() const { return m_userResizable.load() != 0; }
    void SetUserResizable(bool resizable) { m_userResizable = resizable ? 1 : 0; }
    // Set while the engine itself resizes the window and tells the handlers.
    bool EngineResize() const { return m_engineResize != 0; }
    void SetEngineResize(bool engine) { m_engineResize = engine ? 1 : 0; }
    bool InSizeMove() const { return m_inSizeMove != 0; }
    void SetInSizeMove(bool inside) { m_inSizeMove = inside ? 1 : 0; }
    bool SizeChangedInMove() const { return m_sizeChangedInMove != 0; }
    void SetSizeChangedInMove(bool changed) { m_sizeChangedInMove = changed ? 1 : 0; }

    // One more resize (the resized flag set) and one more size change (the size-changed flag set).
    void CountResize() {
        m_resizeCount.fetch_add(1);
        m_resized = 1;
    }
    void CountSizeChange() {
        m_sizeChangeCount.fetch_add(1);
        m_sizeChanged = 1;
    }
    int32_t ResizeCount() const { return m_resizeCount.load(); }
    int32_t SizeChangeCount() const { return m_sizeChangeCount.load(); }

private:
    RECT m_clientRect{};
    std::atomic<int32_t> m_clientWidth{0}, m_clientHeight{0};
    std::atomic<int32_t> m_backWidth{0}, m_backHeight{0};
    std::atomic<int32_t> m_canvasWidth{0}, m_canvasHeight{0};
    std::atomic<int32_t> m_minWidth{0}, m_minHeight{0};
    std::atomic<uint8_t> m_userResizable{0};
    uint8_t m_engineResize = 0;
    uint8_t m_inSizeMove = 0;
    uint8_t m_sizeChangedInMove = 0;
    std::atomic<uint8_t> m_resized{0};
    std::atomic<int32_t> m_resizeCount{0};
    std::atomic<uint8_t> m_sizeChanged{0};
    std::atomic<int32_t> m_sizeChangeCount{0};
};

}  // namespace Corv
