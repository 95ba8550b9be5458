// WindowLink: what a control or widget keeps of the window it lies in to ask whether that window
// is still open. A window closed by the toolkit keeps its controls and widgets in the engine; each
// of them asks its link before it acts and answers as no control once the window is closed.
//
// The engine tells a window of its destruction before the windows inside it, and the window object
// is freed at once on the GUI thread while a control on another thread may still name it: the link
// keeps the window's open flag, which it shares with the window (CWindow::GetOpenToken), and never
// reads the window object. Reads run on any thread.
#pragma once

#include <atomic>
#include <memory>

namespace Corv {

class CWindow;

class WindowLink {
public:
    WindowLink() = default;
    explicit WindowLink(const CWindow* window);

    // The window is open; true without a window (nothing to be closed).
    bool IsOpen() const { return m_open == nullptr || m_open->load(); }

private:
    std::shared_ptr<const std::atomic<bool>> m_open;  // null without a window
};

}  // namespace Corv
