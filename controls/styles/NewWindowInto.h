// The engine host's opening of a top-level window into a caller's CWindow (a CWindow subclass the
// caller constructed), as the host's ordinary new-window operation does for a new object.
#pragma once

#include <cstdint>

#include "options/Keyword.h"

namespace Corv {

class CWindow;
class CWinEngineHost;

// Without `target`, NewWindow (a new CWindow, the shared empty window on failure). Otherwise the
// keywords become window option text, the engine makes the window with parent window number 1 on the
// GUI thread, the new window draws into its memory DC, and `target` is bound to it (it stays unbound
// when the engine refuses); returns `target`. Runs on the caller's thread.
CWindow* NewWindowInto(CWinEngineHost* host, CWindow* target, int32_t x, int32_t y, int32_t width,
                       int32_t height, const char* title, const ckw& options = kwNone);

}  // namespace Corv
