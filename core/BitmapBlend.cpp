// The blends of CBitmap. The integer blends compute (a * m + b * (255 - m)) / 255 per byte with
// truncating division; each row's mask values are first spread to one per byte so that the byte loop
// is a plain element-wise kernel, run 16 bytes at a time.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Bitmap.h"

namespace Corv {

namespace {

// (a * m + b * (255 - m)) / 255 for n bytes; exact for every product up to 255 * 255, where
// x / 255 == (x + 1 + (x >> 8)) >> 8. out may be a or b (the blends run in place too).
void MixRow(const uint8_t* a, const uint8_t* b, const uint8_t* m, uint8_t* out, int n) {
    // With m = 255 the output byte is a, with m = 0 it is b. For a = 200, b = 100, m = 128, x is
    // 25600 + 12700 = 38300, and (38300 + 1 + 149) >> 8 gives 150, the same as 38300 / 255
    // truncated.
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    // Eight pixels' bytes widened to 16 bits. The two weights add up to 255, so x is at most 65025
    // and x + 1 + (x >> 8) at most 65280; both fit an unsigned 16-bit lane, which is why the
    // logical shift is needed and an arithmetic one would break large values.
    const auto half = [&](__m128i va, __m128i vb, __m128i vm) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(va, vm), _mm_mullo_epi16(vb, _mm_sub_epi16(all, vm)));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // All three inputs of a block are loaded before its store, so out may equal a or b exactly; a
    // range shifted by a few bytes could read bytes already blended.
    for (; k + 16 <= n; k += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const __m128i vm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k));
        const __m128i low =
            half(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero), _mm_unpacklo_epi8(vm, zero));
        const __m128i high =
            half(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero), _mm_unpackhi_epi8(vm, zero));
        // The lanes hold 0 to 255 here, so the saturating pack clips nothing, and it restores the
        // byte order the two unpacks split.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(low, high));
    }
#endif
    // Finishes the last 0 to 15 bytes, or the whole row without SSE2, with the same formula, so a
    // byte's result does not depend on its position in the row.
    for (; k < n; ++k) {
        const uint32_t x = uint32_t{a[k]} * m[k] + uint32_t{b[k]} * (255u - m[k]);
        out[k] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
    }
}

// m of each pixel from the first byte of a 24-bit row, one per byte.
void SpreadPixelMask(const uint8_t* maskPixels, int width, uint8_t* spread) {
    for (int i = 0; i < width; ++i, maskPixels += 3, spread += 3) {
        spread[0] = spread[1] = spread[2] = maskPixels[0];
    }
}

// m of each pixel from an 8-bit mask row, one per byte.
void SpreadPlaneMask(const uint8_t* plane, int width, uint8_t* spread) {
    for (int i = 0; i < width; ++i, spread += 3) spread[0] = spread[1] = spread[2] = plane[i];
}

bool Usable(const CBitmap& b) {
    return !b.isInvalid();
}

// Checks only b for usability; callers test a with Usable first.
bool SameSize(const CBitmap& a, const CBitmap& b) {
    return Usable(b) && a.width == b.width && a.height == b.height;
}

// Clamps instead of wrapping: 300 becomes 255, where a bare cast would give 44.
uint8_t Channel(int c) {
    return static_cast<uint8_t>(std::clamp(c, 0, 255));
}

// destination = mix(first, second) through per-pixel m taken from `maskRow(row, spread)`.
template <typename MaskRow>
void MixBitmaps(const CBitmap& first, const CBitmap& second, CBitmap& destination, MaskRow maskRow) {
    // Checks nothing itself: the callers must have established equal sizes, and maskRow must fill
    // all width * 3 bytes of spread. Row padding is left out of the blend.
    const int bytes = first.width * 3;
    std::vector<uint8_t> spread(static_cast<size_t>(bytes));
    for (int row = 0; row < first.height; ++row) {
        // The row's mask values are copied out before any byte of that row is written, so the
        // destination may be the very bitmap that supplies the mask.
        maskRow(row, spread.data());
        MixRow(first.pixels + int64_t{row} * first.stride, second.pixels + int64_t{row} * second.stride,
               spread.data(), destination.pixels + int64_t{row} * destination.stride, bytes);
    }
}

}  // namespace

// Covers the whole picture, not a part of it. This bitmap is weighted by m and other by 255 - m, m
// being the blue byte of the mask pixel in the same place.
bool CBitmap::BlendMaskRect(const CBitmap& other, CBitmap& destination, const CBitmap& maskBitmap) const {
    if (!Usable(*this) || !SameSize(*this, other) || !SameSize(*this, destination) ||
        !SameSize(*this, maskBitmap)) {
        return false;
    }
    MixBitmaps(*this, other, destination, [&](int row, uint8_t* spread) {
        SpreadPixelMask(maskBitmap.pixels + int64_t{row} * maskBitmap.stride, width, spread);
    });
    return true;
}

// Here the object called on is the mask: its blue bytes choose between foreground (255) and
// background (0).
bool CBitmap::BlendMaskCopy(const CBitmap& foreground, const CBitmap& background,
                            CBitmap& destination) const {
    return foreground.BlendMaskRect(background, destination, *this);
}

bool CBitmap::BlendOver(const CBitmap& background, CBitmap& destination) const {
    if (!Usable(*this) || !SameSize(*this, background)) return false;
    // An empty destination is allocated only after both inputs have passed, so refused inputs
    // leave it empty. One that already holds a picture must match in size and is never
    // reallocated.
    if (destination.isEmpty() && !Alloc(width, height, destination)) return false;
    if (!SameSize(*this, destination)) return false;
    // Without a mask plane the picture's own blue bytes act as its opacity: a pixel with blue 0
    // shows the background, one with blue 255 replaces it.
    if (!mask) return BlendMaskRect(background, destination, *this);
    MixBitmaps(*this, background, destination, [&](int row, uint8_t* spread) {
        // Mask rows are exactly width bytes apart, unlike pixel rows, so stride must not be used
        // here.
        SpreadPlaneMask(mask + int64_t{row} * width, width, spread);
    });
    return true;
}

