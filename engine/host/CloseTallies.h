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
    // either tally sets the all-closed flag.
    void SetVisible(int32_t primary, int32_t secondary, bool markAllClosed) {
        m_visiblePrimary = primary;
        m_visibleSecondary = secondary;
        if (markAllClosed && primary <= 0 && secondary <= 0) m_allClosed = 1;
    }

    int32_t CloseRequests() const { return m_closeRequests.load(); }
    bool CloseRequested() const { return m_closeRequested.load() != 0; }
    int32_t CloseButtonPresses() const { return m_closeButtons.load(); }
    bool CloseButtonPressed() const { return m_closeButtonPressed.load() != 0; }
    int32_t VisiblePrimary() const { return m_visiblePrimary.load(); }
    int32_t VisibleSecondary() const { return m_visibleSecondary.load(); }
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
    std::atomic<uint8_t> m_allClosed{0};
};

}  // namespace Corv
