// Option flags of list boxes, edit boxes and sliders, as the option readers of the controls store
// them in a record's control part (styleFlags) and the creators turn them into window styles.
#pragma once

#include <cstdint>

namespace Corv {

enum ControlStyleFlag : uint32_t {
    // List boxes.
    kListNoScrollbar = 1u << 0,  // "noscrollbar"
    kListRecessed = 1u << 1,     // "Recessed", "AddBorder" or "Border": a sunken client edge
    kListNoBorder = 1u << 2,     // "noborder"
    // Edit boxes.
    kEditMultiline = 1u << 3,
    kEditPassword = 1u << 4,
    kEditAutoHScroll = 1u << 5,  // "autohscroll", "hscroll", "allowscroll" or "scroll"
    kEditWantReturn = 1u << 6,
    kEditHScroll = 1u << 7,
    kEditVScroll = 1u << 8,
    kEditStartGroup = 1u << 9,
    kEditEndGroup = 1u << 10,
    kEditTextLeft = 1u << 11,
    kEditNoIndent = 1u << 12,
    kEditTextRight = 1u << 13,
    kEditTextCenter = 1u << 14,  // "TextCenter" or "TextCenterX"
    kEditNumbers = 1u << 15,     // number-only or float-only (also "MinValue", "MaxValue")
    kEditNoBorder = 1u << 16,
    kEditThickBorder = 1u << 17,
    kEditRecessed = 1u << 18,
    kEditHidden = 1u << 19,  // "Hide" or "hidden"
    // Sliders.
    kSliderPlacedBottomRight = 1u << 20,  // placed "bottom" or "right"
    kSliderDisabled = 1u << 21,
    kSliderTooltip = 1u << 22,  // "WinTooltip"
};

}  // namespace Corv
