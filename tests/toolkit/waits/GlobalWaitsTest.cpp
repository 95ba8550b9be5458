// The global event waits in a process of their own: the tests run in file order, from a toolkit
// whose first GetEvent is still unused and that has never shown a primary window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/windows/EngineWindows.h"
#include "platform/base/Clock.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

using std::chrono::milliseconds;

class BroadcastCounter : public CWindowHandler {
public:
    int OnBroadcast(int value) override {
        if (value == -1) heard.fetch_add(1);
        return kHandlerNormal;
    }
    std::atomic<int> heard{0};
};

// A user's close of the window after `delay`, from a thread of its own.
std::future<bool> CloseLater(CWindow* window, int delay) {
    HWND hwnd = window->GetWindowHandle();
    return std::async(std::launch::async, [hwnd, delay] {
        std::this_thread::sleep_for(milliseconds(delay));
        return CTestDriver::ClickFrameButton(hwnd, HTCLOSE);
    });
}

TEST(GlobalWaits, FirstGetEventReturnsAtOnceAndNoWindowMeansNoWait) {
    // The first call starts the toolkit; only hidden windows exist, so it does not wait.
    EXPECT_FALSE(CCorvane::GetEvent(true));
    const int32_t start = Platform::ClockMs();
    EXPECT_TRUE(CCorvane::GetEvent(false));  // the main window's first wait returns at once
    EXPECT_LT(Platform::ClockMs() - start, 1000);
    EXPECT_EQ(CCorvane::WaitCloseAny(100), 0);
    EXPECT_EQ(CCorvane::WaitPending(100), 0);
    EXPECT_FALSE(CCorvane::IsWaitingForClose());
}

TEST(GlobalWaits, SecondaryWindowAloneIsBroadcastOnceThenWaitedFor) {
    CWindow* panel = CCorvane::NewWindow(kwNone);
    ASSERT_TRUE(panel->isValid());
    CEngineCore* engine = CCorvane::Current()->engine;
    engine->Windows().WindowMakeSecondary(RecordId(panel->GetWindowIndex() - 1), true);
    CTestDriver::WaitIdle();
    ASSERT_EQ(engine->Windows().CloseTallies().VisiblePrimary(), 0);
    ASSERT_EQ(engine->Windows().CloseTallies().VisibleSecondary(), 1);
    BroadcastCounter counter;
    panel->SetSecondaryHandler(&counter, nullptr);

    // No primary window was ever shown: the loop goes on waiting for events.
    auto first = std::async(std::launch::async, [] { return CCorvane::GetEvent(true); });
    std::this_thread::sleep_for(milliseconds(100));
    CCorvane::RaiseMainEvent();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(first.get());
    CCorvane::RaiseMainEvent();
    EXPECT_TRUE(CCorvane::GetEvent(true));
    CTestDriver::WaitIdle();
    EXPECT_EQ(counter.heard.load(), 1);

    panel->SetSecondaryHandler(nullptr, nullptr);
    panel->CloseWindow();
    CTestDriver::WaitIdle();
}

