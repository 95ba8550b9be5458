// The error box of internal faults (the bounds-checked memory array reports through it).
#pragma once

#include "core/TextString.h"

namespace Corv {

// Composes the error report of an internal fault, shows it in an error box (title, or
// "Program Exception Error" when null) and returns it; ending the program is the caller's business.
// "Empty Except Msg." and no box when both message and source file are null.
CTextString ShowFatalError(const char* title, const char* message, const char* sourceFile, int line);

}  // namespace Corv
