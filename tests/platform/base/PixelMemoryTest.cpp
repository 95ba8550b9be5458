#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/PixelMemory.h"

using Corv::Platform::AllocatePixelMemory;
using Corv::Platform::AllocatePixelMemoryToWrite;
using Corv::Platform::CachedPixelBytes;
using Corv::Platform::CPixelBuffer;
using Corv::Platform::FreePixelMemory;
using Corv::Platform::IsMappedPixelBlock;
using Corv::Platform::kCachedBlocks;
using Corv::Platform::kCachedBytes;
using Corv::Platform::kHugeBlockBytes;
using Corv::Platform::ReleaseCachedPixelMemory;

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// Whether the page holding `address` is mapped in this process.
bool Mapped(const void* address) {
    const auto page = reinterpret_cast<uintptr_t>(address) & ~uintptr_t{4095};
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(page), 4096, &resident) == 0 || errno != ENOMEM;
}

bool AllZero(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(PixelMemory, BlocksOfEverySizeComeZeroedWritableAndAreGivenBack) {
    for (const size_t bytes : {size_t{1}, size_t{4096}, kHugeBlockBytes - 1, kHugeBlockBytes,
                               kHugeBlockBytes + 16, size_t{36000000} + 16}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<uint8_t*>(AllocatePixelMemory(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(AllZero(block, bytes));
        std::memset(block, 0xAB, bytes);  // every byte is ours to write
        EXPECT_EQ(block[bytes - 1], 0xAB);
        if (IsMappedPixelBlock(bytes)) {
            // A mapping of its own, starting on a huge-page boundary, kept a while for reuse when
            // freed and unmapped when the cache lets it go.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePage, 0u);
            FreePixelMemory(block, bytes);
            EXPECT_TRUE(Mapped(block));
            ReleaseCachedPixelMemory();
            EXPECT_FALSE(Mapped(block));
            EXPECT_FALSE(Mapped(block + bytes - 1));
        } else {
            FreePixelMemory(block, bytes);
        }
    }
    EXPECT_EQ(AllocatePixelMemory(0), nullptr);
    EXPECT_EQ(AllocatePixelMemory(SIZE_MAX - 16), nullptr);
    FreePixelMemory(nullptr, 123);
}

// Large blocks freed and asked for again come from the cache: as they were for a writer that fills
// them, cleared for everyone else.
TEST(PixelMemory, FreedLargeBlocksAreReusedClearedUnlessTheCallerWritesThemAll) {
    if (!IsMappedPixelBlock(kHugeBlockBytes)) GTEST_SKIP() << "no mapped blocks in this build";
    ReleaseCachedPixelMemory();
    const size_t bytes = 5 * kHugeBlockBytes + 100;
    auto* block = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, bytes);
    FreePixelMemory(block, bytes);
    EXPECT_EQ(CachedPixelBytes(), 6 * kHugeBlockBytes);

    auto* again = static_cast<uint8_t*>(AllocatePixelMemory(bytes));
    EXPECT_EQ(again, block);  // the same pages, not fresh ones
    EXPECT_EQ(CachedPixelBytes(), 0u);
    EXPECT_TRUE(AllZero(again, bytes));  // no stale pixels for a caller that expects a fresh block
    std::memset(again, 0xCD, bytes);
    FreePixelMemory(again, bytes);
    auto* written = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(bytes));
    EXPECT_EQ(written, block);
    written[bytes - 1] = 1;

    // A smaller block is cut from a kept one at most twice its size; the rest is given back.
    FreePixelMemory(written, bytes);
    const size_t smaller = 4 * kHugeBlockBytes;
    auto* cut = static_cast<uint8_t*>(AllocatePixelMemory(smaller));
    EXPECT_EQ(cut, block);
    EXPECT_TRUE(AllZero(cut, smaller));
    EXPECT_FALSE(Mapped(cut + smaller));
    FreePixelMemory(cut, smaller);
    void* quarter = AllocatePixelMemory(kHugeBlockBytes);  // a quarter of it: not cut from it
    EXPECT_NE(quarter, cut);
    FreePixelMemory(quarter, kHugeBlockBytes);
    ReleaseCachedPixelMemory();
    EXPECT_EQ(CachedPixelBytes(), 0u);
}

TEST(PixelMemory, TheCacheIsBoundedInBlocksAndBytes) {
    if (!IsMappedPixelBlock(kHugeBlockBytes)) GTEST_SKIP() << "no mapped blocks in this build";
    ReleaseCachedPixelMemory();
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < kCachedBlocks + 2; ++i)
        blocks.push_back(static_cast<uint8_t*>(AllocatePixelMemory(kHugeBlockBytes)));
    for (uint8_t* block : blocks) FreePixelMemory(block, kHugeBlockBytes);
    // The oldest ones went back to the system.
    EXPECT_EQ(CachedPixelBytes(), kCachedBlocks * kHugeBlockBytes);
    EXPECT_FALSE(Mapped(blocks[0]));
    EXPECT_FALSE(Mapped(blocks[1]));
    EXPECT_TRUE(Mapped(blocks.back()));

    // A block larger than the whole cache is never kept, and one that would overfill it makes
    // room by dropping the oldest.
    const size_t huge = kCachedBytes + kHugeBlockBytes;
    auto* big = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(huge));
    ASSERT_NE(big, nullptr);
    FreePixelMemory(big, huge);
    EXPECT_FALSE(Mapped(big));
    const size_t most = kCachedBytes - kHugeBlockBytes;
    auto* large = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(most));
    ASSERT_NE(large, nullptr);
    FreePixelMemory(large, most);
    EXPECT_LE(CachedPixelBytes(), kCachedBytes);
    EXPECT_TRUE(Mapped(large));
    ReleaseCachedPixelMemory();
    EXPECT_FALSE(Mapped(large));
}

