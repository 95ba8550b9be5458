// Where the nodes of one keyword conversion keep what they point at: the texts of text-valued
// keywords and the colour records of colour keywords, on the caller's stack with the nodes.
#pragma once

#include <type_traits>

#include "core/RgbColor.h"
#include "core/TextString.h"

namespace Corv {

inline constexpr int kKeywordNodeCapacity = 50;

// The texts and colour records the nodes of one keyword conversion point at. A slot is built only
// when a keyword takes it: every call makes a set, and most calls give few keywords or none.
class KeywordTextSlots {
public:
    static constexpr int kTextSlots = 20;

    KeywordTextSlots() {}
    ~KeywordTextSlots();
    KeywordTextSlots(const KeywordTextSlots&) = delete;
    KeywordTextSlots& operator=(const KeywordTextSlots&) = delete;

    bool TextsFull() const { return m_textCount >= kTextSlots; }
    int TextCount() const { return m_textCount; }
    // Copies text into the next slot and returns the copy; null when all slots are taken.
    const char* KeepText(const char* text);
    // A copy of the colour record that lives as long as the slots.
    const RgbColor2* KeepColor(const RgbColor2& color);

private:
    // Slots 0 .. count-1 hold a constructed value; the others are raw storage.
    union TextSlot {
        TextSlot() {}
        ~TextSlot() {}
        CTextString text;
    };
    union ColorSlot {
        ColorSlot() {}
        RgbColor2 color;
    };
    static_assert(std::is_trivially_destructible_v<RgbColor2>);

    TextSlot m_texts[kTextSlots];
    int m_textCount = 0;
    ColorSlot m_colors[kKeywordNodeCapacity];
    int m_colorCount = 0;
};

}  // namespace Corv
