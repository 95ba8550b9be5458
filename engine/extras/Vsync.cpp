#include "engine/extras/Vsync.h"

#include <atomic>
#include <mutex>

#include "engine/base/EngineMessage.h"
#include "engine/base/SpinLock.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// A flush this many milliseconds or more after the previous one is a frame.
constexpr int32_t kMinTickMs = 2;
// When a flush fails at once (no frame clock), the loop waits about one frame instead of spinning.
constexpr DWORD kFailedFlushPauseMs = 16;

struct VsyncState {
    std::atomic<bool> timerPeriodBegun{false};
    std::once_flag directDrawOnce;
    bool directDrawAvailable = false;
    HRESULT directDrawResult = 0;
    LPDIRECTDRAW directDraw = nullptr;
    std::once_flag gdiplusOnce;
    bool gdiplusStarted = false;
    ULONG_PTR gdiplusToken = 0;

    SpinLock lock;  // thread, threadId, stopRequested, window
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    bool startFailed = false;
    bool stopRequested = false;
    CWindow* window = nullptr;

    std::atomic<bool> frameHappened{false};
    std::atomic<uint32_t> frameCounter{0};
    int32_t lastFlush = 0;  // vsync thread only
    bool anyFlush = false;  // the first flush after load always ticks
    std::atomic<HWND (*)(CWindow*)> windowHandle{nullptr};
    std::atomic<int32_t (*)()> clock{Platform::ClockMs};
};

VsyncState& State() {
    // Leaked on purpose: the vsync thread may still run while statics are destroyed at exit.
    static VsyncState* state = new VsyncState;
    return *state;
}

CVsync::CVsyncHandler& ServiceHandler() {
    static CVsync::CVsyncHandler handler;
    return handler;
}

}  // namespace

void CVsync::CVsyncHandler::OnVsync(uint32_t) {
    VsyncState& s = State();
    HWND target = nullptr;
    {
        CSpinLockGuard guard(s.lock);
        auto resolve = s.windowHandle.load();
        if (s.window != nullptr && resolve != nullptr) target = resolve(s.window);
    }
    // Returns once the GUI thread has raised the event; a window destroyed meanwhile only makes
    // the send fail.
    if (target != nullptr) SendMessageW(target, kEngineMessage, kSubRaiseEvent, 15);
}

void CVsync::BeginTimerPeriod() {
    if (!State().timerPeriodBegun.exchange(true)) timeBeginPeriod(1);
}

bool CVsync::ProbeDirectDraw() {
    BeginTimerPeriod();
    VsyncState& s = State();
    std::call_once(s.directDrawOnce, [&s] {
        s.directDrawResult = DirectDrawCreate(nullptr, &s.directDraw, nullptr);
        s.directDrawAvailable =
            s.directDrawResult == DD_OK || s.directDrawResult == DDERR_DIRECTDRAWALREADYCREATED;
    });
    return s.directDrawAvailable;
}

bool CVsync::StartGdiplus() {
    VsyncState& s = State();
    std::call_once(s.gdiplusOnce, [&s] {
        static const Gdiplus::GdiplusStartupInput input{};  // version 1, no callback, nothing suppressed
        s.gdiplusStarted = Gdiplus::GdiplusStartup(&s.gdiplusToken, &input, nullptr) == Gdiplus::Ok;
    });
    return s.gdiplusStarted;
}

bool CVsync::Start(CWindow* window) {
    VsyncState& s = State();
    CSpinLockGuard guard(s.lock);
    s.window = window;
    if (s.startFailed) return false;
    if (s.thread != nullptr) {
        // A thread that was asked to stop but has not ended yet serves this window instead.
        s.stopRequested = false;
        return true;
    }
    ProbeDirectDraw();
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ThreadMain, nullptr, 0, &id);
    if (thread == nullptr) {
        s.startFailed = true;
        return false;
    }
    s.thread = thread;
    s.threadId = id;
    return true;
}

bool CVsync::Stop() {
    VsyncState& s = State();
    CSpinLockGuard guard(s.lock);
    if (s.thread != nullptr) {
        s.stopRequested = true;
        s.window = nullptr;
    }
    return true;
}

bool CVsync::WaitFrame() {
    DwmFlush();
    return true;
}

void CVsync::SetWindowHandleFunction(HWND (*function)(CWindow* window)) {
    State().windowHandle = function;
}

bool CVsync::FrameHappened(bool peek) {
    VsyncState& s = State();
    return peek ? s.frameHappened.load() : s.frameHappened.exchange(false);
}

void CVsync::SetClockFunction(int32_t (*function)()) {
    State().clock = function != nullptr ? function : Platform::ClockMs;
}

uint32_t CVsync::FrameCounter() {
    return State().frameCounter.load();
}

CWindow* CVsync::VsyncWindow() {
    VsyncState& s = State();
    CSpinLockGuard guard(s.lock);
    return s.window;
}

bool CVsync::ThreadRunning() {
    VsyncState& s = State();
    CSpinLockGuard guard(s.lock);
    return s.thread != nullptr;
}

DWORD CVsync::ThreadMain(void*) {
    VsyncState& s = State();
    CVsyncHandler& handler = ServiceHandler();
    for (;;) {
        {
            // The end is decided under the lock, so a Start that cancels a stop is never lost.
            CSpinLockGuard guard(s.lock);
            if (s.stopRequested) {
                s.window = nullptr;
                CloseHandle(s.thread);
                s.thread = nullptr;
                s.threadId = 0;
                s.stopRequested = false;
                return 0;
            }
        }
        if (FAILED(DwmFlush())) Sleep(kFailedFlushPauseMs);
        int32_t now = s.clock.load()();
        if (!s.anyFlush || now - s.lastFlush >= kMinTickMs) {
            s.frameHappened = true;
            handler.OnVsync(s.frameCounter.load());
            s.frameCounter.fetch_add(1);
        }
        s.anyFlush = true;
        s.lastFlush = now;
    }
}

}  // namespace Corv
