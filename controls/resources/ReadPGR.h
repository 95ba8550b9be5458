// The readers of resource containers (format: PgrFormat.h): CReadPGR over a file, CMemPGR over a
// memory image it does not own. Users reach them through PgrHandle.
//
// ReadDirectory checks the container and keeps its directory (item table, text table and string
// block, descrambled) in memory; every offset, count and length in it is checked against the real
// size of the source before anything is used, and the string block gets a terminator of its own,
// so no later look-up can leave it. A reader is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/resources/PgrFormat.h"

namespace Corv {

// Open and read results (PgrHandle::Open gives the same codes).
enum PgrOpenResult : int {
    kPgrOpen = 0,
    kPgrNoImage = 2,
    kPgrNoMemory = 3,
    kPgrCannotOpen = 4,
    kPgrCheckFailed = 8,  // the sum over the container, or its directory, does not hold together
    kPgrTooSmall = 9,
};

class CReadPGR {
public:
    struct ItemEntry {
        uint32_t nameOffset = 0;
        uint32_t storedSize = 0;
        uint32_t dataOffset = 0;  // from the start of the data area
    };
    struct TextEntry {
        uint32_t keyOffset = 0;
        uint32_t valueOffset = 0;
    };

    explicit CReadPGR(const char* path);
    CReadPGR(const CReadPGR&) = delete;
    CReadPGR& operator=(const CReadPGR&) = delete;

    // The source, in the slot order of the format's readers. Streams are opaque.
    virtual ~CReadPGR();
    virtual size_t Read(void* buffer, size_t elementSize, size_t count, void* stream);
    virtual void* Open(const char* name, const char* mode);
    virtual void Close(void* stream);
    virtual int Seek(void* stream, int64_t offset, int origin);
    virtual int64_t GetLength(void* stream);

    // Checks the container and reads its directory; an open result code.
    int ReadDirectory();

    // The value of the entry whose key equals `key` (already upper-cased), or null. A plain value
    // points into the string block (valid until the reader goes); a scrambled one lives in the
    // shared rotating value area and must be copied at once.
    const char* FindText(const char* key);
    // The data offset of the item named `name` and its stored size; -1 and size 0 when none.
    int64_t FindItem(const char* name, uint32_t* size);
    // Positions the source at an item's data (reopening it after ReadDirectory closed it).
    bool SeekItem(int64_t dataOffset);
    // Reads and descrambles `size` bytes of item data at dataOffset into an owned buffer.
    std::unique_ptr<uint8_t[]> ReadItemData(int64_t dataOffset, uint32_t size);

    // The directory as read, for listing a container.
    const std::vector<ItemEntry>& Items() const { return m_items; }
    const std::vector<TextEntry>& Texts() const { return m_texts; }
    // The string at a string-block offset, descrambled into work (kPgrMaxString + 1 bytes) when it
    // is scrambled; null when it cannot be read.
    const char* StringAt(uint32_t offset, char* work) const;
    int HeaderLength() const { return m_headerLength; }
    int LastFoundText() const { return m_lastText; }

protected:
    bool m_open = false;  // the source is open and can be positioned for item reads

private:
    void CacheKeys();
    int CheckSum(void* stream, uint32_t check, int64_t length);
    int ReadTables(void* stream, int64_t length);
    bool ValidateDirectory(int64_t containerLength) const;

    std::string m_sourceName;
    uint8_t m_directory[kPgrDirectorySize] = {};  // the check, then the descrambled 44 bytes
    std::vector<ItemEntry> m_items;
    std::vector<TextEntry> m_texts;
    std::vector<uint8_t> m_strings;  // the block plus one terminating 0 of our own
    // The text keys, descrambled once at the first look-up (look-ups compare against these); an
    // unreadable key is kept as unreadable.
    std::vector<std::string> m_keys;
    std::vector<bool> m_keyReadable;
    void* m_stream = nullptr;
    int m_lastText = -1;
    int m_headerLength = 0;
    uint32_t m_dataBase = 0;
};

// A reader over a memory image of `size` bytes; the image must outlive the reader.
class CMemPGR : public CReadPGR {
public:
    CMemPGR(const uint8_t* image, uint32_t size);
    ~CMemPGR() override;
    size_t Read(void* buffer, size_t elementSize, size_t count, void* stream) override;
    void* Open(const char* name, const char* mode) override;
    void Close(void* stream) override;
    int Seek(void* stream, int64_t offset, int origin) override;
    int64_t GetLength(void* stream) override;

private:
    const uint8_t* m_image;
    uint32_t m_position = 0;
    uint32_t m_size;
};

}  // namespace Corv
