// The bitmap behind an HBITMAP: 32-bit pixels (blue, green, red, unused) in memory the object
// owns, with a Cairo RGB24 image surface over the same memory, made when first asked for (a bitmap
// only read or written through its rows, such as the 1 x 1 buffer a closed window keeps, never
// needs one). Internal to the platform layer.
//
// Rows are stored top-down, except for bottom-up DIB sections, whose memory starts with the
// bottom row (Row() hides the difference). Pixels are read and written only under Lock().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/BitmapLimits.h"
#include "platform/gdi/GdiObject.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Corv::Platform {

class CBitmapObject : public CGdiObject {
public:
    static constexpr int kMaxSide = kMaxBitmapSide;
    static constexpr int64_t kMaxBytes = kMaxBitmapBytes;

    // Null (nothing allocated) for a size of 0 or less, or one above the limits. The pixels are
    // black, or unspecified when `toWrite` (the caller writes every one straight after).
    // `reportedBitsPerPixel` is what GetObject tells (1 or 32).
    static std::shared_ptr<CBitmapObject> Create(int width, int height, int reportedBitsPerPixel, bool dib,
                                                 bool bottomUp, bool toWrite = false);
    ~CBitmapObject() override;

    int Describe(int size, void* buffer, bool wide) const override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    bool IsDib() const { return m_dib; }
    bool BottomUp() const { return m_bottomUp; }
    bool IsMonochrome() const { return m_bitsPerPixel == 1; }
    uint8_t* Bits() const { return m_bits; }
    // Made on first use, by whichever thread asks first; never null (a surface Cairo could not make
    // is its error surface, which draws nothing).
    cairo_surface_t* Surface() const;
    // Whether the Cairo surface was made.
    bool HasSurface() const { return m_surface.load(std::memory_order_acquire) != nullptr; }
    std::mutex& Lock() const { return m_lock; }

    uint32_t* Row(int y) const {
        int memoryRow = m_bottomUp ? m_height - 1 - y : y;
        return reinterpret_cast<uint32_t*>(m_bits + static_cast<size_t>(memoryRow) * m_stride);
    }

    // A bitmap is selected into at most one memory DC at a time (stock bitmaps into any number).
    bool TryClaimForDc() { return IsStock() || !m_claimed.exchange(true, std::memory_order_acq_rel); }
    void UnclaimForDc() {
        if (!IsStock()) m_claimed.store(false, std::memory_order_release);
    }

private:
    CBitmapObject() : CGdiObject(HandleKind::Bitmap) {}

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_bitsPerPixel = 32;
    bool m_dib = false;
    bool m_bottomUp = false;
    uint8_t* m_bits = nullptr;
    mutable std::atomic<cairo_surface_t*> m_surface{nullptr};
    mutable std::mutex m_lock;
    std::atomic<bool> m_claimed{false};
};

// The 1 x 1 monochrome bitmap every new memory DC starts with.
std::shared_ptr<CBitmapObject> StockBitmap();

}  // namespace Corv::Platform
