/*
 * Builds a complete container in memory from texts and items. Strings are collected and items
 * encoded first, because their sizes fix every offset; then the buffer is allocated once and
 * filled with plain tables and data. Scrambling follows, then the check over the scrambled bytes,
 * and last the optional header. A string that is too long, an item that cannot be stored as asked
 * or a total beyond the 32-bit limit gives an empty result. PgrRewriteCheck renews the check, and
 * a header if there is one, on a finished container.
 */
#include "controls/resources/PgrWriter.h"

#include <cstring>
#include <map>

#include "controls/resources/PgrExpand.h"
#include "controls/resources/PgrFormat.h"
#include "controls/resources/PgrScramble.h"

namespace Corv {

namespace {

// Rounds up to a multiple of 4, so 13 becomes 16 and 16 stays. The result is cut to 32 bits.
uint32_t Align4(uint64_t value) {
    return static_cast<uint32_t>((value + 3) & ~uint64_t{3});
}

// Must change the same letters as PgrHandle::BuildKey, or the reader's keys no longer match the
// stored ones.
std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The string block, each distinct stored form kept once.
class StringBlock {
public:
    // Offset of the string, scrambled on its own when asked (or when it must be); -1 when too long.
    int64_t Add(const std::string& text, bool scramble) {
        std::string stored;
        // A first byte of 0x80 or above marks a scrambled string, so a plain text beginning that
        // way has to be scrambled too, or it would be taken for one.
        if (scramble || (!text.empty() && static_cast<uint8_t>(text[0]) >= 0x80)) {
            uint8_t variant = 0;
            // The variant comes from the text alone, so equal texts get equal stored forms and are
            // still kept once. "AB" gives 65, then 65 * 31 + 66 = 2081, which is 33 in a byte, and
            // the marker becomes 0xA1.
            for (const char c : text) variant = static_cast<uint8_t>(variant * 31 + static_cast<uint8_t>(c));
            if (!PgrScrambleString(text, variant, stored)) return -1;
        } else {
            stored = text.c_str();  // up to the first terminator
            stored.push_back('\0');
        }
        // The match is on stored bytes, so a key, a value and an item name may all share one
        // offset.
        const auto found = m_offsets.find(stored);
        if (found != m_offsets.end()) return found->second;
        const int64_t offset = static_cast<int64_t>(m_bytes.size());
        m_bytes.append(stored);
        m_offsets.emplace(stored, offset);
        return offset;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::map<std::string, int64_t> m_offsets;
};

// Picks the stored form so that the reader's automatic expansion gives back the original data, and
// fails when the requested form cannot do that.
bool EncodeItem(const PgrItemSource& item, std::vector<uint8_t>& stored) {
    const std::vector<uint8_t>& data = item.data;
    const bool isBmp = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
    // Runs the reader's own test: data starting with "BM" is never expanded there, and anything
    // PgrExpand accepts would be.
    auto readsAsCompressed = [&] {
        uint32_t size = 0;
        return !isBmp && PgrExpand(data.data(), static_cast<uint32_t>(data.size()), &size) != nullptr;
    };
    std::vector<uint8_t> compressed;
    if (item.storage != PgrStorage::Raw) compressed = PgrCompress(data.data(), data.size());
    // PgrCompress reports data that is too large by an empty result, so an empty result counts as
    // failure only when there was data.
    const bool canCompress = !compressed.empty() || data.empty();
    bool useCompressed = false;
    switch (item.storage) {
        case PgrStorage::Raw:
            useCompressed = false;
            break;
        case PgrStorage::Compressed:
            useCompressed = true;
            break;
        // A tie goes to raw: 100 bytes that compress to 100 are kept as given. The trial expansion
        // runs only when compressing saves nothing.
        case PgrStorage::Auto:
            // Raw data the reader would expand by mistake is stored compressed whatever the size.
            useCompressed = canCompress && (compressed.size() < data.size() || readsAsCompressed());
            break;
    }
    if (useCompressed && !canCompress) return false;
    // Raw bytes that happen to form a valid compressed item would reach the user expanded, so they
    // are refused.
    if (!useCompressed && readsAsCompressed()) return false;
    stored = useCompressed ? std::move(compressed) : data;
    return true;
}

// Must run after all scrambling, since the sum covers the bytes as stored. It skips the check's
// own 4 bytes: a body of 201 bytes sums 197, one of 200 gives 0. A header before h does not enter
// the sum.
void WriteCheck(std::vector<uint8_t>& out, uint32_t h) {
    const size_t body = out.size() - h;
    const uint32_t sum = body > kPgrSmallContainer ? PgrByteSum(out.data() + h + 4, body - 4) : 0;
    PgrStore32(out.data() + h, sum ^ kPgrMagic);
}

void WriteHeader(std::vector<uint8_t>& out) {
    PgrStore32(out.data(), kPgrMagic);
    PgrStore32(out.data() + 4, kPgrHeaderVersion);
    PgrStore32(out.data() + 8, static_cast<uint32_t>(out.size()));
    // Sums the three words stored just above, so it has to come last.
    PgrStore32(out.data() + 12, PgrByteSum(out.data(), 12));
}

}  // namespace

std::vector<uint8_t> WritePgrContainer(const PgrContainerSource& source) {
    StringBlock strings;
    struct TextOffsets {
        uint32_t key, value;
    };
    std::vector<TextOffsets> texts;
    for (const PgrTextEntry& text : source.texts) {
        const int64_t key = strings.Add(Upper(text.key), source.scrambleTexts);
        const int64_t value = strings.Add(text.value, source.scrambleTexts);
        if (key < 0 || value < 0) return {};
        texts.push_back({static_cast<uint32_t>(key), static_cast<uint32_t>(value)});
    }
    std::vector<uint32_t> names;
    std::vector<std::vector<uint8_t>> stored(source.items.size());
    for (size_t i = 0; i < source.items.size(); ++i) {
        // Names keep their case, unlike keys, so a text that refers to an item must spell its name
        // the same way. They are still covered by the scrambling of the whole string block.
        const int64_t name = strings.Add(source.items[i].name, false);
        if (name < 0 || !EncodeItem(source.items[i], stored[i])) return {};
        names.push_back(static_cast<uint32_t>(name));
    }

    const uint32_t h = source.withHeader ? kPgrHeaderSize : 0;
    const uint32_t itemCount = static_cast<uint32_t>(source.items.size());
    const uint32_t textCount = static_cast<uint32_t>(texts.size());
    const uint32_t stringSize = static_cast<uint32_t>(strings.Bytes().size());
    // Summed in 64 bits so that large counts do not wrap. Two items, three texts and 50 string
    // bytes give 48 + 24 + 24 + 50 = 146, and the data area starts at 148.
    const uint64_t tables = uint64_t{kPgrDirectorySize} + uint64_t{itemCount} * kPgrItemEntrySize +
                            uint64_t{textCount} * kPgrTextEntrySize + stringSize;
    const uint32_t dataBase = Align4(tables);
    std::vector<uint32_t> dataOffsets;
    uint64_t dataSize = 0;
    for (const std::vector<uint8_t>& data : stored) {
        dataOffsets.push_back(static_cast<uint32_t>(dataSize));
        // Each item starts on a multiple of 4: sizes 5 and 10 get offsets 0 and 8, and the data
        // area ends at 20.
        dataSize = Align4(dataSize + data.size());
    }
    if (h + uint64_t{dataBase} + dataSize > 0xFFFFFFF0u) return {};
    // The zero fill also supplies the padding and the directory fields that are not written below.
    std::vector<uint8_t> out(h + dataBase + dataSize, 0);

    uint8_t* dir = out.data() + h;
    PgrStore32(dir + kPgrDirFormatTag, kPgrFormatTag);
    PgrStore32(dir + kPgrDirDataBase, dataBase);
    PgrStore32(dir + kPgrDirTextCount, textCount);
    PgrStore32(dir + kPgrDirItemCount, itemCount);
    PgrStore32(dir + kPgrDirStringSize, stringSize);
    uint8_t* itemTable = dir + kPgrDirectorySize;
    for (uint32_t i = 0; i < itemCount; ++i) {
        uint8_t* e = itemTable + size_t{i} * kPgrItemEntrySize;
        PgrStore32(e, names[i]);
        PgrStore32(e + 4, static_cast<uint32_t>(stored[i].size()));
        PgrStore32(e + 8, dataOffsets[i]);
    }
    uint8_t* textTable = itemTable + size_t{itemCount} * kPgrItemEntrySize;
    for (uint32_t i = 0; i < textCount; ++i) {
        PgrStore32(textTable + size_t{i} * kPgrTextEntrySize, texts[i].key);
        PgrStore32(textTable + size_t{i} * kPgrTextEntrySize + 4, texts[i].value);
    }
    uint8_t* stringBlock = textTable + size_t{textCount} * kPgrTextEntrySize;
    if (stringSize > 0) std::memcpy(stringBlock, strings.Bytes().data(), stringSize);
    for (uint32_t i = 0; i < itemCount; ++i) {
        uint8_t* data = dir + dataBase + dataOffsets[i];
        if (!stored[i].empty()) std::memcpy(data, stored[i].data(), stored[i].size());
        // The tweak is the offset within the data area, not within the file, so the same item data
        // scrambles alike with and without a header.
        PgrScrambleItem(data, stored[i].size(), dataOffsets[i]);
    }
    // The tables can be scrambled only after all entries are in place. The tweaks are the counts
    // and the size from the directory, which the reader knows by then.
    PgrScrambleBlock(itemTable, size_t{itemCount} * kPgrItemEntrySize, PgrRegion::ItemTable, itemCount);
    PgrScrambleBlock(textTable, size_t{textCount} * kPgrTextEntrySize, PgrRegion::TextTable, textCount);
    PgrScrambleBlock(stringBlock, stringSize, PgrRegion::StringBlock, stringSize);

    // The directory's first 16 bytes must never read as a valid header (the check equals the magic
    // for small containers): change the spare word until they do not.
    for (uint32_t spare = 0;; ++spare) {
        // Without a file header the reader tests these same 16 bytes for one, and a false match
        // would make it skip the directory. In a small container bytes 0 to 11 do not depend on
        // spare while bytes 12 to 15 do, so if 0 matches, 1 cannot.
        PgrStore32(dir + kPgrDirSpare, spare);
        PgrScrambleBlock(dir + kPgrScrambledDirectoryOffset, kPgrDirectorySize - kPgrScrambledDirectoryOffset,
                         PgrRegion::Directory, 0);
        WriteCheck(out, h);
        if (!PgrIsValidHeader(dir)) break;
        // The second XOR brings the plain directory back, so the next spare value is written into
        // unscrambled bytes.
        PgrScrambleBlock(dir + kPgrScrambledDirectoryOffset, kPgrDirectorySize - kPgrScrambledDirectoryOffset,
                         PgrRegion::Directory, 0);
    }
    if (h) WriteHeader(out);
    return out;
}

// For use after the bytes of a container were changed. The header is recognised before anything is
// written, because it decides where the check lies; WriteHeader then also takes in a changed total
// size. Containers under 16 bytes, or under 20 with a header, are left as they are.
void PgrRewriteCheck(std::vector<uint8_t>& container) {
    if (container.size() < kPgrHeaderSize) return;
    const bool header = PgrIsValidHeader(container.data());
    const uint32_t h = header ? kPgrHeaderSize : 0;
    if (container.size() < h + 4) return;
    WriteCheck(container, h);
    if (header) WriteHeader(container);
}

}  // namespace Corv
