/*
 * Looks up texts and item data in a resource container and turns them into ints, flags, colours,
 * points and bitmaps. Open or OpenFile creates the reader that the lookups use, and isOpen() holds
 * only after its ReadDirectory has succeeded. Section and name become one upper-case key; a typed
 * getter parses the text found there, while an item lookup takes that text as an item name and
 * makes a second lookup for the data. Item data is then expanded if it is in the compressed form,
 * and ReadBitmap picks a decoder by the first bytes of the result.
 */
#include "controls/resources/PgrHandle.h"

#include <climits>
#include <cstring>
#include <new>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrExpand.h"
#include "core/BmpReader.h"
#include "core/JpegReader.h"
#include "core/TextHelpers.h"

namespace Corv {

namespace {

constexpr uint32_t kBmpHeaderBytes = 54;  // an item this short holds no picture
constexpr size_t kBoolTextLength = 50;

// Leaving out 0 makes the blank-skipping loop in ParseInt stop at the terminator.
bool IsBlankChar(char c) {
    return c > 0 && c <= ' ';
}

// Leading blanks, an optional sign, digits; false when there are no digits. Saturates at the int
// range instead of overflowing.
bool ParseInt(const char* text, int& value) {
    const char* p = text;
    while (IsBlankChar(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Once v has passed INT_MAX, further digits are consumed but not added, so v stays far
        // inside the long long range. For "99999999999" v stops at 9999999999 after ten digits and
        // the result is INT_MAX; "-2147483648" still gives exactly INT_MIN.
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
    }
    if (negative) v = -v;
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

bool HasName(const char* name) {
    return name && *name;
}

}  // namespace

// The result of Open is dropped here, so a caller learns of a failure from isOpen().
PgrHandle::PgrHandle(const void* image) {
    if (image && *static_cast<const uint8_t*>(image) != 0) Open(image, 0);
}

int PgrHandle::Open(const void* image, uint32_t size) {
    Close();
    m_headerPresent = false;
    m_failed = true;
    if (!image) return kPgrNoImage;
    // Sizes 1 to 15 must leave here because the header test below reads 16 bytes; with size 0 the
    // image itself has to supply them.
    if (size >= 1 && size < kPgrHeaderSize) return kPgrTooSmall;
    const auto* bytes = static_cast<const uint8_t*>(image);
    uint32_t length = size;
    if (PgrIsValidHeader(bytes)) {
        // The header's size is believed only as far as the real size allows: the given size, or
        // for a built-in image opened without one, its size in the table.
        uint32_t total = PgrLoad32(bytes + 8);
        const uint32_t real = size ? size : BuiltinImageSize(image);
        // A header that claims 5000 bytes in an image of 1000 is cut to 1000, which leaves a
        // length of 984. A header total below the given size wins, and real == 0 leaves the total
        // as it is.
        if (real && real < total) total = real;
        if (total <= kPgrHeaderSize) return kPgrTooSmall;
        bytes += kPgrHeaderSize;
        length = total - kPgrHeaderSize;
        m_headerPresent = true;
    } else if (size <= kPgrHeaderSize) {
        // Size 0 without a header ends here, since nothing else tells the length.
        return kPgrTooSmall;
    }
    m_reader.reset(new (std::nothrow) CMemPGR(bytes, length));
    if (!m_reader) return kPgrNoMemory;
    const int result = m_reader->ReadDirectory();
    m_failed = result != kPgrOpen;
    if (m_failed) m_reader.reset();
    return result;
}

int PgrHandle::OpenFile(const char* path) {
    Close();
    // The flag describes memory images only; it stays false for a file, whatever the file begins
    // with.
    m_headerPresent = false;
    m_failed = true;
    if (!path) return kPgrCannotOpen;
    m_reader.reset(new (std::nothrow) CReadPGR(path));
    if (!m_reader) return kPgrNoMemory;
    const int result = m_reader->ReadDirectory();
    m_failed = result != kPgrOpen;
    if (m_failed) m_reader.reset();
    return result;
}

void PgrHandle::Close() {
    m_reader.reset();
}

// "main" and "width" become "MAIN:WIDTH". Only a to z are changed, the same mapping the writer
// applies to its keys, so the two must stay alike or lookups miss. key needs room for
// kPgrMaxString characters and the terminator, 512 bytes.
bool PgrHandle::BuildKey(char* key, const char* section, const char* name, bool nameAlone) const {
    std::string text;
    if (!HasName(section)) {
        if (!nameAlone || !HasName(name)) return false;
        text = name;
    } else {
        text = section;
        if (HasName(name)) text.append(":").append(name);
    }
    if (text.size() > static_cast<size_t>(kPgrMaxString)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        key[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    key[text.size()] = '\0';
    return true;
}

const char* PgrHandle::FindText(const char* section, const char* name) {
    char key[kPgrMaxString + 1];
    if (!isOpen() || !BuildKey(key, section, name, false)) return nullptr;
    return m_reader->FindText(key);
}

// The key's text names the item, so both lookups must succeed. No data is read, so true does not
// promise that ReadItem will succeed.
bool PgrHandle::HasItemData(const char* section, const char* name) {
    char key[kPgrMaxString + 1];
    if (!isOpen() || !BuildKey(key, section, name, true)) return false;
    const char* itemName = m_reader->FindText(key);
    uint32_t size = 0;
    return itemName && m_reader->FindItem(itemName, &size) >= 0 && size > 0;
}

std::unique_ptr<uint8_t[]> PgrHandle::ReadItem(const char* section, const char* name, uint32_t* size,
                                               bool raw) {
    if (size) *size = 0;
    char key[kPgrMaxString + 1];
    if (!isOpen() || !BuildKey(key, section, name, true)) return nullptr;
    const char* value = m_reader->FindText(key);
    if (!value) return nullptr;
    const std::string itemName(value);  // the rotating value area is shared: copy first
    return ReadNamedItem(itemName.c_str(), size, raw);
}

std::unique_ptr<uint8_t[]> PgrHandle::ReadNamedItem(const char* itemName, uint32_t* size, bool raw) {
    uint32_t stored = 0;
    const int64_t offset = m_reader->FindItem(itemName, &stored);
    if (offset < 0) return nullptr;
    std::unique_ptr<uint8_t[]> data = m_reader->ReadItemData(offset, stored);
    if (!data) return nullptr;
    if (size) *size = stored;
    if (raw || (stored >= 2 && data[0] == 'B' && data[1] == 'M')) return data;
    uint32_t expandedSize = 0;
    // The compressed form begins with its code width, at most 20, so JPEG data with its first byte
    // 0xFF (255) is refused here and falls through to the stored bytes.
    std::unique_ptr<uint8_t[]> expanded = PgrExpand(data.get(), stored, &expandedSize);
    if (!expanded) return data;  // other forms (JPEG data, for one) come back as stored
    if (size) *size = expandedSize;
    return expanded;
}

int PgrHandle::GetInt(const char* section, const char* name) {
    return GetIntOr(0, section, name);
}

int PgrHandle::GetIntOr(int fallback, const char* section, const char* name) {
    int value = fallback;
    return GetIntRc(value, section, name) == 0 ? value : fallback;
}

// out changes only with code 0. Text after the digits is ignored: "12px" gives 12.
int PgrHandle::GetIntRc(int& out, const char* section, const char* name) {
    if (!isOpen()) return 2;
    const char* value = FindText(section, name);
    int parsed = 0;
    if (!value || !ParseInt(value, parsed)) return 1;
    out = parsed;
    return 0;
}

// The fallback serves only when no text is found. A text such as "yes", neither of the two words
// nor a number, gives false even if the fallback is true. Characters beyond the first 50 are
// ignored.
bool PgrHandle::GetBool(bool fallback, const char* section, const char* name) {
    const char* value = FindText(section, name);
    if (!value) return fallback;
    char upper[kBoolTextLength + 1];
    size_t n = 0;
    for (; n < kBoolTextLength && value[n]; ++n) {
        upper[n] = value[n] >= 'a' && value[n] <= 'z' ? static_cast<char>(value[n] - 'a' + 'A') : value[n];
    }
    upper[n] = '\0';
    if (std::strcmp(upper, "TRUE") == 0) return true;
    if (std::strcmp(upper, "FALSE") == 0) return false;
    int number = 0;
    return ParseInt(upper, number) && number != 0;
}

// Once a text is found, out is overwritten even when the code is 1; components that ParseIntList
// does not set stay at 128.
int PgrHandle::GetColorRc(RgbColor& out, const char* section, const char* name) {
    if (!isOpen()) return 2;
    const char* value = FindText(section, name);
    if (!value) return 1;
    int v[3] = {128, 128, 128};
    const int n = ParseIntList(value, v, 3);
    out = {v[0], v[1], v[2]};
    return n == 3 ? 0 : 1;
}

// The colour stays none only when no text is found. A malformed text still replaces it, so *ok is
// what tells a good colour from a bad one.
RgbColor PgrHandle::GetColor(const char* key, bool* ok) {
    RgbColor colour;
    colour.SetNone();
    const int rc = GetColorRc(colour, key);
    if (ok) *ok = rc == 0;
    return colour;
}

// Unlike GetColorRc, this clears out before the first test, and a text with a single number
// already counts as found.
int PgrHandle::GetTripleRc(RgbColor& out, const char* section, const char* name) {
    out = {0, 0, 0};
    if (!isOpen()) return 2;
    const char* value = FindText(section, name);
    if (!value) return 1;
    int v[3] = {0, 0, 0};
    const int n = ParseIntList(value, v, 3);
    out = {v[0], v[1], v[2]};
    return n >= 1 ? 0 : 1;
}

// fallback must not refer to the same object as out, because GetTripleRc zeroes out before the
// fallback is copied. The code still reports the failure when the fallback was used.
int PgrHandle::GetTripleOr(RgbColor& out, const RgbColor& fallback, const char* section, const char* name) {
    const int rc = GetTripleRc(out, section, name);
    if (rc != 0) out = fallback;
    return rc;
}

// As with colours, a found text overwrites out even when the code is 1.
int PgrHandle::GetPointRc(PgrPoint& out, const char* section, const char* name) {
    if (!isOpen()) return 2;
    const char* value = FindText(section, name);
    if (!value) return 1;
    int v[2] = {0, 0};
    const int n = ParseIntList(value, v, 2);
    out = {v[0], v[1]};
    return n == 2 ? 0 : 1;
}

PgrPoint PgrHandle::GetPoint(const char* key, bool* ok) {
    PgrPoint point;
    const int rc = GetPointRc(point, key);
    if (ok) *ok = rc == 0;
    return point;
}

void PgrHandle::ReadBitmap(CBitmap& out, const char* section, const char* name) {
    out.Free();
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> item = ReadItem(section, name, &size);
    if (!item || size <= kBmpHeaderBytes) return;
    // The size test above guarantees that these three bytes exist. A JPEG that fails to decode
    // leaves out empty; the BMP reader is not tried on it.
    if (item[0] == 0xFF && item[1] == 0xD8 && item[2] == 0xFF) {
        bool ok = false;
        CBitmap decoded = DecodeJpegBitmap(item.get(), size, &ok);
        if (ok) out = std::move(decoded);
        return;
    }
    CBitmap decoded = ReadBMPMemory(item.get(), size);
    out = std::move(decoded);
}

CBitmap& PgrHandle::GetBitmap(CBitmap& out, const char* key) {
    ReadBitmap(out, key);
    return out;
}

CBitmap PgrHandle::GetBitmapAlt(const char* key) {
    CBitmap bitmap;
    ReadBitmap(bitmap, key);
    bitmap.extra = 0;
    return bitmap;
}

int PgrHandle::TextCount() const {
    return isOpen() ? static_cast<int>(m_reader->Texts().size()) : 0;
}

int PgrHandle::ItemCount() const {
    return isOpen() ? static_cast<int>(m_reader->Items().size()) : 0;
}

// Both strings are given the same work buffer, so the key is copied out before the value is read.
// When only the value fails, key has already been changed.
bool PgrHandle::TextAt(int index, std::string& key, std::string& value) const {
    if (index < 0 || index >= TextCount()) return false;
    const CReadPGR::TextEntry& entry = m_reader->Texts()[static_cast<size_t>(index)];
    char work[kPgrMaxString + 1];
    const char* k = m_reader->StringAt(entry.keyOffset, work);
    if (!k) return false;
    key = k;
    const char* v = m_reader->StringAt(entry.valueOffset, work);
    if (!v) return false;
    value = v;
    return true;
}

bool PgrHandle::ItemAt(int index, std::string& name, uint32_t& storedSize) const {
    if (index < 0 || index >= ItemCount()) return false;
    const CReadPGR::ItemEntry& entry = m_reader->Items()[static_cast<size_t>(index)];
    char work[kPgrMaxString + 1];
    const char* n = m_reader->StringAt(entry.nameOffset, work);
    if (!n) return false;
    name = n;
    storedSize = entry.storedSize;
    return true;
}

// *valid and the extra field are set on every path, also for an empty key or a null image.
CBitmap& LoadContainerBitmap(CBitmap& out, const char* key, const void* image, bool* valid) {
    out.Free();
    if (HasName(key) && image) {
        PgrHandle handle;
        if (handle.Open(image, 0) == kPgrOpen) handle.GetBitmap(out, key);
        handle.Close();
    }
    if (valid) *valid = !out.isEmpty();
    out.extra = 0;
    return out;
}

}  // namespace Corv
