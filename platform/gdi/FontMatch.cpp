/*
 * Turns a GDI face name or logical font into an installed fontconfig family and a font file. A
 * requested face is tried as it stands, then through the alias table, and ChooseFontFile falls
 * back to families picked by pitch before asking fontconfig for the closest style. The public
 * functions take one process-wide lock and make sure fontconfig is initialized before anything
 * else, and the Locked helpers count on both. Whether a family is installed is remembered in a map
 * shared by all callers.
 */
#include "platform/gdi/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/Text.h"
#include "platform/gdi/FontStart.h"

namespace Corv::Platform {
namespace {

// Windows faces and the installed families that keep their layouts (first installed one wins).
struct Alias {
    // AsciiLower's result is compared with this byte for byte, so an entry containing a capital
    // letter would never match.
    const char* face;  // lower case
    std::vector<const char*> families;
};

// Never destroyed: the GUI thread may match fonts while static destructors run at exit.
const std::vector<Alias>& AliasTable() {
    static const auto& table = *new std::vector<Alias>{
        {"arial", {"Liberation Sans", "DejaVu Sans"}},
        {"helvetica", {"Liberation Sans", "DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
        {"times", {"Liberation Serif", "DejaVu Serif"}},
        {"courier new", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"courier", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"consolas", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"lucida console", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"fixedsys", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"terminal", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"verdana", {"DejaVu Sans", "Liberation Sans"}},
        {"tahoma", {"DejaVu Sans", "Liberation Sans"}},
        {"segoe ui", {"Liberation Sans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"microsoft sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"ms shell dlg", {"Liberation Sans", "DejaVu Sans"}},
        {"ms shell dlg 2", {"Liberation Sans", "DejaVu Sans"}},
        {"system", {"Liberation Sans", "DejaVu Sans"}},
        {"georgia", {"DejaVu Serif", "Liberation Serif"}},
    };
    return table;
}

// Changes A to Z only and ignores the locale, so the bytes of a non-ASCII UTF-8 name pass through
// unchanged.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The mutex is not recursive: code already holding it must call the Locked helpers, since calling
// a public function of this file would deadlock.
std::mutex& FontconfigLock() {
    static std::mutex lock;
    return lock;
}

// Under FontconfigLock().
void EnsureFontconfig() {
    static bool ready = false;
    // A failed FcInit leaves the flag false, so the next caller tries again.
    if (!ready) ready = FcInit() == FcTrue;
}

// Under FontconfigLock(): does fontconfig list a font of exactly this family?
bool FamilyInstalledLocked(const std::string& family) {
    static auto& known =
        *new std::map<std::string, bool>;  // never destroyed: the GUI thread may use it during exit
    // fontconfig compares family names without regard to case, so "Arial" and "ARIAL" can share
    // one entry.
    std::string key = AsciiLower(family);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The object set limits the listing to family names; only whether the list is empty matters
    // here.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Clearing loses nothing but time, because a forgotten name is simply listed again when next
    // asked for. Misses are stored as well, so an unknown face costs one listing, not one per
    // font.
    if (known.size() >= 1024) known.clear();  // names asked for by programs: keep the map small
    known.emplace(key, found);
    return found;
}

// The face itself when installed (a machine may have the real Windows faces), else its alias.
std::string InstalledFamilyLocked(const std::string& face) {
    if (face.empty()) return {};
    if (FamilyInstalledLocked(face)) return face;
    std::string lower = AsciiLower(face);
    for (const Alias& alias : AliasTable()) {
        if (lower != alias.face) continue;
        for (const char* family : alias.families)
            if (FamilyInstalledLocked(family)) return family;
        // Only the first entry with this face counts; if none of its families is installed, the
        // face is unknown.
        break;
    }
    return {};
}

std::string FaceName(const LOGFONTW& logFont) {
    size_t length = 0;
    while (length < LF_FACESIZE && logFont.lfFaceName[length] != 0) ++length;
    return WideToUtf8(std::wstring_view(logFont.lfFaceName, length));
}

// Families tried for an unknown or empty face, by the requested pitch and family.
std::vector<const char*> DefaultFamilies(BYTE pitchAndFamily) {
    // The high four bits hold the family and the low two the pitch. Fixed pitch is tested first,
    // so FIXED_PITCH | FF_ROMAN (0x11) gives a monospaced face, not a serif one.
    int family = pitchAndFamily & 0xF0;
    if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
        return {"Liberation Mono", "DejaVu Sans Mono", "monospace"};
    if (family == FF_ROMAN) return {"Liberation Serif", "DejaVu Serif", "serif"};
    return {"Liberation Sans", "DejaVu Sans", "sans-serif"};
}

// fontconfig weights for GDI weights (0 = normal).
int FontconfigWeight(LONG weight) {
    // For example 0 and negative weights become 400, 700 stays as it is and 1200 becomes 1000
    // before conversion to fontconfig's own scale.
    if (weight <= 0) weight = FW_NORMAL;
    if (weight > 1000) weight = 1000;
    return FcWeightFromOpenType(static_cast<int>(weight));
}

}  // namespace

std::string InstalledFamilyFor(std::wstring_view face) {
    std::lock_guard guard(FontconfigLock());
    EnsureFontconfig();
    return InstalledFamilyLocked(WideToUtf8(face));
}

bool ChooseFontFile(const LOGFONTW& logFont, CFontFileChoice* choice) {
    std::lock_guard guard(FontconfigLock());
    EnsureFontconfig();
    // Empty when the face is missing or unknown, which leads to the defaults by pitch and family.
    std::string family = InstalledFamilyLocked(FaceName(logFont));
    if (family.empty()) {
        for (const char* candidate : DefaultFamilies(logFont.lfPitchAndFamily)) {
            family = candidate;
            // When no candidate is installed the loop ends with the last one, a generic name such
            // as "sans-serif", which fontconfig's own substitution can still resolve to some font.
            if (FamilyInstalledLocked(family)) break;
        }
    }

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(logFont.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, logFont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and the defaults for unset properties after them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // On either failure `choice` is left untouched.
    if (!match) return false;

    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        // The strings and the matrix belong to `match`, so all of them are copied out before it is
        // destroyed below.
        choice->file = reinterpret_cast<const char*>(file);
        int index = 0;
        // A missing index leaves 0, the first face in the file.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        choice->index = index;
        FcChar8* matched = nullptr;
        choice->family = FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch
                             ? reinterpret_cast<const char*>(matched)
                             : family;
        // Set when the configuration asks for synthetic bold, typically because the family has no
        // bold face.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        choice->embolden = embolden == FcTrue;
        FcMatrix* matrix = nullptr;
        choice->hasMatrix = false;
        // An identity matrix counts as no matrix. In that case `choice->matrix` is not written, so
        // callers must check hasMatrix before reading it.
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix &&
            (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1)) {
            choice->hasMatrix = true;
            choice->matrix[0] = matrix->xx;
            choice->matrix[1] = matrix->xy;
            choice->matrix[2] = matrix->yx;
            choice->matrix[3] = matrix->yy;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

std::vector<std::string> InstalledFamilies() {
    std::lock_guard guard(FontconfigLock());
    EnsureFontconfig();
    std::vector<std::string> families;
    // An empty pattern matches every font.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            // The first family name of a font is its primary (usually English) name.
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                families.emplace_back(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // std::unique drops only adjacent duplicates, so the sort has to come first. Duplicates arise
    // when fonts share a primary name but differ in their other names.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

}  // namespace Corv::Platform

// Takes the same lock as matching, so text drawn meanwhile on another thread waits for this
// initialization instead of running its own.
void PrepareFonts() {
    std::lock_guard guard(Corv::Platform::FontconfigLock());
    Corv::Platform::EnsureFontconfig();
}
