// The global event callback and its own events: it is not entered again on a thread while it runs
// there, not even by the event a window's handler raises by a post after it returned, unless it
// waits for the user (a dialog's or a message box's loop) inside, and then not by the events of the
// window that wait is for, and 8 deep at most; the events it drops stay raised.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindows.h"
#include "platform/user/UserWaits.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The callback under test: records the depth of every entry and runs the test's action (GUI thread).
std::mutex g_lock;
std::vector<int> g_entries;
int g_depth = 0;
std::function<void(int depth)> g_action;

void RecordingCallback(void*) {
    const int depth = ++g_depth;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_entries.push_back(depth);
    }
    // A bound, so that a callback entered without end fails the test instead of the process.
    if (depth < 12 && g_action) g_action(depth);
    --g_depth;
}

class EventCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = Engine();
        window = NewWindow("hidden");
        hwnd = HandleOf(window);
        previous = e->Windows().GlobalCallback();
        e->Windows().SetEventCallback(&RecordingCallback);
    }
    void TearDown() override {
        e->Windows().SetEventCallback(previous);
        g_action = nullptr;
        DestroyEngineWindow(window);
        CTestDriver::WaitIdle();
    }
    // Raises an event on the window from the test's thread (handled on the GUI thread) and returns
    // the depths of the callback's entries it led to.
    std::vector<int> EntriesOfOneRaise() {
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_entries.clear();
        }
        SendMessageW(hwnd, kEngineMessage, kSubRaiseEvent, 15);
        CTestDriver::WaitIdle();
        std::lock_guard<std::mutex> lock(g_lock);
        return g_entries;
    }
    void RaiseOnTheWindow() const { SendMessageW(hwnd, kEngineMessage, kSubRaiseEvent, 15); }

    CEngineCore* e = nullptr;
    int32_t window = 0;
    HWND hwnd = nullptr;
    CEventWait::GlobalCallback previous = nullptr;
};

}  // namespace

TEST_F(EventCallbackTest, EventsItsOwnCallsRaiseDoNotEnterItAgainAndStayRaised) {
    bool raised = false;
    g_action = [&](int) {
        e->Windows().Events().TakePending();
        RaiseOnTheWindow();
        RaiseOnTheWindow();
        raised = e->Windows().Events().Pending();  // the raises are there for the program's waits
    };
    EXPECT_EQ(EntriesOfOneRaise(), std::vector<int>{1});
    EXPECT_TRUE(raised);
}

TEST_F(EventCallbackTest, TheEventOfAHandlerItAttachedComesAfterItReturnedAndDoesNotCallIt) {
    g_action = [this](int) { WindowOf(window)->PostHandlerAttached(-1); };
    EXPECT_EQ(EntriesOfOneRaise(), std::vector<int>{1});
    // Attached by others, the handler's event calls it as any event does.
    g_action = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_entries.clear();
    }
    WindowOf(window)->PostHandlerAttached(-1);
    CTestDriver::WaitIdle();
    std::lock_guard<std::mutex> lock(g_lock);
    EXPECT_EQ(g_entries, std::vector<int>{1});
}

TEST_F(EventCallbackTest, AWaitForTheUserInsideLetsEventsInWhoseOwnEventsStayOut) {
    // In the wait (a dialog's loop) an event enters the callback again; the entry it makes raises
    // events of its own, which do not enter a third time.
    g_action = [this](int depth) {
        if (depth == 1) {
            const Platform::CUserWait waiting;
            RaiseOnTheWindow();
        } else {
            RaiseOnTheWindow();
            WindowOf(window)->PostHandlerAttached(-1);
        }
    };
    EXPECT_EQ(EntriesOfOneRaise(), (std::vector<int>{1, 2}));
}

TEST_F(EventCallbackTest, WaitsForTheUserLetItInEightDeepAtMost) {
    // A callback that waits for the user at every entry, where an event comes each time: without a
    // bound it nested until the thread's stack ran out.
    g_action = [this](int) {
        const Platform::CUserWait waiting;
        RaiseOnTheWindow();
    };
    EXPECT_EQ(EntriesOfOneRaise(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EventCallbackTest, TheEventsOfTheWindowAWaitIsForDoNotEnterIt) {
    // A dialog's own events (its buttons, its closing) answer the callback's call; another
    // window's event in the same wait enters it.
    const int32_t other = NewWindow("other");
    const HWND otherHwnd = HandleOf(other);
    for (const bool waitOnThisWindow : {true, false}) {
        g_action = [this, waitOnThisWindow, otherHwnd](int depth) {
            if (depth > 1) return;
            const Platform::CUserWait waiting(waitOnThisWindow ? hwnd : otherHwnd);
            RaiseOnTheWindow();
        };
        EXPECT_EQ(EntriesOfOneRaise(), waitOnThisWindow ? std::vector<int>{1} : (std::vector<int>{1, 2}))
            << waitOnThisWindow;
    }
    DestroyEngineWindow(other);
}
