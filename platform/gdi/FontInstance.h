// A logical font matched to a real face at its pixel size: the Cairo scaled fonts that draw it,
// its GDI metrics, and the glyph of every character with its advance in whole pixels (text is laid
// out on whole pixels so that measured extents are exactly what is drawn).
//
// Instances are shared between every HFONT of an equal logical font and cached; they are immutable
// except for the glyph cache, which has its own lock. Any thread may use them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/Font.h"
#include "platform/gdi/GlyphMasks.h"

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace Corv::Platform {

struct CResolvedFont;

struct CGlyphInfo {
    uint32_t index = 0;   // glyph index within its font
    uint8_t font = 0;     // CFontInstance::kPrimary, kFallback or kNoGlyph (nothing drawn)
    int32_t advance = 0;  // whole pixels
};

class CFontInstance {
public:
    static constexpr uint8_t kPrimary = 0;
    static constexpr uint8_t kFallback = 1;
    static constexpr uint8_t kNoGlyph = 0xFF;
    // The largest em height drawn (bigger requests are drawn at this size): a glyph image of a
    // huge font would take gigabytes.
    static constexpr double kMaxEmPixels = 1000;

    // The shared instance for a logical font; null only when no font file exists at all.
    static std::shared_ptr<const CFontInstance> ForLogFont(const LOGFONTW& logFont);

    ~CFontInstance();
    CFontInstance(const CFontInstance&) = delete;
    CFontInstance& operator=(const CFontInstance&) = delete;

    const TEXTMETRICW& Metrics() const { return m_metrics; }
    // tmPitchAndFamily as a LOGFONT states it (FIXED_PITCH or VARIABLE_PITCH | FF_*).
    BYTE LogPitchAndFamily() const { return m_logPitchAndFamily; }
    cairo_scaled_font_t* ScaledFont(uint8_t font) const;
    bool Underline() const { return m_metrics.tmUnderlined != 0; }
    bool StrikeOut() const { return m_metrics.tmStruckOut != 0; }
    int UnderlineOffset() const { return m_underlineOffset; }
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeOutOffset() const { return m_strikeOutOffset; }
    int StrikeOutThickness() const { return m_strikeOutThickness; }

    // The glyphs of `count` characters (control characters: kNoGlyph with no advance).
    void LookUp(const wchar_t* text, size_t count, CGlyphInfo* out) const;
    // The masks of `count` glyphs (null for kNoGlyph), taken from Cairo the first time each is
    // asked for; false when a glyph to draw has none (the string is then drawn through Cairo).
    bool Masks(const CGlyphInfo* glyphs, size_t count, const CGlyphMask** out) const;

    void Describe(CResolvedFont* out) const;

private:
    CFontInstance() = default;
    bool Build(const LOGFONTW& logFont);
    CGlyphInfo GlyphLocked(char32_t c) const;
    cairo_scaled_font_t* FallbackLocked() const;

    LOGFONTW m_logFont{};
    TEXTMETRICW m_metrics{};
    BYTE m_logPitchAndFamily = 0;
    double m_em = 0;
    double m_widthScale = 1;
    double m_matrix[4] = {1, 0, 0, 1};  // synthetic slant (fontconfig's, y up)
    int m_underlineOffset = 0;
    int m_underlineThickness = 1;
    int m_strikeOutOffset = 0;
    int m_strikeOutThickness = 1;
    cairo_font_face_t* m_face = nullptr;
    cairo_scaled_font_t* m_scaled = nullptr;

    mutable std::mutex m_lock;  // guards everything below
    mutable cairo_scaled_font_t* m_fallback = nullptr;
    mutable bool m_fallbackTried = false;
    mutable CGlyphInfo m_latin[256];
    mutable bool m_latinKnown[256] = {};
    mutable std::unordered_map<char32_t, CGlyphInfo> m_other;
    mutable CGlyphMaskTable m_masks[2];  // kPrimary's, kFallback's
};

}  // namespace Corv::Platform
