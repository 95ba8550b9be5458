// The SDL2 backend's display thread: opening the display, the frame loop, flushes for the test
// driver, message boxes, and the display going away.
#include "platform/display/sdl/SdlBackend.h"

#include <cstdio>
#include <thread>
#include <type_traits>

#include "platform/display/Desktop.h"
#include "platform/display/internal/Backends.h"
#include "platform/display/sdl/XDisplay.h"
#include "platform/shared/MessageBoxLog.h"

namespace Corv::Platform {
namespace {

using Clock = std::chrono::steady_clock;

// The display thread looks at its requests at least this often while it waits for events.
constexpr int kLongestWaitMs = 4;

void Say(const char* line) {
    fflush(stdout);
    fprintf(stderr, "display: %s\n", line);
    fflush(stderr);
}

CSdlBackend* g_backend = nullptr;  // the one instance, for the connection watch

}  // namespace

void CSdlBackend::WindowCreated() {
    WriteSnapshotsAtExitOnce();
}

int64_t SdlNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

bool CSdlBackend::Start(std::string* why) {
    g_backend = this;
    std::thread([this] { Run(); }).detach();
    std::unique_lock lock(m_lock);
    // Opening a display that does not answer must not hold up the program for long.
    if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_openState != 0; })) {
        *why = "the display did not answer";
        m_lost = true;
        m_stopping = true;
        return false;
    }
    if (m_openState < 0) {
        *why = m_openError;
        return false;
    }
    atexit([] {
        // Close the windows on the display thread before the process's statics go.
        CSdlBackend* self = g_backend;
        if (!self || self->m_lost.load()) return;
        self->m_stopping = true;
        std::unique_lock stopLock(self->m_lock);
        self->m_changed.wait_for(stopLock, std::chrono::seconds(2), [&] { return self->m_finished; });
    });
    return true;
}

bool CSdlBackend::Open(std::string* why) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C stays the layer's (SIGINT)
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");  // the window tree says who is active
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");         // window surfaces in shared memory
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Before SDL starts: SDL puts its own X error handler over the one it finds and puts that one
    // back when it quits, while its connections still have answers to read. Ours must be the one
    // it finds, or a late refusal about a closed window would reach Xlib's default handling,
    // which ends the program.
    XDisplay::WatchConnection(&CSdlBackend::OnConnectionLost);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = std::string("cannot open the display (") + SDL_GetError() + ")";
        return false;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        SetScreenSize(bounds.w, bounds.h);
    m_screen = ScreenSize();
    SDL_DisplayMode mode;
    int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    m_periodUs = hz > 0 ? 1000000 / hz : CFrameClock::kDefaultPeriodUs;
    CFrameClock& clock = CFrameClock::Instance();
    clock.SetPeriodMicroseconds(m_periodUs);
    clock.SetExternalSource(true);
    SDL_StartTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // the raw pointer events: see SdlPointer.cpp
    return true;
}

void CSdlBackend::Run() {
    std::string why;
    bool open = Open(&why);
    {
        std::lock_guard guard(m_lock);
        m_openState = open ? 1 : -1;
        m_openError = why;
        m_changed.notify_all();
    }
    if (!open) return;
    Clock::time_point next = Clock::now();
    const auto period = std::chrono::microseconds(m_periodUs);
    while (!m_stopping.load()) {
        next += period;
        if (next < Clock::now()) next = Clock::now() + period;  // fell behind: no burst of frames
        WaitForEvents(next);
        Reconcile();
        Present();
        ServeFlushes();
        CFrameClock::Instance().SignalFrame();
    }
    Close();
}

void CSdlBackend::Close() {
    CFrameClock::Instance().SetExternalSource(false);
    m_popups.CloseAll();
    for (auto& [hwnd, shown] : m_shown) SDL_DestroyWindow(shown.window);
    m_shown.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::lock_guard guard(m_lock);
    m_finished = true;
    m_changed.notify_all();
}

