#include "tools/imageview/ViewWork.h"

#include <deque>
#include <utility>

#include "engine/windows/GlobalCallbackRuns.h"

namespace Corv::ImgViewState {

namespace {

struct WaitingFree {
    std::function<void()> free;
    bool byEventCallback;  // asked for by the event callback's own work
};

// The GUI thread's: how many steps are under way, and the frees waiting for them to end.
thread_local int stepsUnderWay = 0;
thread_local std::deque<WaitingFree> waitingFrees;

// Runs the waiting frees in order, each counted as a step (by hand: a CViewWork's end would run
// the rest nested inside this one); a free may add more, which run after it. A free the event
// callback asked for is still its work when it runs after the callback returned: the events it
// raises (a zoom box moved, a window closed) do not call the callback, or a callback that opens
// and closes a view on every event would run for ever.
void RunWaitingFrees() {
    while (!waitingFrees.empty()) {
        WaitingFree waiting = std::move(waitingFrees.front());
        waitingFrees.pop_front();
        ++stepsUnderWay;
        if (waiting.byEventCallback) {
            const CGlobalCallbackEcho echo;
            waiting.free();
        } else {
            waiting.free();
        }
        --stepsUnderWay;
    }
}

}  // namespace

CViewWork::CViewWork() {
    ++stepsUnderWay;
}

CViewWork::~CViewWork() {
    if (--stepsUnderWay == 0) RunWaitingFrees();
}

void FreeAfterViewWork(std::function<void()> free) {
    if (!free) return;
    waitingFrees.push_back(WaitingFree{std::move(free), InGlobalCallbackWork()});
    if (stepsUnderWay == 0) RunWaitingFrees();
}

}  // namespace Corv::ImgViewState
