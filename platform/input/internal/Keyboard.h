// Keyboard layout of the layer (a US layout): scan codes and the characters of keys. Internal.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

DWORD ScanCodeOf(UINT vk);
// The character a key press gives with the given modifiers, or 0.
wchar_t CharacterOf(UINT vk, bool shift, bool control, bool alt, bool capsLock);

}  // namespace Corv::Platform
