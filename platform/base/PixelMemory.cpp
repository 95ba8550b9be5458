#include "platform/base/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

}  // namespace

bool IsMappedPixelBlock(size_t bytes) {
    return !kSanitized && bytes >= kHugeBlockBytes;
}

void* AllocatePixelMemory(size_t bytes) {
    if (bytes == 0 || bytes > kLargestBlock) return nullptr;
    if (!IsMappedPixelBlock(bytes)) return std::calloc(bytes, 1);
    const size_t length = MappedLength(bytes);
    void* memory = MapAligned(length);
    if (memory == nullptr) return nullptr;
    // Only a hint: refused (no transparent huge pages here) the pages stay 4 KB ones.
    madvise(memory, length, MADV_HUGEPAGE);
    return memory;
}

void FreePixelMemory(void* memory, size_t bytes) {
    if (memory == nullptr) return;
    if (IsMappedPixelBlock(bytes))
        munmap(memory, MappedLength(bytes));
    else
        std::free(memory);
}

// ---- CPixelBuffer ---------------------------------------------------------------------------------

void CPixelBuffer::Swap(CPixelBuffer& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

bool CPixelBuffer::Allocate(size_t bytes) {
    CPixelBuffer fresh;
    fresh.m_data = static_cast<uint8_t*>(AllocatePixelMemory(bytes));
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
    grown.m_data = static_cast<uint8_t*>(AllocatePixelMemory(room));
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
    if (!fitted.Allocate(m_size)) return;
    if (m_size > 0) std::memcpy(fitted.m_data, m_data, m_size);
    Swap(fitted);
}

}  // namespace Corv::Platform
