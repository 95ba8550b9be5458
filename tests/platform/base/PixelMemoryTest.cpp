#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/PixelMemory.h"

using Corv::Platform::AllocatePixelMemory;
using Corv::Platform::CPixelBuffer;
using Corv::Platform::FreePixelMemory;
using Corv::Platform::IsMappedPixelBlock;
using Corv::Platform::kHugeBlockBytes;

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
            // A mapping of its own, starting on a huge-page boundary, and unmapped when freed.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePage, 0u);
            FreePixelMemory(block, bytes);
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
