// The windows the toolkit draws before it shows them (dialogs, their progress bars, new top-level
// windows cleared with the defaults) ask the engine to leave their first paint alone: without it
// the first WM_PAINT fills the window with its background brush and what was drawn is lost.
#pragma once

#include "engine/host/WinEngine.h"
#include "window/Window.h"

namespace Corv {

inline void KeepFirstPaint(CWindow* window) {
    CWinEngine* engine = window != nullptr ? window->GetEngine() : nullptr;
    if (engine == nullptr) return;
    if (CRecordPin record = engine->FindControl(window->GetWindowIndex() - 1)) record->win.keepFirstPaint = 1;
}

}  // namespace Corv