void CSdlBackend::WaitForEvents(Clock::time_point until) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(left, kLongestWaitMs)))) {
            Handle(event);
            while (SDL_PollEvent(&event)) Handle(event);
            FollowKeyboardFocus();
            KeepPointerHeld();
        }
        ServeFlushes();
        if (m_stopping.load()) return;
    }
}

// The flushes asked for before this call: a round of its own (the window tree as it is now), then
// the events that round caused (windows mapped or raised are exposed: their contents go again).
void CSdlBackend::ServeFlushes() {
    std::deque<std::shared_ptr<CFlushRequest>> serving;
    {
        std::lock_guard guard(m_lock);
        serving.swap(m_flushes);
    }
    if (serving.empty()) return;
    for (int round = 0; round < 2; ++round) {
        Reconcile();
        Present();
        // Not under m_lock: a broken connection comes back through OnLost, which takes it.
        if (!m_shown.empty()) XDisplay::Sync(m_shown.begin()->second.window);
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        FollowKeyboardFocus();
        KeepPointerHeld();
    }
    std::lock_guard guard(m_lock);
    for (const std::shared_ptr<CFlushRequest>& request : serving) {
        auto it = m_shown.find(request->hwnd);
        request->shown = !request->hwnd || it != m_shown.end();
        request->done = true;
        if (it == m_shown.end()) continue;
        request->stats = it->second.sinceFlush;
        it->second.sinceFlush = CPresentStats{};
    }
    m_changed.notify_all();
}

bool CSdlBackend::Flush(HWND hwnd, CPresentStats* stats) {
    if (m_lost.load()) return false;
    auto request = std::make_shared<CFlushRequest>();
    request->hwnd = hwnd;
    std::unique_lock lock(m_lock);
    m_flushes.push_back(request);
    // Generous: a display thread presenting a thousand windows on a loaded machine (or under the
    // sanitizers) takes seconds; only a thread that stopped serving should make this fail.
    bool served =
        m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return request->done || m_lost.load(); });
    if (!request->done) {
        std::erase(m_flushes, request);
        return false;
    }
    if (stats) *stats = request->stats;
    return served && request->shown;
}

uint64_t CSdlBackend::NativeWindow(HWND hwnd) {
    std::lock_guard guard(m_lock);
    auto it = m_native.find(hwnd);
    return it == m_native.end() ? 0 : it->second;
}

int CSdlBackend::ShowMessageBox(const CMessageBoxRequest& request) {
    // Scripted answers, boxes the test driver holds and a display that went away keep the
    // headless behaviour (and its record).
    if (request.scriptedAnswer || MessageBoxHold() || m_lost.load()) return HeadlessMessageBox(request);
    return RunMessageBoxWindow(request);
}

void CSdlBackend::OnConnectionLost() {
    if (g_backend) g_backend->OnLost();
}

// On the display thread, inside Xlib's handler for the broken connection; it never returns to SDL.
void CSdlBackend::OnLost() {
    if (m_lost.exchange(true)) return;
    Say("the connection to the display was lost; the program goes on without it (headless)");
    m_input.Stop();
    CFrameClock::Instance().SetExternalSource(false);
    CloseMessageBoxWindows();
    std::lock_guard guard(m_lock);
    m_native.clear();
    m_finished = true;
    m_changed.notify_all();
}

}  // namespace Corv::Platform

// The shared object's entry, looked up by the platform when it loads the object (SdlLibrary.cpp):
// the backend with its display thread running, or null with the reason.
extern "C" __attribute__((visibility("default"))) Corv::Platform::CDisplayBackend* CorvMakeSdlBackend(
    std::string* why) {
    static_assert(std::is_same_v<decltype(&CorvMakeSdlBackend), Corv::Platform::SdlBackendEntry>);
    auto* backend = new Corv::Platform::CSdlBackend;
    // A backend that did not start is left to itself: its display thread may still be opening.
    return backend->Start(why) ? backend : nullptr;
}
