/*
 * Turns a LOGFONTW into a usable font: a Cairo face and scaled font, Windows-style metrics, and
 * glyph lookups with a fallback family. ForLogFont is the way in; it serves equal requests from a
 * process-wide cache and otherwise runs Build, which picks a file, reads the face's tables and
 * derives sizes from them. After Build the metrics and primary font stay fixed, while the fallback
 * font, glyph caches and masks are filled on demand under m_lock. ResolveFont hands the same data
 * to code that draws with the face itself.
 */
#include "platform/gdi/FontInstance.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/FontResolve.h"

namespace Corv::Platform {
namespace {

constexpr double kDefaultCellHeight = 16;  // lfHeight 0

// What the metrics are made of, in font units, read from the face's tables.
struct CFaceTables {
    double unitsPerEm = 2048;
    double winAscent = 0;
    double winDescent = 0;
    double lineAscent = 0;   // hhea ascender
    double lineDescent = 0;  // hhea descender, positive
    double lineGap = 0;
    double averageWidth = 0;  // 0 when the face has no OS/2 table
    double maxAdvance = 0;
    double underlinePosition = 0;  // centre of the line, negative below the baseline
    double underlineThickness = 0;
    double strikeOutPosition = 0;  // top of the line above the baseline; 0 when unknown
    double strikeOutSize = 0;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;
};

// Fixed pitch decides first, then the PANOSE digits, and only then the older family class.
BYTE FamilyFromTables(const TT_OS2* os2, bool fixedPitch) {
    if (fixedPitch) return FF_MODERN;
    if (!os2) return FF_DONTCARE;
    const FT_Byte* panose = os2->panose;
    if (panose[0] == 3) return FF_SCRIPT;
    if (panose[0] == 4 || panose[0] == 5) return FF_DECORATIVE;
    if (panose[0] == 2) {
        // In PANOSE Latin text, serif styles 11 to 13 are sans serif and 2 to 10 have serifs.
        // Other values fall through to the family class.
        if (panose[1] >= 11 && panose[1] <= 13) return FF_SWISS;
        if (panose[1] >= 2 && panose[1] <= 10) return FF_ROMAN;
    }
    // The high byte is the class; the low byte is a subclass that does not matter here.
    switch (os2->sFamilyClass >> 8) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
            return FF_ROMAN;
        case 8:
            return FF_SWISS;
        case 10:
            return FF_SCRIPT;
        case 9:
        case 12:
            return FF_DECORATIVE;
        default:
            return FF_DONTCARE;
    }
}

// Fills the values in layers: FreeType's general ones first, then hhea, then OS/2 where each is
// present, so a face lacking a table still gets usable numbers.
CFaceTables ReadTables(FT_Face face) {
    CFaceTables t;
    t.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    t.lineAscent = face->ascender;
    // Descenders are negative in the face and stored here as positive distances.
    t.lineDescent = -face->descender;
    // An ascender of 1500, descender of -500 and height of 2200 leave a gap of 200.
    t.lineGap = std::max(0.0, static_cast<double>(face->height - (face->ascender - face->descender)));
    if (hhea) {
        t.lineAscent = hhea->Ascender;
        t.lineDescent = -hhea->Descender;
        t.lineGap = hhea->Line_Gap;
    }
    t.winAscent = t.lineAscent;
    t.winDescent = t.lineDescent;
    // FreeType marks a missing OS/2 table with version 0xFFFF. If both win values are zero, the
    // line values stay.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        t.winAscent = os2->usWinAscent;
        t.winDescent = os2->usWinDescent;
    }
    // The cell must be larger than zero because Build divides by it.
    if (t.winAscent + t.winDescent <= 0) {
        t.winAscent = t.unitsPerEm * 0.9;
        t.winDescent = t.unitsPerEm * 0.2;
    }
    if (os2 && os2->version != 0xFFFF) {
        t.averageWidth = std::max<FT_Short>(os2->xAvgCharWidth, 0);
        t.strikeOutPosition = os2->yStrikeoutPosition;
        t.strikeOutSize = std::max<FT_Short>(os2->yStrikeoutSize, 0);
    }
    t.maxAdvance = face->max_advance_width;
    t.underlinePosition = face->underline_position;
    t.underlineThickness = face->underline_thickness;
    // The PANOSE test catches Latin text faces that declare monospaced proportion without
    // FreeType's flag being set.
    t.fixedPitch = FT_IS_FIXED_WIDTH(face) ||
                   (os2 && os2->version != 0xFFFF && os2->panose[0] == 2 && os2->panose[3] == 9);
    t.family = FamilyFromTables(os2 && os2->version != 0xFFFF ? os2 : nullptr, t.fixedPitch);
    return t;
}

