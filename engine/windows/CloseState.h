// CCloseState: what a close of an engine window does and has done: the close request and the
// close-button press, keep-open and auto-hide, the program's external close flag, the menu item and
// the control that close the window, and whether the window counts in the engine's primary or
// secondary tally of open windows. A part of CEngineWindow.
//
// Threads: the window procedure sets the flags on the thread that owns the window; the program reads
// and clears the request and the press on its own thread (both atomic).
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

struct ControlRecord;

class CCloseState {
public:
    bool Requested() const { return m_requested.load() != 0; }
    void SetRequested(bool requested) { m_requested = requested ? 1 : 0; }
    // Reads and clears the request in one step: a request set meanwhile is never lost.
    bool TakeRequested() { return m_requested.exchange(0) != 0; }
    // Whether the close button was pressed; cleared unless peeking.
    bool ButtonPressed(bool peek) {
        return (peek ? m_buttonPressed.load() : m_buttonPressed.exchange(0)) != 0;
    }
    void SetButtonPressed(bool pressed) { m_buttonPressed = pressed ? 1 : 0; }

    // With keep-open a user close only records the press.
    bool KeepOpen() const { return m_keepOpen.load() != 0; }
    void SetKeepOpen(bool keepOpen) { m_keepOpen = keepOpen ? 1 : 0; }
    // With auto-hide a user close hides the window.
    bool AutoHide() const { return m_autoHide.load() != 0; }
    void SetAutoHide(bool autoHide) { m_autoHide = autoHide ? 1 : 0; }
    // The program's flag, set on every user close (null for none).
    void SetExternalFlag(uint8_t* flag) { m_externalFlag = flag; }
    void RaiseExternalFlag() {
        if (uint8_t* flag = m_externalFlag.load()) *flag = 1;
    }
    // The menu item (0 for none) and the control (null) that close the window.
    int32_t MenuItem() const { return m_menuItem.load(); }
    void SetMenuItem(int32_t item) { m_menuItem = item; }
    ControlRecord* Control() const { return m_control.load(); }
    void SetControl(ControlRecord* control) { m_control = control; }

    // Set while a close of the window presses its close control: a close that the press itself
    // asks for (a button that closes its window) is then an ordinary close, not a second press.
    bool PressingControl() const { return m_pressingControl.load() != 0; }
    void SetPressingControl(bool pressing) { m_pressingControl = pressing ? 1 : 0; }

    bool CountsAsPrimary() const { return m_countsAsPrimary.load() != 0; }
    void SetCountsAsPrimary(bool counts) { m_countsAsPrimary = counts ? 1 : 0; }
    bool CountsAsSecondary() const { return m_countsAsSecondary.load() != 0; }
    void SetCountsAsSecondary(bool counts) { m_countsAsSecondary = counts ? 1 : 0; }
    // Whether the window was moved to the secondary tally (its secondary flag may then be set).
    bool Tallied() const { return m_tallied.load() != 0; }
    void SetTallied(bool tallied) { m_tallied = tallied ? 1 : 0; }
    // Whether a user close of the window counts in the engine's close tallies.
    bool Counted() const { return CountsAsPrimary() || CountsAsSecondary(); }

private:
    std::atomic<int32_t> m_requested{0};
    std::atomic<uint8_t> m_buttonPressed{0};
    // Set by the program's thread, read by the window procedure: atomic.
    std::atomic<uint8_t> m_keepOpen{0};
    std::atomic<uint8_t> m_autoHide{0};
    std::atomic<uint8_t*> m_externalFlag{nullptr};
    std::atomic<int32_t> m_menuItem{0};
    std::atomic<ControlRecord*> m_control{nullptr};
    std::atomic<uint8_t> m_pressingControl{0};
    std::atomic<uint8_t> m_countsAsPrimary{0};
    std::atomic<uint8_t> m_countsAsSecondary{0};
    std::atomic<uint8_t> m_tallied{0};
};

}  // namespace Corv
