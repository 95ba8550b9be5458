// Reading containers back: what the writer stores is what the reader returns, in both header
// forms, from memory and from a file; the typed getters; the pair-expansion form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "PgrTestSupport.h"
#include "controls/resources/PgrExpand.h"
#include "controls/resources/PgrHandle.h"

using namespace Corv;
using PgrTest::Bytes;

namespace {

// Writes fields most significant bit first, as the compressed form stores them.
class Bits {
public:
    // Appends the lowest width bits of the value. A new zero byte is added whenever the last one
    // is full, so unused bits at the end stay 0. Put(2, 2) followed by Put(7, 3) gives the bits
    // 10111, stored as 0xB8. Returning the object allows calls to be chained.
    Bits& Put(uint32_t value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (m_used % 8 == 0) m_bytes.push_back(0);
            if ((value >> bit) & 1) m_bytes.back() |= static_cast<uint8_t>(0x80 >> (m_used % 8));
            ++m_used;
        }
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
    // Counts bits, not bytes; its remainder by 8 is the next free place in the last byte.
    int m_used = 0;
};

// The header fields: code width, symbol width, symbol count, pair count, output size, spare.
Bits Header(uint32_t w, uint32_t symbolWidth, uint32_t s, uint32_t p, uint32_t n) {
    Bits b;
    // The fields take 75 bits, so whatever follows starts in the middle of a byte. The cases below
    // pass 0 as symbol width and write each symbol with 8 bits.
    b.Put(w, 8).Put(symbolWidth, 3).Put(s, 8).Put(p, 16).Put(n, 32).Put(0, 8);
    return b;
}

// A refusal and an empty result both come back as empty bytes, so a test that has to tell them
// apart uses Refused.
Bytes Expand(const Bytes& stored, uint32_t* size = nullptr) {
    uint32_t n = 0;
    std::unique_ptr<uint8_t[]> out = PgrExpand(stored.data(), static_cast<uint32_t>(stored.size()), &n);
    if (size) *size = n;
    return out ? Bytes(out.get(), out.get() + n) : Bytes{};
}

bool Refused(const Bytes& stored) {
    // The size starts at 7 so that the check proves that a refusal sets it to 0.
    uint32_t n = 7;
    const bool refused = !PgrExpand(stored.data(), static_cast<uint32_t>(stored.size()), &n);
    return refused && n == 0;
}

TEST(PgrExpand, ExpandsPairsUntilOnlySymbolsRemain) {
    // S = 2 (0x41, 0x42), pair 0 = (0, 1) is code 2, N = 5, codes 2, 2, 0.
    Bits b = Header(2, 0, 2, 1, 5);
    // After the header come the symbols, the pairs as two codes each, a 32-bit count of codes and
    // the codes themselves. Each code 2 becomes 0x41 0x42, and the closing code 0 adds a single
    // 0x41, five bytes in all.
    b.Put(0x41, 8).Put(0x42, 8).Put(0, 2).Put(1, 2).Put(3, 32).Put(2, 2).Put(2, 2).Put(0, 2);
    uint32_t size = 0;
    EXPECT_EQ(Expand(b.bytes(), &size), (Bytes{0x41, 0x42, 0x41, 0x42, 0x41}));
    EXPECT_EQ(size, 5u);

    // Nested pairs (code 3 = (2, 2)) expand over several levels; fewer symbols than N leave zeros.
    Bits nested = Header(2, 0, 2, 2, 6);
    // The single code 3 becomes 2, 2 and then 0, 1, 0, 1, which gives four bytes; the declared
    // size of 6 leaves two zeros behind them.
    nested.Put(0x41, 8).Put(0x42, 8).Put(0, 2).Put(1, 2).Put(2, 2).Put(2, 2).Put(1, 32).Put(3, 2);
    EXPECT_EQ(Expand(nested.bytes()), (Bytes{0x41, 0x42, 0x41, 0x42, 0, 0}));
}

TEST(PgrExpand, RefusesDataThatIsNoValidCompressedItem) {
    // Adds the two symbols and the pair (0, 1) that several cases share. The writer is taken by
    // value, so each case extends its own copy.
    auto body = [](Bits b) { return b.Put(0x41, 8).Put(0x42, 8).Put(0, 2).Put(1, 2); };
    struct Case {
        const char* name;
        Bytes stored;
    };
    // Each case has one reason to be refused. For the expansion beyond N, two codes 2 would make
    // four bytes where three are declared; for the missing codes, 20 are announced and one
    // follows. The size 3,145,729 is one byte more than 3 MiB.
    const Case cases[] = {
        {"code width 21", Header(21, 0, 2, 0, 5).Put(0x41, 8).Put(0x42, 8).Put(0, 32).bytes()},
        {"output size 3,145,729", Header(2, 0, 2, 0, 3145729).Put(0x41, 8).Put(0x42, 8).Put(0, 32).bytes()},
        {"ends inside the header", Bytes{2, 0}},
        {"ends inside the pair table", Header(2, 0, 2, 5, 5).Put(0x41, 8).Put(0x42, 8).bytes()},
        {"fewer codes than declared", body(Header(2, 0, 2, 1, 50)).Put(20, 32).Put(2, 2).bytes()},
        {"a code that names no pair", body(Header(2, 0, 2, 1, 5)).Put(1, 32).Put(3, 2).bytes()},
        {"more codes than the output holds",
         body(Header(2, 0, 2, 1, 2)).Put(3, 32).Put(0, 2).Put(0, 2).Put(0, 2).bytes()},
        {"an expansion beyond N", body(Header(2, 0, 2, 1, 3)).Put(2, 32).Put(2, 2).Put(2, 2).bytes()},
        // Pair 0 = (2, 0): code 2 stands for itself followed by a symbol, for ever.
        {"a cycle",
         Header(2, 0, 2, 1, 1000).Put(0x41, 8).Put(0x42, 8).Put(2, 2).Put(0, 2).Put(1, 32).Put(2, 2).bytes()},
        {"JPEG data", PgrTest::MakeJpeg(8, 8)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Refused(c.stored)) << c.name;
    EXPECT_TRUE(Refused(Bytes{})) << "nothing";
}

TEST(PgrExpand, CompressedDataExpandsBackToTheOriginal) {
    // The fixed seed produces the same noise in every run, so a failure can be repeated.
    std::mt19937 random(5);
    Bytes noise(5000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    Bytes everyByte(256);
    for (int i = 0; i < 256; ++i) everyByte[i] = static_cast<uint8_t>(i);
    Bytes pattern(70000);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>((i % 97) < 60 ? 7 : i % 5);
    // The inputs range from nothing and one byte to long runs and noise. The one with every byte
    // value has 256 symbols, one more than an 8-bit count can express as a plain number.
    const Bytes inputs[] = {
        Bytes{}, Bytes{42}, everyByte, Bytes(100000, 0), noise, pattern, PgrTest::MakeBmp(40, 30, 24)};
    for (const Bytes& input : inputs) {
        const Bytes stored = PgrCompress(input.data(), input.size());
        // An empty result means that PgrCompress gave up, so even empty input must produce a
        // stored form.
        ASSERT_FALSE(stored.empty()) << input.size();
        // The odd starting value shows whether the size is written for the empty input as well.
        uint32_t size = 99;
        EXPECT_EQ(Expand(stored, &size), input) << input.size();
        EXPECT_EQ(size, input.size());
    }
    // The repeating pattern must shrink to less than a twentieth: below 3500 bytes for its 70000.
    EXPECT_LT(PgrCompress(pattern.data(), pattern.size()).size(), pattern.size() / 20);
    EXPECT_TRUE(PgrCompress(noise.data(), 3145729).empty()) << "larger than any item may expand to";
}

// ---- Containers written and read back ----

struct Source {
    PgrContainerSource source;
    std::vector<std::pair<std::string, std::string>> texts;  // key as written, value
    std::vector<std::pair<std::string, Bytes>> items;        // key naming the item, its data
};

// Gives the writer its texts and items and keeps plain copies beside them, which ExpectReadsBack
// later uses as the expected result.
Source MakeSource(bool withHeader, bool scramble) {
    Source s;
    s.source.withHeader = withHeader;
    s.source.scrambleTexts = scramble;
    // The values cover inner spaces, a length of 511 characters, UTF-8 beyond ASCII and an empty
    // text. Section:Name must stay first, because ExpectReadsBack looks for it at index 0.
    s.texts = {{"Section:Name", "Plain value"},
               {"Numbers:List", "10, 20,30"},
               {"Long:Value", std::string(511, 'x')},
               {"Utf8", "\xC3\xA9t\xC3\xA9"},
               {"Empty", ""}};
    for (const auto& [key, value] : s.texts) s.source.AddText(key, value);
    std::mt19937 random(3);
    Bytes noise(6000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    Bytes flat(70000);
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<uint8_t>(i % 3 ? 200 : i % 11);
    // The items mix both BMP depths, a JPEG, noise that hardly compresses and flat data that
    // compresses well, so that different ways of storing are exercised.
    s.items = {{"Bitmaps:Small", PgrTest::MakeBmp(5, 3, 24)},
               {"Bitmaps:Alpha", PgrTest::MakeBmp(4, 4, 32)},
               {"Photo", PgrTest::MakeJpeg(16, 8)},
               {"Noise", noise},
               {"Flat", flat}};
    int n = 0;
    // The key is a text whose value is the item's name, here item0 to item4; the data is stored
    // under that name.
    for (const auto& [key, data] : s.items) s.source.AddItem(key, "item" + std::to_string(n++), data);
    return s;
}

void ExpectReadsBack(PgrHandle& handle, const Source& s, const std::string& label) {
    ASSERT_TRUE(handle.isOpen()) << label;
    // Each item adds a text of its own that maps its key to its name, so 5 texts and 5 items make
    // 10 entries.
    EXPECT_EQ(handle.TextCount(), static_cast<int>(s.texts.size() + s.items.size())) << label;
    EXPECT_EQ(handle.ItemCount(), static_cast<int>(s.items.size())) << label;
    for (const auto& [key, value] : s.texts) {
        const char* found = handle.FindText(key.c_str());
        ASSERT_NE(found, nullptr) << label << " " << key;
        EXPECT_EQ(std::string(found), value) << label << " " << key;
    }
    std::string key, value;
    ASSERT_TRUE(handle.TextAt(0, key, value)) << label;
    EXPECT_EQ(key, "SECTION:NAME") << label;  // keys are stored upper-cased
    for (const auto& [itemKey, data] : s.items) {
        uint32_t size = 0;
        // With no name given, the first argument is the complete key.
        std::unique_ptr<uint8_t[]> item = handle.ReadItem(itemKey.c_str(), nullptr, &size);
        ASSERT_NE(item, nullptr) << label << " " << itemKey;
        EXPECT_EQ(Bytes(item.get(), item.get() + size), data) << label << " " << itemKey;
        EXPECT_TRUE(handle.HasItemData(itemKey.c_str())) << label << " " << itemKey;
    }
    CBitmap small, alpha, photo;
    // Section and name are joined with a colon and compared without regard to case, so this finds
    // Bitmaps:Small.
    handle.ReadBitmap(small, "bitmaps", "small");
    ASSERT_EQ(small.width, 5) << label;
    ASSERT_EQ(small.height, 3) << label;
    // A pixel takes three bytes with red last, so column 4 has its red at byte 14 of the row, and
    // 28 is expected there.
    EXPECT_EQ(small.pixels[2 * small.stride + 4 * 3 + 2], 4 * 7) << label;  // (4, 2): red x * 7
    handle.ReadBitmap(alpha, nullptr, "Bitmaps:Alpha");
    ASSERT_NE(alpha.mask, nullptr) << label;
    // The mask has one byte per pixel and no padding: row 1, column 3 of a picture 4 wide is index
    // 7, where 49 is expected.
    EXPECT_EQ(alpha.mask[1 * 4 + 3], 3 * 16 + 1) << label;
    handle.ReadBitmap(photo, "Photo");
    EXPECT_EQ(photo.width, 16) << label;
    EXPECT_EQ(photo.height, 8) << label;
}

TEST(PgrContainer, WhatIsWrittenReadsBackInEveryForm) {
    // All four combinations of header and scrambling are written, and each is read from memory and
    // from a file.
    for (const bool withHeader : {true, false}) {
        for (const bool scramble : {true, false}) {
            const Source s = MakeSource(withHeader, scramble);
            const Bytes image = WritePgrContainer(s.source);
            ASSERT_FALSE(image.empty());
            const std::string label =
                std::string(withHeader ? "header" : "headerless") + (scramble ? ", scrambled" : "");
            PgrHandle handle;
            ASSERT_EQ(handle.Open(image.data(), static_cast<uint32_t>(image.size())), kPgrOpen) << label;
            EXPECT_EQ(handle.HeaderPresent(), withHeader) << label;
            ExpectReadsBack(handle, s, label);
            if (withHeader) {
                PgrHandle fromHeader(image.data());  // the size comes from the header
                ExpectReadsBack(fromHeader, s, label + ", size from the header");
            }

            // The process id keeps test runs that share the temporary directory from using the
            // same file.
            const std::string path = testing::TempDir() + "pgr_read_" + std::to_string(getpid()) + ".pgr";
            // The stream is a temporary that closes at the end of this statement, so the data is
            // written out before OpenFile reads it.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()), image.size());
            PgrHandle file;
            ASSERT_EQ(file.OpenFile(path.c_str()), kPgrOpen) << label;
            // A container opened from a file reports no header, even when the image was written
            // with one.
            EXPECT_FALSE(file.HeaderPresent());
            ExpectReadsBack(file, s, label + ", from a file");
            std::remove(path.c_str());
        }
    }
}

TEST(PgrContainer, ItemsAreStoredCompressedOrAsTheyAre) {
    PgrContainerSource source;
    Bytes flat(20000, 9);
    source.AddItem("Flat", "flat", flat);
    // Raw storage is asked for explicitly here, while the flat item above leaves the choice to the
    // writer.
    source.AddItem("Bmp", "bmp", PgrTest::MakeBmp(30, 30, 24), PgrStorage::Raw);
    source.AddItem("Nothing", "nothing", Bytes{}, PgrStorage::Raw);
    const Bytes image = WritePgrContainer(source);
    PgrHandle handle;
    ASSERT_EQ(handle.Open(image.data(), 0), kPgrOpen);
    uint32_t size = 0;
    // The last argument asks for the bytes as stored, without expanding them.
    std::unique_ptr<uint8_t[]> raw = handle.ReadItem("Flat", nullptr, &size, true);
    ASSERT_NE(raw, nullptr);
    EXPECT_LT(size, 100u);
    EXPECT_EQ(Expand(Bytes(raw.get(), raw.get() + size)), flat) << "the raw read gives the stored form";
    std::unique_ptr<uint8_t[]> bmp = handle.ReadItem("Bmp", nullptr, &size);
    EXPECT_EQ(Bytes(bmp.get(), bmp.get() + size), PgrTest::MakeBmp(30, 30, 24)) << "a BMP comes as stored";
    EXPECT_FALSE(handle.HasItemData("Nothing")) << "an item of size 0 holds no data";
    EXPECT_FALSE(handle.HasItemData("Missing"));
    EXPECT_EQ(handle.ReadItem("Missing", nullptr, &size), nullptr);
    // The size still held the length of the BMP, so this shows that a failed read sets it back to
    // 0.
    EXPECT_EQ(size, 0u);
}

TEST(PgrContainer, RawDataThatWouldReadAsCompressedIsStoredCompressed) {
    // A valid compressed stream stored "as it is" would be expanded by the reader.
    const Bytes looksCompressed = PgrCompress(reinterpret_cast<const uint8_t*>("abcabcabc"), 9);
    PgrContainerSource source;
    // Left to choose, the writer has to compress this data a second time, so that the reader's
    // single expansion gives back the compressed stream itself.
    source.AddItem("Data", "data", looksCompressed);
    const Bytes image = WritePgrContainer(source);
    PgrHandle handle;
    ASSERT_EQ(handle.Open(image.data(), 0), kPgrOpen);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> item = handle.ReadItem("Data", nullptr, &size);
    EXPECT_EQ(Bytes(item.get(), item.get() + size), looksCompressed);

    PgrContainerSource mustBeRaw;
    // With raw storage demanded there is no correct way to store the data, and the writer reports
    // that with an empty image.
    mustBeRaw.AddItem("Data", "data", looksCompressed, PgrStorage::Raw);
    EXPECT_TRUE(WritePgrContainer(mustBeRaw).empty()) << "the writer refuses what would read back wrong";
}

// ---- Getters ----

class PgrGetters : public testing::Test {
protected:
    void SetUp() override {
        PgrContainerSource source;
        const std::pair<const char*, const char*> values[] = {
            {"Bool:True", "true"},       {"Bool:One", "1"},
            {"Bool:Minus", "-3"},        {"Bool:False", "FaLsE"},
            {"Bool:Zero", "0"},          {"Bool:Word", "yes"},
            {"Color:Two", "10,20"},      {"Color:Three", "10, 20 ,30"},
            {"Point:One", "5"},          {"Point:Two", "3,4"},
            {"Triple:One", "7"},         {"Triple:Word", "abc"},
            {"Int:Plain", "  -42xy"},    {"Int:Word", "abc"},
            {"Int:Huge", "99999999999"}, {"Bitmaps:Button:Normal", "picture"},
        };
        for (const auto& [key, value] : values) source.AddText(key, value);
        // The item goes in directly and not through AddItem, because the text for
        // Bitmaps:Button:Normal in the table above already names it.
        source.items.push_back({"picture", PgrTest::MakeBmp(6, 2, 24), PgrStorage::Auto});
        m_image = WritePgrContainer(source);
        ASSERT_EQ(m_handle.Open(m_image.data(), 0), kPgrOpen);
    }
    // Kept beside the handle and declared before it, so the bytes outlive the handle, and tests
    // can open them again or damage a copy.
    Bytes m_image;
    PgrHandle m_handle;
};

TEST_F(PgrGetters, KeysAreSectionColonNameWithoutRegardToCase) {
    EXPECT_STREQ(m_handle.FindText("Bitmaps:Button", "Normal"), "picture");
    EXPECT_STREQ(m_handle.FindText("BITMAPS:BUTTON:NORMAL"), "picture");
    // The colon at which a key is divided does not matter, since the joined key is the same.
    EXPECT_STREQ(m_handle.FindText("bitmaps", "button:normal"), "picture");
    EXPECT_EQ(m_handle.FindText("Bitmaps:Button", "Pressed"), nullptr);
    EXPECT_EQ(m_handle.FindText(std::string(600, 'A').c_str()), nullptr)
        << "keys hold at most 511 characters";
    EXPECT_EQ(m_handle.FindText(nullptr, "Normal"), nullptr) << "texts need a section";
    CBitmap byName;
    m_handle.ReadBitmap(byName, "", "Bitmaps:Button:Normal");
    EXPECT_EQ(byName.width, 6) << "items take the name alone when the section is empty";
}

TEST_F(PgrGetters, BooleansReadTrueFalseOrANonZeroNumber) {
    EXPECT_TRUE(m_handle.GetBool(false, "Bool", "True"));
    EXPECT_TRUE(m_handle.GetBool(false, "Bool", "One"));
    EXPECT_TRUE(m_handle.GetBool(false, "Bool", "Minus"));
    EXPECT_FALSE(m_handle.GetBool(true, "Bool", "False"));
    EXPECT_FALSE(m_handle.GetBool(true, "Bool", "Zero"));
    // A word that is neither true nor false counts as the number 0. The fallback is not used,
    // because the key exists.
    EXPECT_FALSE(m_handle.GetBool(true, "Bool", "Word"));
    EXPECT_TRUE(m_handle.GetBool(true, "Bool", "Missing"));
    // GetFlag takes the fallback and the complete key in one piece.
    EXPECT_FALSE(m_handle.GetFlag(false, "Bool:Missing"));
}

TEST_F(PgrGetters, NumbersColoursPointsAndTriples) {
    int value = 11;
    // Leading spaces are skipped and reading stops at the first character that is no digit, which
    // turns the stored text into -42.
    EXPECT_EQ(m_handle.GetIntRc(value, "Int", "Plain"), 0);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(m_handle.GetIntRc(value, "Int", "Word"), 1);
    EXPECT_EQ(value, -42) << "a value without digits leaves the out-parameter";
    // A number beyond the int range is held at the largest int.
    EXPECT_EQ(m_handle.GetInt("Int", "Huge"), 2147483647);
    EXPECT_EQ(m_handle.GetInt("Int", "Missing"), 0);
    EXPECT_EQ(m_handle.GetIntOr(-5, "Int", "Missing"), -5);

    RgbColor colour{1, 2, 3};
    // With two of three numbers the code is 1, yet the colour is written: 10 and 20 as given, and
    // 128 for the missing blue.
    EXPECT_EQ(m_handle.GetColorRc(colour, "Color", "Two"), 1);
    EXPECT_EQ(colour, (RgbColor{10, 20, 128}));
    EXPECT_EQ(m_handle.GetColorRc(colour, "Color", "Three"), 0);
    EXPECT_EQ(colour, (RgbColor{10, 20, 30}));
    // Reset so that the next check can show that a missing key leaves the colour alone.
    colour = {1, 2, 3};
    EXPECT_EQ(m_handle.GetColorRc(colour, "Color", "Missing"), 1);
    EXPECT_EQ(colour, (RgbColor{1, 2, 3}));
    bool ok = true;
    // The form that returns the colour has no earlier value to keep, so a missing key gives -1 in
    // all three parts.
    EXPECT_EQ(m_handle.GetColor("Color:Missing", &ok), (RgbColor{-1, -1, -1}));
    EXPECT_FALSE(ok);

    // A single coordinate is still delivered as x, but ok is false because y is missing.
    EXPECT_EQ(m_handle.GetPoint("Point:One", &ok).x, 5);
    EXPECT_FALSE(ok);
    const PgrPoint point = m_handle.GetPoint("Point:Two", &ok);
    EXPECT_TRUE(ok);
    // Checks both coordinates at once: 3 * 10 + 4 = 34.
    EXPECT_EQ(point.x * 10 + point.y, 34);

    RgbColor triple;
    // Unlike a colour, a triple is accepted with a single number; the other two become 0.
    EXPECT_EQ(m_handle.GetTripleRc(triple, "Triple", "One"), 0);
    EXPECT_EQ(triple, (RgbColor{7, 0, 0}));
    // Without any number the fallback is written and the code is 1.
    EXPECT_EQ(m_handle.GetTripleOr(triple, {9, 8, 7}, "Triple", "Word"), 1);
    EXPECT_EQ(triple, (RgbColor{9, 8, 7}));
}

TEST_F(PgrGetters, AClosedOrFailedHandleFindsNothing) {
    m_handle.Close();
    int value = 0;
    RgbColor colour;
    PgrPoint point;
    // Code 2 means that the handle is not open, as distinct from 1 for a missing or unusable
    // value.
    EXPECT_EQ(m_handle.GetIntRc(value, "Int", "Plain"), 2);
    EXPECT_EQ(m_handle.GetColorRc(colour, "Color", "Three"), 2);
    EXPECT_EQ(m_handle.GetPointRc(point, "Point", "Two"), 2);
    EXPECT_EQ(m_handle.FindText("Bitmaps:Button:Normal"), nullptr);

    Bytes broken = m_image;
    // One changed bit in the last byte is enough to fail the check on opening. The change is made
    // to a copy, so m_image stays intact.
    broken.back() ^= 1;
    EXPECT_EQ(m_handle.Open(broken.data(), 0), kPgrCheckFailed);
    EXPECT_FALSE(m_handle.isOpen());
    EXPECT_EQ(m_handle.GetIntRc(value, "Int", "Plain"), 2);
    EXPECT_TRUE(m_handle.GetBitmapAlt("Bitmaps:Button:Normal").isEmpty());
}

TEST_F(PgrGetters, ScrambledValuesStayReadableAfterLaterLookUps) {
    // Scrambled values come from a shared rotating area; the next look-ups must not overwrite them.
    const char* first = m_handle.FindText("Int:Plain");
    const char* second = m_handle.FindText("Color:Three");
    // Six look-ups follow the first one, and both earlier pointers must still hold their texts.
    // Nothing here promises that a pointer lasts for any number of later look-ups.
    for (int i = 0; i < 5; ++i) m_handle.FindText("Bool:True");
    EXPECT_STREQ(first, "  -42xy");
    EXPECT_STREQ(second, "10, 20 ,30");
}

TEST_F(PgrGetters, LoadContainerBitmapReadsOneBitmapFromAnImageWithAHeader) {
    bool valid = false;
    CBitmap bitmap;
    // A value left in the bitmap beforehand shows that loading resets this field too.
    bitmap.extra = 5;
    LoadContainerBitmap(bitmap, "Bitmaps:Button:Normal", m_image.data(), &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(bitmap.width, 6);
    EXPECT_EQ(bitmap.extra, 0);
    // The bitmap still holds the picture loaded above, so a failed look-up must empty it and not
    // only report valid as false.
    LoadContainerBitmap(bitmap, "Bitmaps:Missing", m_image.data(), &valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(bitmap.isEmpty());
    LoadContainerBitmap(bitmap, "", m_image.data(), &valid);
    EXPECT_FALSE(valid);
    // A null image is reported through valid, like a missing key.
    LoadContainerBitmap(bitmap, "Bitmaps:Button:Normal", nullptr, &valid);
    EXPECT_FALSE(valid);
}

}  // namespace
