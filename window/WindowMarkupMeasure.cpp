#include "window/internal/WindowMarkupMeasure.h"

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

#include "core/TextString.h"
#include "engine/fonts/FontCache.h"
#include "engine/fonts/FontRecord.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/MarkupConverter.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kLockMarkupMeasure = 29;  // the drawing-lock owner code of the window's cursor steps

bool RecordHolds(const FontRecord* record, HFONT font) {
    return record != nullptr && (record->normal == font || record->bold == font || record->italic == font ||
                                 record->boldItalic == font);
}

TagAsDrawn::Kind KindAsDrawn(MarkupTag::Kind kind) {
    switch (kind) {
        case MarkupTag::Kind::kClose:
            return TagAsDrawn::kClose;
        case MarkupTag::Kind::kTextColour:
            return TagAsDrawn::kColour;
        case MarkupTag::Kind::kBackground:
            return TagAsDrawn::kNoMeasure;
        case MarkupTag::Kind::kBold:
            return TagAsDrawn::kBold;
        case MarkupTag::Kind::kItalic:
            return TagAsDrawn::kItalic;
        case MarkupTag::Kind::kFont:
            return TagAsDrawn::kFont;
        case MarkupTag::Kind::kEndsConversion:
            return TagAsDrawn::kEndsMarkup;
        case MarkupTag::Kind::kDropped:
        case MarkupTag::Kind::kLineBackground:  // paints a band, opens nothing
        case MarkupTag::Kind::kCursorX:         // moves the cursor, opens nothing
            break;
    }
    return TagAsDrawn::kNothing;
}

}  // namespace

CWindowMarkupMeasure::CWindowMarkupMeasure(CEngineWindow& window)
    : m_window(window),
      m_startFont(window.GetCurrentFont()),
      m_startRecord(window.Fonts().Record()),
      m_font(m_startFont),
      m_record(m_startRecord) {}

// Size tags in the writer's own face ("14" is "Arial,14"), registered under their description as
// the writer registers them.
HFONT CWindowMarkupMeasure::GetFont(const char* description) {
    if (description == nullptr || *description == 0) return nullptr;
    std::string text = description;
    if (text.find(',') == std::string::npos) text = "Arial," + text;
    return m_window.GetFont(text.c_str(), text.c_str(), 1);
}

HFONT CWindowMarkupMeasure::FindRegisteredFont(const char* name) {
    if (m_window.Engine() == nullptr || name == nullptr || *name == 0) return nullptr;
    const FontRecord* record = m_window.Engine()->Fonts().FindByKey(name);
    return record != nullptr ? record->normal : nullptr;
}

void CWindowMarkupMeasure::SelectFont(HFONT font) {
    if (font == nullptr) return;
    m_font = font;
    m_record = RecordOf(font);
}

SIZE CWindowMarkupMeasure::GetTextExtent(const char* text) {
    SIZE extent{0, 0};
    CDrawLock lock(m_window, kLockMarkupMeasure);
    HDC dc = m_window.GetDrawingDc();
    if (!lock || dc == nullptr || text == nullptr) return extent;
    HGDIOBJ old = SelectObject(dc, m_font);
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(dc, old);
    return extent;
}

bool CWindowMarkupMeasure::ReadTagAsDrawn(const char* tag, size_t length, TagAsDrawn* reading) {
    const std::string_view text(tag, length);
    MarkupTag drawn = m_window.ReadMarkupTag(text);
    if (drawn.kind == MarkupTag::Kind::kDropped && text.find(',') != std::string_view::npos) {
        // Placed text may name a font by its description ("{Arial,30}"): the font is made and
        // registered under the tag's text, where the writer looks fonts up, so it draws with it.
        CTextString description;
        description.AppendN(tag, static_cast<int>(length));
        description.Trim();
        const std::string key(text);
        if (m_window.GetFont(description.GetText(), key.c_str(), 1) != nullptr)
            drawn = m_window.ReadMarkupTag(text);
    }
    reading->kind = KindAsDrawn(drawn.kind);
    if (drawn.kind == MarkupTag::Kind::kTextColour) reading->colour = RgbColor::FromColorRef(drawn.colour);
    if (drawn.kind == MarkupTag::Kind::kFont) {
        const FontRecord* record =
            m_window.Engine() != nullptr ? m_window.Engine()->Fonts().At(drawn.value) : nullptr;
        reading->font = record != nullptr ? record->normal : nullptr;
    }
    return true;
}

// As the writer picks a style: the bold italic variant when the other style is on and the record has
// one, else the variant asked for.
HFONT CWindowMarkupMeasure::StyleFont(bool bold, bool otherStyleOn) {
    if (m_record == nullptr) return nullptr;
    const HFONT variant = bold ? m_record->bold : m_record->italic;
    if (variant == nullptr) return nullptr;
    return otherStyleOn && m_record->boldItalic != nullptr ? m_record->boldItalic : variant;
}

// The record in use once `font` is selected: the same record for one of its styles, the window's
// record for the window's font (even when that font is not the record's), else the record whose
// normal font it is (a font tag's). The font list only grows, so it is walked without the lock.
const FontRecord* CWindowMarkupMeasure::RecordOf(HFONT font) const {
    if (RecordHolds(m_record, font)) return m_record;
    if (font == m_startFont) return m_startRecord;
    if (m_window.Engine() != nullptr)
        for (const FontRecord* r = m_window.Engine()->Fonts().Head(); r != nullptr;
             r = r->next.load(std::memory_order_acquire))
            if (r->normal == font) return r;
    return m_record;
}

}  // namespace Corv
