// CWinEngine: the window engine's one central object, all its facets in one.
//
// The engine host builds it on the GUI thread (start/WinEngineHost.cpp). Its state and look-ups are
// the core (host/EngineCore.h); its operations are the facets layered on the core, one per room:
// the windows facet (windows/EngineWindows.h) and the controls facet (controls/EngineControls.h).
// Every operation is callable by its own name on the engine; code that only needs some of them
// holds the core and includes the facet it calls (core.Windows(), core.Controls()) instead of this
// header.
#pragma once

#include "engine/controls/EngineControls.h"

namespace Corv {

class CWinEngine final : public CEngineControls {
public:
    // Loads the run-time libraries, registers the window classes and the creators of the record
    // controls, and builds the status defaults, the pens and the engine's colours.
    CWinEngine(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance);
};

}  // namespace Corv
