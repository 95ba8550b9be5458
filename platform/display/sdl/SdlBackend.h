// The SDL2 backend's class, shared by its units: SdlBackend.cpp (the display thread, flushes, the
// display going away), SdlEvents.cpp (the display's events become the layer's input),
// SdlPointer.cpp (the pointer's moves and buttons, and the menu strip under it),
// SdlReconcile.cpp (display windows follow the window tree) and SdlPresent.cpp (pixels that
// changed go to the display). Internal to the SDL backend.
//
// Threads. One display thread makes every SDL call: it opens the display, turns its events into
// the layer's input (queued to the input thread, CInputThread.h), and once per refresh of the
// display brings the display windows in line with the window tree (Reconcile), sends the pixels
// that changed (Present) and signals the frame clock that DwmFlush waits on. It reads the window
// tree under the user lock and each surface under its own lock, one lock at a time and briefly,
// and never waits on a window's thread. Windows stay owned by their own threads.
// The SDL it calls is a copy of its own, linked in (platform/CMakeLists.txt): another user of SDL
// in the process (pygame, on its own thread) starts and quits its SDL without touching ours.
//
// Geometry. A framed window (a caption) gets the window manager's decorations; what the display
// window holds is a strip of ours (the system-menu button, then the menu bar) over the client
// area, placed so that the client area lies where the window tree has it on the screen. A frameless
// window is its window rectangle, borderless. Moves and resizes made on the display come back as
// SetWindowPos calls on the input thread; a close from the window manager comes as SC_CLOSE.
//
// The display going away (the X server ends) stops the display thread where it is (XDisplay.h):
// the program goes on headless, with a line on stderr.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/sdl/DisplayWindows.h"
#include "platform/display/sdl/InputThread.h"
#include "platform/display/sdl/MenuPopups.h"
#include "platform/dwm/FrameClock.h"
#include "platform/input/InputInjection.h"

namespace Corv::Platform {

class CSdlBackend final : public CDisplayBackend {
public:
    // Opens the display on a new display thread; false (with the reason) when it cannot.
    bool Start(std::string* why);

    const char* Name() const override { return m_lost.load() ? "headless" : "sdl"; }
    void WindowCreated() override;
    int ShowMessageBox(const CMessageBoxRequest& request) override;
    bool Flush(HWND hwnd, CPresentStats* stats) override;
    uint64_t NativeWindow(HWND hwnd) override;

private:
    struct CFlushRequest {
        HWND hwnd = nullptr;
        bool shown = false;
        CPresentStats stats;
        bool done = false;
    };

    // Display thread.
    void Run();
    bool Open(std::string* why);
    void Close();
    void WaitForEvents(std::chrono::steady_clock::time_point until);
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleText(const char* text);
    // The pointer (SdlPointer.cpp).
    struct CStripHit {
        bool system = false;  // the system-menu button
        int item = -1;        // the menu bar item; -1 for none
    };
    void HandleRawPointer(const SDL_SysWMmsg& message);
    void PointerMoved(POINT screen);
    void Press(uint32_t windowId, POINT screen, MouseButton button);
    void Release(POINT screen, MouseButton button);
    void KeepPointerHeld();
    void QueueRelease(POINT screen, MouseButton button);
    bool MenusTakePointer() const;
    // What of hwnd's strip lies under a screen point; false outside the strip.
    bool StripHitAt(HWND hwnd, POINT screen, CStripHit* hit) const;
    void OpenFromStrip(HWND hwnd, const CStripHit& hit);
    void SlideAlongStrip(POINT screen);
    void PressWhileMenusOpen(POINT screen, MouseButton button);
    struct CSlide {
        HWND owner = nullptr;
        CStripHit onto;
    };
    void FollowKeyboardFocus();
    void AskKeyboardFocus(SDL_Window* window);
    void FollowMenus();
    void Reconcile();
    void Create(const CWantedWindow& wanted);
    void Update(CShownWindow& shown, const CWantedWindow& wanted);
    void Destroy(HWND hwnd);
    void Restack(const std::vector<CWantedWindow>& wanted);
    void Present();
    void PresentOne(CShownWindow& shown, const CWantedWindow& wanted, bool screenChanged);
    void ServeFlushes();
    CShownWindow* ShownById(uint32_t id);
    // The SDL id of our display window (menus included) shown in the X window `native`; 0 for none.
    uint32_t IdOfNative(uint64_t native) const;
    POINT ScreenPoint(const CShownWindow& shown, int x, int y) const;
    // The screen point of a point of any display window of ours; false for another window.
    bool ScreenPoint(uint32_t windowId, int x, int y, POINT* screen);
    // Whether SDL passes on the raw move being handled as a move of its own.
    bool SdlMoveFollows() const;
    void OnLost();
    static void OnConnectionLost();

    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_stopping{false};
    CInputThread m_input;

    // Start-up handshake and flush requests: m_lock.
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_openState = 0;  // 0 opening, 1 open, -1 failed
    std::string m_openError;
    bool m_finished = false;
    // Shared with the waiter: one that gives up (timed out) leaves its request to the round serving it.
    std::deque<std::shared_ptr<CFlushRequest>> m_flushes;
    // The native ids, for NativeWindow (written by the display thread).
    std::unordered_map<HWND, uint64_t> m_native;

    // Display thread only:
    std::map<HWND, CShownWindow> m_shown;
    std::unordered_map<uint32_t, HWND> m_byId;
    std::vector<CWantedWindow> m_wanted;
    std::vector<HWND> m_stack;  // topmost first, as last restacked
    HWND m_appliedForeground = nullptr;
    HWND m_shownWithKeyboard = nullptr;  // the last window Create showed taking the keyboard
    SDL_Window* m_keyboardFocus = nullptr;
    // The window the keyboard was last asked for, until the display reports it there (or
    // kFocusAskMs pass): focus reports of other windows meanwhile were made before the ask.
    static constexpr uint64_t kFocusAskMs = 1000;
    SDL_Window* m_focusAsked = nullptr;
    // The window in front, not on the display yet when another window shown took the keyboard: its
    // ask comes once it is shown (within kFocusAskMs); focus reports meanwhile are not followed.
    HWND m_foregroundToShow = nullptr;
    uint64_t m_focusAskedAt = 0;  // SDL_GetTicks64, of the ask or of m_foregroundToShow
    int64_t m_periodUs = CFrameClock::kDefaultPeriodUs;
    SIZE m_screen{};
    CMenuPopups m_popups;
    POINT m_pointer{-1, -1};     // where the display last reported the pointer (screen)
    unsigned m_held = 0;         // the buttons down, as the X server last told (XDisplay::RawPointer::held)
    uint32_t m_pressedId = 0;    // the display window of the last press
    CSlide m_slidOnto;           // the strip item the pointer last slid onto, until the next press
    bool m_holdPointer = false;  // KeepPointerHeld has to look after this round of events
    uint64_t m_menuVersion = 0;
    bool m_menusPlaced = true;
};

// Microseconds of the steady clock.
int64_t SdlNowUs();

}  // namespace Corv::Platform
