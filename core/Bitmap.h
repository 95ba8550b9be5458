// CBitmap: the toolkit's one image type, a 24-bit picture shaped like a bottom-up device-independent
// bitmap (the first row in memory is the bottom row of the picture; pixels blue, green, red; rows
// padded to a multiple of 4 bytes), with an optional 8-bit mask (one opacity byte per pixel, rows of
// exactly `width` bytes in the same order; 255 opaque).
//
// A bitmap owns its pixel memory (platform/base/PixelMemory.h: large blocks are mapped for huge
// pages) and its mask memory (C heap) and releases it in Free, MoveAssign or its
// destructor. Pixel memory is reference-counted: RetainPixels keeps it alive for another holder
// (which ends with ReleasePixels) after the bitmap lets go of it. It is moved, never copied; FlipCopy makes a
// non-owning view whose Free only forgets. Sizes are computed in 64 bits: a picture whose pixel memory would
// exceed INT32_MAX bytes, or whose width or height is below 1, stays empty.
//
// States: empty (every field zero), usable (width and height > 0, size >= 0, pixels present and
// stride == (width * 3 + 3) & ~3), anything else is broken. Positions of CopyRect, FillRect and the
// rectangle blends count rows in memory order (y = 0 is the first row in memory), except
// BlendMaskAt, which counts y from the top of the picture.
#pragma once

#include <cstdint>

#include "core/RgbColor.h"

struct BITMAPINFOHEADER;

namespace Corv {

class CBitmap {
public:
    CBitmap() = default;
    CBitmap(CBitmap&& source) noexcept;
    CBitmap& operator=(CBitmap&& source) noexcept;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() { Free(); }

    // Creation and release.
    static CBitmap Create(int width, int height, bool* failed = nullptr);  // pixels cleared to black
    static bool Alloc(int width, int height, CBitmap& target);             // target's memory replaced
    // Alloc for writers that fill every pixel themselves: a large picture's memory may still hold
    // an earlier picture's pixels (the row padding is zeroed).
    static bool AllocForWriting(int width, int height, CBitmap& target);
    bool CopyNew(CBitmap& target) const;  // target allocated at this size, contents not copied
    static CBitmap CreateSameSize(const CBitmap& source, bool* ok = nullptr);
    static CBitmap CreateLike(const CBitmap& source) { return CreateSameSize(source); }
    void Free();     // releases pixels and mask, zeroes the record except `extra`
    void Destroy();  // Free
    void Clear();    // zeroes the record without releasing (ownership moved elsewhere)
    void MoveAssign(CBitmap& source);
    bool AllocMask();  // width * height + 32 bytes, not cleared; kept when a mask exists
    void FreeMask();
    static void InitDefault(CBitmap& target);  // the built-in 32 x 32 icon with its mask
    bool Resize(int width, int height);
    bool Resize(uint64_t packedSize) {
        return Resize(static_cast<int>(packedSize & 0xFFFFFFFF), static_cast<int>(packedSize >> 32));
    }

    // Queries.
    uint8_t* GetData() const { return pixels; }
    bool isEmpty() const { return !pixels && !mask && width == 0 && height == 0 && size == 0; }
    bool isInvalid() const;
    bool isValid() const { return !isEmpty(); }  // not empty; says nothing about usability
    bool isView() const { return m_view; }

    // One more reference to the pixel memory a bitmap allocated (null stays null); any thread.
    static uint8_t* RetainPixels(uint8_t* pixels);
    // Drops a reference; the last one frees the memory.
    static void ReleasePixels(uint8_t* pixels);

    // Copies; each returns false without touching anything when a precondition fails.
    bool CopyTo(CBitmap& target) const;
    bool CopyWithMask(CBitmap& target) const;
    bool CopyRect(int sourceX, int sourceY, CBitmap& target, int targetX, int targetY, int w, int h) const;
    // Size 0 x 0 means as much as fits. Bitmaps of the same size are copied whole, positions aside.
    bool CopyFrom(const CBitmap& source, int targetX = 0, int targetY = 0, int sourceX = 0, int sourceY = 0,
                  int w = 0, int h = 0);
    bool CopyInto(CBitmap& target, int sourceX = 0, int sourceY = 0, int targetX = 0, int targetY = 0,
                  int w = 0, int h = 0) const;
    bool CopyPlaced(CBitmap& target, int targetX, int targetY, int w = 0, int h = 0) const {
        return CopyInto(target, 0, 0, targetX, targetY, w, h);
    }
    void FlipCopy(CBitmap& target) const;  // a view of this memory with the height negated

