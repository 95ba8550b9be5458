#include <cairo.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <utility>

#include "platform/base/Text.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpBrush.h"
#include "platform/gdiplus/internal/GpGraphics.h"
#include "platform/gdiplus/internal/GpText.h"
#include "platform/gdiplus/internal/Stroker.h"
#include "platform/gdiplus/internal/Validate.h"

namespace Corv::Platform {
namespace {

using namespace Gdiplus;

// Strings longer than this are refused (their layout would be quadratic in places).
constexpr size_t kMaxStringLength = 1 << 20;

// Unlimited extent of a clip box along a direction with no layout size.
constexpr double kUnlimited = 1e6;

cairo_font_options_t* UnhintedOptions(cairo_antialias_t antialias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, antialias);
    return options;
}

cairo_matrix_t FontMatrixOf(const CResolvedFont& r) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, r.fontMatrix[0], r.fontMatrix[1], r.fontMatrix[2], r.fontMatrix[3], 0, 0);
    return m;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == 0x3000;
}

void TrimTrailingBlanks(std::wstring* text) {
    while (!text->empty() && IsBlank(text->back())) text->pop_back();
}

double Width(const CGpFont& font, const wchar_t* begin, const wchar_t* end) {
    double width = 0;
    for (const wchar_t* c = begin; c < end; ++c) width += font.Advance(*c);
    return width;
}

// Splits one paragraph (no line breaks inside) into lines no wider than `available`.
void WrapParagraph(const CGpFont& font, std::wstring_view paragraph, double available, bool wrap,
                   bool countTrailing, std::vector<std::pair<CGpTextLine, size_t>>* out) {
    auto measured = [&](std::wstring_view text) {
        CGpTextLine line;
        line.text.assign(text);
        if (!countTrailing) TrimTrailingBlanks(&line.text);
        line.width = Width(font, line.text.data(), line.text.data() + line.text.size());
        return line;
    };
    const size_t n = paragraph.size();
    if (!wrap || n == 0) {
        out->push_back({measured(paragraph), n});
        return;
    }
    size_t start = 0;
    while (start < n) {
        // The longest run from `start` whose ink fits.
        size_t end = start;
        double width = 0, inkWidth = 0;
        while (end < n) {
            width += font.Advance(paragraph[end]);
            if (!IsBlank(paragraph[end])) inkWidth = width;
            if (inkWidth > available) break;
            ++end;
        }
        size_t next;
        if (end >= n) {
            end = next = n;
        } else {
            // Only this line's characters are searched: a search back to the paragraph's start
            // would make a long text without blanks cost its length squared.
            size_t blank = paragraph.substr(start, end - start + 1).find_last_of(L" \t\x3000");
            if (blank != std::wstring_view::npos && blank > 0) {
                end = start + blank;
            } else if (end == start) {
                end = start + 1;  // a single character wider than the line still takes one
            }
            next = end;
            while (next < n && IsBlank(paragraph[next])) ++next;
        }
        out->push_back({measured(paragraph.substr(start, end - start)), next - start});
        start = next;
    }
}

std::wstring Drawable(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
        if (c >= 0x20) out.push_back(c);
    return out;
}

// Places the glyphs of a line of printable ASCII (control characters are not drawn) one advance
// after the other from (x, y), as Cairo places mapped text; false when the line holds anything
// else.
bool AsciiGlyphs(const CGpFont& font, const std::wstring& text, double x, double y,
                 std::vector<cairo_glyph_t>* glyphs) {
    glyphs->clear();
    for (wchar_t c : text) {
        if (c < 0x20) continue;
        unsigned long index = 0;
        if (!font.AsciiGlyph(c, &index)) return false;
        glyphs->push_back({index, x, y});
        x += font.Advance(c);
    }
    return true;
}