// Whether the system gives huge pages only where they are asked for (as it is set up here).
bool HugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(mode, line) && line.find("[madvise]") != std::string::npos;
}

TEST(PixelMemory, ABlockWrittenWholeHoldsNoHugePagePastItsEnd) {
    // 2.5 MB of a window's pixels: the second huge page would bring in 1.5 MB nobody uses.
    if (!IsMappedPixelBlock(kHugeBlockBytes)) GTEST_SKIP() << "no mapped blocks in this build";
    if (!HugePagesOnRequest()) GTEST_SKIP() << "huge pages are not given on request here";
    ReleaseCachedPixelMemory();
    const size_t bytes = kHugeBlockBytes + kHugeBlockBytes / 4;
    auto* block = static_cast<uint8_t*>(AllocatePixelMemoryToWrite(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    const size_t pages = 2 * kHugePage / 4096, used = (bytes + 4095) / 4096;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(block, 2 * kHugePage, resident.data()), 0);
    size_t beyond = 0;
    for (size_t page = used; page < pages; ++page) beyond += resident[page] & 1;
    EXPECT_EQ(beyond, 0u) << "pages past the block's end held";
    FreePixelMemory(block, bytes);
    ReleaseCachedPixelMemory();
}

TEST(PixelMemory, BufferResizeKeepsTheContentsAndGrowsItsRoomGeometrically) {
    CPixelBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(1000));
    EXPECT_TRUE(AllZero(buffer.Data(), 1000));
    for (size_t i = 0; i < 1000; ++i) buffer.Data()[i] = static_cast<uint8_t>(i * 7);

    ASSERT_TRUE(buffer.Resize(1500));  // beyond the room: moves, at least doubling it
    EXPECT_EQ(buffer.Size(), 1500u);
    EXPECT_GE(buffer.Capacity(), 2000u);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(buffer.Data()[i], static_cast<uint8_t>(i * 7)) << i;

    uint8_t* const data = buffer.Data();
    ASSERT_TRUE(buffer.Resize(1800));  // within the room: nothing moves
    EXPECT_EQ(buffer.Data(), data);
    ASSERT_TRUE(buffer.Resize(300));
    buffer.ShrinkToFit();
    EXPECT_EQ(buffer.Capacity(), 300u);
    for (size_t i = 0; i < 300; ++i) ASSERT_EQ(buffer.Data()[i], static_cast<uint8_t>(i * 7)) << i;

    // Growing across the mapped size keeps the contents too.
    ASSERT_TRUE(buffer.Resize(3 * kHugeBlockBytes));
    EXPECT_EQ(buffer.Data()[299], static_cast<uint8_t>(299 * 7));
    buffer.Data()[3 * kHugeBlockBytes - 1] = 1;

    CPixelBuffer moved = std::move(buffer);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(moved.Data()[299], static_cast<uint8_t>(299 * 7));

    // A failed allocation keeps what the buffer had.
    EXPECT_FALSE(moved.Allocate(SIZE_MAX - 16));
    EXPECT_FALSE(moved.Resize(SIZE_MAX - 16));
    EXPECT_EQ(moved.Size(), 3 * kHugeBlockBytes);
    EXPECT_EQ(moved.Data()[299], static_cast<uint8_t>(299 * 7));
}

}  // namespace
