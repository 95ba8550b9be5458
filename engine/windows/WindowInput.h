// CWindowInput: the mouse and key state of an engine window: the mouse state the program polls
// (MouseState.h) with the lock that publishes a drag start, the last key and character messages,
// and the window's mouse options (capture on click, drag by the client area, the caption drag under
// way, double clicks on the title). A part of CEngineWindow.
//
// Threads: written by the window procedure on the thread that owns the window, read by the program
// on its own thread; see MouseState.h for the mouse fields.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/base/SpinLock.h"
#include "engine/windows/MouseState.h"
#include "platform/base/Types.h"

namespace Corv {

class CWindowInput {
public:
    MouseState& Mouse() { return m_mouse; }
    const MouseState& Mouse() const { return m_mouse; }
    // A drag starts at the point: the drag and previous-drag positions and the drag event, published
    // under the mouse lock.
    void StartDrag(POINT point);
    // A drag ended: its start becomes the drag end the program reads until the next drag.
    void EndDrag();
    // The drag-rectangle block back to "no rectangle".
    void ResetDragState();

    // WM_KEYDOWN and WM_CHAR the handlers did not refuse (a character also counts as a key press).
    void NoteKey(WPARAM wParam, LPARAM lParam) {
        m_lastKeyLParam = lParam;
        m_lastKeyWParam = wParam;
    }
    void NoteCharacter(WPARAM wParam, LPARAM lParam) {
        m_lastCharLParam = lParam;
        m_lastCharWParam = wParam;
        m_keyPressed = 1;
    }

    // The window captures the mouse when it is clicked.
    bool AutoCapture() const { return m_autoCapture != 0; }
    void SetAutoCapture(bool capture) { m_autoCapture = capture ? 1 : 0; }
    // A drag anywhere in the client area moves the window.
    bool DragByClient() const { return m_dragByClient.load() != 0; }
    void SetDragByClient(bool drag) { m_dragByClient = drag ? 1 : 0; }
    // The user drags the window by its caption (from the press to the release); the program's
    // updates read it too.
    bool CaptionDrag() const { return m_captionDrag.load() != 0; }
    void SetCaptionDrag(bool drag) { m_captionDrag = drag ? 1 : 0; }
    bool AllowTitleDoubleClick() const { return m_allowTitleDoubleClick != 0; }

private:
    MouseState m_mouse;
    SpinLock m_mouseLock;
    std::atomic<uint8_t> m_keyPressed{0};
    std::atomic<LPARAM> m_lastKeyLParam{0};
    std::atomic<WPARAM> m_lastKeyWParam{0};
    std::atomic<LPARAM> m_lastCharLParam{0};
    std::atomic<WPARAM> m_lastCharWParam{0};
    uint8_t m_autoCapture = 0;
    std::atomic<uint8_t> m_dragByClient{0};
    std::atomic<uint8_t> m_captionDrag{0};
    uint8_t m_allowTitleDoubleClick = 0;
};

}  // namespace Corv
