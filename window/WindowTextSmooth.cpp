// CWindow::WriteSmoothXY: Write at (x, y) with every piece the engine writer draws going through the
// engine's smoothed text drawing (engine/windows/SmoothText.h); the cursor ends where it was.
//
// Runs on the caller's thread. The window's text state names this thread as the smoothed writer for
// the length of the call (set and cleared under the drawing lock, which the writer's piece step
// holds when it reads it), so a write of another thread at the same time still draws plainly.
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kLockSmoothWriter = 29;

// Names the calling thread as the window's smoothed writer until the scope ends, then puts back
// whoever was named before.
class CSmoothWriterScope {
public:
    explicit CSmoothWriterScope(CEngineWindow& window) : m_window(window) {
        CDrawLock lock(m_window, kLockSmoothWriter);
        DWORD& writer = m_window.Text().State().smoothWriter;
        m_previous = writer;
        writer = GetCurrentThreadId();
    }
    ~CSmoothWriterScope() {
        CDrawLock lock(m_window, kLockSmoothWriter);
        m_window.Text().State().smoothWriter = m_previous;
    }
    CSmoothWriterScope(const CSmoothWriterScope&) = delete;
    CSmoothWriterScope& operator=(const CSmoothWriterScope&) = delete;

private:
    CEngineWindow& m_window;
    DWORD m_previous = 0;
};

}  // namespace

bool CWindow::WriteSmoothXY(int32_t x, int32_t y, const char* text, const ckw& options) {
    if (!Usable()) return false;
    const POINT before = Cursor();
    bool wrote = false;
    {
        CSmoothWriterScope smooth(*m_data);
        SetCursor(x, y);
        wrote = Write(text, options);
    }
    SetCursor(before.x, before.y);
    return wrote;
}

}  // namespace Corv