// Draws one line of text with its baseline starting at (x, y).
void ShowLine(cairo_t* cr, const CGpFont& font, const std::wstring& text, double x, double y) {
    thread_local std::vector<cairo_glyph_t> placed;
    if (AsciiGlyphs(font, text, x, y, &placed)) {
        if (!placed.empty()) cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
        return;
    }
    std::string utf8 = WideToUtf8(Drawable(text));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (!utf8.empty() &&
        cairo_scaled_font_text_to_glyphs(font.Measuring(), x, y, utf8.data(), int(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        cairo_show_glyphs(cr, glyphs, count);
        cairo_glyph_free(glyphs);
    }
}

// Draws the layout with its top-left corner at (x, y) in world space.
void DrawLayout(cairo_t* cr, const CGpFont& font, const CGpTextLayout& layout, double x, double y,
                cairo_antialias_t antialias, const CBrushFill& fill) {
    const CResolvedFont& r = font.Resolved();
    const cairo_matrix_t fontMatrix = FontMatrixOf(r);
    cairo_set_font_face(cr, r.face);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_font_options_t* options = UnhintedOptions(antialias);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    fill.Apply(cr);

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const CGpTextLine& line = layout.lines[i];
        double left = x + layout.padding;
        double baseline = y + i * font.LineSpacing() + font.Ascent();
        ShowLine(cr, font, line.text, left, baseline);
        cairo_new_path(cr);
        if (r.underline)
            cairo_rectangle(cr, left, baseline + r.underlineOffset, line.width, r.underlineThickness);
        if (r.strikeOut)
            cairo_rectangle(cr, left, baseline + r.strikeOutOffset, line.width, r.strikeOutThickness);
        cairo_fill(cr);
    }
}

// Whether the corners of a box (kept in single precision, as a path keeps them) map within the
// drawable range.
bool BoxWithinRange(REAL x, REAL y, double width, double height, const cairo_matrix_t& m) {
    const REAL right = static_cast<REAL>(x + width), bottom = static_cast<REAL>(y + height);
    for (const auto& [px, py] : {std::pair{x, y}, {right, y}, {right, bottom}, {x, bottom}}) {
        const double dx = m.xx * px + m.xy * py + m.x0, dy = m.yx * px + m.yy * py + m.y0;
        // Written so that NaN fails too.
        if (!(std::fabs(dx) <= kGpDrawableRange && std::fabs(dy) <= kGpDrawableRange)) return false;
    }
    return true;
}

struct StringArgs {
    std::wstring text;
    std::shared_ptr<CGpFont> font;
    INT flags = 0;
};

// Checks the arguments shared by drawing and measuring.
GpStatus ReadStringArgs(const WCHAR* string, INT length, const GpFont* font, const GpRectF* layoutRect,
                        const GpStringFormat* format, StringArgs* args) {
    if (!string || !layoutRect || length < -1) return InvalidParameter;
    if (!Finite({layoutRect->X, layoutRect->Y, layoutRect->Width, layoutRect->Height}))
        return InvalidParameter;
    args->font = GpLookup<CGpFont>(font);
    if (!args->font) return InvalidParameter;
    if (format) {
        auto f = GpLookup<CGpStringFormat>(format);
        if (!f) return InvalidParameter;
        args->flags = f->flags;
    }
    size_t n = length == -1 ? std::wcslen(string) : static_cast<size_t>(length);
    if (n > kMaxStringLength) return OutOfMemory;
    args->text.assign(string, n);
    return Ok;
}

GpStatus RegisterFont(const LOGFONTW& logFont, GpFont** font) {
    auto made = CGpFont::Make(logFont);
    if (!made) return FontFamilyNotFound;
    return GpRegister(std::move(made), font);
}

}  // namespace

std::shared_ptr<const CGpFontFace> CGpFontFace::ForLogFont(const LOGFONTW& logFont) {
    // Faces keyed by the resolved instance, which stands for every LOGFONT that resolves to it;
    // each entry holds its instance, so the key cannot be reused while the entry lives. Beside
    // them, the last logical font asked for and its face: text drawn again and again in one font
    // (a label every frame) skips resolving. A logical font always resolves to the same instance,
    // so equal bytes give the same face.
    static std::mutex cacheLock;
    static auto* cache = new std::unordered_map<const void*, std::shared_ptr<const CGpFontFace>>;
    static LOGFONTW lastLogFont{};
    static auto* lastFace = new std::shared_ptr<const CGpFontFace>;
    // Under the lock.
    auto remember = [&logFont](const std::shared_ptr<const CGpFontFace>& face) {
        lastLogFont = logFont;
        *lastFace = face;
        return face;
    };
    {
        std::lock_guard guard(cacheLock);
        if (*lastFace && std::memcmp(&lastLogFont, &logFont, sizeof logFont) == 0) return *lastFace;
    }
    CResolvedFont resolved;
    if (!ResolveFont(logFont, &resolved) || !resolved.face) return nullptr;
    const void* key = resolved.hold.get();
    {
        std::lock_guard guard(cacheLock);
        if (auto found = cache->find(key); found != cache->end()) return remember(found->second);
    }
    // Made outside the lock; an equal face another thread made meanwhile wins.
    auto made = std::make_shared<const CGpFontFace>(resolved);
    if (cairo_scaled_font_status(made->Measuring()) != CAIRO_STATUS_SUCCESS) return nullptr;
    std::lock_guard guard(cacheLock);
    auto found = cache->find(key);
    if (found == cache->end()) {
        // Faces no font uses any more go first; a program making ever new sizes does not grow it.
        if (cache->size() >= 64)
            std::erase_if(*cache, [](const auto& entry) { return entry.second.use_count() == 1; });
        if (cache->size() >= 64) cache->clear();
        found = cache->emplace(key, std::move(made)).first;
    }
    return remember(found->second);
}

