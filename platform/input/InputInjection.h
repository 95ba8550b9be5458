// Input entering the layer: from a display backend's events or the test driver. Each call routes
// one event as the user's input would go: mouse messages to the capture window or the window
// under the pointer (with WM_NCHITTEST, WM_SETCURSOR, double clicks, hover and leave), keys to the
// focus window of the foreground window after the low-level keyboard hooks. Mouse input is queued
// as it is to the thread of the window it is headed for, which hit-tests it when it takes it from
// its queue (and passes it on when the window beneath turns out to be another thread's); keys are
// queued as messages. The mouse calls return at once; a key runs the keyboard hooks first, and an
// activation sends its messages.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down);
// delta in multiples of WHEEL_DELTA (120) per notch; positive = away from the user / right.
void InjectMouseWheel(int delta, bool horizontal);
// A key press or release. `character` is the text of a VK_PACKET key, or, for another key, the
// character the display's keyboard layout gave it (TranslateMessage then makes its WM_CHAR from
// that instead of the layer's US layout); 0 for none.
void InjectKey(UINT vk, bool down, wchar_t character = 0);
// The pointer left every window of the layer (for another program's or the bare desktop): a
// window tracking the leave gets WM_MOUSELEAVE.
void InjectMouseLeave();
// The display gave the keyboard to the top-level window `hwnd` (it is activated and brought to
// the top, as a click would), or, with null, to another program: the foreground window is
// deactivated and its thread's focus window loses the focus (WM_KILLFOCUS).
void InjectActivation(HWND hwnd);

}  // namespace Corv::Platform
