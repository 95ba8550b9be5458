#include "platform/gdi/GlyphBlit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/Canvas.h"
#include "platform/gdi/CoverageBlend.h"
#include "platform/gdi/GlyphMasks.h"

namespace Corv::Platform {
namespace {

// dst[i] += src[i] for `count` coverage values, saturating at 255. With `blocks`, whole 16-byte
// blocks are added: both may be read and written up to `count` rounded up to a multiple of 16.
void AddCoverage(uint8_t* dst, const uint8_t* src, int count, bool blocks) {
    int i = 0;
#if defined(__SSE2__)
    const int whole = blocks ? count : count & ~15;
    for (; i < whole; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(a, b));
    }
#endif
    for (; i < count; ++i) {
        const int sum = dst[i] + src[i];
        dst[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
}

// The coverage of a string larger than fits on the stack, reused by the thread's next one.
std::vector<uint8_t>& Scratch() {
    thread_local std::vector<uint8_t> scratch;
    return scratch;
}
constexpr size_t kScratchKept = size_t{1} << 20;
// Most strings' coverage fits here (a line of 16-pixel text is a few thousand values).
constexpr size_t kStackCoverage = size_t{16} << 10;

}  // namespace

void BlitGlyphs(CCanvas& canvas, const CPlacedGlyph* glyphs, size_t count, uint32_t pixel,
                const RECT* limit) {
    // The box of every glyph's mask, within the target and the limit.
    int64_t inkLeft = INT64_MAX, inkTop = INT64_MAX, inkRight = INT64_MIN, inkBottom = INT64_MIN;
    for (size_t i = 0; i < count; ++i) {
        const CGlyphMask* mask = glyphs[i].mask;
        if (!mask || mask->width == 0) continue;
        inkLeft = std::min(inkLeft, glyphs[i].x + mask->left);
        inkTop = std::min(inkTop, glyphs[i].y + mask->top);
        inkRight = std::max(inkRight, glyphs[i].x + mask->left + mask->width);
        inkBottom = std::max(inkBottom, glyphs[i].y + mask->top + mask->height);
    }
    const int64_t left = std::max<int64_t>({inkLeft, 0, limit ? limit->left : 0});
    const int64_t top = std::max<int64_t>({inkTop, 0, limit ? limit->top : 0});
    const int64_t right = std::min<int64_t>({inkRight, canvas.Width(), limit ? limit->right : INT64_MAX});
    const int64_t bottom = std::min<int64_t>({inkBottom, canvas.Height(), limit ? limit->bottom : INT64_MAX});
    if (left >= right || top >= bottom) return;
    const RECT box{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                   static_cast<LONG>(bottom)};
    const int width = box.right - box.left, height = box.bottom - box.top;
    // Rows with room for a glyph row's last 16-byte block past the box's right edge.
    const int stride = ((width + 15) & ~15) + 16;

    const size_t size = static_cast<size_t>(stride) * height;
    alignas(16) uint8_t onStack[kStackCoverage];
    std::vector<uint8_t>* large = size > kStackCoverage ? &Scratch() : nullptr;
    if (large) large->assign(size, 0);
    uint8_t* const sum = large ? large->data() : onStack;
    if (!large) std::memset(sum, 0, size);
    for (size_t i = 0; i < count; ++i) {
        const CGlyphMask* mask = glyphs[i].mask;
        if (!mask || mask->width == 0) continue;
        const int64_t gx = glyphs[i].x + mask->left, gy = glyphs[i].y + mask->top;
        const int64_t x0 = std::max<int64_t>(gx, box.left),
                      x1 = std::min<int64_t>(gx + mask->width, box.right);
        const int64_t y0 = std::max<int64_t>(gy, box.top),
                      y1 = std::min<int64_t>(gy + mask->height, box.bottom);
        const int columns = static_cast<int>(x1 - x0), skipped = static_cast<int>(x0 - gx);
        // Whole blocks when they stay within the mask's rows (always, unless the left edge cut it).
        const bool blocks = skipped + ((columns + 15) & ~15) <= mask->stride;
        for (int64_t y = y0; y < y1; ++y)
            AddCoverage(sum + (y - box.top) * stride + (x0 - box.left),
                        mask->coverage.get() + (y - gy) * mask->stride + skipped, columns, blocks);
    }
    canvas.ForEachClipped(box, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            BlendCoverageRow(canvas.Row(y) + r.left,
                             sum + static_cast<size_t>(y - box.top) * stride + (r.left - box.left),
                             r.right - r.left, pixel);
    });
    canvas.MarkDrawn();
    if (large && large->capacity() > kScratchKept) std::vector<uint8_t>().swap(*large);
}

}  // namespace Corv::Platform
