#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/extras/Vsync.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/dwm/FrameClock.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;
using Corv::Platform::CFrameClock;

namespace {

using CorvTest::Engine;

// Window objects of the window class stand in as tags: the service never looks inside them, it
// only asks the installed function for their handle.
struct FakeWindows {
    std::mutex lock;
    std::map<CWindow*, HWND> handles;
    std::map<CWindow*, int> lookups;
};
FakeWindows& Fakes() {
    static FakeWindows fakes;
    return fakes;
}
HWND HandleOfFake(CWindow* window) {
    FakeWindows& f = Fakes();
    std::lock_guard guard(f.lock);
    ++f.lookups[window];
    auto it = f.handles.find(window);
    return it == f.handles.end() ? nullptr : it->second;
}
int Lookups(CWindow* window) {
    FakeWindows& f = Fakes();
    std::lock_guard guard(f.lock);
    return f.lookups[window];
}

class CEventCounter : public CWindowHandler {
public:
    std::atomic<int> events{0};
    int OnEvent() override {
        events.fetch_add(1);
        return kHandlerNormal;
    }
};

// An engine window bound to a fake window object, counting the events raised on it.
struct BoundWindow {
    int tag = 0;
    int32_t number = 0;
    CEventCounter counter;
    CWindow* fake() { return reinterpret_cast<CWindow*>(&tag); }

    BoundWindow() {
        CEngineCore* engine = Engine();
        number = engine->Windows().CreateWindowFromOptions(1, 10, 10, 80, 60, "vsync", "hidden");
        CRecordPin record = engine->FindControl(number - 1);
        engine->Windows().AttachHandler(number - 1, &counter, nullptr);
        std::lock_guard guard(Fakes().lock);
        Fakes().handles[fake()] = record->handle;
        Fakes().lookups[fake()] = 0;  // the address may have served an earlier test's window
    }
    ~BoundWindow() {
        Engine()->Windows().AttachHandler(number - 1, nullptr, nullptr);
        CRecordPin record = Engine()->FindControl(number - 1);
        if (record)
            SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(record->handle));
    }
};

// Waits (1 ms at a time) until the condition holds. The timeout only guards against a hang: every
// caller expects the condition to come, however long a busy machine takes.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 30000) {
    for (int32_t start = Platform::ClockMs(); Platform::ClockMs() - start < timeoutMs; Sleep(1))
        if (condition()) return true;
    return condition();
}

// The service's clock while these tests run: it moves only when a test steps a frame, and each
// test starts it past every reading of earlier tests (real or stepped), so no earlier flush lies
// ahead of it.
std::atomic<int32_t> g_clockMs{0};
int32_t SteppedClock() {
    return g_clockMs.load();
}

// One frame of the external source, `gapMs` after the previous one on the service's clock: signalled
// once the vsync thread waits for it (a frame nobody waits for passes unseen), and handled when
// the thread waits for the next one. True when the frame ticked.
bool FrameAfter(int32_t gapMs) {
    CFrameClock& clock = CFrameClock::Instance();
    const uint32_t before = CVsync::FrameCounter();
    if (!WaitFor([&] { return clock.WaitingForSignal() > 0; })) {
        ADD_FAILURE() << "the vsync thread never waited for a frame";
        return false;
    }
    g_clockMs += gapMs;
    clock.SignalFrame();
    EXPECT_TRUE(WaitFor([&] { return clock.WaitingForSignal() > 0; })) << "the frame was never handled";
    return CVsync::FrameCounter() != before;
}

// A frame a whole 60 Hz frame after the previous one: always a tick.
void Frame() {
    ASSERT_TRUE(FrameAfter(16));
}

class VsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t now = g_clockMs.load();
        g_clockMs = std::max(now, Platform::ClockMs()) + 1000;
        CVsync::SetClockFunction(SteppedClock);
        CVsync::SetWindowHandleFunction(HandleOfFake);
        CFrameClock::Instance().SetExternalSource(true);
    }
    void TearDown() override {
        CVsync::Stop();
        CFrameClock::Instance().SetExternalSource(false);  // ends a thread blocked in its flush
        EXPECT_TRUE(WaitFor([] { return !CVsync::ThreadRunning(); }));
        CVsync::SetClockFunction(nullptr);  // once no flush of this test can read it any more
        Platform::CTestDriver::WaitIdle();
    }
};

TEST_F(VsyncTest, EachFrameTicksAndRaisesAnEventOnTheBoundWindow) {
    BoundWindow a;
    uint32_t before = CVsync::FrameCounter();
    ASSERT_TRUE(CVsync::Start(a.fake()));
    EXPECT_TRUE(CVsync::ThreadRunning());
    EXPECT_EQ(CVsync::VsyncWindow(), a.fake());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(CVsync::FrameCounter(), before + 3);
    EXPECT_EQ(a.counter.events.load(), 3);  // the send returns after the event was raised
    EXPECT_TRUE(CVsync::FrameHappened(true));
    EXPECT_TRUE(CVsync::FrameHappened(false));  // read and cleared
    EXPECT_FALSE(CVsync::FrameHappened(false));
}

TEST_F(VsyncTest, StartWithAnotherWindowRetargetsTheRunningThread) {
    BoundWindow a, b;
    ASSERT_TRUE(CVsync::Start(a.fake()));
    Frame();
    // A second thread would fail to start; the running one takes the new window.
    Platform::CTestDriver::FailThreadCreation(1);
    EXPECT_TRUE(CVsync::Start(b.fake()));
    Platform::CTestDriver::FailThreadCreation(0);
    Frame();
    Frame();
    EXPECT_EQ(a.counter.events.load(), 1);
    EXPECT_EQ(b.counter.events.load(), 2);
}

