// CUpdateState: when an engine window's back buffer is copied to the screen: the auto-update mode
// and interval, the time stamps of the last update and of the last request, whether something was
// drawn since, the immediate and enabled switches, the buffer mode, whether the back buffer is
// ready, the skip of the next update, the update-busy word, the paint hold and the show request.
// A part of CEngineWindow.
//
// Threads: drawing steps on callers' threads, the window procedure and the engine's auto-update
// timer all read and write it; every field more than one thread uses is atomic (the buffer mode and
// the skip flag are written by the program's thread, and read by the window procedure and the timer
// too).
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

class CUpdateState {
public:
    // Values of the update-busy word.
    static constexpr int32_t kBusyUpdateNow = 1;
    static constexpr int32_t kBusyFinishPaint = 2;  // also the switch to the memory DC
    static constexpr int32_t kBusyWritingText = 3;

    // Auto-update mode: 0 off; otherwise the window updates after drawing (immediately, or paced by
    // the interval in ms; an interval of 0 leaves it to the engine's timer).
    int32_t Mode() const { return m_mode.load(); }
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t Interval() const { return m_interval.load(); }
    void SetInterval(int32_t interval) { m_interval = interval; }
    bool Immediate() const { return m_immediate.load() != 0; }
    void SetImmediate(bool immediate) { m_immediate = immediate ? 1 : 0; }
    bool Enabled() const { return m_enabled.load() != 0; }
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool BackBufferReady() const { return m_backBufferReady.load() != 0; }
    void SetBackBufferReady(bool ready) { m_backBufferReady = ready ? 1 : 0; }
    // Whether an update may copy the back buffer now (updates enabled, back buffer ready).
    bool CanFlush() const { return Enabled() && BackBufferReady(); }
    // 1: draw to the screen directly; 2: draw to the back buffer.
    int32_t BufferMode() const { return m_bufferMode.load(); }
    void SetBufferMode(int32_t mode) { m_bufferMode = mode; }

    // Time stamps (ms of the process clock).
    int32_t LastUpdate() const { return m_lastUpdate.load(); }
    void SetLastUpdate(int32_t now) { m_lastUpdate = now; }
    int32_t LastRequest() const { return m_lastRequest.load(); }
    void SetLastRequest(int32_t now) { m_lastRequest = now; }
    // Both stamps at once: an update happens now.
    void Stamp(int32_t now) {
        m_lastUpdate = now;
        m_lastRequest = now;
    }
    // The time of the last paced update (PacedUpdate's own interval is measured from it).
    int32_t LastPaced() const { return m_lastPaced.load(); }
    void SetLastPaced(int32_t now) { m_lastPaced = now; }
    // Whether a paced update is due now: auto-update on with an interval that has passed.
    bool PacedUpdateDue(int32_t now) const {
        const int32_t interval = m_interval.load();
        return m_mode.load() != 0 && interval > 0 && now - m_lastUpdate.load() >= interval;
    }

    bool Drawn() const { return m_drawn.load() != 0; }
    // Drawing marks it after every step: a plain read first spares the locked write while it is set
    // (the drawing lock orders it against a flush that clears it).
    void MarkDrawn() {
        if (m_drawn.load(std::memory_order_relaxed) == 0) m_drawn = 1;
    }
    void ClearDrawn() { m_drawn = 0; }

    // The next update is skipped (only when the window updates immediately).
    void RequestSkip() {
        if (Immediate()) m_skipNext = 1;
    }
    bool SkipPending() const { return m_skipNext.load() != 0; }
    void SetSkipPending(bool skip) { m_skipNext = skip ? 1 : 0; }
    // Clears the skip; whether it was set.
    bool TakeSkip() { return m_skipNext.exchange(0) != 0; }

    // The update-busy word keeps the update step, the memory switch (and paint-finishing step) and
    // text writing of one window apart: TakeBusy waits (yielding) until it is free, then holds it
    // with the step's value.
    void TakeBusy(int32_t value);
    void ReleaseBusy() { m_busy.store(0, std::memory_order_release); }
    int32_t Busy() const { return m_busy.load(); }

    // The paint hold: painting from the back buffer waits while it is set. While holds are refused,
    // a request for one fails.
    bool PaintHeld() const { return m_paintHeld.load() != 0; }
    void SetPaintHeld(bool held) { m_paintHeld = held ? 1 : 0; }
    bool HoldRefused() const { return m_holdRefused.load() != 0; }
    void SetHoldRefused(bool refused) { m_holdRefused = refused ? 1 : 0; }
    // In blit mode a flush reads one pixel back from the window (the copy is then complete).
    bool BlitMode() const { return m_blitMode.load() != 0; }
    void SetBlitMode(bool on) { m_blitMode = on ? 1 : 0; }
    // Set when the window is to be shown; cleared when it paints.
    bool ShowRequested() const { return m_showRequest.load() != 0; }
    void SetShowRequest(bool request) { m_showRequest = request ? 1 : 0; }

private:
    std::atomic<int32_t> m_mode{2};
    std::atomic<int32_t> m_interval{10};
    std::atomic<uint8_t> m_immediate{0};
    std::atomic<int32_t> m_enabled{1};
    std::atomic<int32_t> m_backBufferReady{0};
    std::atomic<int32_t> m_bufferMode{0};
    std::atomic<int32_t> m_lastUpdate{0};
    std::atomic<int32_t> m_lastRequest{0};
    std::atomic<int32_t> m_drawn{0};
    std::atomic<uint8_t> m_skipNext{0};
    std::atomic<int32_t> m_busy{0};  // 0 free, or the value of the step that holds it
    std::atomic<uint8_t> m_paintHeld{0};
    std::atomic<uint8_t> m_holdRefused{0};
    std::atomic<uint8_t> m_blitMode{0};
    std::atomic<int32_t> m_lastPaced{0};
    std::atomic<uint8_t> m_showRequest{1};
};

}  // namespace Corv
