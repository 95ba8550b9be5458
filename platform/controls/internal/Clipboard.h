// The text clipboard the edit boxes share for copy, cut and paste. It lives in the process (there
// is no desktop clipboard here); any thread may use it.
#pragma once

#include <string>

namespace Corv::Platform {

void SetClipboardText(const std::wstring& text);
std::wstring ClipboardText();

}  // namespace Corv::Platform