TEST_F(VsyncTest, StopUnbindsAtOnceAndTheThreadEndsAfterItsFrame) {
    BoundWindow a;
    ASSERT_TRUE(CVsync::Start(a.fake()));
    Frame();  // returns with the thread blocked in its next flush
    EXPECT_TRUE(CVsync::Stop());
    EXPECT_EQ(CVsync::VsyncWindow(), nullptr);
    int lookups = Lookups(a.fake());
    EXPECT_TRUE(CVsync::ThreadRunning());  // still blocked in its flush
    ASSERT_TRUE(WaitFor([] { return CFrameClock::Instance().WaitingForSignal() > 0; }));
    g_clockMs += 16;  // a frame that ticks
    CFrameClock::Instance().SignalFrame();
    EXPECT_TRUE(WaitFor([] { return !CVsync::ThreadRunning(); }));
    // After Stop returned, the window object was never looked at again and got no event.
    EXPECT_EQ(Lookups(a.fake()), lookups);
    EXPECT_EQ(a.counter.events.load(), 1);
}

TEST_F(VsyncTest, StopRightAfterStartDeliversNoFrame) {
    BoundWindow a;
    ASSERT_TRUE(CVsync::Start(a.fake()));
    CVsync::Stop();
    // The thread either ends at once or is blocked in its first flush.
    ASSERT_TRUE(
        WaitFor([] { return CFrameClock::Instance().WaitingForSignal() > 0 || !CVsync::ThreadRunning(); }));
    g_clockMs += 16;
    CFrameClock::Instance().SignalFrame();
    EXPECT_TRUE(WaitFor([] { return !CVsync::ThreadRunning(); }));
    EXPECT_EQ(Lookups(a.fake()), 0);
    EXPECT_EQ(a.counter.events.load(), 0);
}

TEST_F(VsyncTest, StartWhileTheStoppedThreadHasNotEndedKeepsServing) {
    BoundWindow a, b;
    ASSERT_TRUE(CVsync::Start(a.fake()));
    Frame();
    CVsync::Stop();
    ASSERT_TRUE(CVsync::ThreadRunning());  // blocked in its flush
    EXPECT_TRUE(CVsync::Start(b.fake()));
    Frame();
    Frame();
    EXPECT_TRUE(CVsync::ThreadRunning());
    EXPECT_EQ(CVsync::VsyncWindow(), b.fake());
    EXPECT_EQ(b.counter.events.load(), 2);
}

// Each flush is measured from the flush before it, tick or not: flushes 1 ms apart never tick,
// however long they go on.
TEST_F(VsyncTest, FlushesCloserThanTwoMillisecondsDoNotTick) {
    BoundWindow a;
    ASSERT_TRUE(CVsync::Start(a.fake()));
    Frame();
    struct Case {
        int32_t gapMs;
        bool ticks;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, true},  {3, true}, {1, false},
                          {1, false}, {1, false}, {16, true}, {2, true}};
    int events = a.counter.events.load();
    int step = 0;
    for (const Case& c : cases) {
        CVsync::FrameHappened(false);
        EXPECT_EQ(FrameAfter(c.gapMs), c.ticks) << "step " << step << ": " << c.gapMs << " ms";
        EXPECT_EQ(CVsync::FrameHappened(false), c.ticks) << "step " << step;
        events += c.ticks ? 1 : 0;
        EXPECT_EQ(a.counter.events.load(), events) << "step " << step;
        ++step;
    }
}

TEST_F(VsyncTest, WaitFrameBlocksUntilTheNextFrameWithOrWithoutTheService) {
    for (bool started : {false, true}) {
        if (started) {
            ASSERT_TRUE(CVsync::Start(nullptr));
        }
        std::atomic<bool> done{false};
        std::thread waiter([&] {
            EXPECT_TRUE(CVsync::WaitFrame());
            done = true;
        });
        Sleep(50);
        EXPECT_FALSE(done.load());
        const int waiters = started ? 2 : 1;  // the service's thread waits for frames too
        ASSERT_TRUE(WaitFor([&] { return CFrameClock::Instance().WaitingForSignal() >= waiters; }));
        CFrameClock::Instance().SignalFrame();
        EXPECT_TRUE(WaitFor([&] { return done.load(); }));
        waiter.join();
    }
}

TEST(VsyncStartUps, ProbeAndGdiplusSucceedOnceAndStayUp) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(CVsync::ProbeDirectDraw());
        EXPECT_TRUE(CVsync::StartGdiplus());
    }
    GpSolidFill* brush = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(0xFF102030, &brush), Gdiplus::Ok);
    GdipDeleteBrush(brush);
}

// A failed thread creation is permanent for the process, so it runs in a child process.
TEST(VsyncDeathTest, AfterAFailedThreadCreationStartFailsForeverButKeepsTheWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int a = 0, b = 0;
    auto* wa = reinterpret_cast<CWindow*>(&a);
    auto* wb = reinterpret_cast<CWindow*>(&b);
    EXPECT_EXIT(
        {
            Platform::CTestDriver::FailThreadCreation(1);
            bool ok = !CVsync::Start(wa) && CVsync::VsyncWindow() == wa && !CVsync::ThreadRunning();
            ok = ok && CVsync::Stop() && CVsync::VsyncWindow() == wa;  // no thread: Stop changes nothing
            ok = ok && !CVsync::Start(wb) && CVsync::VsyncWindow() == wb && !CVsync::ThreadRunning();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
