// How the rest of the toolkit reaches dev-controls panels: CWindow::NewDevWindow (through the window
// services) and the singleton's own panel (through its dev-window factory).
#pragma once

#include <cstdint>

#include "options/Keyword.h"

namespace Corv {

class CDevControls;
class CWindow;

// A panel on the window: the title from kw::Title (or kw::Label), a background colour record and
// child mode passed on, then the caller's keywords; moved to (x, y) when both are 0 or more; given
// the defaults file's dev-window bitmap and first control position. The static empty panel when the
// window is not usable or the panel's window cannot be made.
CDevControls* NewDevPanel(CWindow* window, int32_t x, int32_t y, const ckw& options);

// Installs NewDevPanel as the window services' dev-window call and the singleton's dev-window
// factory. Runs at load time wherever the panel's code is linked in (before other threads use
// windows).
void InstallDevPanelServices();

}  // namespace Corv
