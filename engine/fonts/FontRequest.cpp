/*
 * Serves a font request in stages: the description is parsed, a registered record is looked up,
 * then an equal unregistered one, and only after that are fonts created and a new record appended.
 * The record that supplied the font travels with it as `source`, so the window learns whether the
 * font list owns it. The face check leaves its answer in the cache for BuildLogFont, so it has to
 * run first. Destructors release both locks, whichever return is taken.
 */
#include "engine/fonts/FontRequest.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/fonts/FontCache.h"
#include "engine/fonts/FontDescription.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int kDrawingOwnerFont = 15;
constexpr size_t kKeyArgumentLimit = 99;  // a key argument is stored when shorter than this

// The drawing lock of the request's window, released on every way out.
class DrawingHold {
public:
    DrawingHold(IFontWindow& window) : m_window(window) { window.LockDrawing(kDrawingOwnerFont); }
    ~DrawingHold() { m_window.UnlockDrawing(); }
    DrawingHold(const DrawingHold&) = delete;
    DrawingHold& operator=(const DrawingHold&) = delete;

private:
    IFontWindow& m_window;
};

// The variant of a registered record that the style words choose.
HFONT ChooseVariant(const FontRecord& record, const FontDescription& d) {
    // Null when the registration did not ask for the variant: after "Arial,13,+bold,name=Heading",
    // "Heading,bold" gives the weight-900 font but "Heading,bold,italic" gives null.
    if (d.bold) return d.italic ? record.boldItalic : record.bold;
    if (d.italic) return record.italic;
    return record.normal;
}

void CopyCut(const char* source, char (&target)[FontRecord::kTextSize]) {
    const size_t length = std::strlen(source);
    const size_t n = Platform::Utf8BoundaryAtOrBefore(source, length, std::min(length, sizeof target - 1));
    std::memcpy(target, source, n);
    target[n] = 0;
}

LOGFONTW BuildLogFont(HFONT current, const FontDescription& d, bool faceFound) {
    LOGFONTW lf = {};
    // The current font is the starting point, so its face stays when the requested one was not
    // found; a font that cannot be read leaves the structure zeroed.
    if (!current || GetObjectW(current, sizeof lf, &lf) != sizeof lf) lf = {};
    if (faceFound) {
        // The copy below writes at most 31 characters and no terminator; these zeros end the name.
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
        Platform::Utf8ToWide(d.name).copy(lf.lfFaceName, LF_FACESIZE - 1);
    }
    lf.lfWeight = d.bold && !d.normal ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = d.italic ? 1 : 0;
    lf.lfUnderline = d.underline ? 1 : 0;
    lf.lfStrikeOut = d.strikeOut ? 1 : 0;
    // A negative height asks for character height rather than cell height: size 17 becomes -17,
    // and no size becomes 0, the default height.
    lf.lfHeight = d.HasSize() ? -d.size : 0;
    lf.lfWidth = d.HasWidth() ? -d.width : 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    return lf;
}

// Makes the normal font and the requested variants and appends their record; returns the record,
// or null when no record could be allocated (the normal font is then handed back in `orphan`).
FontRecord* MakeRecord(CFontCache& cache, const LOGFONTW& lf, const FontDescription& d,
                       const char* description, const std::string& key, HFONT& orphan) {
    auto record = std::unique_ptr<FontRecord>(new (std::nothrow) FontRecord);
    orphan = CreateFontIndirectW(&lf);
    if (!record) return nullptr;
    record->normal = orphan;
    orphan = nullptr;
    // One copy serves all variants, so order matters: the italic one keeps the main weight, and
    // the bold one must clear the italic flag set before it.
    LOGFONTW variant = lf;
    if (d.italicVariant) {
        variant.lfItalic = 1;
        record->italic = CreateFontIndirectW(&variant);
    }
    if (d.boldVariant) {
        variant.lfItalic = 0;
        variant.lfWeight = FW_HEAVY;
        record->bold = CreateFontIndirectW(&variant);
    }
    if (d.boldVariant && d.italicVariant) {
        variant.lfItalic = 1;
        variant.lfWeight = FW_HEAVY;
        record->boldItalic = CreateFontIndirectW(&variant);
    }
    record->italicFlag = lf.lfItalic;
    record->underline = lf.lfUnderline;
    record->strikeOut = lf.lfStrikeOut;
    record->weight = lf.lfWeight;
    record->height = lf.lfHeight;
    record->width = lf.lfWidth;
    CopyCut(d.name, record->faceName);
    Platform::Utf8ToWide(record->faceName).copy(record->wideFaceName, FontRecord::kTextSize - 1);
    CopyCut(description, record->description);
    try {
        record->key = key;
    } catch (const std::bad_alloc&) {
        orphan = record->normal;  // returned without a record, as when the record itself failed
        return nullptr;
    }
    return cache.Append(std::move(record));
}

}  // namespace

HFONT RequestFont(CFontCache& cache, IFontWindow& window, const char* description, const char* key,
                  int mode) {
    if (!description || !*description) return window.CurrentFont();

    auto fontLock = cache.Lock();
    const bool keyGiven = key && *key;
    const bool keyStored = keyGiven && std::strlen(key) < kKeyArgumentLimit;

    DrawingHold drawing(window);
    // Clears the last request's answer: when no name is given, as in "20,bold", FaceExists does
    // not run and the window's present face is kept.
    cache.faceFound = 0;
    FontDescription d;
    if (!cache.Describe(description, d))
        return mode == kFontRegisteredOnly ? nullptr : window.CurrentFont();

    FontRecord* registered = nullptr;
    if (d.nameGiven) {
        registered = cache.FindByKey(keyGiven ? key : d.name);
        if (!registered) cache.FaceExists(d.name);
    }

    HFONT result = nullptr;
    FontRecord* source = nullptr;
    if (registered) {
        result = ChooseVariant(*registered, d);
        source = registered;
    } else if (mode == kFontRegisteredOnly) {
        return nullptr;
    } else {
        const LOGFONTW lf = BuildLogFont(window.CurrentFont(), d, cache.faceFound != 0);
        FontRecord* equal = keyGiven ? nullptr : cache.FindEqual(lf);
        if (equal && equal->normal) {
            result = equal->normal;
            source = equal;
        } else {
            std::string recordKey;
            try {
                // A NAME= key wins over the key argument; an argument of 99 bytes or more was
                // looked up above but gives way to a generated key here.
                recordKey = d.key[0]    ? std::string(d.key)
                            : keyStored ? std::string(key)
                                        : cache.GenerateKey(d.name, d.size);
            } catch (const std::bad_alloc&) {
                // FindByKey ignores an empty key and FindEqual needs the "$DF." prefix, so neither
                // search will match this record later.
                recordKey.clear();
            }
            HFONT orphan = nullptr;
            source = MakeRecord(cache, lf, d, description, recordKey, orphan);
            result = source ? source->normal : orphan;
        }
    }

    if (result && mode == kFontMakeCurrent) window.MakeFontCurrent(result, source);
    return result;
}

}  // namespace Corv
