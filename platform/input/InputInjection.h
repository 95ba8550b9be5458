// Input entering the layer: from a display backend's events or the test driver. Each call routes
// one event as the user's input would go: mouse messages to the capture window or the window
// under the pointer (with WM_NCHITTEST, WM_SETCURSOR, double clicks, hover and leave), keys to the
// focus window of the foreground window after the low-level keyboard hooks. The messages are
// queued to the window's thread; the call returns once they are queued (it may send
// WM_NCHITTEST / WM_SETCURSOR and run hooks on other threads meanwhile).
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down);
// delta in multiples of WHEEL_DELTA (120) per notch; positive = away from the user / right.
void InjectMouseWheel(int delta, bool horizontal);
// A key press or release; `character` is the text of a VK_PACKET key.
void InjectKey(UINT vk, bool down, wchar_t character = 0);

}  // namespace Corv::Platform
