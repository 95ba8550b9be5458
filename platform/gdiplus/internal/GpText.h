// Fonts, string formats and the layout of GDI+ strings.
//
// Layout (shared by drawing and measuring, so the two always agree): lines break at "\n" (a "\r"
// before it is dropped) and, with a layout width, at blanks where a word no longer fits (a word
// wider than the line breaks between characters). Advances are fractional. Each line carries the
// padding GDI+ puts around text, a sixth of the em on either side; lines are one line spacing of
// the face apart. Trailing blanks count only with StringFormatFlagsMeasureTrailingSpaces.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/FontResolve.h"
#include "platform/gdiplus/internal/GpObject.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace Corv::Platform {

// What every GDI+ font of one resolved face shares: the measuring font, the metrics and the
// advances met so far. Made once per face and kept in a small process-wide cache, so a font made
// per call (as text drawing does) finds its advances already measured. The printable ASCII
// characters are measured when the face is made and read without the lock; their glyphs too, so
// a line of them is drawn without asking Cairo to map its text again.
class CGpFontFace {
public:
    // Null when the font cannot be resolved to a face.
    static std::shared_ptr<const CGpFontFace> ForLogFont(const LOGFONTW& logFont);
    explicit CGpFontFace(const CResolvedFont& resolved);
    ~CGpFontFace();
    CGpFontFace(const CGpFontFace&) = delete;
    CGpFontFace& operator=(const CGpFontFace&) = delete;

    const CResolvedFont& Resolved() const { return m_resolved; }
    cairo_scaled_font_t* Measuring() const { return m_measuring; }
    double Ascent() const { return m_ascent; }
    double LineSpacing() const { return m_lineSpacing; }
    double Advance(wchar_t c) const;
    // The glyph of a printable ASCII character; false for any other character.
    bool AsciiGlyph(wchar_t c, unsigned long* index) const;

private:
    static constexpr wchar_t kFirstAscii = 0x20, kLastAscii = 0x7E;
    static constexpr size_t kAsciiCount = kLastAscii - kFirstAscii + 1;
    void MeasureAscii();

    CResolvedFont m_resolved;
    cairo_scaled_font_t* m_measuring = nullptr;
    double m_ascent = 0;
    double m_lineSpacing = 0;
    bool m_asciiReady = false;  // set once by the constructor
    std::array<double, kAsciiCount> m_asciiAdvances{};
    std::array<unsigned long, kAsciiCount> m_asciiGlyphs{};
    mutable std::mutex m_lock;  // guards m_advances
    mutable std::unordered_map<wchar_t, double> m_advances;
};

class CGpFont : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Font;
    // False when the font cannot be resolved to a face.
    static std::shared_ptr<CGpFont> Make(const LOGFONTW& logFont);
    explicit CGpFont(std::shared_ptr<const CGpFontFace> face) : CGpObject(kType), m_face(std::move(face)) {}

    const CResolvedFont& Resolved() const { return m_face->Resolved(); }
    // Unhinted, at the font's size in world units (identity transform).
    cairo_scaled_font_t* Measuring() const { return m_face->Measuring(); }
    double Em() const { return m_face->Resolved().pixelSize; }
    double Ascent() const { return m_face->Ascent(); }
    double LineSpacing() const { return m_face->LineSpacing(); }
    double Advance(wchar_t c) const { return m_face->Advance(c); }
    bool AsciiGlyph(wchar_t c, unsigned long* index) const { return m_face->AsciiGlyph(c, index); }

private:
    std::shared_ptr<const CGpFontFace> m_face;
};

class CGpStringFormat : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::StringFormat;
    CGpStringFormat(INT flags, Gdiplus::LANGID language)
        : CGpObject(kType), flags(flags), language(language) {}
    const INT flags;
    const Gdiplus::LANGID language;
};

struct CGpTextLine {
    std::wstring text;  // what is drawn (trailing blanks of wrapped lines removed)
    double width = 0;   // of the ink advance, padding not included
};

struct CGpTextLayout {
    std::vector<CGpTextLine> lines;  // the lines that fit the layout height
    double padding = 0;              // before and after each line
    double width = 0;                // widest line, padding included
    double height = 0;               // lines * line spacing
    int charactersFitted = 0;        // characters of the text on the lines kept
};

// Lays out `text` in a box `layoutWidth` x `layoutHeight` (0 = unlimited in that direction).
CGpTextLayout LayoutString(const CGpFont& font, const std::wstring& text, double layoutWidth,
                           double layoutHeight, INT flags);

}  // namespace Corv::Platform
