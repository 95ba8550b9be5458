// The end of every message box when the program ends: the layer's own call, for the toolkit's exit,
// whose event callbacks must not wait in a box for a user who is gone. Implemented in
// user/MessageBox.cpp.
#pragma once

namespace Corv::Platform {

// On: every message box up now ends as if its close box were pressed, and every box shown until it
// is turned off ends at once the same way, each giving its close answer (Cancel, else No, else
// Abort, else OK) instead of waiting for a user, a scripted answer or the test driver (the scripted
// answers stay for the boxes after). Off: boxes are answered as before. Any thread; a box's thread
// is woken by a post, never a send.
void EndMessageBoxes(bool on);

}  // namespace Corv::Platform
