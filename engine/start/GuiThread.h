// The GUI thread: its entry, the hidden "Wintrel" window whose first private message builds the
// engine host, the message loop with the break accelerator, and the Ctrl+C keyboard hook.
#pragma once

#include "engine/base/EngineMessage.h"
#include "platform/base/Types.h"

namespace Corv {

// The hidden window's private message (the engine message without a sub-code).
inline constexpr UINT kEngineMessageHidden = 0x0400 + 22;
inline constexpr const char* kBreakMessage = "\nProgram Break (Control-C Pressed).  Program Terminated.\n";

// Thread entry: path is the executable's full path (wide), read only at the very start.
DWORD GuiThreadProc(LPVOID path);
int RunGuiThread(HINSTANCE instance);
LRESULT HiddenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BreakKeyHook(int code, WPARAM wParam, LPARAM lParam);

// Creates the break accelerator table once (flags FCONTROL | FNOINVERT, key 3, command 6021).
void EnsureBreakAccelerator();

}  // namespace Corv
