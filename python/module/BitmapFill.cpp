// Filling a bitmap from an array's pixels, per layout (BitmapSource.h).
#include "python/module/internal/PixelRows.h"

#include <immintrin.h>

#include <cstdint>

#include "core/Bitmap.h"
#include "python/module/BitmapSource.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/internal/ByteOrder.h"
#include "python/module/internal/HalfFloat.h"

namespace Corv {

namespace {

using L = BitmapLayout;

// Arrays need not be aligned; Swapped: their elements are in the other byte order.
template <class T, bool Swapped>
T Load(const uint8_t* at) {
    return LoadElement<T>(at, Swapped);
}

// The arguments stand in the order the bitmap stores them: blue, green, red. The sources hold red
// first, so callers pass the third component first.
void Put(uint8_t* d, uint8_t blue, uint8_t green, uint8_t red) {
    d[0] = blue;
    d[1] = green;
    d[2] = red;
}

// Red and blue swapped in whole pixels; five pixels per step from a 16-byte load, while 16 bytes
// remain in the row (so neither the load nor the store passes it), then one by one.
__attribute__((target("ssse3"))) void SwapRowSsse3(const uint8_t* s, uint8_t* d, int width) {
    // Each entry names the input byte that lands in that place, so every group of three is
    // reversed. Byte 15 is the first byte of a sixth pixel and is copied unswapped; the next step
    // or the loop after it writes that pixel again.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    // The test asks for six whole pixels, 18 bytes, though a step finishes only five. At width 12,
    // steps run at x = 0 and 5, and at 10 the test fails, leaving pixels 10 and 11. At least one
    // pixel is always left over, which is what corrects the unswapped byte of the last step.
    for (; (x + 6) * 3 <= width * 3; x += 5) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 3), _mm_shuffle_epi8(in, order));
    }
    for (; x < width; ++x) Put(d + x * 3, s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
}

void SwapRowPlain(const uint8_t* s, uint8_t* d, int width) {
    for (int x = 0; x < width; ++x) Put(d + x * 3, s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
}

// Walks the rows: row(sourceRow, bitmapRow) for each y.
template <class Row>
void EachRow(const BitmapSource& source, CBitmap& out, Row&& row) {
    // Source and bitmap rows advance by their own strides, so either may have padding. out must
    // already be allocated for the source's width and height, as nothing here checks it.
    const auto* base = static_cast<const uint8_t*>(source.data);
    for (int y = 0; y < source.height; ++y)
        row(base + y * source.stride, out.pixels + int64_t{y} * out.stride);
}

void ReportCreating(const char* what, const BitmapSource& source) {
    // Leaves before the message is formatted when trace output is off. The stride is narrowed to
    // int only for printing.
    if (!WouldReport(kDebugTrace)) return;
    ReportLine(
        kDebugTrace,
        FuncSubMessage("CopyCreateBitmap", "Creating %s Bitmap -- width - %d,height = %d,widthbytes = %d\n",
                       what, source.width, source.height, static_cast<int>(source.stride)));
}

// Swapped is decided once per array: the loops read native arrays as they are.
template <bool Swapped>
void Fill(const BitmapSource& source, CBitmap& out, double scale) {
    // scale applies to the floating-point layouts alone; the integer ones copy bytes.
    const int w = source.width;
    const int64_t item = source.itemSize;
    // The integer layouts keep an element's low byte: first in memory at either element size, last
    // when the element's bytes are swapped.
    const int64_t low = Swapped ? item - 1 : 0;
    switch (source.layout) {
        case L::Rgb24: {
            // SwapRowSsse3 is compiled for SSSE3 whatever the rest of the build targets, so the
            // processor is asked first; without the check the shuffle would be an illegal
            // instruction on one that lacks it.
            const auto swap = __builtin_cpu_supports("ssse3") ? SwapRowSsse3 : SwapRowPlain;
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) { swap(s, d, w); });
            break;
        }
        case L::Mono8:
            ReportCreating("Mono 8-bit (UCHAR)", source);
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x) Put(d + x * 3, s[x], s[x], s[x]);
            });
            break;
        case L::MonoInt32:
            ReportCreating("Mono 32-bit (int32)", source);
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x, s += item) Put(d + x * 3, s[low], s[low], s[low]);
            });
            break;
        // A pixel is three elements of item bytes each, red first, and low picks the byte within
        // each element.
        case L::RgbInt32:
            ReportCreating("RGB", source);
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x, s += 3 * item)
                    Put(d + x * 3, s[2 * item + low], s[item + low], s[low]);
            });
            break;
        case L::MonoFloat64:
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x) {
                    // With a scale of 255, a sample of 0.5 reaches TruncateToLowByte as 127.5. The
                    // one grey value then goes to all three channels.
                    const uint8_t v = TruncateToLowByte(scale * Load<double, Swapped>(s + x * 8));
                    Put(d + x * 3, v, v, v);
                }
            });
            break;
        case L::MonoHalf:
            ReportCreating("half-mono", source);
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x) {
                    // The half is loaded as a 16-bit integer so that its bytes are put in order
                    // before HalfToFloat reads the bits.
                    const uint8_t v =
                        TruncateToLowByte(scale * HalfToFloat(Load<uint16_t, Swapped>(s + x * 2)));
                    Put(d + x * 3, v, v, v);
                }
            });
            break;
        // 24 bytes are three doubles: red at offset 0, green at 8, blue at 16.
        case L::RgbFloat64:
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x, s += 24)
                    Put(d + x * 3, TruncateToLowByte(scale * Load<double, Swapped>(s + 16)),
                        TruncateToLowByte(scale * Load<double, Swapped>(s + 8)),
                        TruncateToLowByte(scale * Load<double, Swapped>(s)));
            });
            break;
        case L::RgbFloat32:
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x, s += 12)
                    Put(d + x * 3, TruncateToLowByte(scale * Load<float, Swapped>(s + 8)),
                        TruncateToLowByte(scale * Load<float, Swapped>(s + 4)),
                        TruncateToLowByte(scale * Load<float, Swapped>(s)));
            });
            break;
        // The colours lie in three separate planes, planeStride bytes apart, and s walks the red
        // one. For a packed image 4 wide and 2 high, a row is 32 bytes and a plane 64, so pixel x
        // = 1, y = 1 has red at byte 40, green at 104 and blue at 168.
        case L::PlanarFloat64: {
            const int64_t plane = source.planeStride;
            EachRow(source, out, [&](const uint8_t* s, uint8_t* d) {
                for (int x = 0; x < w; ++x)
                    Put(d + x * 3, TruncateToLowByte(scale * Load<double, Swapped>(s + 2 * plane + x * 8)),
                        TruncateToLowByte(scale * Load<double, Swapped>(s + plane + x * 8)),
                        TruncateToLowByte(scale * Load<double, Swapped>(s + x * 8)));
            });
            break;
        }
        // Nothing is written, so the bitmap keeps whatever it held.
        case L::None:
            break;
    }
}

}  // namespace

void FillFromSource(const BitmapSource& source, CBitmap& out, double scale) {
    // The run-time flag becomes a template argument here, giving two copies of Fill, so no loop
    // has to test the byte order for each sample.
    if (source.swapped)
        Fill<true>(source, out, scale);
    else
        Fill<false>(source, out, scale);
}

}  // namespace Corv