bool CBitmap::BlendWithMaskPlane(const CBitmap& other, CBitmap& destination,
                                 const CBitmap& maskHolder) const {
    // The holder needs only matching dimensions and a mask plane; its pixels are not looked at.
    if (!Usable(*this) || !SameSize(*this, other) || !SameSize(*this, destination) ||
        maskHolder.width != width || maskHolder.height != height || !maskHolder.mask) {
        return false;
    }
    MixBitmaps(*this, other, destination, [&](int row, uint8_t* spread) {
        SpreadPlaneMask(maskHolder.mask + int64_t{row} * width, width, spread);
    });
    return true;
}

bool CBitmap::BlendMask(CBitmap& destination, const CBitmap& maskBitmap, const RgbColor& colour) const {
    if (!Usable(*this) || !SameSize(*this, destination) || !SameSize(*this, maskBitmap)) return false;
    const int bytes = width * 3;
    // One row of the solid colour, in blue, green, red order, is built once and reused as the
    // first operand for every row. The colour therefore takes weight m and this picture 255 - m,
    // so m = 0 keeps the picture's pixel.
    std::vector<uint8_t> colourRow(static_cast<size_t>(bytes));
    for (int i = 0; i < width; ++i) {
        colourRow[3 * i] = Channel(colour.b);
        colourRow[3 * i + 1] = Channel(colour.g);
        colourRow[3 * i + 2] = Channel(colour.r);
    }
    std::vector<uint8_t> spread(static_cast<size_t>(bytes));
    for (int row = 0; row < height; ++row) {
        SpreadPixelMask(maskBitmap.pixels + int64_t{row} * maskBitmap.stride, width, spread.data());
        MixRow(colourRow.data(), pixels + int64_t{row} * stride, spread.data(),
               destination.pixels + int64_t{row} * destination.stride, bytes);
    }
    return true;
}

bool BlendColorRect(const RgbColor& colour, const CBitmap& maskBitmap, int maskX, int maskY,
                    CBitmap& destination, int x, int y, int w, int h) {
    if (maskBitmap.isInvalid() || destination.isInvalid() || w <= 0 || h <= 0) return false;
    // The sums are made in 64 bits so that a start near the int limit plus a width cannot wrap and
    // pass. The loop below does no clipping and relies on this test for both bitmaps.
    const auto inside = [](const CBitmap& b, int px, int py, int pw, int ph) {
        return px >= 0 && py >= 0 && px < b.width && py < b.height && int64_t{px} + pw <= b.width &&
               int64_t{py} + ph <= b.height;
    };
    if (!inside(maskBitmap, maskX, maskY, w, h) || !inside(destination, x, y, w, h)) return false;
    // Clamped once up front; with both operands in 0 to 255 the mix stays in that range, which the
    // cast back to a byte requires.
    const double c[3] = {double(Channel(colour.b)), double(Channel(colour.g)), double(Channel(colour.r))};
    for (int row = 0; row < h; ++row) {
        const uint8_t* m = maskBitmap.pixels + int64_t{maskY + row} * maskBitmap.stride + int64_t{maskX} * 3;
        uint8_t* d = destination.pixels + int64_t{y + row} * destination.stride + int64_t{x} * 3;
        for (int col = 0; col < w; ++col, m += 3, d += 3) {
            const double v = m[0] / 255.0;
            // For d = 100, c = 200, m = 128 the sum is about 150.2 and is stored as 150. Rounding
            // in double can put a whole result just below its value before truncation, so this
            // need not match MixRow byte for byte.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] * (1 - v) + v * c[k]);
        }
    }
    return true;
}

// Nothing is clipped: if any part of the mask falls outside this bitmap, the call returns false
// and draws nothing.
bool CBitmap::BlendColorAt(const RgbColor& colour, const CBitmap& maskBitmap, int x, int y) {
    return BlendColorRect(colour, maskBitmap, 0, 0, *this, x, y, maskBitmap.width, maskBitmap.height);
}

bool CBitmap::BlendMaskAt(const RgbColor& colour, const CBitmap& maskBitmap, int x, int yFromTop) {
    if (maskBitmap.isInvalid() || isInvalid()) return false;
    // The mask's top row lands on picture row yFromTop; both are stored bottom-up.
    const int64_t firstRow = int64_t{height} - yFromTop - maskBitmap.height;
    // Example: height 100, mask height 20 and yFromTop 10 give firstRow 70, so memory rows 70 to
    // 89 are covered. With yFromTop 90 firstRow is -10, and clipping leaves rows 0 to 9.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + maskBitmap.width, width);
    const int64_t bottom = std::max<int64_t>(firstRow, 0);
    const int64_t top = std::min<int64_t>(firstRow + maskBitmap.height, height);
    // A mask lying wholly outside the picture also returns false, so false does not always mean
    // bad bitmaps.
    if (left >= right || bottom >= top) return false;
    // The amount cut off at the left and at the low rows becomes the start inside the mask: in the
    // case of firstRow -10, mask rows 0 to 9 are skipped. After clipping the values lie within the
    // bitmaps' sizes, so the casts to int lose nothing.
    return BlendColorRect(colour, maskBitmap, static_cast<int>(left - x), static_cast<int>(bottom - firstRow),
                          *this, static_cast<int>(left), static_cast<int>(bottom),
                          static_cast<int>(right - left), static_cast<int>(top - bottom));
}

}  // namespace Corv
