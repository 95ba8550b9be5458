// Containers that lie: short images, wrong sums, counts, offsets and lengths beyond the end, strings
// without an end, compressed items that do not expand. Each is refused the way the reader refuses
// any bad container (an open code, a missing item, an empty bitmap), and nothing is read outside
// the image (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "PgrTestSupport.h"
#include "controls/resources/PgrExpand.h"
#include "controls/resources/PgrHandle.h"

using namespace Corv;
using PgrTest::Bytes;
using PgrTest::Directory;
using PgrTest::Table;

namespace {

// Adding order fixes the item indices that other tests use: Picture is item 0 and Data is item 1.
// SetItemField, ItemAt and ReplaceItemData callers rely on this, so new items belong after these
// two.
Bytes Container(bool withHeader) {
    PgrContainerSource source;
    source.withHeader = withHeader;
    source.AddText("Values:Count", "12");
    Bytes filler(400);
    // The cast keeps the low 8 bits, so byte 37 is 259 - 256 = 3. The pattern repeats after 256
    // bytes, which makes bytes 256 to 399 equal to bytes 0 to 143.
    // ItemsThatDoNotExpandComeBackAsStored builds the same bytes again for its comparison and must
    // be changed along with this.
    for (size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<uint8_t>(i * 7);
    source.AddItem("Bitmaps:Picture", "picture", PgrTest::MakeBmp(8, 8, 24));
    source.AddItem("Data", "data", filler, PgrStorage::Compressed);
    return WritePgrContainer(source);
}

// The size is passed apart from the image so that a test can claim a shorter one without cutting
// the vector. It must not exceed image.size(), as nothing here checks it. Size 0 asks the reader
// to take the length from the container's own header. A fresh handle for each call keeps an
// earlier result out of this one.
int OpenCode(const Bytes& image, uint32_t size) {
    PgrHandle handle;
    return handle.Open(image.data(), size);
}

int OpenWhole(const Bytes& image) {
    return OpenCode(image, static_cast<uint32_t>(image.size()));
}

TEST(PgrHostile, OpeningRefusesImagesWithoutAUsableShape) {
    const Bytes headed = Container(true), bare = Container(false);
    PgrHandle handle;
    EXPECT_EQ(handle.Open(nullptr, 100), kPgrNoImage);
    for (const uint32_t size : {1u, 8u, 15u}) EXPECT_EQ(OpenCode(headed, size), kPgrTooSmall) << size;
    EXPECT_EQ(OpenCode(bare, 0), kPgrTooSmall) << "headerless with size 0";
    EXPECT_EQ(OpenCode(bare, 16), kPgrTooSmall) << "headerless with size 16";
    EXPECT_EQ(OpenCode(bare, 17), kPgrCheckFailed) << "17 bytes are read as a (short) headerless container";
    EXPECT_EQ(OpenCode(bare, 60), kPgrCheckFailed) << "cut inside its tables";
    EXPECT_EQ(OpenWhole(bare), kPgrOpen);
    EXPECT_EQ(OpenCode(headed, 0), kPgrOpen);
    EXPECT_EQ(OpenCode(headed, kPgrHeaderSize + 40), kPgrCheckFailed) << "cut inside the directory";
}

// The header holds the total at offset 8 and, at offset 12, a sum over the 12 bytes before it. The
// sum therefore has to be rewritten after the total. With a stale sum the header would not be
// recognised, and the image would take the headerless path that wrongSum tests below.
TEST(PgrHostile, TheHeaderIsBelievedOnlyAsFarAsTheRealSize) {
    const Bytes image = Container(true);
    Bytes bigger = image;
    PgrTest::Put32(bigger, 8, 0x7FFFFFF0);  // a total far beyond the image, the header sum made right
    PgrTest::Put32(bigger, 12, PgrByteSum(bigger.data(), 12));
    EXPECT_EQ(OpenWhole(bigger), kPgrOpen) << "the given size wins over a larger total";

    Bytes tiny = image;
    PgrTest::Put32(tiny, 8, 16);
    PgrTest::Put32(tiny, 12, PgrByteSum(tiny.data(), 12));
    EXPECT_EQ(OpenWhole(tiny), kPgrTooSmall) << "a total of 16 leaves no container";

    Bytes shorter = image;
    PgrTest::Put32(shorter, 8, static_cast<uint32_t>(image.size() - 100));
    PgrTest::Put32(shorter, 12, PgrByteSum(shorter.data(), 12));
    EXPECT_EQ(OpenWhole(shorter), kPgrCheckFailed) << "a shorter total leaves bytes out of the check";

    Bytes wrongSum = image;
    wrongSum[12] ^= 1;  // magic right, sum wrong: read as headerless from offset 0
    EXPECT_EQ(OpenWhole(wrongSum), kPgrCheckFailed);
    PgrHandle handle;
    EXPECT_EQ(handle.Open(wrongSum.data(), 0), kPgrTooSmall) << "without a header a size must be given";
}

TEST(PgrHostile, EveryChangedByteFailsTheCheck) {
    for (const bool withHeader : {true, false}) {
        const Bytes image = Container(withHeader);
        // With a header the walk starts behind its 16 bytes, because damage inside the header can
        // lead to other codes. The step of 37 samples the image: offsets 16, 53, 90 and so on with
        // a header, 0, 37, 74 without.
        for (size_t at = withHeader ? 16 : 0; at < image.size(); at += 37) {
            Bytes changed = image;
            changed[at] ^= 0x10;
            EXPECT_EQ(OpenWhole(changed), kPgrCheckFailed)
                << "byte " << at << (withHeader ? " (header)" : "");
        }
    }
}

TEST(PgrHostile, ASmallContainerOpensOnlyWithTheMagicAsItsCheck) {
    PgrContainerSource source;
    source.withHeader = false;
    source.AddText("A", "b");
    Bytes image = WritePgrContainer(source);
    ASSERT_LE(image.size(), 200u);
    EXPECT_EQ(PgrLoad32(image.data()), kPgrMagic);
    EXPECT_EQ(OpenWhole(image), kPgrOpen);
    // The first four bytes of this image are the magic itself, so flipping its lowest bit is
    // enough to have the container refused.
    PgrTest::Put32(image, 0, kPgrMagic ^ 1);
    EXPECT_EQ(OpenWhole(image), kPgrCheckFailed);
}

// A directory or table change that passes the check but does not hold together.
struct HostileCase {
    const char* name;
    // Edits the image in place and must leave its check valid, as the PgrTest editors do. A failed
    // check and a bad table both give kPgrCheckFailed, so a change that skipped the rewrite would
    // pass without reaching the bounds tests.
    std::function<void(Bytes&)> change;
};

// Field 0 is the name's offset in the string block, 1 the stored size and 2 the data offset. Item
// 1, field 2 is written at byte 1 * 12 + 2 * 4 = 20 of the table. The item must exist, since the
// index is not checked.
void SetItemField(Bytes& c, int item, int field, uint32_t value) {
    PgrTest::EditTable(c, Table::Items,
                       [&](uint8_t* t, size_t) { PgrStore32(t + item * 12 + field * 4, value); });
}

// Field 0 is the key's offset in the string block and field 1 the value's; the entry index is not
// checked here either.
void SetTextField(Bytes& c, int entry, int field, uint32_t value) {
    PgrTest::EditTable(c, Table::Texts,
                       [&](uint8_t* t, size_t) { PgrStore32(t + entry * 8 + field * 4, value); });
}

TEST(PgrHostile, DirectoriesThatPointOutsideTheContainerAreRefused) {
    // The wrapping counts are chosen so that a 32-bit product looks harmless: 0x15555556 * 12 is
    // 0x100000008, which wraps to 8, and 0x20000000 * 8 wraps to 0. A reader has to compute table
    // sizes in more than 32 bits to refuse them.
    const HostileCase cases[] = {
        {"huge item count",
         [](Bytes& c) { PgrTest::EditDirectory(c, [](Directory& d) { d.itemCount = 0xFFFFFFFF; }); }},
        {"item count whose table size wraps 32 bits",
         [](Bytes& c) { PgrTest::EditDirectory(c, [](Directory& d) { d.itemCount = 0x15555556; }); }},
        {"text count whose table size wraps 32 bits",
         [](Bytes& c) { PgrTest::EditDirectory(c, [](Directory& d) { d.textCount = 0x20000000; }); }},
        {"one text entry too many",
         [](Bytes& c) { PgrTest::EditDirectory(c, [&](Directory& d) { d.textCount += 1000; }); }},
        {"string block past the end",
         [](Bytes& c) { PgrTest::EditDirectory(c, [](Directory& d) { d.stringSize = 0xFFFFFF00; }); }},
        {"data base past the end",
         [](Bytes& c) {
             // The data base counts from behind the header, so the full image size lies at the end
             // of a headerless container and 16 bytes past the end of a headed one.
             PgrTest::EditDirectory(c, [&](Directory& d) { d.dataBase = static_cast<uint32_t>(c.size()); });
         }},
        {"item data past the end", [](Bytes& c) { SetItemField(c, 1, 2, static_cast<uint32_t>(c.size())); }},
        {"item offset and size wrapping",
         [](Bytes& c) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, an end that would seem to lie within
             // the data.
             SetItemField(c, 1, 2, 0xFFFFFFF0);
             SetItemField(c, 1, 1, 0x20);
         }},
        {"item size past the end", [](Bytes& c) { SetItemField(c, 0, 1, 0x7FFFFFFF); }},
        {"item name outside the strings",
         [](Bytes& c) { SetItemField(c, 0, 0, PgrTest::ReadDirectory(c).stringSize); }},
        {"text key outside the strings", [](Bytes& c) { SetTextField(c, 0, 0, 0xFFFFFFFF); }},
        {"text value outside the strings",
         [](Bytes& c) { SetTextField(c, 2, 1, PgrTest::ReadDirectory(c).stringSize + 1); }},
    };
    for (const bool withHeader : {true, false}) {
        for (const HostileCase& hostile : cases) {
            // Each case starts from a new image, so changes do not add up.
            Bytes image = Container(withHeader);
            hostile.change(image);
            EXPECT_EQ(OpenWhole(image), kPgrCheckFailed) << hostile.name << (withHeader ? " (header)" : "");
        }
    }
}

TEST(PgrHostile, StringsEndInsideTheBlockWhateverItHolds) {
    // The last string (an item name) loses its terminator: it now runs to the end of the block.
    Bytes image = Container(false);
    PgrTest::EditTable(image, Table::Strings, [](uint8_t* block, size_t length) { block[length - 1] = 'X'; });
    PgrHandle handle;
    ASSERT_EQ(handle.Open(image.data(), static_cast<uint32_t>(image.size())), kPgrOpen);
    std::string name;
    uint32_t size = 0;
    ASSERT_TRUE(handle.ItemAt(1, name, size));
    EXPECT_EQ(name, "dataX");
    EXPECT_EQ(handle.ReadItem("Data", nullptr, &size), nullptr) << "its entry no longer names it";
    EXPECT_STREQ(handle.FindText("Values:Count"), "12");

    // A plain key made scrambled by its marker: its 600 characters exceed what a scrambled string
    // may hold, so it reads as nothing; the other entries still do.
    PgrContainerSource source;
    // With plain texts, byte 0 of the string block is the first character of the long key, which
    // the edit below can replace by the marker.
    source.scrambleTexts = false;
    source.AddText(std::string(600, 'K'), "v");
    source.AddText("Other", "w");
    Bytes longKey = WritePgrContainer(source);
    PgrTest::EditTable(longKey, Table::Strings, [](uint8_t* block, size_t) { block[0] = 0x85; });
    ASSERT_EQ(handle.Open(longKey.data(), 0), kPgrOpen);
    std::string key, value;
    EXPECT_FALSE(handle.TextAt(0, key, value));
    EXPECT_STREQ(handle.FindText("Other"), "w");
}

TEST(PgrHostile, ItemsThatDoNotExpandComeBackAsStored) {
    Bytes image = Container(true);
    const Bytes data = [] {
        Bytes filler(400);
        for (size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<uint8_t>(i * 7);
        return filler;
    }();
    PgrHandle handle;
    ASSERT_EQ(handle.Open(image.data(), 0), kPgrOpen);
    uint32_t stored = 0;
    // The last argument asks for the stored bytes without expanding them, which gives a valid
    // compressed stream to damage.
    std::unique_ptr<uint8_t[]> raw = handle.ReadItem("Data", nullptr, &stored, true);
    ASSERT_NE(raw, nullptr);
    const Bytes good(raw.get(), raw.get() + stored);

    struct Damage {
        const char* name;
        std::function<void(Bytes&)> change;
    };
    // In N, byte 4 holds the top five bits: setting them makes N at least 0xF8000000. The size 0
    // case clears all 32 bits and keeps the neighbouring bits of bytes 4 and 8.
    const Damage damages[] = {
        {"code width 21", [](Bytes& s) { s[0] = 21; }},
        // Bits 35..66 hold the output size N: the low 5 bits of byte 4, bytes 5 to 7, 3 bits of byte 8.
        {"output size over the limit", [](Bytes& s) { s[4] |= 0x1F; }},
        {"output size 0", [](Bytes& s) { s[4] &= 0xE0, s[5] = s[6] = s[7] = 0, s[8] &= 0x1F; }},
        {"garbled tables and codes", [](Bytes& s) { std::fill(s.begin() + 12, s.end(), 0xFF); }},
    };
    for (const Damage& damage : damages) {
        Bytes changed = image;
        Bytes bad = good;
        damage.change(bad);
        // Shows first that the damage really defeats the expander; otherwise the reader's fallback
        // below would not be what is tested.
        ASSERT_EQ(PgrExpand(bad.data(), static_cast<uint32_t>(bad.size()), nullptr), nullptr) << damage.name;
        PgrTest::ReplaceItemData(changed, 1, bad);
        ASSERT_EQ(handle.Open(changed.data(), 0), kPgrOpen) << damage.name;
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> item = handle.ReadItem("Data", nullptr, &size);
        ASSERT_NE(item, nullptr) << damage.name;
        EXPECT_EQ(Bytes(item.get(), item.get() + size), bad) << damage.name;
        EXPECT_NE(Bytes(item.get(), item.get() + size), data) << damage.name;
    }
}

TEST(PgrHostile, BitmapItemsThatDoNotDecodeGiveEmptyBitmaps) {
    Bytes bmp = PgrTest::MakeBmp(8, 8, 24);
    Bytes lyingBmp = bmp;
    // Offset 22 is the height in a BMP header. At 24 bytes a row it now claims 2,400,000 bytes of
    // pixels, while 192 follow the headers.
    PgrTest::Put32(lyingBmp, 22, 100000);  // rows beyond the data
    PgrContainerSource source;
    // The 54 bytes are the two BMP headers with no pixel behind them.
    source.AddItem("Exact54", "exact", Bytes(bmp.begin(), bmp.begin() + 54), PgrStorage::Raw);
    source.AddItem("Lying", "lying", lyingBmp);
    // Starts like a JPEG file, but zeros follow where its segments should be.
    source.AddItem("Jpegish", "jpegish",
                   Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Bytes image = WritePgrContainer(source);
    PgrHandle handle;
    ASSERT_EQ(handle.Open(image.data(), 0), kPgrOpen);
    for (const char* key : {"Exact54", "Lying", "Jpegish", "Missing"}) {
        EXPECT_TRUE(handle.GetBitmapAlt(key).isEmpty()) << key;
    }
}

TEST(PgrHostile, FilesThatAreNoContainersAreRefused) {
    PgrHandle handle;
    EXPECT_EQ(handle.OpenFile("/nonexistent/container.pgr"), kPgrCannotOpen);
    EXPECT_EQ(handle.OpenFile(testing::TempDir().c_str()), kPgrCannotOpen) << "a folder";
    // The process id keeps test runs at the same time from sharing the file.
    const std::string path = testing::TempDir() + "pgr_hostile_" + std::to_string(getpid()) + ".pgr";
    Bytes image = Container(true);
    PgrTest::EditDirectory(image, [](Directory& d) { d.itemCount = 0xFFFFFFFF; });
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenFile reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    // EXPECT rather than ASSERT lets the test go on to remove the file after a failure.
    EXPECT_EQ(handle.OpenFile(path.c_str()), kPgrCheckFailed);
    std::remove(path.c_str());
}

}  // namespace
