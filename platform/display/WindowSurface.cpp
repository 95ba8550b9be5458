#include "platform/display/WindowSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Corv::Platform {

CWindowSurface::CWindowSurface(int width, int height)
    : m_width(std::clamp(width, 0, kMaxSide)), m_height(std::clamp(height, 0, kMaxSide)) {}

CWindowSurface::~CWindowSurface() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

void CWindowSurface::Allocate(int width, int height) {
    // A window may be made far larger than any screen (a program's size in the millions): its
    // pixels are kept only up to kMaxSide on each side, as a graphics card keeps a texture, and
    // drawing past that is clipped. Memory that can't be had leaves a one-pixel surface rather than
    // ending the program. Cairo refuses zero-sized surfaces with stride 0; keep at least one pixel.
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    m_width = width;
    m_height = height;
    m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, std::max(width, 1));
    if (m_pixels.Allocate(static_cast<size_t>(m_stride) * std::max(height, 1), true))
        std::memset(m_pixels.Data(), 0xFF, m_pixels.Size());
    else
        KeepOnePixel();
    WrapPixels();
}

void CWindowSurface::WrapPixels() {
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = cairo_image_surface_create_for_data(m_pixels.Data(), CAIRO_FORMAT_RGB24, std::max(m_width, 1),
                                                    std::max(m_height, 1), m_stride);
}

void CWindowSurface::ReleasePixels() {
    if (m_released) return;
    // Finished first: a drawing that still holds the Cairo surface draws nothing into memory that
    // goes. The one pixel left is made only when something reads or draws into the surface.
    if (m_surface) {
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    m_pixels = CPixelBuffer();
    m_width = m_height = 0;
    m_released = true;
    MarkDirty();
}

void CWindowSurface::Restore(int width, int height) {
    if (!m_released) return;
    m_released = false;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_pixels = CPixelBuffer();
    m_width = std::clamp(width, 0, kMaxSide);
    m_height = std::clamp(height, 0, kMaxSide);
    MarkDirty();
}

// A window that grows a little at a time (a panel gaining a row per control) would otherwise pay for
// a fresh allocation and three passes over every pixel on each step. With the width unchanged the
// rows keep their places: the buffer grows in place (geometrically, so repeated steps cost about one
// pass in all) and only the new rows are filled. A new width needs new rows: each pixel is then
// written once, copied or filled.
void CWindowSurface::Resize(int width, int height, uint32_t fill) {
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    if (m_released || (width == m_width && height == m_height)) return;
    if (!m_surface && fill == kWhite) {
        // Its pixels, once made, are white whatever the size.
        m_width = width;
        m_height = height;
        MarkDirty();
        return;
    }
    MakePixels();
    cairo_surface_flush(m_surface);
    const int oldHeight = std::max(m_height, 1);
    if (width == m_width && m_width > 0 && ResizeRows(height))
        FillRows(oldHeight, fill);
    else
        Reallocate(width, height, fill);
    WrapPixels();
    MarkDirty();
}

bool CWindowSurface::ResizeRows(int height) {
    const size_t bytes = static_cast<size_t>(m_stride) * std::max(height, 1);
    if (!m_pixels.Resize(bytes)) return false;
    // A surface that shrank far below what it once held gives the memory back.
    if (m_pixels.Capacity() > 4 * bytes && m_pixels.Capacity() > (size_t{1} << 20)) m_pixels.ShrinkToFit();
    m_height = height;
    return true;
}

void CWindowSurface::FillRows(int firstRow, uint32_t fill) {
    for (int y = firstRow; y < std::max(m_height, 1); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(m_pixels.Data() + static_cast<size_t>(y) * m_stride);
        std::fill(row, row + std::max(m_width, 1), fill);
    }
}

void CWindowSurface::Reallocate(int width, int height, uint32_t fill) {
    CPixelBuffer old = std::move(m_pixels);
    const int oldWidth = m_width, oldHeight = m_height, oldStride = m_stride;
    m_width = width;
    m_height = height;
    m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, std::max(width, 1));
    // Every row is written below, copied or filled.
    if (!m_pixels.Allocate(static_cast<size_t>(m_stride) * std::max(height, 1), true)) {
        KeepOnePixel();
        return;
    }
    const int copyWidth = std::min(m_width, oldWidth), copyHeight = std::min(m_height, oldHeight);
    for (int y = 0; y < std::max(m_height, 1); ++y) {
        uint8_t* row = m_pixels.Data() + static_cast<size_t>(y) * m_stride;
        const int kept = y < copyHeight ? copyWidth : 0;
        if (kept > 0)
            std::memcpy(row, old.Data() + static_cast<size_t>(y) * oldStride, static_cast<size_t>(kept) * 4);
        auto* pixels = reinterpret_cast<uint32_t*>(row);
        std::fill(pixels + kept, pixels + std::max(m_width, 1), fill);
    }
}

void CWindowSurface::KeepOnePixel() {
    m_width = m_height = 0;
    m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, 1);
    // A few bytes: if even these cannot be had, nothing can be drawn anyway.
    if (m_pixels.Allocate(static_cast<size_t>(m_stride), true))
        std::memset(m_pixels.Data(), 0xFF, m_pixels.Size());
}

void CWindowSurface::MarkDirty(const RECT& area) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    std::lock_guard guard(m_dirtyLock);
    if (!m_hasDirtyArea) {
        m_dirtyArea = area;
        m_hasDirtyArea = true;
        return;
    }
    m_dirtyArea.left = std::min(m_dirtyArea.left, area.left);
    m_dirtyArea.top = std::min(m_dirtyArea.top, area.top);
    m_dirtyArea.right = std::max(m_dirtyArea.right, area.right);
    m_dirtyArea.bottom = std::max(m_dirtyArea.bottom, area.bottom);
}

bool CWindowSurface::TakeDirty(RECT* area) {
    bool all = m_dirtyAll.exchange(false, std::memory_order_acq_rel);
    RECT marked{};
    bool some;
    {
        std::lock_guard guard(m_dirtyLock);
        some = m_hasDirtyArea;
        marked = m_dirtyArea;
        m_hasDirtyArea = false;
    }
    if (!all && !some) return false;
    if (area) *area = all ? RECT{0, 0, INT32_MAX, INT32_MAX} : marked;
    return true;
}

}  // namespace Corv::Platform