TEST(GlobalWaits, WaitCloseAnyTimesOutOnTheWallClock) {
    CWindow* window = CCorvane::NewWindow(kwNone);
    ASSERT_TRUE(window->isValid());
    std::atomic<bool> seenWaiting{false};
    auto probe = std::async(std::launch::async, [&] {
        for (int i = 0; i < 40 && !seenWaiting; ++i) {
            seenWaiting = CCorvane::IsWaitingForClose();
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    const int32_t waited = CCorvane::WaitCloseAny(500);
    probe.get();
    EXPECT_GE(waited, 500);
    EXPECT_LT(waited, 2000);
    EXPECT_TRUE(seenWaiting.load());
    EXPECT_FALSE(CCorvane::IsWaitingForClose());

    // A close requested by the user while waiting: 0.
    auto close = CloseLater(window, 100);
    EXPECT_EQ(CCorvane::WaitCloseAny(5000), 0);
    EXPECT_TRUE(close.get());
    EXPECT_FALSE(CCorvane::IsWaitingForClose());
    window->CloseWindow();
    CTestDriver::WaitIdle();
}

TEST(GlobalWaits, WaitPendingEndsWhenThePrimaryWindowsAreGone) {
    CWindow* window = CCorvane::NewWindow(kwNone);
    ASSERT_TRUE(window->isValid());
    auto close = CloseLater(window, 150);
    const int32_t waited = CCorvane::WaitPending(5000);
    EXPECT_TRUE(close.get());
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 5000);
    EXPECT_FALSE(CCorvane::IsWaitingForClose());
    // A primary window was seen and none is left: the event loop ends.
    EXPECT_FALSE(CCorvane::GetEvent(true));
    window->CloseWindow();
    CTestDriver::WaitIdle();
}

TEST(GlobalWaits, RegionWindowListRemovesOneEntryAtATime) {
    CWindow* window = CCorvane::GetMainWindow();
    const size_t before = CCorvane::MouseRegionWindowCount();
    CCorvane::AddMouseRegionWindow(window);
    CCorvane::AddMouseRegionWindow(window);
    CCorvane::AddMouseRegionWindow(nullptr);
    EXPECT_EQ(CCorvane::MouseRegionWindowCount(), before + 2);
    EXPECT_TRUE(CCorvane::RemoveMouseRegionWindow(window));
    EXPECT_EQ(CCorvane::MouseRegionWindowCount(), before + 1);
    EXPECT_TRUE(CCorvane::RemoveMouseRegionWindow(window));
    EXPECT_FALSE(CCorvane::RemoveMouseRegionWindow(window));
    EXPECT_FALSE(CCorvane::RemoveMouseRegionWindow(nullptr));
}

}  // namespace

// On the GUI thread (in an event callback, say) a wait would stop the thread that has to end it:
// each returns at once, with a window open that the same waits on another thread wait for, and
// without the "not a window" box.
TEST(GlobalWaits, EveryWaitReturnsAtOnceOnTheGuiThread) {
    CWindow* window = CCorvane::NewWindow(kwNone);
    ASSERT_TRUE(window->isValid());
    CTestDriver::WaitIdle();
    CTestDriver::ResetMessageBoxes();
    const int32_t start = Platform::ClockMs();
    struct Answers {
        bool event, eventTrue;
        int32_t closeAny, pending;
    } answers{true, true, -1, -1};
    CCorvane::RunOnGuiThread([&]() -> int64_t {
        answers = {CCorvane::GetEvent(true), CCorvane::GetEvent(false), CCorvane::WaitCloseAny(0),
                   CCorvane::WaitPending(0)};
        return 0;
    });
    EXPECT_LT(Platform::ClockMs() - start, 1000);
    EXPECT_FALSE(answers.event);
    EXPECT_FALSE(answers.eventTrue);
    EXPECT_EQ(answers.closeAny, 0);
    EXPECT_EQ(answers.pending, 0);
    EXPECT_TRUE(CTestDriver::MessageBoxes().empty());
    window->CloseWindow();
    CTestDriver::WaitIdle();
}

// Whatever the program does to a counted window from another thread ends the wait as a user's close
// does, with the time waited (no close request was made); the others stay shown meanwhile.
TEST(GlobalWaits, WaitCloseAnyEndsWhenTheProgramClosesOrHidesACountedWindow) {
    CEngineCore* engine = CCorvane::Current()->engine;
    struct Case {
        const char* what;
        bool secondary;
        void (*act)(CWindow* window);
    };
    const Case cases[] = {
        {"a primary window closed", false, [](CWindow* window) { window->CloseWindow(); }},
        {"a primary window hidden", false, [](CWindow* window) { window->Hide(true); }},
        {"a secondary window closed", true, [](CWindow* window) { window->CloseWindow(); }},
    };
    for (const Case& c : cases) {
        CWindow* stays = CCorvane::NewWindow(kwNone);
        CWindow* goes = CCorvane::NewWindow(kwNone);
        ASSERT_TRUE(stays->isValid() && goes->isValid()) << c.what;
        if (c.secondary) engine->Windows().WindowMakeSecondary(RecordId(goes->GetWindowIndex() - 1), true);
        CTestDriver::WaitIdle();
        CCorvane::WaitCloseAny(1);  // takes a user's close request left by what went before
        auto act = std::async(std::launch::async, [&c, goes] {
            std::this_thread::sleep_for(milliseconds(150));
            c.act(goes);
        });
        const int32_t waited = CCorvane::WaitCloseAny(3000);
        act.get();
        EXPECT_GE(waited, 100) << c.what;
        EXPECT_LT(waited, 2000) << c.what;
        goes->CloseWindow();
        stays->CloseWindow();
        CTestDriver::WaitIdle();
    }
}

// A close and an open in one step of the GUI thread leave both counts as they were at every look
// the wait takes; the close still ends it.
TEST(GlobalWaits, WaitCloseAnyEndsWhenAnotherWindowOpensBeforeItLooks) {
    CEngineCore* engine = CCorvane::Current()->engine;
    struct Swap {
        CWindow* goes;
        CWindow* comes = nullptr;
    };
    CWindow* stays = CCorvane::NewWindow(kwNone);
    Swap swap{CCorvane::NewWindow(kwNone)};
    ASSERT_TRUE(stays->isValid() && swap.goes->isValid());
    CTestDriver::WaitIdle();
    CCorvane::WaitCloseAny(1);  // takes a user's close request left by what went before
    auto act = std::async(std::launch::async, [engine, &swap] {
        std::this_thread::sleep_for(milliseconds(150));
        engine->Windows().RunFunctionOnGuiThread(
            [](void* data) {
                auto* s = static_cast<Swap*>(data);
                s->goes->CloseWindow();
                s->comes = CCorvane::NewWindow(kwNone);
            },
            &swap);
    });
    const int32_t waited = CCorvane::WaitCloseAny(3000);
    act.get();
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 2000);
    ASSERT_NE(swap.comes, nullptr);
    swap.comes->CloseWindow();
    stays->CloseWindow();
    CTestDriver::WaitIdle();
}
