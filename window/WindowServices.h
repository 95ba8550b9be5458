// What the window class needs of the layers above it: the toolkit (its window list, its main
// window, the global event wait, the process/debug window, the break switch) and the composite tools
// (mouse regions, quick forms). Those layers install the hooks when they start; every hook may be
// absent, and the window then leaves out that step (or answers as when the service has nothing to
// say: no main window, no region).
//
// Hooks are installed before other threads use windows, or with no window call in flight on them;
// they are read without a lock.
#pragma once

#include <cstdint>

#include "options/Keyword.h"

namespace Corv {

class CWindow;

// A window's mouse regions (the composite tools' CMouseRegion). The window keeps one, made on first
// use, and frees it with itself.
class IMouseRegion {
public:
    virtual ~IMouseRegion() = default;
    // Applies keywords to the existing regions.
    virtual void SetOptions(const ckw& options) = 0;
    // The per-event step: the regions look at the window's mouse state.
    virtual void Update() = 0;
};

// The shared empty mouse region: what a window that cannot have regions hands out. Its steps do
// nothing. Built once (a load-time object).
IMouseRegion& EmptyMouseRegion();

struct WindowServices {
    // ---- The toolkit ----
    // Adds the window to the toolkit's window list / removes it (the destructor).
    void (*registerWindow)(CWindow* window) = nullptr;
    void (*removeWindow)(CWindow* window) = nullptr;
    // The toolkit's hidden main window; null before the toolkit is ready.
    CWindow* (*mainWindow)() = nullptr;
    // The toolkit's global event wait: true after an event, false when no window is left.
    bool (*globalGetEvent)(bool wait) = nullptr;
    // Opens the process/debug window in a display mode (0, 1 or 2), at once when shown; its answer.
    bool (*openProcessWindow)(int mode) = nullptr;
    // Opens the process window (mode 0) when needed and writes the text into it.
    bool (*processWindowWrite)(const char* text) = nullptr;
    // Sends the process window its show request.
    void (*showProcessWindow)() = nullptr;
    // Turns the break accelerator on.
    void (*enableControlBreak)() = nullptr;
    // The debug-window switch of keyword ids 35 and 36 (a child window asked for run-let or debug
    // mode).
    void (*debugWindowSwitch)() = nullptr;
    // Writes a text with colour markup to the console (the toolkit's console writer).
    void (*consoleWrite)(const char* text) = nullptr;
    // The information dialog of the window's dialog helper; returns once it is dismissed.
    void (*infoDialog)(CWindow* owner, const char* message, const ckw& options) = nullptr;

    // ---- The composite tools ----
    // A new mouse-region object for the window with the keywords; the window owns it.
    IMouseRegion* (*newMouseRegion)(CWindow* window, const ckw& options) = nullptr;
    // A dev-controls panel on the window (x = y = -1: the default place); the static empty panel
    // when it cannot be made.
    class CDevControls* (*newDevWindow)(CWindow* window, int32_t x, int32_t y, const ckw& options) = nullptr;
    // Deletes the quick-form engine a window of extras kind 1 owns.
    void (*deleteQuickForm)(void* quickForm) = nullptr;
    // The main window of the quick form a window of extras kind 2 belongs to (null when none).
    CWindow* (*quickFormMainWindow)(void* quickFormWindows) = nullptr;
};

WindowServices& GetWindowServices();

}  // namespace Corv
