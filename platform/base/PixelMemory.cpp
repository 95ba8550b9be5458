#include "platform/base/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace Corv::Platform {

namespace {

// Under AddressSanitizer every block comes from the C heap, so the leak checker and the
// use-after-free checks see pixel memory too.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// No pixel buffer comes near this (a terabyte); asking for more is a fault, refused on every path
// (the sanitizers' allocator would otherwise end the process).
constexpr size_t kLargestBlock = size_t{1} << 40;

size_t MappedLength(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

// A 2 MB-aligned anonymous mapping of `length` bytes (a multiple of 2 MB): a mapping one page
// longer is made and the unaligned head and tail are given back.
void* MapAligned(size_t length) {
    const size_t over = length + kHugePage;
    void* raw = mmap(nullptr, over, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    const size_t head = aligned - start;
    if (head > 0) munmap(raw, head);
    const size_t tail = over - head - length;
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
    return reinterpret_cast<void*>(aligned);
}

// ---- The cache of freed mappings -----------------------------------------------------------------

using CacheClock = std::chrono::steady_clock;

struct CachedBlock {
    void* memory = nullptr;  // null: a free slot
    size_t length = 0;
    CacheClock::time_point freedAt;
};

// Guarded by its lock; blocks taken out are unmapped or handed out after the lock is let go. Never
// destroyed: threads may free pixels while the process ends.
struct BlockCache {
    std::mutex lock;
    CachedBlock blocks[kCachedBlocks];
    size_t bytes = 0;

    // Moves blocks unused for too long, or every block when `all`, into `out` (room for every slot).
    int ExpireLocked(CacheClock::time_point now, bool all, CachedBlock* out) {
        int count = 0;
        for (CachedBlock& block : blocks) {
            if (block.memory == nullptr) continue;
            if (!all && now - block.freedAt < std::chrono::milliseconds(kCacheKeepMs)) continue;
            out[count++] = block;
            bytes -= block.length;
            block = CachedBlock{};
        }
        return count;
    }
};

BlockCache& Cache() {
    static auto* cache = new BlockCache;
    return *cache;
}

void Unmap(const CachedBlock* blocks, int count) {
    for (int i = 0; i < count; ++i) munmap(blocks[i].memory, blocks[i].length);
}

// A kept block of at least `length` bytes and not more than twice that, cut to `length`; null when
// there is none.
void* TakeCached(size_t length) {
    BlockCache& cache = Cache();
    CachedBlock expired[kCachedBlocks];
    int expiredCount = 0;
    CachedBlock taken;
    {
        std::lock_guard guard(cache.lock);
        expiredCount = cache.ExpireLocked(CacheClock::now(), false, expired);
        CachedBlock* best = nullptr;
        for (CachedBlock& block : cache.blocks)
            if (block.memory != nullptr && block.length >= length && block.length - length <= length &&
                (best == nullptr || block.length < best->length))
                best = &block;
        if (best != nullptr) {
            taken = *best;
            cache.bytes -= best->length;
            *best = CachedBlock{};
        }
    }
    Unmap(expired, expiredCount);
    if (taken.memory == nullptr) return nullptr;
    // The tail is whole huge pages past the part handed out.
    if (taken.length > length) munmap(static_cast<uint8_t*>(taken.memory) + length, taken.length - length);
    return taken.memory;
}

// Keeps a freed block, making room by giving the oldest ones back.
void PutCached(void* memory, size_t length) {
    if (length > kCachedBytes) {
        munmap(memory, length);
        return;
    }
    // The system may take the pages back while the block waits; they then come back zeroed.
    madvise(memory, length, MADV_FREE);
    BlockCache& cache = Cache();
    CachedBlock dropped[kCachedBlocks + 1];
    int droppedCount = 0;
    {
        std::lock_guard guard(cache.lock);
        const CacheClock::time_point now = CacheClock::now();
        droppedCount = cache.ExpireLocked(now, false, dropped);
        CachedBlock* slot = nullptr;
        for (;;) {
            CachedBlock* oldest = nullptr;
            slot = nullptr;
            for (CachedBlock& block : cache.blocks) {
                if (block.memory == nullptr)
                    slot = &block;
                else if (oldest == nullptr || block.freedAt < oldest->freedAt)
                    oldest = &block;
            }
            if (slot != nullptr && cache.bytes + length <= kCachedBytes) break;
            dropped[droppedCount++] = *oldest;  // some block is kept, or the bytes would fit
            cache.bytes -= oldest->length;
            *oldest = CachedBlock{};
        }
        *slot = CachedBlock{memory, length, now};
        cache.bytes += length;
    }
    Unmap(dropped, droppedCount);
}

void* AllocateMapped(size_t bytes, bool clear) {
    const size_t length = MappedLength(bytes);
    if (void* memory = TakeCached(length)) {
        if (clear) std::memset(memory, 0, bytes);
        return memory;
    }
    void* memory = MapAligned(length);
    if (memory == nullptr) return nullptr;
    // Only a hint: refused (no transparent huge pages here) the pages stay 4 KB ones. Where the
    // system compacts memory to find huge pages that can stall a first touch for a while, but 4 KB
    // faults on a large picture cost far more (tens of microseconds each on a virtual machine).
    // Only the whole huge pages the block fills: a huge page at its end would bring in up to 2 MB
    // the block never uses (a 2.5 MB window surface would hold 4 MB).
    if (const size_t whole = bytes & ~(kHugePage - 1)) madvise(memory, whole, MADV_HUGEPAGE);
    return memory;
}

}  // namespace

bool IsMappedPixelBlock(size_t bytes) {
    return !kSanitized && bytes >= kHugeBlockBytes;
}

void* AllocatePixelMemory(size_t bytes) {
    if (bytes == 0 || bytes > kLargestBlock) return nullptr;
    if (!IsMappedPixelBlock(bytes)) return std::calloc(bytes, 1);
    return AllocateMapped(bytes, true);
}

void* AllocatePixelMemoryToWrite(size_t bytes) {
    if (bytes == 0 || bytes > kLargestBlock) return nullptr;
    if (!IsMappedPixelBlock(bytes)) return std::calloc(bytes, 1);
    return AllocateMapped(bytes, false);
}

void FreePixelMemory(void* memory, size_t bytes) {
    if (memory == nullptr) return;
    if (IsMappedPixelBlock(bytes))
        PutCached(memory, MappedLength(bytes));
    else
        std::free(memory);
}

size_t CachedPixelBytes() {
    BlockCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    return cache.bytes;
}

void ReleaseCachedPixelMemory() {
    BlockCache& cache = Cache();
    CachedBlock all[kCachedBlocks];
    int count = 0;
    {
        std::lock_guard guard(cache.lock);
        count = cache.ExpireLocked(CacheClock::now(), true, all);
    }
    Unmap(all, count);
}

// ---- CPixelBuffer ---------------------------------------------------------------------------------

void CPixelBuffer::Swap(CPixelBuffer& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

bool CPixelBuffer::Allocate(size_t bytes, bool toWrite) {
    CPixelBuffer fresh;
    fresh.m_data =
        static_cast<uint8_t*>(toWrite ? AllocatePixelMemoryToWrite(bytes) : AllocatePixelMemory(bytes));
    if (fresh.m_data == nullptr && bytes > 0) return false;
    fresh.m_size = fresh.m_capacity = bytes;
    Swap(fresh);
    return true;
}

bool CPixelBuffer::Resize(size_t bytes) {
    if (bytes <= m_capacity) {
        m_size = bytes;
        return true;
    }
    const size_t room = std::max(bytes, m_capacity > SIZE_MAX / 2 ? bytes : m_capacity * 2);
    CPixelBuffer grown;
    grown.m_data = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(room));
    if (grown.m_data == nullptr) return false;
    grown.m_capacity = room;
    grown.m_size = bytes;
    if (m_size > 0) std::memcpy(grown.m_data, m_data, m_size);
    Swap(grown);
    return true;
}

void CPixelBuffer::ShrinkToFit() {
    if (m_size == m_capacity) return;
    CPixelBuffer fitted;
    if (!fitted.Allocate(m_size, true)) return;
    if (m_size > 0) std::memcpy(fitted.m_data, m_data, m_size);
    Swap(fitted);
}

}  // namespace Corv::Platform
