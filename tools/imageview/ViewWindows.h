// Closing a window that a view made for itself: the view is its only user, so once closed the
// window is destroyed too, with the windows and controls inside it, and nothing of it stays.
//
// Threads: GUI thread (the views are destroyed there). The destruction is posted: a view may close
// from inside a handler of the very window it destroys, which must return first.
#pragma once

namespace Corv {

class CWindow;

// Closes the window (CWindow::CloseWindow) and destroys it once the GUI thread is back in its
// message loop; the CWindow object goes with it. Null, or a window already closed, is left alone.
void CloseViewWindow(CWindow* window);

}  // namespace Corv
