// The seam between the window manager and what shows windows: the headless backend (everything
// in memory, snapshots at exit) or the SDL2 backend on a real display. Chosen once at first use
// (DisplayBackend.cpp): CORV_DISPLAY=headless or sdl; unset, SDL2 when a display is reachable and
// headless otherwise. Display-system headers are included only by the backends' own .cpp files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CMessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int defaultAnswer = 0;   // the box's default button
    int scriptedAnswer = 0;  // 0: none, let the user (or the headless policy) answer
    uint64_t record = 0;     // the box's record (MessageBoxLog.h)
};

// What presenting one window sent to the display.
struct CPresentStats {
    int64_t microseconds = 0;  // composing, copying and sending, until the display had it
    int64_t pixels = 0;        // in the rectangles sent
    int rects = 0;
};

class CDisplayBackend {
public:
    virtual ~CDisplayBackend() = default;
    // "headless" or "sdl"; a display backend whose display went away answers "headless".
    virtual const char* Name() const = 0;
    // Called (any thread) whenever a window is created, so the backend can set itself up.
    virtual void WindowCreated() {}
    // Shows a message box modally on the calling thread (its owner is already disabled); returns
    // the button chosen.
    virtual int ShowMessageBox(const CMessageBoxRequest& request) = 0;

    // ---- For the test driver and benchmarks; a backend without a display answers false / 0 ----
    // Brings the display up to date with the windows now (shown, placed, drawn, stacked) and
    // waits until it is; with `stats`, what presenting `hwnd` sent since the last Flush that asked
    // about it (all 0 when nothing of it changed). False when `hwnd` (if given) is not shown.
    virtual bool Flush(HWND /*hwnd*/, CPresentStats* /*stats*/) { return false; }
    // The display's own id of the window showing `hwnd` (an X window), 0 when none.
    virtual uint64_t NativeWindow(HWND /*hwnd*/) { return 0; }
};

CDisplayBackend& DisplayBackend();

// The headless answer to a box: "caption: text" on stderr, then the scripted answer, the test
// driver's (held boxes) or the default button. Implemented in HeadlessBackend.cpp.
int HeadlessMessageBox(const CMessageBoxRequest& request);

// A real modal box on the calling thread, built from the layer's controls: icon, text and buttons,
// Enter for the focused (else the default) button, Escape for Cancel (or OK alone), Tab between
// the buttons. Returns the button chosen; the default button if the box is closed otherwise or a
// WM_QUIT ends its loop. Implemented by the window manager (platform/user/MessageBoxWindow.cpp).
int RunMessageBoxWindow(const CMessageBoxRequest& request);
// Ends every box that RunMessageBoxWindow has up, each with its default button (any thread; used
// when the display goes away).
void CloseMessageBoxWindows();
// Ends every box that RunMessageBoxWindow has up as if its close box were pressed, each with its
// close answer (any thread; EndMessageBoxes). A box that comes up later looks at
// MessageBoxesEnding itself.
void EndMessageBoxWindows();

}  // namespace Corv::Platform
