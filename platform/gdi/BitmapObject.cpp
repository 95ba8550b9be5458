/*
 * Owns the pixel memory of a bitmap and describes it to callers. Create checks the size before it
 * allocates and returns null on failure, so an object that gets out has its pixels. Surface lays a
 * cairo surface over that same memory on first use, and the destructor takes the surface down
 * before freeing the pixels.
 */
#include "platform/gdi/BitmapObject.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/PixelMemory.h"
#include "platform/gdi/Bitmap.h"

namespace Corv::Platform {

std::shared_ptr<CBitmapObject> CBitmapObject::Create(int width, int height, int reportedBitsPerPixel,
                                                     bool dib, bool bottomUp, bool toWrite) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    int64_t stride = int64_t{width} * 4;
    // Computed in 64 bits, as two permitted sides can still exceed the total: 16384 x 16384 is
    // exactly 1 GiB and passes, while 32767 x 32767 needs almost 4 GiB.
    if (stride * height > kMaxBytes) return nullptr;
    std::shared_ptr<CBitmapObject> bitmap(new CBitmapObject);
    // Huge pages for large bitmaps (a window's back buffer), reused from a freed one when it can.
    const auto bytes = static_cast<size_t>(stride * height);
    bitmap->m_bits =
        static_cast<uint8_t*>(toWrite ? AllocatePixelMemoryToWrite(bytes) : AllocatePixelMemory(bytes));
    if (!bitmap->m_bits) return nullptr;
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_stride = static_cast<int>(stride);
    bitmap->m_bitsPerPixel = reportedBitsPerPixel;
    bitmap->m_dib = dib;
    bitmap->m_bottomUp = bottomUp;
    return bitmap;
}

cairo_surface_t* CBitmapObject::Surface() const {
    cairo_surface_t* surface = m_surface.load(std::memory_order_acquire);
    if (surface != nullptr) return surface;
    cairo_surface_t* made =
        cairo_image_surface_create_for_data(m_bits, CAIRO_FORMAT_RGB24, m_width, m_height, m_stride);
    // Threads may race to here without a lock. One exchange succeeds; a loser finds the winner's
    // surface loaded into `surface`, drops its own and returns that one, so all share a single
    // surface.
    if (m_surface.compare_exchange_strong(surface, made, std::memory_order_acq_rel)) return made;
    cairo_surface_destroy(made);  // another thread made it first
    return surface;
}

CBitmapObject::~CBitmapObject() {
    if (cairo_surface_t* surface = m_surface.load(std::memory_order_acquire)) {
        // Finishing makes cairo let go of the pixels even if a reference to the surface remains,
        // which must happen before they are freed.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    FreePixelMemory(m_bits, static_cast<size_t>(m_stride) * m_height);
}

int CBitmapObject::Describe(int size, void* buffer, bool) const {
    // A monochrome bitmap reports the row size of packed bits, not of its memory: 4 bytes for a
    // width of 17, where the real stride is 68.
    BITMAP bm{0,
              m_width,
              m_height,
              m_bitsPerPixel == 1 ? ((m_width + 15) / 16) * 2 : m_stride,
              1,
              static_cast<WORD>(m_bitsPerPixel),
              m_dib ? m_bits : nullptr};
    // A DIB asked with a smaller size falls through to the plain BITMAP answer. With a null
    // buffer, `size` still picks which structure's size is returned.
    if (m_dib && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = m_width;
        ds.dsBmih.biHeight = m_bottomUp ? m_height : -m_height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = 32;
        ds.dsBmih.biCompression = BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(m_stride) * m_height;
        if (buffer) std::memcpy(buffer, &ds, sizeof ds);
        return sizeof ds;
    }
    if (!buffer) return sizeof bm;
    if (size < static_cast<int>(sizeof bm)) return 0;
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
}

std::shared_ptr<CBitmapObject> StockBitmap() {
    // Never destroyed: DCs are still made and freed while static destructors run at exit.
    static const auto& stock = *new std::shared_ptr<CBitmapObject>([] {
        auto bitmap = CBitmapObject::Create(1, 1, 1, false, false);
        // Marked before it enters the handle table, so its handle is never reachable unmarked.
        bitmap->MarkStock();
        CHandleTable::Insert(bitmap);
        return bitmap;
    }());
    return stock;
}

}  // namespace Corv::Platform