// Returns a face the caller must destroy, or null.
cairo_font_face_t* CreateFace(const CFontFileChoice& choice) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(choice.file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, choice.index);
    FcPatternAddBool(pattern, FC_EMBOLDEN, choice.embolden ? FcTrue : FcFalse);
    // Fixed rendering settings, whatever the machine's fontconfig says: grey anti-aliasing with
    // light vertical hinting, as ClearType-less Windows text looks.
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
    FcPatternAddInteger(pattern, FC_RGBA, FC_RGBA_NONE);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // Cairo reports failure through an error object instead of null, so the status has to be asked
    // for.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

// The Cairo font matrix for an em of sx by sy pixels with fontconfig's synthetic matrix m (which
// works with y up, where Cairo's font space has y down).
cairo_matrix_t FontMatrix(double sx, double sy, const double m[4]) {
    cairo_matrix_t fontMatrix;
    // The arguments are xx, yx, xy, yy, and the flipped y axis changes the sign of the two mixed
    // terms. For 10 by 10 pixels and a slant of 0.2 in m[1], xy is -2, so points above the
    // baseline (negative y) move right.
    cairo_matrix_init(&fontMatrix, sx * m[0], -sy * m[2], -sx * m[1], sy * m[3], 0, 0);
    return fontMatrix;
}

