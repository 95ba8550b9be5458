/*
 * Keeps font records in a singly linked list that grows at its tail, and finds them by key, by
 * look or by position. Append publishes a finished record with a release store, and the searches
 * follow the links with acquire loads, so a reader that sees a record also sees its contents.
 * Beside the list, FaceExists and Describe each remember their last answer, which spares a
 * repeated font enumeration or parse when the same text comes again.
 */
#include "engine/fonts/FontCache.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/WindowDc.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Folds ASCII letters only, independent of the locale; other characters compare exactly.
char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

wchar_t FoldAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// The limit bounds b alone; a must be null-terminated. A shorter a stops at its terminator, which
// differs from b's next character, and a longer a fails the final test: "ARIAL" equals "Arial",
// but "ARIAL B" does not.
template <typename Char>
bool EqualNoCase(const Char* a, const Char* b, size_t bLimit) {
    size_t i = 0;
    for (; i < bLimit && b[i] != 0; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return a[i] == 0;
}

// Remembers the first family found and stops the enumeration there.
int FirstFamilyFound(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto* cache = reinterpret_cast<CFontCache*>(param);
    cache->faceFound = 1;
    cache->pitchAndFamily = logFont->lfPitchAndFamily;
    return 0;
}

}  // namespace

CFontCache::~CFontCache() {
    FontRecord* record = m_head.load();
    while (record) {
        // The link is read before the delete, as it lives inside the record. No other thread may
        // still be walking the list here.
        FontRecord* next = record->next.load();
        delete record;
        record = next;
    }
}

