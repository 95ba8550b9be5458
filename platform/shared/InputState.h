// The input state that the window manager's queues (user/) feed and the input router (input/)
// keeps: key states, the pointer position, hover tracking and the low-level keyboard hooks.
// Implemented in input/. Private to the platform layer (platform/shared/ holds what several of its
// folders share; the toolkit never includes it).
#pragma once

#include <vector>

#include "platform/shared/MessageRing.h"
#include "platform/user/User.h"

namespace Corv::Platform {

// Called when a queued key or button message is retrieved (GetKeyState's view).
void SetSyncKeyState(BYTE vk, bool down);
void SetAsyncKeyState(BYTE vk, bool down);
// The pointer position (GetCursorPos).
void SetCursorPosition(POINT pt);
// Fills a WM_MOUSEHOVER message for hwnd (key flags and the client point of the cursor).
void HoverMessageFor(HWND hwnd, MSG* msg);
// Stops the hover / leave tracking of a window (it is being destroyed).
void ForgetTracking(HWND hwnd);
// True while a button press or release is on its way into a queue (its state already changed,
// its input not yet queued).
bool ButtonInputPending();
// Calling thread, no lock held: routes raw mouse input taken from the calling thread's queue (see
// RawMouse). Appends to `out`, in order, the messages it becomes for windows of this thread; input
// that belongs to another thread (the window under the pointer or the capture is there) is queued
// to that thread instead.
void RouteQueuedMouseInput(const CQueuedMessage& raw, std::vector<CQueuedMessage>* out);
// Runs the low-level keyboard hooks for one key event; true when a hook swallowed it.
bool RunKeyboardHooks(WPARAM message, const KBDLLHOOKSTRUCT& event);

}  // namespace Corv::Platform
