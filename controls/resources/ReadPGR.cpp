/*
 * Checks a resource container and answers look-ups from a memory copy of its directory.
 * ReadDirectory finds the optional header, sums the container, loads and descrambles the tables,
 * has their offsets validated, then closes the source. After that FindText and FindItem work on
 * memory alone, while ReadItemData goes back to the source through SeekItem. The five source calls
 * are virtual, so CMemPGR runs the same logic over a memory image.
 */
#include "controls/resources/ReadPGR.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "controls/resources/PgrScramble.h"

namespace Corv {

namespace {

// The rotating area that descrambled values are returned in: 40,000 bytes in slots of 8. A value is
// written from the current slot on; the slot index then advances by the value's length plus one and
// starts again at 0 once it passes 4000, so the longest value (511 characters) always fits. Shared
// by every reader; the slot index is atomic so readers on different threads get different slots,
// and callers copy a value at once.
constexpr size_t kValueAreaSize = 40000;
constexpr uint32_t kValueSlotSize = 8;
constexpr uint32_t kLastValueSlot = 4000;
char g_valueArea[kValueAreaSize];
std::atomic<uint32_t> g_nextValueSlot{0};

char* StoreValue(const char* text) {
    const size_t length = std::strlen(text);
    uint32_t slot = g_nextValueSlot.load(std::memory_order_relaxed);
    uint32_t next = 0;
    // A failed exchange reloads slot with the index another thread left, so next is worked out
    // again. The index counts slots, not bytes: a 5-character value at slot 0 moves it to 6, which
    // is byte 48.
    do {
        next = slot + static_cast<uint32_t>(length) + 1;
        if (next > kLastValueSlot) next = 0;
    } while (!g_nextValueSlot.compare_exchange_weak(slot, next, std::memory_order_relaxed));
    char* target = g_valueArea + size_t{slot} * kValueSlotSize;
    std::memcpy(target, text, length + 1);
    return target;
}

// Stream marker of the memory reader: any non-null value the reader never dereferences.
char g_memoryStream;

}  // namespace

CReadPGR::CReadPGR(const char* path) : m_sourceName(path ? path : "") {}

CReadPGR::~CReadPGR() {
    // The file reader's stream stays open from the first item read on; the memory reader's
    // stream is only a marker.
    if (m_stream && m_stream != &g_memoryStream) std::fclose(static_cast<FILE*>(m_stream));
}

// Counts elements as fread does; the reader passes an element size of 1 and so gets bytes. A
// request for nothing gives 0, which equals the wanted count, so empty tables and items pass the
// callers' comparisons.
size_t CReadPGR::Read(void* buffer, size_t elementSize, size_t count, void* stream) {
    if (!stream || !buffer || elementSize == 0 || count == 0) return 0;
    return std::fread(buffer, elementSize, count, static_cast<FILE*>(stream));
}

void* CReadPGR::Open(const char* name, const char* mode) {
    return std::fopen(name, mode);
}

void CReadPGR::Close(void* stream) {
    if (stream) std::fclose(static_cast<FILE*>(stream));
}

int CReadPGR::Seek(void* stream, int64_t offset, int origin) {
    return stream ? fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), origin) : -1;
}

int64_t CReadPGR::GetLength(void* stream) {
    struct stat info {};
    if (!stream || fstat(fileno(static_cast<FILE*>(stream)), &info) != 0) return -1;
    return S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
}

int CReadPGR::ReadDirectory() {
    m_items.clear();
    m_texts.clear();
    m_strings.clear();
    m_keys.clear();
    m_keyReadable.clear();
    m_headerLength = 0;
    m_lastText = -1;
    void* stream = Open(m_sourceName.c_str(), "rb");
    if (!stream) return kPgrCannotOpen;
    const int64_t length = GetLength(stream);
    int result = kPgrCannotOpen;
    if (length >= 0) {
        uint8_t first[kPgrHeaderSize];
        // Without a valid header, also when the source is shorter than one, these bytes belong to
        // the container itself and reading starts over at 0.
        if (Read(first, 1, kPgrHeaderSize, stream) == kPgrHeaderSize && PgrIsValidHeader(first)) {
            m_headerLength = kPgrHeaderSize;
        } else {
            Seek(stream, 0, SEEK_SET);
        }
        uint8_t check[4] = {};
        if (length < m_headerLength + int64_t{kPgrDirectorySize} || Read(check, 1, 4, stream) != 4) {
            result = kPgrCheckFailed;
        } else {
            // The stream stands just past the four check bytes, so the sum leaves out the check
            // itself.
            result = CheckSum(stream, PgrLoad32(check), length);
            if (result == kPgrOpen) result = ReadTables(stream, length);
        }
    }
    // The source is closed again; the first item read reopens it.
    Close(stream);
    // Makes the next SeekItem open the source afresh.
    m_open = false;
    if (result != kPgrOpen) {
        m_items.clear();
        m_texts.clear();
        m_strings.clear();
    }
    return result;
}

