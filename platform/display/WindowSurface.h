// The pixels of one window's client area: 32-bit BGRX in memory (Cairo's RGB24 image format over
// memory this object owns). Internal to the platform layer: GDI draws into it through window DCs,
// the compositor reads it for display, snapshots and screen reads.
//
// The pixels are made when they are first needed: a window that is never shown, drawn into or read
// costs no memory for them. Until then the surface reads as white at its size, as new pixels are.
//
// Threads: any thread may draw into a window (the GUI thread while painting, the caller's thread
// when it flushes a back buffer), so every access to the pixels or to the Cairo surface happens
// under Lock(). Resize replaces the Cairo surface: never keep Surface() or Bits() past the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/base/PixelMemory.h"
#include "platform/base/Types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Corv::Platform {

class CWindowSurface {
public:
    // The largest side kept in memory; a larger window keeps its size but not its pixels past it.
    static constexpr int kMaxSide = 8192;

    CWindowSurface(int width, int height);
    ~CWindowSurface();
    CWindowSurface(const CWindowSurface&) = delete;
    CWindowSurface& operator=(const CWindowSurface&) = delete;

    std::mutex& Lock() { return m_lock; }

    // Under Lock(). Each of these makes the pixels (white) when there are none yet, so the five
    // always agree: a surface whose memory could not be had reads 0 x 0 from all of them.
    cairo_surface_t* Surface() {
        MakePixels();
        return m_surface;
    }
    uint8_t* Bits() {
        MakePixels();
        return m_pixels.Data();
    }
    int Width() {
        MakePixels();
        return m_width;
    }
    int Height() {
        MakePixels();
        return m_height;
    }
    int Stride() {
        MakePixels();
        return m_stride;
    }
    // Whether the pixels were made (under Lock()).
    bool HasPixels() const { return m_surface != nullptr; }
    // Under Lock(), making nothing: true while the pixels are not made yet, with the size they will
    // have (all white until then); false once they are. For readers that need no more than that.
    bool Blank(int* width, int* height) const {
        if (m_surface) return false;
        *width = m_width;
        *height = m_height;
        return true;
    }
    // New size; the overlapping top-left part is kept, new pixels are filled with `fill` (0x00RRGGBB).
    // A surface whose pixels were given back stays without them (see ReleasePixels). Surfaces
    // without pixels yet only take the new size when the fill is white.
    void Resize(int width, int height, uint32_t fill = kWhite);
    // The pixels of a window that closed go back to the system, with the Cairo surface over them:
    // the size reads 0 x 0 (one pixel is made when the surface is first used again, and drawing
    // into it draws nothing) and resizing keeps it so, until Restore gives it a size again, white as
    // a new surface's (its pixels made when first needed).
    void ReleasePixels();
    bool Released() const { return m_released; }
    void Restore(int width, int height);

    // Marks pixels changed, for the display backend to present (any thread, no lock needed): all
    // of them, or a rectangle (clipped to the surface). Marks add up until taken.
    void MarkDirty() { m_dirtyAll.store(true, std::memory_order_release); }
    void MarkDirty(const RECT& area);
    // Takes the marks: false when nothing was marked since the last take; else true, with the
    // bounding rectangle of what was marked in `area`, unclipped ({0, 0, INT32_MAX, INT32_MAX} after
    // MarkDirty(): the caller clips it to the size it reads under Lock()).
    bool TakeDirty(RECT* area = nullptr);

private:
    static constexpr uint32_t kWhite = 0xFFFFFF;

    void MakePixels() {
        if (!m_surface) Allocate(m_width, m_height);
    }
    void Allocate(int width, int height);
    // Resize's steps: same-width rows grown or cut in place (false when memory ran out), new rows
    // filled, or a new buffer with the kept part copied and the rest filled.
    bool ResizeRows(int height);
    void FillRows(int firstRow, uint32_t fill);
    void Reallocate(int width, int height, uint32_t fill);
    // The one-pixel surface left when memory runs out.
    void KeepOnePixel();
    // A new Cairo surface over the pixels held now.
    void WrapPixels();

    std::mutex m_lock;
    CPixelBuffer m_pixels;                 // huge pages for large windows (PixelMemory.h)
    cairo_surface_t* m_surface = nullptr;  // null until the pixels are made
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    bool m_released = false;
    // The marks. m_dirtyAll alone is set without the lock (the common case: whole-surface marks
    // from every drawing call); m_dirtyArea and m_hasDirtyArea are guarded by m_dirtyLock.
    std::atomic<bool> m_dirtyAll{true};
    std::mutex m_dirtyLock;
    RECT m_dirtyArea{};
    bool m_hasDirtyArea = false;
};

// The surface of a window's client area, or null for a handle that is not a live window.
// Implemented by the window manager (platform/user).
std::shared_ptr<CWindowSurface> GetWindowSurface(HWND hwnd);

}  // namespace Corv::Platform
