// CCloseTallies: how often the user asked windows that count as open to close, and how many of them
// are visible (read by the toolkit's event loop). A part of the engine (CEngineWindows). Every field is
// atomic: the counts change on the threads that own the windows and are read on others.
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

class CCloseTallies {
public:
    // A user close of a counted window without keep-open: one more close request.
    void CountCloseRequest() {
        m_closeRequests.fetch_add(1);
        m_closeRequested = 1;
    }
    // A user close of a counted window: one more press of a close button.
    void CountCloseButton() {
        m_closeButtons.fetch_add(1);
        m_closeButtonPressed = 1;
    }
    // The visible windows of both tallies, counted again; with markAllClosed, no visible window in
    // either tally sets the all-closed flag. A count lower than the last one is one more fall.
    void SetVisible(int32_t primary, int32_t secondary, bool markAllClosed) {
        const int32_t lastPrimary = m_visiblePrimary.exchange(primary);
        const int32_t lastSecondary = m_visibleSecondary.exchange(secondary);
        if (primary < lastPrimary || secondary < lastSecondary) m_falls.fetch_add(1);
        if (markAllClosed && primary <= 0 && secondary <= 0) m_allClosed = 1;
    }

    int32_t CloseRequests() const { return m_closeRequests.load(); }
    bool CloseRequested() const { return m_closeRequested.load() != 0; }
    int32_t CloseButtonPresses() const { return m_closeButtons.load(); }
    bool CloseButtonPressed() const { return m_closeButtonPressed.load() != 0; }
    int32_t VisiblePrimary() const { return m_visiblePrimary.load(); }
    int32_t VisibleSecondary() const { return m_visibleSecondary.load(); }
    // How often a count of visible windows fell (a counted window closed or hidden, by the user or
    // the program): a wait for a close sees it even when another window opened before it looked.
    uint32_t Falls() const { return m_falls.load(); }
    bool AllClosed() const { return m_allClosed.load() != 0; }
    // Reads and clears the all-closed flag in one step (the toolkit's frame wait reports it once).
    bool TakeAllClosed() { return m_allClosed.exchange(0) != 0; }

private:
    std::atomic<int32_t> m_closeRequests{0};
    std::atomic<uint8_t> m_closeRequested{0};
    std::atomic<int32_t> m_closeButtons{0};
    std::atomic<uint8_t> m_closeButtonPressed{0};
    std::atomic<int32_t> m_visiblePrimary{0};
    std::atomic<int32_t> m_visibleSecondary{0};
    std::atomic<uint32_t> m_falls{0};
    std::atomic<uint8_t> m_allClosed{0};
};

}  // namespace Corv
