// Zeroed memory for pixel buffers (bitmaps, DIB sections, window surfaces).
//
// Why not plain calloc: fresh pages cost a fault each on first touch, and on a virtual machine a
// fault on a 4 KB page can take tens of microseconds, so filling a new 36 MB picture spent far
// longer in faults than in writing. Blocks of kHugeBlockBytes or more are mapped on their own,
// 2 MB-aligned and rounded up to whole 2 MB pages, and asked for transparent huge pages, which
// cuts the faults 512-fold. Where the system refuses huge pages the mapping stays an ordinary one.
// Smaller blocks come from calloc, and so does every block in a build with AddressSanitizer
// (whose leak checker would not see a mapping).
//
// Freed mappings are kept a short while for reuse: a program that shows one large picture after
// another (a new view, its window surface and back buffer each time) then writes into pages it
// already has instead of waiting for the system to clear and map fresh ones. The cache is small
// (kCachedBlocks blocks, kCachedBytes in all); a kept block is marked as free to reclaim for the
// system (its pages may come back zeroed), and one unused for kCacheKeepMs is unmapped by the next
// allocation or release of a large block. A block from the cache is cleared again for
// AllocatePixelMemory; AllocatePixelMemoryToWrite hands it out as it is.
//
// Any thread. FreePixelMemory must be given the byte count the block was allocated with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv::Platform {

inline constexpr size_t kHugeBlockBytes = size_t{2} << 20;
inline constexpr int kCachedBlocks = 4;
inline constexpr size_t kCachedBytes = size_t{256} << 20;
inline constexpr int kCacheKeepMs = 3000;

// `bytes` zeroed bytes, 16-byte aligned (at least); null when the memory cannot be had or `bytes`
// is 0.
void* AllocatePixelMemory(size_t bytes);
// As AllocatePixelMemory, but the contents are unspecified (a block freed earlier may come back as
// it was left): for a caller that writes every byte straight after.
void* AllocatePixelMemoryToWrite(size_t bytes);
// Gives a block back; null is ignored.
void FreePixelMemory(void* memory, size_t bytes);
// Whether a block of this size is a mapping of its own (for tests).
bool IsMappedPixelBlock(size_t bytes);
// The bytes of freed blocks kept for reuse, and giving all of them back to the system (for tests).
size_t CachedPixelBytes();
void ReleaseCachedPixelMemory();

// An owned, growable block of pixel memory: the size in use and the room behind it. Move-only;
// not thread-safe (its owner's lock guards it).
class CPixelBuffer {
public:
    CPixelBuffer() = default;
    ~CPixelBuffer() { FreePixelMemory(m_data, m_capacity); }
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;
    CPixelBuffer(CPixelBuffer&& other) noexcept { Swap(other); }
    CPixelBuffer& operator=(CPixelBuffer&& other) noexcept {
        CPixelBuffer(static_cast<CPixelBuffer&&>(other)).Swap(*this);
        return *this;
    }

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_capacity; }
    // A fresh zeroed block of `bytes` in place of the old one (its contents unspecified when
    // `toWrite`: the caller writes every byte); false (the old one kept) when the memory cannot be
    // had.
    bool Allocate(size_t bytes, bool toWrite = false);
    // The size changed to `bytes`, the first bytes kept: within the room nothing moves; beyond it
    // the room at least doubles (so steps of growth cost about one copy in all). Bytes past the old
    // size are unspecified: the caller fills what it adds. False (unchanged) when the
    // memory cannot be had.
    bool Resize(size_t bytes);
    // Moves the contents to a block of exactly the size, giving the room back (kept as it is when
    // the memory cannot be had).
    void ShrinkToFit();

private:
    void Swap(CPixelBuffer& other) noexcept;

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

}  // namespace Corv::Platform
