// WindowLink: what a control or widget keeps of the window it lies in to ask whether that window
// is still open. A window closed by the toolkit keeps its controls and widgets in the engine; each
// of them asks its link before it acts and answers as no control once the window is closed.
//
// The engine tells a window of its destruction before the windows inside it, so the window object
// may go while a control still names it: the link reads the window only while the window's live
// token is set. Reads run on any thread.
#pragma once

#include <atomic>
#include <memory>

namespace Corv {

class CWindow;

class WindowLink {
public:
    WindowLink() = default;
    explicit WindowLink(CWindow* window);

    // The window is open; true without a window (nothing to be closed).
    bool IsOpen() const;
    CWindow* Window() const { return m_window; }

private:
    CWindow* m_window = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_alive;
};

}  // namespace Corv