CGpFontFace::CGpFontFace(const CResolvedFont& resolved) : m_resolved(resolved) {
    const cairo_matrix_t fontMatrix = FontMatrixOf(resolved);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = UnhintedOptions(CAIRO_ANTIALIAS_GRAY);
    m_measuring = cairo_scaled_font_create(resolved.face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(m_measuring, &extents);
    m_ascent = extents.ascent;
    m_lineSpacing = extents.height;
    MeasureAscii();
}

// One mapping of all printable ASCII characters, each to one glyph, and each glyph's advance.
void CGpFontFace::MeasureAscii() {
    char text[kAsciiCount + 1] = {};
    for (size_t i = 0; i < kAsciiCount; ++i) text[i] = static_cast<char>(kFirstAscii + i);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(m_measuring, 0, 0, text, static_cast<int>(kAsciiCount), &glyphs,
                                         &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return;
    if (count == static_cast<int>(kAsciiCount)) {
        for (size_t i = 0; i < kAsciiCount; ++i) {
            m_asciiGlyphs[i] = glyphs[i].index;
            // Measured at the origin, where the advance comes out exact.
            cairo_glyph_t alone{glyphs[i].index, 0, 0};
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(m_measuring, &alone, 1, &extents);
            m_asciiAdvances[i] = extents.x_advance;
        }
        m_asciiReady = true;
    }
    cairo_glyph_free(glyphs);
}

bool CGpFontFace::AsciiGlyph(wchar_t c, unsigned long* index) const {
    if (!m_asciiReady || c < kFirstAscii || c > kLastAscii) return false;
    *index = m_asciiGlyphs[static_cast<size_t>(c - kFirstAscii)];
    return true;
}

CGpFontFace::~CGpFontFace() {
    cairo_scaled_font_destroy(m_measuring);
}

double CGpFontFace::Advance(wchar_t c) const {
    if (c < 0x20) return 0;
    if (m_asciiReady && c <= kLastAscii) return m_asciiAdvances[static_cast<size_t>(c - kFirstAscii)];
    std::lock_guard guard(m_lock);
    auto found = m_advances.find(c);
    if (found != m_advances.end()) return found->second;
    std::string utf8 = WideToUtf8(std::wstring_view(&c, 1));
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(m_measuring, utf8.c_str(), &extents);
    m_advances.emplace(c, extents.x_advance);
    return extents.x_advance;
}

std::shared_ptr<CGpFont> CGpFont::Make(const LOGFONTW& logFont) {
    auto face = CGpFontFace::ForLogFont(logFont);
    return face ? std::make_shared<CGpFont>(std::move(face)) : nullptr;
}

CGpTextLayout LayoutString(const CGpFont& font, const std::wstring& text, double layoutWidth,
                           double layoutHeight, INT flags) {
    CGpTextLayout layout;
    layout.padding = font.Em() / 6;
    if (text.empty()) return layout;
    bool wrap = layoutWidth > 0 && !(flags & StringFormatFlagsNoWrap);
    bool countTrailing = (flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
    double available = layoutWidth - 2 * layout.padding;

    std::vector<std::pair<CGpTextLine, size_t>> lines;  // each with the characters it consumes
    size_t start = 0;
    while (start <= text.size()) {
        size_t breakAt = text.find(L'\n', start);
        size_t end = breakAt == std::wstring::npos ? text.size() : breakAt;
        size_t contentEnd = (end > start && text[end - 1] == L'\r') ? end - 1 : end;
        WrapParagraph(font, std::wstring_view(text).substr(start, contentEnd - start), available, wrap,
                      countTrailing, &lines);
        lines.back().second += end - contentEnd + (breakAt == std::wstring::npos ? 0 : 1);
        if (breakAt == std::wstring::npos) break;
        start = breakAt + 1;
    }

    // Lines that start below the layout box are dropped; with LineLimit, so are lines that do not
    // fit entirely.
    bool lineLimit = (flags & StringFormatFlagsLineLimit) != 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        double top = i * font.LineSpacing();
        if (layoutHeight > 0 && i > 0 &&
            (top >= layoutHeight || (lineLimit && top + font.LineSpacing() > layoutHeight)))
            break;
        layout.width = std::max(layout.width, lines[i].first.width + 2 * layout.padding);
        layout.charactersFitted += static_cast<int>(lines[i].second);
        layout.lines.push_back(std::move(lines[i].first));
    }
    layout.height = layout.lines.size() * font.LineSpacing();
    return layout;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;
using namespace Gdiplus;

GpStatus GdipCreateFontFromLogfontW(HDC, const LOGFONTW* logfont, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    if (!logfont) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return RegisterFont(*logfont, font);
}

GpStatus GdipCreateFontFromDC(HDC hdc, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    auto dc = CDcObject::Find(hdc);
    if (!dc) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return RegisterFont(dc->Snapshot().font->logFont, font);
}

GpStatus GdipDeleteFont(GpFont* font) {
    return GpDeleteObject(font, GpObjectType::Font);
}

GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
    if (!format) return InvalidParameter;
    *format = nullptr;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return GpRegister(std::make_shared<CGpStringFormat>(formatAttributes, language), format);
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
    return GpDeleteObject(format, GpObjectType::StringFormat);
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
    auto g = GpLookup<CGpGraphics>(graphics);
    auto b = GpLookup<CGpBrush>(brush);
    if (!g || !b) return InvalidParameter;
    StringArgs args;
    if (GpStatus status = ReadStringArgs(string, length, font, layoutRect, stringFormat, &args))
        return status;
    const GpRectF box = *layoutRect;
    CGpTextLayout layout = LayoutString(*args.font, args.text, box.Width, box.Height, args.flags);
    if (layout.lines.empty()) return Ok;
    TextRenderingHint hint = g->TextHint();
    cairo_antialias_t antialias =
        (hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit)
            ? CAIRO_ANTIALIAS_NONE
            : CAIRO_ANTIALIAS_GRAY;
    auto fill = b->Fill();
    bool clip = (box.Width > 0 || box.Height > 0) && !(args.flags & StringFormatFlagsNoClip);
    return g->Paint([&](cairo_t* cr) {
        // Everything drawn lies within the layout's box from the origin on.
        cairo_matrix_t total;
        cairo_get_matrix(cr, &total);
        if (!BoxWithinRange(box.X, box.Y, layout.width, layout.height, total)) return ValueOverflow;
        cairo_save(cr);
        if (clip) {
            // Like a clip rectangle: pixels whose centres lie in the box, none partly.
            cairo_antialias_t shapes = cairo_get_antialias(cr);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_new_path(cr);
            cairo_rectangle(cr, box.X, box.Y, box.Width > 0 ? box.Width : kUnlimited,
                            box.Height > 0 ? box.Height : kUnlimited);
            cairo_clip(cr);
            cairo_set_antialias(cr, shapes);
        }
        DrawLayout(cr, *args.font, layout, box.X, box.Y, antialias, *fill);
        cairo_restore(cr);
        return Ok;
    });
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                           GpRectF* boundingBox, INT* codepointsFitted, INT* linesFilled) {
    if (!GpLookup<CGpGraphics>(graphics) || !boundingBox) return InvalidParameter;
    StringArgs args;
    if (GpStatus status = ReadStringArgs(string, length, font, layoutRect, stringFormat, &args))
        return status;
    const GpRectF box = *layoutRect;
    CGpTextLayout layout = LayoutString(*args.font, args.text, box.Width, box.Height, args.flags);
    double width = box.Width > 0 ? std::min<double>(layout.width, box.Width) : layout.width;
    double height = box.Height > 0 ? std::min<double>(layout.height, box.Height) : layout.height;
    *boundingBox = {box.X, box.Y, static_cast<REAL>(width), static_cast<REAL>(height)};
    if (codepointsFitted) *codepointsFitted = layout.charactersFitted;
    if (linesFilled) *linesFilled = static_cast<INT>(layout.lines.size());
    return Ok;
}
