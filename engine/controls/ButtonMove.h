// The request a button handles on its own thread to move itself: message 1046 with sub-code 0 sent
// to the button's window (ControlRecord::MoveButton runs there). Lives on the sender's stack.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

inline constexpr WPARAM kButtonMoveSubCode = 0;

struct ButtonMoveRequest {
    int32_t x;
    int32_t y;
    int32_t realign;  // 1: x comes from the button's alignment mode (when it has one)
};

}  // namespace Corv