// Sums from the current position to the end, wrapping at 32 bits. A container of at most
// kPgrSmallContainer bytes after its header is not summed: sum stays 0, so its check must equal
// kPgrMagic.
int CReadPGR::CheckSum(void* stream, uint32_t check, int64_t length) {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kPgrCheckChunk]);
    if (!buffer) return kPgrNoMemory;
    uint32_t sum = 0;
    if (length - m_headerLength > kPgrSmallContainer) {
        size_t got = 0;
        do {
            got = Read(buffer.get(), 1, kPgrCheckChunk, stream);
            sum += PgrByteSum(buffer.get(), got);
        } while (got == kPgrCheckChunk);
    }
    return (sum ^ kPgrMagic) == check ? kPgrOpen : kPgrCheckFailed;
}

int CReadPGR::ReadTables(void* stream, int64_t length) {
    // Summing moved the stream, so it returns to the directory. The item table, text table and
    // string block follow it without gaps, and the reads below need no further seek.
    if (Seek(stream, m_headerLength, SEEK_SET) != 0 ||
        Read(m_directory, 1, kPgrDirectorySize, stream) != kPgrDirectorySize) {
        return kPgrCheckFailed;
    }
    PgrScrambleBlock(m_directory + kPgrScrambledDirectoryOffset,
                     kPgrDirectorySize - kPgrScrambledDirectoryOffset, PgrRegion::Directory, 0);
    const uint32_t itemCount = PgrLoad32(m_directory + kPgrDirItemCount);
    const uint32_t textCount = PgrLoad32(m_directory + kPgrDirTextCount);
    const uint32_t stringSize = PgrLoad32(m_directory + kPgrDirStringSize);
    m_dataBase = PgrLoad32(m_directory + kPgrDirDataBase);
    // Counts and sizes are checked against the real size before anything is allocated for them.
    const uint64_t body = static_cast<uint64_t>(length - m_headerLength);
    // Worked out in 64 bits, since a 32-bit count times an entry size could wrap and pass for a
    // small table.
    const uint64_t tables = uint64_t{kPgrDirectorySize} + uint64_t{itemCount} * kPgrItemEntrySize +
                            uint64_t{textCount} * kPgrTextEntrySize + stringSize;
    if (tables > body || m_dataBase > body) return kPgrCheckFailed;
    try {
        std::vector<uint8_t> raw(size_t{itemCount} * kPgrItemEntrySize);
        if (Read(raw.data(), 1, raw.size(), stream) != raw.size()) return kPgrCheckFailed;
        PgrScrambleBlock(raw.data(), raw.size(), PgrRegion::ItemTable, itemCount);
        m_items.resize(itemCount);
        for (uint32_t i = 0; i < itemCount; ++i) {
            const uint8_t* e = raw.data() + size_t{i} * kPgrItemEntrySize;
            m_items[i] = {PgrLoad32(e), PgrLoad32(e + 4), PgrLoad32(e + 8)};
        }
        raw.assign(size_t{textCount} * kPgrTextEntrySize, 0);
        if (Read(raw.data(), 1, raw.size(), stream) != raw.size()) return kPgrCheckFailed;
        PgrScrambleBlock(raw.data(), raw.size(), PgrRegion::TextTable, textCount);
        m_texts.resize(textCount);
        for (uint32_t i = 0; i < textCount; ++i) {
            const uint8_t* e = raw.data() + size_t{i} * kPgrTextEntrySize;
            m_texts[i] = {PgrLoad32(e), PgrLoad32(e + 4)};
        }
        m_strings.assign(size_t{stringSize} + 1, 0);
        if (Read(m_strings.data(), 1, stringSize, stream) != stringSize) return kPgrCheckFailed;
        PgrScrambleBlock(m_strings.data(), stringSize, PgrRegion::StringBlock, stringSize);
        m_strings[stringSize] = 0;  // every string ends inside our copy, whatever the block holds
    } catch (const std::bad_alloc&) {
        return kPgrNoMemory;
    }
    return ValidateDirectory(length) ? kPgrOpen : kPgrCheckFailed;
}

// Relies on ReadTables having checked m_dataBase against the body; otherwise dataArea would wrap
// below zero.
bool CReadPGR::ValidateDirectory(int64_t containerLength) const {
    const uint64_t stringSize = m_strings.size() - 1;
    const uint64_t dataArea = static_cast<uint64_t>(containerLength - m_headerLength) - m_dataBase;
    for (const ItemEntry& item : m_items) {
        if (item.nameOffset >= stringSize) return false;
        // In 32 bits an offset of 4,294,967,295 with size 2 would add up to 1 and pass.
        if (uint64_t{item.dataOffset} + item.storedSize > dataArea) return false;
    }
    for (const TextEntry& text : m_texts) {
        if (text.keyOffset >= stringSize || text.valueOffset >= stringSize) return false;
    }
    return true;
}

