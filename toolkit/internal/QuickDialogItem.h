// One item of a quick dialog: what was asked for when it was added, its laid-out size and the
// controls made for it on the first layout.
#pragma once

#include <cstdint>
#include <string>

#include "core/RgbColor.h"
#include "options/Keyword.h"
#include "toolkit/QuickDialog.h"

namespace Corv {

class CComboBox;
class CEditBox;
class CListBox;
class CSlider;

struct CQuickDialog::Item {
    int32_t kind = kText;
    std::string text;   // the line, label or title
    std::string extra;  // start text, list items or button labels
    int32_t pointSize = 12;
    RgbColor colour;  // a text line's colour; none: white
    int32_t x = kCentred;
    int32_t controlWidth = 0;
    int32_t controlHeight = 0;
    ckwList<10> options;
    // The laid-out size.
    int32_t width = 0;
    int32_t height = 0;
    // The controls (the engine frees them with the dialog window).
    CEditBox* editBox = nullptr;
    CSlider* slider = nullptr;
    CListBox* listBox = nullptr;
    CComboBox* comboBox = nullptr;
    std::string groupName;
};

}  // namespace Corv
