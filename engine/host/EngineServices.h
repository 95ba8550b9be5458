// Services of higher subsystems that the engine calls, as hooks those subsystems install when they
// start. Every hook may be absent; the engine then leaves out that step.
//
// Hooks are installed before other threads use the engine, or with no engine call in flight on
// them; they are read without a lock.
#pragma once

#include <cstdint>

namespace Corv {

class CWindow;
class CWinEngineHost;

struct EngineServices {
    // Whether the toolkit's control-break switch is on (the accelerator command ends the process).
    bool (*controlBreakEnabled)() = nullptr;
    // Shows the process window (system-menu item 48) unless it is shown already.
    void (*showProcessWindow)() = nullptr;
    // Opens the information window (system-menu item 16).
    void (*openInformationWindow)() = nullptr;
    // One mouse-region step of an owner window after an event.
    void (*updateMouseRegion)(CWindow* owner) = nullptr;
    // Host start-up steps of other subsystems: the dialog fonts, the default control styles and the
    // hover window.
    void (*createDialogFonts)(CWinEngineHost* host) = nullptr;
    void (*loadDefaultStyles)(CWinEngineHost* host) = nullptr;
    void (*createHoverWindow)(CWinEngineHost* host) = nullptr;
    // The auto-update period of the engine's timer in milliseconds (22 when absent).
    int32_t (*autoUpdatePeriod)() = nullptr;
    // Reads a button style definition and registers it under the name in the engine's style
    // registry (kind 1); false when the definition cannot be read (what was read is freed).
    bool (*readButtonStyle)(CWinEngineHost* host, const char* name, const void* definition) = nullptr;
};

EngineServices& GetEngineServices();

}  // namespace Corv
