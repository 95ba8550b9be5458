// The mouse state of one engine window: the status and drag bits the toolkit polls, the positions of
// the last move, click and drag, the wheel and the capture flags (capture on click is the window's
// autoCapture option).
//
// Written by the window's main handler on the thread that owns the window (inside its message lock)
// and read by the toolkit on the caller's thread; every field another thread reads is atomic, and a
// query that clears a flag does so with one atomic read-modify-write, so a flag set meanwhile is
// never lost. The drag start is published under the window's mouse lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

// Bits of the status word. Low byte: the button and move bits; high byte: the drag bits.
enum MouseStatusBit : uint16_t {
    kMouseMoved = 1 << 0,
    kMouseLeftClicked = 1 << 1,
    kMouseLeftReleased = 1 << 2,
    kMouseRightClicked = 1 << 3,
    kMouseRightReleased = 1 << 4,
    kMouseLeftPressed = 1 << 5,  // also set by a middle double click
    kMouseRightPressed = 1 << 6,
    kMouseLeftDown = 1 << 7,
    kMouseDragging = 1 << 8,
    kMouseDragStarted = 1 << 9,
    kMouseDragEnded = 1 << 10,
};

struct MouseState {
    static constexpr int32_t kNoPosition = -50000;

    std::atomic<uint16_t> status{0};
    std::atomic<int32_t> x{0}, y{0};  // last position
    std::atomic<int32_t> moved{0};    // set when the position changed
    std::atomic<int32_t> clickX{0}, clickY{0};
    std::atomic<int32_t> dragX{0}, dragY{0};          // current drag position
    std::atomic<int32_t> dragPrevX{0}, dragPrevY{0};  // last handed out by the drag-previous query
    std::atomic<int32_t> dragStartX{0}, dragStartY{0};  // where the current drag began
    std::atomic<int32_t> dragEndX{0}, dragEndY{0};      // the start of the last finished drag
    std::atomic<uint8_t> dragEvent{0};                // a drag started (read under the mouse lock)
    uint8_t clickArmed = 0;                           // owner thread only
    // The drag-rectangle block: cleared to "no rectangle" by ResetDragState.
    int64_t dragRect[4] = {};
    int32_t dragRectX = kNoPosition, dragRectY = kNoPosition;
    int32_t dragRectActive = 0;
    std::atomic<uint8_t> wheelMoved{0};
    std::atomic<int32_t> wheelValue{0};  // steps, positive toward the user
    std::atomic<uint8_t> captured{0};
    std::atomic<uint8_t> captureLost{0};
    std::atomic<uint8_t> captureChanged{0};
    std::atomic<uint8_t> releaseOnLeftUp{0};
    std::atomic<uint8_t> engineReleased{0};  // the engine itself released the capture
};

// Process-wide counts of left presses, moves and left releases in any engine window (the toolkit's
// mouse regions compare them).
struct MouseCounters {
    std::atomic<int32_t> leftPresses{0};
    std::atomic<int32_t> moves{0};
    std::atomic<int32_t> leftReleases{0};
};
MouseCounters& GetMouseCounters();

// Whether the system reports the right button down.
bool RightButtonDown();

}  // namespace Corv