    // Fills.
    bool Fill(const RgbColor& colour);
    bool FillSolid(const RgbColor& colour) { return Fill(colour); }
    // packed = r | g << 8 | b << 16; width 0 (with height 0) means the whole bitmap.
    bool FillRect(uint32_t packed, int x = 0, int y = 0, int w = 0, int h = 0);

    // Blends: (a * m + b * (255 - m)) / 255 per byte, truncating. Every operand must have this
    // bitmap's width and height; operands of another size are refused.
    bool BlendMaskRect(const CBitmap& other, CBitmap& destination, const CBitmap& maskBitmap) const;
    bool BlendMaskCopy(const CBitmap& foreground, const CBitmap& background, CBitmap& destination) const;
    bool BlendOver(const CBitmap& background, CBitmap& destination) const;
    bool BlendOwnMask(const CBitmap& background, CBitmap& destination) const {
        return BlendOver(background, destination);
    }
    bool BlendWithMaskPlane(const CBitmap& other, CBitmap& destination, const CBitmap& maskHolder) const;
    bool BlendAlpha(const CBitmap& under, CBitmap& destination, const CBitmap& alphaHolder) const {
        return BlendWithMaskPlane(under, destination, alphaHolder);
    }
    // Tint: destination = (this * (255 - m) + colour * m) / 255, m the mask bitmap's blue byte.
    bool BlendMask(CBitmap& destination, const CBitmap& maskBitmap, const RgbColor& colour) const;
    bool BlendMaskColor(const RgbColor& colour, const CBitmap& maskBitmap) {
        return BlendMask(*this, maskBitmap, colour);
    }
    // The colour through the whole mask bitmap at (x, y) in memory rows, in double precision.
    bool BlendColorAt(const RgbColor& colour, const CBitmap& maskBitmap, int x, int y);
    // The same with the mask's top-left corner at (x, y from the top), clipped to this bitmap.
    bool BlendMaskAt(const RgbColor& colour, const CBitmap& maskBitmap, int x, int yFromTop);

    bool FlipVertical();

    // Fields, in the order of the record every caller knows.
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;    // (width * 3 + 3) & ~3
    int32_t overhang = 0;  // stride - width * 3
    int64_t size = 0;      // stride * height
    uint8_t* mask = nullptr;
    uint8_t* pixels = nullptr;
    uint8_t* pixels2 = nullptr;  // the same as pixels; owns nothing
    int32_t extra = 0;

private:
    static bool AllocBlock(int width, int height, CBitmap& target, bool toWrite);
    void TakeRecord(CBitmap& source);
    bool m_view = false;  // made by FlipCopy: the memory belongs to another bitmap
};

// Blends a colour into a rectangle of destination in place through the blue bytes of a mask bitmap:
// each byte becomes trunc(d * (1 - v) + v * c), v = m / 255.0. No clipping: the rectangle must lie
// inside both bitmaps.
bool BlendColorRect(const RgbColor& colour, const CBitmap& maskBitmap, int maskX, int maskY,
                    CBitmap& destination, int x, int y, int w, int h);

// The 32-bit work buffer: 4 bytes per pixel (blue, green, red, a fourth byte), rows unpadded.
struct Bitmap32 {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // width * 4
    int32_t size = 0;    // width * height * 4
    uint8_t* data = nullptr;
    uint8_t* data2 = nullptr;

    static bool Create(int width, int height, Bitmap32& target);  // 128-byte aligned; zeroed on failure
    void Free();
    bool ToCBitmap(CBitmap& target) const;  // drops the fourth byte
};

// A BITMAPINFOHEADER for the CBitmap layout: size field 44, 1 plane, 24 bits, BI_RGB, image size
// |height| * stride; the sign of height is kept (negative: rows top-down).
void MakeDibHeader(BITMAPINFOHEADER& header, int width, int height);

}  // namespace Corv
