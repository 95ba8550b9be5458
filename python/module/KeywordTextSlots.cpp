/*
 * Builds texts and colour records in place in raw storage, handing out slots in order by a count
 * and refusing once they run out.
 */
#include "python/module/KeywordTextSlots.h"

#include <new>

namespace Corv {

KeywordTextSlots::~KeywordTextSlots() {
    // Union members are not destroyed by themselves, and slots past the count hold no text to
    // destroy.
    for (int i = 0; i < m_textCount; ++i) m_texts[i].text.~CTextString();
}

const char* KeywordTextSlots::KeepText(const char* text) {
    if (TextsFull()) return nullptr;
    CTextString* slot = new (&m_texts[m_textCount++].text) CTextString();
    *slot = text;
    return slot->GetText();
}

const RgbColor2* KeywordTextSlots::KeepColor(const RgbColor2& color) {
    if (m_colorCount >= kKeywordNodeCapacity) return nullptr;
    return new (&m_colors[m_colorCount++].color) RgbColor2(color);
}

}  // namespace Corv
