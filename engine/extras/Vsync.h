// CVsync: the process-wide vertical-refresh service, and the one-time platform start-ups that live
// next to it (timer resolution, the DirectDraw probe, GDI+).
//
// At most one background thread waits for each frame of the display (DwmFlush). A flush that comes
// 2 ms or more after the previous one is a tick: the thread sets the frame-happened flag and raises
// engine event 15 on the window currently bound to the service (the send returns once the GUI
// thread has raised it, so callbacks have run and a waiting thread is awake).
//
// Threads: Start and Stop run on callers' threads (the window class, the exit handler); the loop
// and the handler run on the vsync thread. The service's spin lock guards the thread handle, the stop
// request and the bound window. The bound window is turned into its handle under that lock, so
// once Stop (or a Start for another window) has returned, no tick touches the old window object.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWindow;

// Base of frame handlers. The first slot is never called by the service.
class CVsyncHandler {
public:
    virtual ~CVsyncHandler() = default;
    virtual void ReservedNoOp() {}
    virtual void OnVsync(uint32_t frame) = 0;
};

class CVsync {
public:
    // The service's own handler: wakes the event loop of the bound window.
    class CVsyncHandler final : public Corv::CVsyncHandler {
    public:
        void OnVsync(uint32_t frame) override;
    };

    // timeBeginPeriod(1) on the first call; the period is never ended.
    static void BeginTimerPeriod();
    // DirectDraw availability, probed once per process (the object is kept and never used).
    static bool ProbeDirectDraw();
    // GdiplusStartup once per process; GDI+ is never shut down.
    static bool StartGdiplus();

    // Binds the window (always) and makes sure the thread runs. False once thread creation has
    // failed; true when a thread serves the window.
    static bool Start(CWindow* window);
    // Asks the thread to end after its current frame and unbinds the window; without a thread it
    // changes nothing. Does not wait. Always true.
    static bool Stop();
    // One frame wait on the calling thread. Always true.
    static bool WaitFrame();

    // How a window object becomes the handle its frame event is sent to (null when the window is
    // not usable). Installed by the window class.
    static void SetWindowHandleFunction(HWND (*function)(CWindow* window));
    // Where the vsync thread reads the time for its 2 ms rule, in milliseconds: Platform::ClockMs
    // unless another function is installed (tests step it by hand); null puts ClockMs back. Read
    // once after each flush, on the vsync thread.
    static void SetClockFunction(int32_t (*function)());

    // The frame-happened flag; cleared by the read unless peek.
    static bool FrameHappened(bool peek);
    // Ticks since load.
    static uint32_t FrameCounter();
    static CWindow* VsyncWindow();
    // Whether a vsync thread exists (running or ending).
    static bool ThreadRunning();

private:
    static DWORD ThreadMain(void* unused);
};

}  // namespace Corv