// A first byte below 0x80 marks a plain string, returned as a pointer into the block with work
// untouched. For a 10-byte block m_strings holds 11 bytes, so offset 10, our own terminator, gives
// null.
const char* CReadPGR::StringAt(uint32_t offset, char* work) const {
    if (offset + size_t{1} >= m_strings.size()) return nullptr;
    const uint8_t* s = m_strings.data() + offset;
    if (*s < 0x80) return reinterpret_cast<const char*>(s);
    return PgrDescrambleString(s, m_strings.size() - offset, work) ? work : nullptr;
}

void CReadPGR::CacheKeys() {
    if (m_keys.size() == m_texts.size()) return;
    m_keys.assign(m_texts.size(), std::string());
    m_keyReadable.assign(m_texts.size(), false);
    char work[kPgrMaxString + 1];
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const char* key = StringAt(m_texts[i].keyOffset, work);
        // The entry keeps its place, so indexes still match m_texts, and the flag stops a search
        // for an empty key from hitting it.
        if (!key) continue;
        m_keys[i] = key;
        m_keyReadable[i] = true;
    }
}

const char* CReadPGR::FindText(const char* key) {
    if (!key) return nullptr;
    CacheKeys();
    char work[kPgrMaxString + 1];
    // The first match in table order wins, even when its value cannot be read: the result is then
    // null and later duplicates are not tried. A miss leaves m_lastText as it was.
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (!m_keyReadable[i] || m_keys[i] != key) continue;
        m_lastText = static_cast<int>(i);
        const char* value = StringAt(m_texts[i].valueOffset, work);
        if (!value) return nullptr;
        // work lives in this stack frame, so a descrambled value has to move to the shared area
        // before the return.
        return value == work ? StoreValue(work) : value;
    }
    return nullptr;
}

int64_t CReadPGR::FindItem(const char* name, uint32_t* size) {
    if (size) *size = 0;
    if (!name) return -1;
    char work[kPgrMaxString + 1];
    for (const ItemEntry& item : m_items) {
        const char* itemName = StringAt(item.nameOffset, work);
        if (itemName && std::strcmp(itemName, name) == 0) {
            if (size) *size = item.storedSize;
            return item.dataOffset;
        }
    }
    return -1;
}

bool CReadPGR::SeekItem(int64_t dataOffset) {
    if (!m_open) {
        // A stream can remain from item reads made before a repeated ReadDirectory. If opening
        // fails, m_open stays false and the next call tries again.
        if (m_stream && m_stream != &g_memoryStream) Close(m_stream);
        m_stream = Open(m_sourceName.c_str(), "rb");
        if (!m_stream) return false;
    }
    m_open = true;
    // With a 16-byte header, a data base of 100 and an item offset of 20, the position is 136.
    return Seek(m_stream, m_headerLength + int64_t{m_dataBase} + dataOffset, SEEK_SET) == 0;
}

std::unique_ptr<uint8_t[]> CReadPGR::ReadItemData(int64_t dataOffset, uint32_t size) {
    if (dataOffset < 0 || !SeekItem(dataOffset)) return nullptr;
    // An empty item still gets a buffer, because null is how failure is told.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!data || Read(data.get(), 1, size, m_stream) != size) return nullptr;
    PgrScrambleItem(data.get(), size, static_cast<uint32_t>(dataOffset));
    return data;
}

CMemPGR::CMemPGR(const uint8_t* image, uint32_t size) : CReadPGR("nothing"), m_image(image), m_size(size) {}

CMemPGR::~CMemPGR() = default;

// Only whole elements are counted, though the position also passes a partial one: 10 bytes left,
// read as 4-byte elements, return 2 and are all used up.
size_t CMemPGR::Read(void* buffer, size_t elementSize, size_t count, void* stream) {
    if (!stream || !buffer || elementSize == 0 || count == 0 || m_position >= m_size) return 0;
    const size_t wanted = elementSize * count;
    const size_t available = m_size - m_position;
    const size_t n = wanted < available ? wanted : available;
    std::memcpy(buffer, m_image + m_position, n);
    m_position += static_cast<uint32_t>(n);
    return n / elementSize;
}

// Rewinds as a newly opened file would and ignores the name; the marker only has to be non-null to
// pass the stream checks.
void* CMemPGR::Open(const char*, const char*) {
    m_position = 0;
    m_open = true;
    return &g_memoryStream;
}

void CMemPGR::Close(void*) {
    m_open = false;
}

int CMemPGR::Seek(void*, int64_t offset, int) {
    // The reader always seeks from the start; a position beyond the image reads nothing.
    if (offset < 0) return -1;
    m_position = offset > m_size ? m_size : static_cast<uint32_t>(offset);
    return 0;
}

int64_t CMemPGR::GetLength(void*) {
    return m_size;
}

}  // namespace Corv
