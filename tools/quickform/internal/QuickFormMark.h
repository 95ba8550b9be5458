// The mark a quick form's drawing window carries in its window extras: the window then sends its
// event waits and close queries to the form's main window (window/WindowExtras.h, kInQuickForm).
//
// A mark outlives its form: a window may still be asked while its form is being destroyed, so a
// mark holds the main window's live token instead of the form, and stays until the process ends.
#pragma once

#include "tools/quickform/QuickFormTypes.h"

namespace Corv {

// Marks the form's drawing window (when usable) as part of the form. Caller's thread, right after
// the form was made and before the caller can wait on its windows.
void MarkQuickFormWindows(const QuickFormWindows& form);
// The main window a mark names while that window exists, else null (also for a null mark).
CWindow* MarkedQuickFormMainWindow(const void* mark);

}  // namespace Corv
