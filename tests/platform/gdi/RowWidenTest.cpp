// Widening 24-bit rows: every path this processor runs, in both source orders (blue first, red
// first), into one row and into two at once, at every row length, against a plain per-pixel
// reference, with the row's last byte at the end of a readable page, so a vector step that read
// past the row would fault.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/RowWiden.h"

namespace Corv::Platform {
namespace {

// Two pages, the second unreadable; rows are placed to end exactly where the first one ends.
class GuardedPage {
public:
    GuardedPage() : m_size(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        m_base = static_cast<uint8_t*>(
            mmap(nullptr, 2 * m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (m_base != MAP_FAILED) mprotect(m_base + m_size, m_size, PROT_NONE);
    }
    ~GuardedPage() {
        if (m_base != MAP_FAILED) munmap(m_base, 2 * m_size);
    }
    bool Ok() const { return m_base != MAP_FAILED; }
    uint8_t* RowEndingAtGuard(size_t bytes) const { return m_base + m_size - bytes; }
    size_t Size() const { return m_size; }

private:
    size_t m_size;
    uint8_t* m_base;
};

TEST(RowWiden, EveryLengthMatchesThePerPixelResultWithoutReadingPastTheRow) {
    GuardedPage page;
    ASSERT_TRUE(page.Ok());
    const int longest = static_cast<int>(page.Size() / 3);
    std::vector<int> counts;
    for (int count = 0; count <= 100; ++count) counts.push_back(count);
    counts.insert(counts.end(), {800, 1023, longest});
    for (const RowWidenPath& path : RowWidenPaths())
        for (const bool redFirst : {false, true}) {
            SCOPED_TRACE(std::string(path.name) + (redFirst ? " red first" : " blue first"));
            const int blue = redFirst ? 2 : 0, red = redFirst ? 0 : 2;
            for (int count : counts) {
                uint8_t* in = page.RowEndingAtGuard(static_cast<size_t>(count) * 3);
                for (int i = 0; i < count * 3; ++i) in[i] = static_cast<uint8_t>(i * 29 + count);
                // Once into `out`, then twice at once into `first` and `second`: the same pixels.
                std::vector<uint32_t> out(static_cast<size_t>(count) + 1, 0x12345678u);
                std::vector<uint32_t> first = out, second = out;
                (redFirst ? path.widenRedFirst : path.widen)(in, out.data(), count);
                (redFirst ? path.widenRedFirstTwice : path.widenTwice)(in, first.data(), second.data(),
                                                                       count);
                for (const std::vector<uint32_t>* row : {&out, &first, &second}) {
                    for (int x = 0; x < count; ++x) {
                        const uint32_t expected = 0xFF000000u | uint32_t{in[3 * x + red]} << 16 |
                                                  uint32_t{in[3 * x + 1]} << 8 | in[3 * x + blue];
                        ASSERT_EQ((*row)[static_cast<size_t>(x)], expected)
                            << "count " << count << ", pixel " << x;
                    }
                    EXPECT_EQ(row->back(), 0x12345678u) << "wrote past the row at count " << count;
                }
            }
        }
}

TEST(RowWiden, TheChosenPathIsTheFastestListed) {
    ASSERT_FALSE(RowWidenPaths().empty());
    EXPECT_STREQ(RowWidenPaths().back().name, "scalar");
    const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
    uint32_t out[2] = {};
    WidenRow24(in, out, 2);
    EXPECT_EQ(out[0], 0xFF030201u);
    EXPECT_EQ(out[1], 0xFF060504u);
    WidenRow24RedFirst(in, out, 2);
    EXPECT_EQ(out[0], 0xFF010203u);
    EXPECT_EQ(out[1], 0xFF040506u);
    uint32_t again[2] = {};
    WidenRow24Twice(in, out, again, 2);
    EXPECT_EQ(out[1], 0xFF060504u);
    EXPECT_EQ(again[0], 0xFF030201u);
    WidenRow24RedFirstTwice(in, out, again, 2);
    EXPECT_EQ(out[0], 0xFF010203u);
    EXPECT_EQ(again[1], 0xFF040506u);
}

}  // namespace
}  // namespace Corv::Platform
