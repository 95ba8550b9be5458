// The slider block of a ControlRecord: wheel wrapping, the thumb rectangle of the last look, the
// double-click marks and what the slider's own texts are drawn with.
//
// Plain data, copied with the record from its creation template. The position, range, value, brush
// and captured background are the control part's.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

struct SliderPart {
    uint8_t wrap;  // the wheel wraps around the range
    RECT thumbRect;
    uint8_t doubleClicked;
    uint8_t thumbDoubleClicked;
    uint8_t showFocusRect;

    // The slider's own texts, drawn after the channel.
    uint8_t ownTexts;
    uint8_t smallStyle;  // Style=small
    uint8_t showLabel;
    uint8_t showValue;
    int32_t textOffset;
    COLORREF labelColor;
    COLORREF valueColor;
    HFONT font;
    wchar_t label[100];

    // A position shown as a special value.
    uint8_t hasSpecial;
    int32_t specialPosition;
    double specialValue;

    // The value shown as prefix + (position x scale + offset) + suffix.
    uint8_t transform;
    uint8_t transformFloat;
    double scale;
    double offset;
    char prefix[32];
    char suffix[32];
};

}  // namespace Corv
