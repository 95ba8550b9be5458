// The settings of a window's console input line and continue button (ConsoleInputSettings), the
// reader that fills them from keyword options (GetConsoleInputOptions), and what a window keeps of
// its console input between calls (ConsoleInputState).
//
// A caller fills the record with its defaults first; the reader then overwrites only the fields
// whose keywords are present (the label and the placement flags are always written).
#pragma once

#include <cstdint>

#include "core/TextString.h"
#include "options/Keyword.h"

namespace Corv {

class CButton;
class CEditBox;

struct ConsoleInputSettings {
    static constexpr size_t kLabelLimit = 399;
    static constexpr int32_t kMinimumWidth = 5;

    // Copies every field, the style text included.
    void CopyFrom(const ConsoleInputSettings& other);
    // Cuts the text to kLabelLimit bytes on a character boundary; null empties it.
    void SetLabel(const char* text);

    char label[kLabelLimit + 1] = {};
    CTextString style;          // button style name or colour text (continue button)
    int32_t column = 0;         // x of the control in average character widths
    int32_t xPixels = 0;        // x of the control in pixels (beats column); 0 = not set
    bool useColours = false;    // input line: the colours below; continue button: the window's
    int32_t widthChars = 0;     // width of the input line in average character widths
    int32_t lineFeeds = 0;      // line feeds after the control (see the window's console input)
    bool lineFeedsSet = false;  // lineFeeds is positive
    int32_t background = -1;    // 0x00BBGGRR, -1 none
    int32_t text = -1;          // 0x00BBGGRR, -1 none
    bool autoScroll = false;
    bool minSet = false;
    bool maxSet = false;
    bool extraLine = false;  // one more line feed when lineFeeds is 0
    int32_t intMin = 0;
    int32_t intMax = 0;
    double floatMin = 0;
    double floatMax = 0;
    int32_t width = 0;          // minimum input-line width in pixels; continue-button width above 20
    bool borderStyle1 = false;  // framed box
    bool borderStyle2 = false;  // thick frame
    bool useStored = false;     // start from the window's stored settings
    bool whiteOnBlack = false;  // force white background and black text
    bool allowEmpty = false;    // an empty entry is accepted
    bool noBlanks = false;      // kw::NoBlanks: an empty entry is refused
    bool centreX = false;       // placement center
    bool centreX2 = false;      // placement centerx
    bool atBottom = false;      // placement bottomcenter
};

// Fills the fields whose keywords the table holds (see ConsoleInputSettings).
void GetConsoleInputOptions(ConsoleInputSettings& settings, const kwTable& table);

// What a window keeps of its console input. Used on the thread that runs the window's console
// input; the controls exist only during a call.
struct ConsoleInputState {
    enum Kind : int32_t { kText = 0, kInteger = 1, kFloat = 2 };

    int32_t nextKind = kText;  // the kind of the next input, reset by every input
    ConsoleInputSettings storedInput;
    ConsoleInputSettings storedButton;
    int32_t inputBackground = -1;  // 0x00BBGGRR; -1 unset
    int32_t inputText = -1;
    int32_t borderStyle = 4;          // 1, 2, or 4 for none
    CEditBox* editBox = nullptr;      // during ConsoleInput
    CButton* systemButton = nullptr;  // during ContinueButton
};

}  // namespace Corv
