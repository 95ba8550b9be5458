// The dev-controls panel's plain data: what it records of each added control, the lines of a radio
// list, and the keyword nodes the panel reads that have no constructor of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/Keyword.h"

namespace Corv {

class CButton;

// What a record's control pointer points to, by kind.
enum class DevControlKind : int32_t {
    Button = 0,      // CButton
    Checkbox = 1,    // CButton
    RadioGroup = 2,  // none
    Slider = 3,      // CSlider
    InputBox = 4,    // CEditBox
    TextWidget = 5,  // CTextWidget
    Bitmap = 6,      // the panel's own CBitmap copy
    ComboBox = 7,    // CComboBox
    Window = 8,      // CWindow (also text rows)
};

// One added control: the layout cursor when it was added and the size it took. The control belongs
// to its window, not to the record (bitmaps excepted: the panel owns their copies).
struct DevControlRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    DevControlKind kind = DevControlKind::Button;
    void* control = nullptr;
    bool small = false;  // a slider made small
};

// One line of a radio list: its label, the button made for it and the check state its state word
// names (kept, not applied: the group's first check comes from kw::Default).
struct RadioItem {
    std::string label;
    CButton* control = nullptr;
    uint8_t state = 0;
};
using RadioItemVector = std::vector<RadioItem>;

// The radio list cleaned: characters below a blank dropped at both ends, carriage returns dropped,
// runs of line ends kept as one.
std::string CleanListText(const char* list);
// 0 or 1 for a check-state word ("0"/"1", "u"/"c", "uc"/"ch", "f"/"t", "unchecked"/"checked", any
// case); none for any other text.
std::optional<uint8_t> CheckStateWord(std::string_view word);
// The non-empty lines of a cleaned list; "name|checked|" gives the label "name" and state 1.
RadioItemVector SplitRadioItems(const std::string& cleaned);

// Nodes for keyword ids the panel reads that have no constructor: the group's column count (157)
// and "show the close mark at once" (201).
namespace DevKeywords {
ckw Columns(int32_t columns);
ckw ShowCloseMark(bool on);
}  // namespace DevKeywords

}  // namespace Corv
