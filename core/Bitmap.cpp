/*
 * Holds 24-bit pictures in reference-counted pixel blocks, with an optional 8-bit mask beside
 * them, and allocates, copies, fills and flips them. Allocation goes through AllocBlock, which
 * frees the target first and fills its record only once the memory is there. The copying methods
 * check the record, then work row by row or on the whole block when the sizes match. A bitmap
 * either owns its memory or, with m_view set, borrows another's, and Free releases only what is
 * owned. The 32-bit picture at the end has its own plain memory and converts into the 24-bit form.
 */
#include "core/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/PixelMemory.h"
#include "platform/gdi/Bitmap.h"

namespace Corv {

namespace {

// Rows are rounded up to a multiple of 4 bytes, as device-independent bitmaps need. Width 5 has 15
// bytes of pixels and a stride of 16, leaving an overhang of 1; width 4 fills its 12 bytes
// exactly.
int64_t StrideOf(int64_t width) {
    return (width * 3 + 3) & ~int64_t{3};
}

// The pixel memory of a width x height picture, or -1 when it is not a picture we make.
int64_t PixelBytes(int width, int height) {
    if (width < 1 || height < 1) return -1;
    // The product is taken in 64 bits so an oversized picture is refused instead of wrapping:
    // 30000 x 30000 needs 2,700,000,000 bytes, above INT32_MAX.
    const int64_t bytes = StrideOf(width) * height;
    return bytes > INT32_MAX ? -1 : bytes;
}

// A view made by FlipCopy from an ordinary picture has a negative height and so does not count as
// a picture here; the copy methods refuse it as a source.
bool HasPicture(const CBitmap& b) {
    return b.pixels && b.width > 0 && b.height > 0;
}

// A w x h rectangle at (x, y) lies inside the bitmap (64-bit arithmetic, no clipping).
bool RectInside(const CBitmap& b, int x, int y, int w, int h) {
    // The widths are not checked for being negative, so callers reject those first. Adding in 64
    // bits keeps x + w from wrapping past the test.
    return x >= 0 && y >= 0 && x < b.width && y < b.height && int64_t{x} + w <= b.width &&
           int64_t{y} + h <= b.height;
}

// Pixel memory is one block with a 16-byte header before the pixels (16, so the pixels keep the
// block's alignment): a reference count and the block's byte count, which its release needs. The
// bitmap that allocates it holds the first reference; RetainPixels lets a reader (an array handed to
// Python) keep the memory past the bitmap's Free. Large blocks are mapped for huge pages
// (platform/base/PixelMemory.h), which makes the first pass over a new large picture far cheaper.
constexpr size_t kBlockHeader = 16;
using BlockCount = std::atomic<int32_t>;
struct BlockHeader {
    BlockCount count;
    size_t bytes;  // the whole block, header included
};
// A header larger than the reserved 16 bytes would overlap the first pixels.
static_assert(sizeof(BlockHeader) <= kBlockHeader);

// Zeroed, so row padding and never-drawn pixels hold no stale bytes; `toWrite`: as left by an
// earlier picture, for a caller that writes every pixel (the padding is cleared by the caller).
uint8_t* NewPixelBlock(size_t bytes, bool toWrite) {
    const size_t total = bytes + kBlockHeader;
    void* raw = toWrite ? Platform::AllocatePixelMemoryToWrite(total) : Platform::AllocatePixelMemory(total);
    if (!raw) return nullptr;
    // The count starts at 1, the reference of the bitmap being allocated. The total is stored with
    // the header because freeing needs the same size that was asked for.
    new (raw) BlockHeader{{1}, total};
    return static_cast<uint8_t*>(raw) + kBlockHeader;
}

// The pointer must be the exact start of the pixels as NewPixelBlock returned it; one into a later
// row would make picture bytes be read as a header.
BlockHeader& HeaderOf(uint8_t* pixels) {
    return *std::launder(reinterpret_cast<BlockHeader*>(pixels - kBlockHeader));
}

}  // namespace

uint8_t* CBitmap::RetainPixels(uint8_t* pixels) {
    // Relaxed order is enough because the caller already relies on a live reference, so the count
    // cannot reach zero meanwhile. Each retain needs its own ReleasePixels.
    if (pixels) HeaderOf(pixels).count.fetch_add(1, std::memory_order_relaxed);
    return pixels;
}

void CBitmap::ReleasePixels(uint8_t* pixels) {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other holders' earlier accesses finish before the block is
    // freed.
    if (pixels && HeaderOf(pixels).count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        BlockHeader& header = HeaderOf(pixels);
        // The size is read out before the header that holds it is destroyed.
        const size_t bytes = header.bytes;
        header.~BlockHeader();
        Platform::FreePixelMemory(pixels - kBlockHeader, bytes);
    }
}

CBitmap::CBitmap(CBitmap&& source) noexcept {
    TakeRecord(source);
}

CBitmap& CBitmap::operator=(CBitmap&& source) noexcept {
    MoveAssign(source);
    return *this;
}

// Overwrites the fields without freeing what they pointed to, so this bitmap must be new or
// already freed. The source is then cleared, not freed, which leaves exactly one owner; a view
// stays a view.
void CBitmap::TakeRecord(CBitmap& source) {
    width = source.width;
    height = source.height;
    stride = source.stride;
    overhang = source.overhang;
    size = source.size;
    mask = source.mask;
    pixels = source.pixels;
    pixels2 = source.pixels2;
    extra = source.extra;
    m_view = source.m_view;
    source.Clear();
}

CBitmap CBitmap::Create(int width, int height, bool* failed) {
    CBitmap bitmap;
    Alloc(width, height, bitmap);
    if (failed) *failed = bitmap.pixels == nullptr;
    return bitmap;
}

bool CBitmap::Alloc(int width, int height, CBitmap& target) {
    return AllocBlock(width, height, target, false);
}

bool CBitmap::AllocBlock(int width, int height, CBitmap& target, bool toWrite) {
    // The old picture goes before the size is checked, so a refused size or a failed allocation
    // leaves the target empty, not unchanged.
    target.Free();
    const int64_t bytes = PixelBytes(width, height);
    if (bytes < 0) return false;
    uint8_t* memory = NewPixelBlock(static_cast<size_t>(bytes), toWrite);
    if (!memory) return false;
    target.width = width;
    target.height = height;
    target.stride = static_cast<int32_t>(StrideOf(width));
    target.overhang = target.stride - width * 3;
    target.size = bytes;
    target.pixels = target.pixels2 = memory;
    return true;
}

bool CBitmap::AllocForWriting(int width, int height, CBitmap& target) {
    if (!AllocBlock(width, height, target, true)) return false;
    // The writer fills the pixels; the padding at the end of each row is never written.
    if (target.overhang > 0)
        for (int y = 0; y < height; ++y)
            std::memset(target.pixels + int64_t{y} * target.stride + width * 3, 0, target.overhang);
    return true;
}

// Gives the target the same size with zeroed pixels; neither pixels nor mask are copied. The
// target must be another bitmap, since it is freed before this one is looked at.
bool CBitmap::CopyNew(CBitmap& target) const {
    target.Free();
    if (!HasPicture(*this)) return false;
    return Alloc(width, height, target);
}

CBitmap CBitmap::CreateSameSize(const CBitmap& source, bool* ok) {
    CBitmap bitmap;
    const bool made = source.CopyNew(bitmap);
    if (ok) *ok = made;
    return bitmap;
}

void CBitmap::Free() {
    // A view borrows both mask and pixels without holding a reference, so only its record is
    // dropped.
    if (!m_view) {
        std::free(mask);
        ReleasePixels(pixels);
    }
    Clear();
}

void CBitmap::Destroy() {
    Free();
}

void CBitmap::Clear() {
    width = height = stride = overhang = 0;
    size = 0;
    mask = pixels = pixels2 = nullptr;
    m_view = false;
}

void CBitmap::MoveAssign(CBitmap& source) {
    // Without this test a self-assignment would free the picture and then take over the emptied
    // record.
    if (&source == this) return;
    Free();
    TakeRecord(source);
}

// An existing mask is kept with its contents; a new one is left uncleared. Mask rows are width
// bytes with no padding, so the mask of pixel (x, y) is at y * width + x, unlike the pixels, which
// step by stride.
bool CBitmap::AllocMask() {
    if (mask) return true;
    if (width < 1 || height < 1) return false;
    const int64_t bytes = int64_t{width} * height + 32;
    if (bytes > INT32_MAX) return false;
    mask = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
    return mask != nullptr;
}

void CBitmap::FreeMask() {
    if (!m_view) std::free(mask);
    mask = nullptr;
}

// True for an empty bitmap as well as for one whose fields disagree. The stride must be the one
// StrideOf gives, because the block copies rely on that layout.
bool CBitmap::isInvalid() const {
    return !(width > 0 && height > 0 && size >= 0 && pixels && stride == StrideOf(width));
}

// A change of size discards the picture and its mask and starts from zeroed pixels; the same size
// keeps everything. A size of zero or less frees the bitmap and returns false.
bool CBitmap::Resize(int newWidth, int newHeight) {
    if (!isEmpty() && !isInvalid() && width == newWidth && height == newHeight) return true;
    // Pixels with an inconsistent record, such as a view of negative height, are left untouched.
    if (pixels && isInvalid()) return false;
    Free();
    if (newWidth > 0 && newHeight > 0) Alloc(newWidth, newHeight, *this);
    return !isInvalid();
}

bool CBitmap::CopyTo(CBitmap& target) const {
    if (!HasPicture(*this)) return false;
    // A target of the same size keeps its block, which saves an allocation when the copy is
    // repeated.
    if (!target.pixels || target.width != width || target.height != height || target.size < size) {
        if (!Alloc(width, height, target)) return false;
    }
    return target.CopyFrom(*this);
}

bool CBitmap::CopyWithMask(CBitmap& target) const {
    if (!HasPicture(*this) || isInvalid()) return false;
    if (!target.pixels || target.width != width || target.height != height || target.size < size) {
        if (!Alloc(width, height, target)) return false;
    }
    std::memcpy(target.pixels, pixels, static_cast<size_t>(size));
    if (mask) {
        if (!target.AllocMask()) return false;
        std::memcpy(target.mask, mask, static_cast<size_t>(width) * height);
    } else {
        // The target ends up with the source's mask state exactly, so an old mask is removed here;
        // CopyFrom leaves it in place.
        target.FreeMask();
    }
    return true;
}

bool CBitmap::CopyRect(int sourceX, int sourceY, CBitmap& target, int targetX, int targetY, int w,
                       int h) const {
    if (!pixels || !target.pixels || w <= 0 || h <= 0) return false;
    if (isInvalid() || target.isInvalid()) return false;
    if (!RectInside(*this, sourceX, sourceY, w, h) || !RectInside(target, targetX, targetY, w, h))
        return false;
    // The mask is obtained before the first row is copied, so a shortage of memory leaves the
    // target's pixels as they were.
    if (mask && !target.AllocMask()) return false;
    for (int row = 0; row < h; ++row) {
        // Pixel offsets use stride and 3 bytes a pixel, mask offsets use width and 1. In a picture
        // 5 wide, row 2, column 1 is byte 2 * 16 + 3 = 35 of the pixels and byte 11 of the mask.
        std::memcpy(target.pixels + int64_t{targetY + row} * target.stride + int64_t{targetX} * 3,
                    pixels + int64_t{sourceY + row} * stride + int64_t{sourceX} * 3,
                    static_cast<size_t>(w) * 3);
        if (mask) {
            std::memcpy(target.mask + int64_t{targetY + row} * target.width + targetX,
                        mask + int64_t{sourceY + row} * width + sourceX, static_cast<size_t>(w));
        }
    }
    return true;
}

bool CBitmap::CopyFrom(const CBitmap& source, int targetX, int targetY, int sourceX, int sourceY, int w,
                       int h) {
    if (!HasPicture(source) || source.isInvalid()) return false;
    if (&source == this) return true;
    // An empty target takes the source's size, which leads to the whole-picture copy below
    // whatever positions were passed.
    if (!pixels) {
        FreeMask();
        if (!Alloc(source.width, source.height, *this)) return false;
        w = source.width;
        h = source.height;
    }
    // Zero for both sizes means as much as fits: 100 wide from column 10 into 60 wide at column 20
    // gives min(90, 40) = 40. A negative result means a start position lies beyond an edge.
    if (w == 0 && h == 0) {
        w = std::min(source.width - sourceX, width - targetX);
        h = std::min(source.height - sourceY, height - targetY);
        if (w < 0 || h < 0) return false;
    }
    if (w == 0 || h < 1) return false;
    if (width != source.width || height != source.height) {
        return source.CopyRect(sourceX, sourceY, *this, targetX, targetY, w, h);
    }
    // The same size: the whole picture, whatever the positions.
    if (isInvalid() || size < source.size) return false;
    std::memcpy(pixels, source.pixels, static_cast<size_t>(size));
    if (source.mask && !AllocMask()) return false;
    if (source.mask) std::memcpy(mask, source.mask, static_cast<size_t>(width) * height);
    return true;
}

bool CBitmap::CopyInto(CBitmap& target, int sourceX, int sourceY, int targetX, int targetY, int w,
                       int h) const {
    if (!HasPicture(*this)) return false;
    if (!target.pixels) return CopyWithMask(target);
    return target.CopyFrom(*this, targetX, targetY, sourceX, sourceY, w, h);
}

// Moves no pixels: the negative height tells GDI to read the same rows from the top down. The
// target takes no reference, so the source must keep its memory for as long as the view is used.
void CBitmap::FlipCopy(CBitmap& target) const {
    if (&target == this) return;
    target.Free();
    target.width = width;
    target.height = -height;
    target.stride = stride;
    target.overhang = overhang;
    target.size = size;
    target.mask = mask;
    target.pixels = pixels;
    target.pixels2 = pixels;
    target.extra = extra;
    target.m_view = true;
}

bool CBitmap::Fill(const RgbColor& colour) {
    if (!HasPicture(*this) || isInvalid()) return false;
    return FillRect(colour.ToColorRef() & 0xFFFFFF);
}

bool CBitmap::FillRect(uint32_t packed, int x, int y, int w, int h) {
    // Zero for both sizes means the whole bitmap, and the position is then ignored; a zero in only
    // one of them is refused.
    if (w == 0) {
        if (h != 0) return false;
        x = y = 0;
        w = width;
        h = height;
    }
    if (h == 0 || x < 0 || y < 0 || isInvalid() || w < 0 || h < 0) return false;
    if (!RectInside(*this, x, y, w, h)) return false;
    // The packed colour has red in its low byte, while pixels are stored blue first. Pure red,
    // 0x0000FF, is written as 0, 0, 255.
    const uint8_t blue = (packed >> 16) & 0xFF, green = (packed >> 8) & 0xFF, red = packed & 0xFF;
    for (int row = y; row < y + h; ++row) {
        uint8_t* p = pixels + int64_t{row} * stride + int64_t{x} * 3;
        for (int col = 0; col < w; ++col, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
    return true;
}

bool CBitmap::FlipVertical() {
    if (isInvalid()) return false;
    uint8_t* flipped = NewPixelBlock(static_cast<size_t>(size), true);  // every row copied, padding too
    if (!flipped) return false;
    for (int row = 0; row < height; ++row) {
        std::memcpy(flipped + int64_t{height - 1 - row} * stride, pixels + int64_t{row} * stride,
                    static_cast<size_t>(stride));
    }
    uint8_t* flippedMask = nullptr;
    if (mask) {
        flippedMask = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height + 32));
        if (flippedMask) {
            for (int row = 0; row < height; ++row) {
                std::memcpy(flippedMask + int64_t{height - 1 - row} * width, mask + int64_t{row} * width,
                            static_cast<size_t>(width));
            }
        }
    }
    if (!m_view) {
        // Only this bitmap's reference is given up. A reader that retained the old block goes on
        // seeing the unflipped picture, which is why the rows are flipped into new memory and not
        // swapped in place.
        ReleasePixels(pixels);
        std::free(mask);
    }
    m_view = false;  // the new memory is this bitmap's own
    pixels = pixels2 = flipped;
    mask = flippedMask;
    return true;
}

bool Bitmap32::Create(int width, int height, Bitmap32& target) {
    target = Bitmap32{};
    if (width < 1 || height < 1) return false;
    const int64_t bytes = int64_t{width} * height * 4;
    if (bytes > INT32_MAX) return false;
    // aligned_alloc wants a size that is a multiple of the alignment: a 10 x 10 picture needs 400
    // bytes and gets 512, while size keeps 400.
    const size_t rounded = (static_cast<size_t>(bytes) + 127) & ~size_t{127};
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(128, rounded));
    if (!memory) return false;
    target.width = width;
    target.height = height;
    target.stride = width * 4;
    target.size = static_cast<int32_t>(bytes);
    target.data = target.data2 = memory;
    return true;
}

void Bitmap32::Free() {
    std::free(data);
    *this = Bitmap32{};
}

bool Bitmap32::ToCBitmap(CBitmap& target) const {
    if (!data || width < 1 || height < 1) return false;
    // A valid target of the same size is overwritten in place; otherwise it is allocated anew.
    if (target.isInvalid() || target.width != width || target.height != height) {
        if (!CBitmap::Alloc(width, height, target)) return false;
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = data + int64_t{row} * stride;
        uint8_t* out = target.pixels + int64_t{row} * target.stride;
        // The fourth byte of each source pixel is dropped; the first three keep their order. Both
        // rows start from their own stride, so the target's padding is not touched.
        for (int col = 0; col < width; ++col, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return true;
}

void MakeDibHeader(BITMAPINFOHEADER& header, int width, int height) {
    header = BITMAPINFOHEADER{};
    header.biSize = 44;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // The sign of the height gives only the row order, so the image size uses its magnitude: width
    // 5 and height -10 give 10 * 16 = 160 bytes. Negating in 64 bits also holds for the smallest
    // int.
    const int64_t rows = height < 0 ? -int64_t{height} : height;
    header.biSizeImage = static_cast<DWORD>(rows * StrideOf(width));
}

}  // namespace Corv
