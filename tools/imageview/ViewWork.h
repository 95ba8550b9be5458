// The image views' work on the GUI thread and the frees it puts off (internal to tools/imageview).
//
// Nearly every step of a view, of the shared zoom box or of a before/after view shows, hides,
// sizes, retitles or draws a window, and each of those may raise an event and so run the program's
// event callback midway; the callback may close views, the very one the step is working on
// included. So a view (its window, zoomer, bitmap and record; a before/after tool) is freed only
// when no such step runs: a close made meanwhile takes the view out of use at once (off the list,
// its handles read it closed) and hands its free to FreeAfterViewWork, which runs it when the
// outermost step returns. Each view is freed once, after every handler and operation that was
// using it is done with it.
//
// Threads: GUI thread only, where the views, the zoom box and their handlers live. The count of
// steps under way and the frees waiting are the GUI thread's own.
#pragma once

#include <functional>

namespace Corv::ImgViewState {

// One step of view work, for its scope: a handler slot of a view or of the zoom box, or an
// operation handed to the GUI thread. The outermost one runs the waiting frees as it ends.
class CViewWork {
public:
    CViewWork();
    ~CViewWork();
    CViewWork(const CViewWork&) = delete;
    CViewWork& operator=(const CViewWork&) = delete;
};

// Runs `free` now when no view work is under way, else when the outermost step ends. Frees run
// one at a time, each as a step of its own, so a close that a free causes waits for it to finish.
// A free that the event callback's own work asked for counts as its work when it runs: the event
// callback is not called for the events it raises (engine/windows/GlobalCallbackRuns.h).
void FreeAfterViewWork(std::function<void()> free);

}  // namespace Corv::ImgViewState
