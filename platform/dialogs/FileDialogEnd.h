// The end of every file dialog when the program ends: the layer's own call, for the toolkit's
// exit, whose event callbacks must not wait in a file dialog for a user who is gone. Implemented in
// dialogs/FileDialogs.cpp.
#pragma once

namespace Corv::Platform {

// On: every file dialog up now ends as if its Cancel (its close box) were pressed, and every one
// shown until it is turned off ends at once the same way without showing: the call returns FALSE
// with CommDlgExtendedError 0, as a cancel does. That holds for a window on the display and for a
// dialog held for the test driver; scripted answers are left for the dialogs after. Off: dialogs
// are answered as before. Any thread; a dialog's thread is woken by a post, never a send.
void EndFileDialogs(bool on);

}  // namespace Corv::Platform