// The transformation is the identity, so the font matrix alone carries the pixel size. Returns
// null on failure; otherwise the caller owns the result.
cairo_scaled_font_t* CreateScaledFont(cairo_font_face_t* face, double sx, double sy, const double m[4]) {
    cairo_matrix_t fontMatrix = FontMatrix(sx, sy, m);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Metric hinting makes Cairo round advances to whole pixels, in keeping with the integer
    // advances stored per glyph.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

// Cairo gives access to the FreeType face only through a scaled font, so a temporary one is made.
// Its size does not matter, as the tables are read in font units.
bool ReadFaceTables(cairo_font_face_t* face, CFaceTables* tables) {
    const double identity[4] = {1, 0, 0, 1};
    cairo_scaled_font_t* probe = CreateScaledFont(face, 16, 16, identity);
    if (!probe) return false;
    FT_Face ftFace = cairo_ft_scaled_font_lock_face(probe);
    bool ok = ftFace != nullptr;
    if (ok) *tables = ReadTables(ftFace);
    // The face has to be unlocked before the scaled font it came from is destroyed.
    if (ftFace) cairo_ft_scaled_font_unlock_face(probe);
    cairo_scaled_font_destroy(probe);
    return ok;
}

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Families that supply glyphs the primary face lacks.
const char* FallbackFamily(BYTE family) {
    if (family == FF_MODERN) return "DejaVu Sans Mono";
    if (family == FF_ROMAN) return "DejaVu Serif";
    return "DejaVu Sans";
}

// The fields of a LOGFONTW that decide what is drawn.
using CInstanceKey = std::tuple<std::wstring, LONG, LONG, LONG, BYTE, BYTE, BYTE, BYTE>;

// Requests that mean the same get equal keys: "Arial" with weight 0 and "ARIAL" with weight 400
// match. Only ASCII letters are lowercased, and the style bytes are reduced to on or off.
CInstanceKey KeyOf(const LOGFONTW& lf) {
    std::wstring face;
    for (size_t i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) {
        wchar_t c = lf.lfFaceName[i];
        face.push_back(c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
    }
    return {face,
            lf.lfHeight,
            lf.lfWidth,
            lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight,
            lf.lfItalic != 0,
            lf.lfUnderline != 0,
            lf.lfStrikeOut != 0,
            lf.lfPitchAndFamily};
}

}  // namespace

std::shared_ptr<const CFontInstance> CFontInstance::ForLogFont(const LOGFONTW& logFont) {
    static std::mutex cacheLock;
    // Allocated and never deleted, so no destructor runs at exit while other code may still be
    // asking for fonts.
    static auto* cache = new std::map<CInstanceKey, std::shared_ptr<const CFontInstance>>;
    CInstanceKey key = KeyOf(logFont);
    {
        std::lock_guard guard(cacheLock);
        auto it = cache->find(key);
        if (it != cache->end()) return it->second;
    }
    // Built outside the lock: matching and opening a face take a while, and an equal instance
    // built meanwhile by another thread only costs the duplicate work.
    std::shared_ptr<CFontInstance> instance(new CFontInstance);
    // A failure is not cached; the next equal request tries again.
    if (!instance->Build(logFont)) return nullptr;
    std::lock_guard guard(cacheLock);
    // A use count of 1 means that only the cache holds the instance, and new references to it are
    // handed out under this lock. If every entry is in use, nothing is removed and the map grows
    // past 256.
    if (cache->size() >= 256) {
        // Keep what HFONTs still use; programs that make fonts of ever new sizes don't grow it.
        std::erase_if(*cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    // When another thread was first, emplace keeps its entry, so both callers get the same
    // instance and the duplicate is dropped.
    auto [it, inserted] = cache->emplace(key, instance);
    return it->second;
}

// Build can stop halfway, so each pointer may still be null.
CFontInstance::~CFontInstance() {
    if (m_fallback) cairo_scaled_font_destroy(m_fallback);
    if (m_scaled) cairo_scaled_font_destroy(m_scaled);
    if (m_face) cairo_font_face_destroy(m_face);
}

// Derives everything from the chosen file in a fixed order: em size, vertical metrics, width
// scale, decorations, and last the scaled font that needs em and width scale. On false the
// instance must be discarded.
bool CFontInstance::Build(const LOGFONTW& lf) {
    m_logFont = lf;
    CFontFileChoice choice;
    if (!ChooseFontFile(lf, &choice)) return false;
    m_face = CreateFace(choice);
    CFaceTables t;
    if (!m_face || !ReadFaceTables(m_face, &t)) return false;
    if (choice.hasMatrix) std::copy(choice.matrix, choice.matrix + 4, m_matrix);

    const double cellUnits = t.winAscent + t.winDescent;
    double em;
    if (lf.lfHeight < 0) {
        em = -static_cast<double>(lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A positive height covers ascent plus descent. With 2048 units per em and a cell of 2288
        // units, height 20 gives an em of 20 * 2048 / 2288 = 17.9 pixels, while height -20 gives
        // 20.
        em = lf.lfHeight * t.unitsPerEm / cellUnits;
    } else {
        em = kDefaultCellHeight * t.unitsPerEm / cellUnits;
    }
    // Once the em is clamped, the requested cell height no longer applies, so the correction of
    // the descent below is skipped.
    const bool clamped = em > kMaxEmPixels || em < 1;
    m_em = std::clamp(em, 1.0, kMaxEmPixels);
    const double scale = m_em / t.unitsPerEm;

    TEXTMETRICW& tm = m_metrics;
    tm.tmAscent = Round(t.winAscent * scale);
    tm.tmDescent = Round(t.winDescent * scale);
    // Rounding ascent and descent separately can miss the requested height: 7.5 and 7.5 become 8 +
    // 8 = 16 for a height of 15. The descent takes up the difference and becomes 7.
    if (lf.lfHeight > 0 && !clamped) tm.tmDescent = std::max(0, static_cast<int>(lf.lfHeight) - tm.tmAscent);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - Round(m_em));
    // The win cell may already contain part of the line gap. With a gap of 200, a cell of 2300 and
    // ascent plus descent of 2200, only 100 units remain as external leading.
    double externalUnits = t.lineGap - (cellUnits - (t.lineAscent + t.lineDescent));
    tm.tmExternalLeading = std::max(0, Round(externalUnits * scale));

    // Without an average width in the tables, half the em is assumed.
    double naturalAverage = t.averageWidth > 0 ? t.averageWidth * scale : m_em / 2;
    // A negative width means the same as a positive one (the engine passes minus the width).
    const double requestedWidth = std::abs(static_cast<double>(lf.lfWidth));
    if (requestedWidth > 0) {
        // A natural average of 8 pixels and a requested 12 give a scale of 1.5. The limits that
        // follow keep the stretched em within kMaxEmPixels and the scale above zero.
        m_widthScale = requestedWidth / std::max(naturalAverage, 0.01);
        m_widthScale = std::min(m_widthScale, kMaxEmPixels / m_em);
        m_widthScale = std::max(m_widthScale, 0.01);
    }
    tm.tmAveCharWidth = std::max(1, Round(naturalAverage * m_widthScale));
    tm.tmMaxCharWidth = std::max(tm.tmAveCharWidth, Round(t.maxAdvance * scale * m_widthScale));
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily =
        static_cast<BYTE>(t.family | TMPF_VECTOR | TMPF_TRUETYPE | (t.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    // These are LOGFONT pitch bits, where the lowest bit does mean fixed pitch, unlike in
    // tmPitchAndFamily above.
    m_logPitchAndFamily = static_cast<BYTE>(t.family | (t.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH));

    // Decorations in whole pixels, kept inside the cell.
    m_underlineThickness = std::max(1, Round(t.underlineThickness * scale));
    // The table gives the line's centre, but the offset runs from the baseline down to its top
    // edge. A centre 2 pixels down with thickness 1 gives 1.5, rounded to 2.
    m_underlineOffset = Round(-t.underlinePosition * scale - m_underlineThickness / 2.0);
    // Held above the cell's bottom edge where the descent allows; in a very small descent the
    // minimum of 1 wins.
    m_underlineOffset = std::max(1, std::min(m_underlineOffset, tm.tmDescent - m_underlineThickness));
    if (t.strikeOutSize > 0 && t.strikeOutPosition > 0) {
        m_strikeOutThickness = std::max(1, Round(t.strikeOutSize * scale));
        // Negative because the line lies above the baseline.
        m_strikeOutOffset = -Round(t.strikeOutPosition * scale);
    } else {
        m_strikeOutThickness = m_underlineThickness;
        m_strikeOutOffset = -Round(m_em * 0.3);
    }

    m_scaled = CreateScaledFont(m_face, m_em * m_widthScale, m_em, m_matrix);
    return m_scaled != nullptr;
}

// The primary font is set before the instance is shared and needs no lock. The fallback appears
// later, so it is read under the lock and is null until a glyph lookup has made it.
cairo_scaled_font_t* CFontInstance::ScaledFont(uint8_t font) const {
    if (font == kPrimary) return m_scaled;
    if (font != kFallback) return nullptr;
    std::lock_guard guard(m_lock);
    return m_fallback;
}

// Call with m_lock held. The flag is set before the attempt, so a failed search is not repeated
// for every missing glyph.
cairo_scaled_font_t* CFontInstance::FallbackLocked() const {
    if (m_fallbackTried) return m_fallback;
    m_fallbackTried = true;
    // Only the face name is replaced; weight, slant and the other wishes carry over to the
    // fallback.
    LOGFONTW lf = m_logFont;
    std::wstring family;
    for (const char* c = FallbackFamily(m_logPitchAndFamily & 0xF0); *c; ++c) family.push_back(*c);
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
    std::copy(family.begin(), family.end(), lf.lfFaceName);
    CFontFileChoice choice;
    if (!ChooseFontFile(lf, &choice)) return nullptr;
    cairo_font_face_t* face = CreateFace(choice);
    if (!face) return nullptr;
    double matrix[4] = {1, 0, 0, 1};
    if (choice.hasMatrix) std::copy(choice.matrix, choice.matrix + 4, matrix);
    // Uses the primary's em and width scale so that substituted glyphs match the text around them.
    m_fallback = CreateScaledFont(face, m_em * m_widthScale, m_em, matrix);
    cairo_font_face_destroy(face);  // the scaled font holds its own reference
    return m_fallback;
}

// Call with m_lock held. Code points below 256 are cached in an array with a known flag, the
// others in a map.
CGlyphInfo CFontInstance::GlyphLocked(char32_t c) const {
    if (c < 256 && m_latinKnown[c]) return m_latin[c];
    if (c >= 256) {
        auto it = m_other.find(c);
        if (it != m_other.end()) return it->second;
    }
    CGlyphInfo glyph;
    if (IsControl(c)) {
        glyph.font = kNoGlyph;
    } else {
        cairo_scaled_font_t* fonts[2] = {m_scaled, nullptr};
        FT_UInt index = 0;
        // The fallback is opened only when the primary has no glyph for the character, and the
        // loop ends at the first font that has one.
        for (uint8_t font = kPrimary; font <= kFallback && index == 0; ++font) {
            if (font == kFallback) fonts[font] = FallbackLocked();
            if (!fonts[font]) break;
            FT_Face face = cairo_ft_scaled_font_lock_face(fonts[font]);
            if (face) {
                index = FT_Get_Char_Index(face, c);
                cairo_ft_scaled_font_unlock_face(fonts[font]);
            }
            if (index != 0) glyph.font = font;
        }
        glyph.index = index;  // 0 (the missing-glyph box of the primary face) when none has it
        cairo_glyph_t cg{index, 0, 0};
        cairo_text_extents_t extents;
        // Measured in the font that supplied the glyph, since the same index means another glyph
        // elsewhere.
        cairo_scaled_font_glyph_extents(fonts[glyph.font], &cg, 1, &extents);
        glyph.advance = Round(extents.x_advance);
    }
    if (c < 256) {
        m_latin[c] = glyph;
        m_latinKnown[c] = true;
    } else if (m_other.size() < 65536) {
        m_other.emplace(c, glyph);
    }
    return glyph;
}

// Takes the lock once for the whole string. Each wchar_t is treated as a full code point, so lone
// surrogates and values beyond Unicode become U+FFFD.
void CFontInstance::LookUp(const wchar_t* text, size_t count, CGlyphInfo* out) const {
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < count; ++i) {
        auto c = static_cast<char32_t>(static_cast<uint32_t>(text[i]));
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        out[i] = GlyphLocked(c);
    }
}

bool CFontInstance::Masks(const CGlyphInfo* glyphs, size_t count, const CGlyphMask** out) const {
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < count; ++i) {
        const CGlyphInfo& glyph = glyphs[i];
        out[i] = nullptr;
        // Glyphs without a font, such as control characters, keep a null mask and do not count as
        // failure.
        if (glyph.font > kFallback) continue;
        cairo_scaled_font_t* font = glyph.font == kPrimary ? m_scaled : m_fallback;
        // On failure the entries after this one are left unwritten, so `out` must not be used.
        if (!font || !(out[i] = m_masks[glyph.font].Get(font, glyph.index))) return false;
    }
    return true;
}

// The face pointer is lent without a reference of its own, so the instance must outlive its use.
// The matrix comes from the same FontMatrix call as the primary scaled font, which keeps both
// renderings alike.
void CFontInstance::Describe(CResolvedFont* out) const {
    out->face = m_face;
    cairo_matrix_t matrix = FontMatrix(m_em * m_widthScale, m_em, m_matrix);
    out->fontMatrix[0] = matrix.xx;
    out->fontMatrix[1] = matrix.yx;
    out->fontMatrix[2] = matrix.xy;
    out->fontMatrix[3] = matrix.yy;
    out->pixelSize = m_em;
    out->widthScale = m_widthScale;
    out->ascent = m_metrics.tmAscent;
    out->descent = m_metrics.tmDescent;
    out->internalLeading = m_metrics.tmInternalLeading;
    out->externalLeading = m_metrics.tmExternalLeading;
    out->averageCharWidth = m_metrics.tmAveCharWidth;
    out->weight = m_metrics.tmWeight;
    out->italic = m_metrics.tmItalic != 0;
    out->underline = Underline();
    out->strikeOut = StrikeOut();
    out->underlineOffset = m_underlineOffset;
    out->underlineThickness = m_underlineThickness;
    out->strikeOutOffset = m_strikeOutOffset;
    out->strikeOutThickness = m_strikeOutThickness;
}

bool ResolveFont(const LOGFONTW& logFont, CResolvedFont* out) {
    if (!out) return false;
    auto instance = CFontInstance::ForLogFont(logFont);
    if (!instance) return false;
    instance->Describe(out);
    // Keeps the instance, and with it the lent face, alive even if the cache drops its entry.
    out->hold = instance;
    return true;
}

}  // namespace Corv::Platform