// The lock is held from the check of the head to the append, so two callers cannot both add a
// default record. If the list already has a head, that record is returned.
FontRecord* CFontCache::EnsureDefaultRecord() {
    auto held = Lock();
    if (FontRecord* first = Head()) return first;
    auto record = std::unique_ptr<FontRecord>(new (std::nothrow) FontRecord);
    if (!record) return nullptr;
    auto make = [](int weight, DWORD italic) {
        return CreateFontA(17, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    };
    record->key = kDefaultKey;
    record->normal = make(FW_NORMAL, 0);
    record->bold = make(FW_BOLD, 0);
    record->italic = make(FW_NORMAL, 1);
    record->boldItalic = make(FW_BOLD, 1);
    record->height = 17;
    std::strcpy(record->faceName, "Arial");
    std::wcscpy(record->wideFaceName, L"Arial");
    return Append(std::move(record));
}

FontRecord* CFontCache::FindByKey(const char* key) const {
    if (!key || !*key) return nullptr;
    for (FontRecord* r = Head(); r; r = r->next.load(std::memory_order_acquire)) {
        // The largest size_t serves as no limit: the comparison ends at the key's terminator.
        if (EqualNoCase(r->key.c_str(), key, static_cast<size_t>(-1))) return r;
    }
    return nullptr;
}

// Matches generated records only; one stored under another kind of key is passed over even if it
// looks the same. Heights compare with their sign, so 17 (cell height) and -17 (character height)
// are different fonts.
FontRecord* CFontCache::FindEqual(const LOGFONTW& lf) const {
    const size_t prefix = std::strlen(kGeneratedPrefix);
    for (FontRecord* r = Head(); r; r = r->next.load(std::memory_order_acquire)) {
        if (r->key.compare(0, prefix, kGeneratedPrefix) != 0) continue;
        if (r->italicFlag != lf.lfItalic || r->underline != lf.lfUnderline || r->strikeOut != lf.lfStrikeOut)
            continue;
        if (r->weight != lf.lfWeight || r->height != lf.lfHeight || r->width != lf.lfWidth) continue;
        if (EqualNoCase(r->wideFaceName, lf.lfFaceName, LF_FACESIZE)) return r;
    }
    return nullptr;
}

// Takes ownership; the destructor frees the record. It takes no lock itself, so callers must keep
// other appends out, as EnsureDefaultRecord does.
FontRecord* CFontCache::Append(std::unique_ptr<FontRecord> record) {
    FontRecord* added = record.release();
    // Relaxed is enough, because the release store below makes the record visible with this link
    // already set.
    added->next.store(nullptr, std::memory_order_relaxed);
    if (m_tail) {
        m_tail->next.store(added, std::memory_order_release);
    } else {
        m_head.store(added, std::memory_order_release);
    }
    m_tail = added;
    return added;
}

// Counts from 0 and gives -1 for null or a record not in the list. Appending at the tail does not
// shift existing positions.
int CFontCache::IndexOf(const FontRecord* record) const {
    int index = 0;
    for (FontRecord* r = Head(); r; r = r->next.load(std::memory_order_acquire), ++index) {
        if (r == record) return index;
    }
    return -1;
}

// At(0) is the head, At(2) follows two links; a negative index or one past the end gives null.
FontRecord* CFontCache::At(int index) const {
    if (index < 0) return nullptr;
    FontRecord* r = Head();
    while (r && index-- > 0) r = r->next.load(std::memory_order_acquire);
    return r;
}

std::string CFontCache::GenerateKey(const char* name, int32_t size) {
    char tail[40];
    // The serial keeps keys apart even for equal name and size: "Arial", 17 and serial 3 give the
    // prefix followed by "ARIAL.17.00003".
    std::snprintf(tail, sizeof tail, ".%d.%.5d", size, m_serial++);
    std::string key = kGeneratedPrefix;
    key += name ? name : "";
    key += tail;
    // The prefix is folded too, while FindEqual compares it with exact case, so kGeneratedPrefix
    // must contain no lowercase letters.
    for (char& c : key) c = FoldAscii(c);
    return key;
}

bool CFontCache::FaceExists(const char* name) {
    faceFound = 0;
    if (name == nullptr) name = "";
    // An exact comparison: the same face in other letter case is simply enumerated again.
    if (m_lastFaceKnown && m_lastFace == name) {
        faceFound = m_lastFaceFound;
        // Updated only for a face that was found; after a miss pitchAndFamily keeps its earlier
        // value, so check the result before using it.
        if (faceFound != 0) pitchAndFamily = m_lastPitchAndFamily;
        return faceFound != 0;
    }
    LOGFONTW lf = {};
    const std::wstring wide = Platform::Utf8ToWide(name);
    // At most 31 characters are copied; the zeroed structure supplies the terminator.
    wide.copy(lf.lfFaceName, LF_FACESIZE - 1);
    lf.lfCharSet = DEFAULT_CHARSET;
    HWND window = m_faceWindow.load(std::memory_order_relaxed);
    {
        CWindowDc dc(window);
        // Leaves before anything is remembered, so the next call tries again.
        if (!dc.Get()) return false;
        EnumFontFamiliesExW(dc.Get(), &lf, FirstFamilyFound, reinterpret_cast<LPARAM>(this), 0);
    }
    m_lastFace = name;
    m_lastFaceKnown = true;
    m_lastFaceFound = faceFound;
    m_lastPitchAndFamily = pitchAndFamily;
    return faceFound != 0;
}

bool CFontCache::Describe(const char* text, FontDescription& out) {
    if (text == nullptr) text = "";
    if (m_lastDescriptionKnown && m_lastDescriptionText == text) {
        out = m_lastDescription;
        return true;
    }
    if (!ParseFontDescription(text, out)) return false;
    // Cleared while text and description are being replaced: if copying the text throws, the old
    // description cannot be served for the wrong text.
    m_lastDescriptionKnown = false;
    try {
        m_lastDescriptionText = text;
    } catch (const std::bad_alloc&) {
        return true;  // read, but not remembered
    }
    m_lastDescription = out;
    m_lastDescriptionKnown = true;
    return true;
}

}  // namespace Corv
