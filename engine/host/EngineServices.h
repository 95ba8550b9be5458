// Services of higher subsystems that the engine calls, as hooks those subsystems install when they
// start. Every hook may be absent; the engine then leaves out that step.
//
// Hooks are installed before other threads use the engine, or with no engine call in flight on
// them; they are read without a lock.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CBitmap;
class CEngineWindow;
class CWindow;
class CWinEngineHost;

// What the engine asks of the controls' skin renderer when a button or check box is made (or
// re-rendered) with a registered button style.
struct StyledButtonRequest {
    CEngineWindow* window = nullptr;  // the window the control lies on: captures and fonts
    const char* style = nullptr;      // "Name" or "Name:option" (a colour style or a graphic plate)
    const wchar_t* caption = nullptr;
    HFONT font = nullptr;  // replaces the style's font when useFont is set
    bool useFont = false;
    COLORREF background = 0;        // where the window's pixels are not captured
    bool noCapture = false;         // true: the window's pixels behind the control are not captured
    int32_t x = 0, y = 0;           // the control's position in the window
    int32_t width = 0, height = 0;  // requested size; 0 or less: none
    int32_t padX = -1, padY = -1;   // pads around the caption; negative: none
    // The control's caption colours: normal, hover and checked. A check box's caption lies on the
    // window beside its box and takes them; a button's lies on the skin and keeps the style's.
    COLORREF captionColours[3] = {};
};

// A rendered look: the six state bitmaps (normal, highlighted, pressed or checked, disabled,
// checked-highlighted, checked-disabled; buttons fill the first four) inside the control's own
// copy of its style, which owns them. Released with freeButtonStyle.
struct StyledButtonLook {
    CBitmap* states = nullptr;
    void* style = nullptr;  // the controls' record, opaque to the engine
    int32_t styleKind = 0;  // 1 static bitmap style, 2 composite button, 3 composite check box
    int32_t width = 0, height = 0;
};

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
    // Reads a button style definition (the controls' ButtonStyleImages: up to four pictures) and
    // registers it under the name in the engine's style registry (kind 1); false when the
    // definition cannot be read (what was read is freed).
    bool (*readButtonStyle)(CWinEngineHost* host, const char* name, const void* definition) = nullptr;

    // Renders a control's state bitmaps from the registered button style the request names; true
    // with `look` filled, false (look empty) when the style is unknown or cannot be rendered. Runs
    // on the thread that makes or re-renders the control, which must not hold the window's drawing
    // lock.
    bool (*renderButtonStyle)(const StyledButtonRequest& request, StyledButtonLook& look) = nullptr;
    // Releases a look (its style copy and state bitmaps) and empties it.
    void (*freeButtonStyle)(StyledButtonLook& look) = nullptr;

    // Reads pictures of a built-in resource container (a container name such as "HoverWindow" and
    // item keys such as "Bitmaps:Left") into out[0..count); each missing or undecodable item leaves
    // its bitmap empty. False when the container is unknown or does not open (every bitmap empty).
    bool (*loadBuiltinBitmaps)(const char* container, const char* const* keys, CBitmap* out,
                               int count) = nullptr;
};

EngineServices& GetEngineServices();

}  // namespace Corv
