// PgrHandle: the handle through which every user reads a resource container, with the typed
// getters, and LoadContainerBitmap, which reads one picture from a container image.
//
// Keys: a getter takes a section and a name; the key is the upper-cased section, a colon and the
// upper-cased name (the section alone without a name), at most 511 characters (longer keys find
// nothing). Item getters also take an empty or absent section and then use the name alone.
//
// Getter codes: 0 found and read, 1 key missing or value not in the expected form, 2 no reader.
// Value texts: see CReadPGR::FindText; copy them at once. Nothing here shows a message: failures
// come back as codes, defaults, null or empty bitmaps. A handle is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/resources/ReadPGR.h"
#include "core/Bitmap.h"
#include "core/RgbColor.h"

namespace Corv {

struct PgrPoint {
    int x = 0;
    int y = 0;
};

class PgrHandle {
public:
    PgrHandle() = default;
    // Opens the image as Open(image, 0) when it is given and its first byte is not 0, so the image
    // must begin with a valid header.
    explicit PgrHandle(const void* image);
    PgrHandle(const PgrHandle&) = delete;
    PgrHandle& operator=(const PgrHandle&) = delete;
    ~PgrHandle() { Close(); }

    // Opens a memory image of `size` bytes (0: the size comes from the header, which the image must
    // then have). With a header, the image is read from offset 16 on and its size is the header's
    // total size minus 16, never more than the given size; an image of the built-in containers
    // opened with size 0 is held to its real size as well. An open result code.
    int Open(const void* image, uint32_t size);
    int OpenFile(const char* path);
    void Close();
    bool isOpen() const { return m_reader && !m_failed; }
    bool HeaderPresent() const { return m_headerPresent; }

    const char* FindText(const char* section, const char* name = nullptr);
    bool HasItemData(const char* section, const char* name = nullptr);
    // The item named by the key's value, descrambled and expanded (unless raw or a BMP); null when
    // missing. An item whose compressed form is refused comes back as stored.
    std::unique_ptr<uint8_t[]> ReadItem(const char* section, const char* name, uint32_t* size,
                                        bool raw = false);

    int GetInt(const char* section, const char* name = nullptr);
    int GetIntOr(int fallback, const char* section, const char* name = nullptr);
    int GetIntRc(int& out, const char* section, const char* name = nullptr);
    bool GetBool(bool fallback, const char* section, const char* name = nullptr);
    bool GetFlag(bool fallback, const char* key) { return GetBool(fallback, key); }
    int GetColorRc(RgbColor& out, const char* section, const char* name = nullptr);
    RgbColor GetColor(const char* key, bool* ok = nullptr);
    // Triples: the three ints r, g, b of an RgbColor.
    int GetTripleRc(RgbColor& out, const char* section, const char* name = nullptr);
    int GetTripleOr(RgbColor& out, const RgbColor& fallback, const char* section, const char* name = nullptr);
    int GetPointRc(PgrPoint& out, const char* section, const char* name = nullptr);
    PgrPoint GetPoint(const char* key, bool* ok = nullptr);

    // Bitmap items: JPEG data (FF D8 FF) or a 24- or 32-bit BMP; empty when missing, 54 bytes or
    // shorter, or undecodable.
    void ReadBitmap(CBitmap& out, const char* section, const char* name = nullptr);
    CBitmap& GetBitmap(CBitmap& out, const char* key);
    CBitmap GetBitmapAlt(const char* key);

    // Listing, for tools and tests: the count of text entries and items, and entry i.
    int TextCount() const;
    int ItemCount() const;
    bool TextAt(int index, std::string& key, std::string& value) const;
    bool ItemAt(int index, std::string& name, uint32_t& storedSize) const;

private:
    bool BuildKey(char* key, const char* section, const char* name, bool nameAlone) const;
    std::unique_ptr<uint8_t[]> ReadNamedItem(const char* itemName, uint32_t* size, bool raw);

    bool m_headerPresent = false;
    std::unique_ptr<CReadPGR> m_reader;
    bool m_failed = true;
};

// Reads the bitmap `key` from the container image (opened as Open(image, 0) on a local handle)
// into out, which is emptied first; *valid receives whether the bitmap is not empty. Returns out,
// whose extra field is 0.
CBitmap& LoadContainerBitmap(CBitmap& out, const char* key, const void* image, bool* valid = nullptr);

}  // namespace Corv
