// The type codes of engine records and the answers handler slots give the engine.
#pragma once

#include <cstdint>

namespace Corv {

enum ControlType : int32_t {
    kControlNone = 0,
    kControlButton = 2,
    kControlWindow = 4,
    kControlListBox = 7,
    kControlEditBox = 8,
    kControlSlider = 9,
    kControlComboBox = 10,
    kControlCustom = 11,
    kControlMenu = 0x8003,
};

// Menu records carry this bit; look-ups by window handle skip them.
inline constexpr int32_t kMenuTypeBit = 0x8000;

// What an event slot answers.
enum HandlerResult : int {
    kHandlerSkip = 0,       // the engine skips its own handling
    kHandlerNormal = 1,     // normal handling
    kHandlerHandled = 2,    // handled: stops the handler chain, no follow-up event
    kHandlerCallAgain = 3,  // normal handling, then the slot is called once more (second-call flag set)
};

}  // namespace Corv
