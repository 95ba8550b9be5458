#include "tools/imageview/ViewWork.h"

#include <deque>
#include <utility>

namespace Corv::ImgViewState {

namespace {

// The GUI thread's: how many steps are under way, and the frees waiting for them to end.
thread_local int stepsUnderWay = 0;
thread_local std::deque<std::function<void()>> waitingFrees;

// Runs the waiting frees in order, each counted as a step (by hand: a CViewWork's end would run
// the rest nested inside this one); a free may add more, which run after it.
void RunWaitingFrees() {
    while (!waitingFrees.empty()) {
        std::function<void()> free = std::move(waitingFrees.front());
        waitingFrees.pop_front();
        ++stepsUnderWay;
        free();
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
    waitingFrees.push_back(std::move(free));
    if (stepsUnderWay == 0) RunWaitingFrees();
}

}  // namespace Corv::ImgViewState
