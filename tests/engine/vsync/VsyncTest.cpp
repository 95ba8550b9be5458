#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "engine/EngineMessage.h"
#include "engine/Vsync.h"
#include "engine/WinEngine.h"
#include "engine/WindowHandler.h"
#include "platform/dwm/FrameClock.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;
using Corv::Platform::CFrameClock;

namespace {

CWinEngine* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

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
        CWinEngine* engine = Engine();
        number = engine->CreateWindowFromOptions(1, 10, 10, 80, 60, "vsync", "hidden");
        CRecordPin record = engine->FindControl(number - 1);
        engine->AttachHandler(number - 1, &counter, nullptr);
        std::lock_guard guard(Fakes().lock);
        Fakes().handles[fake()] = record->handle;
        Fakes().lookups[fake()] = 0;  // the address may have served an earlier test's window
    }
    ~BoundWindow() {
        Engine()->AttachHandler(number - 1, nullptr, nullptr);
        CRecordPin record = Engine()->FindControl(number - 1);
        if (record)
            SendMessageW(Engine()->statusWindow, kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(record->handle));
    }
};

template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 2000) {
    for (int32_t start = Platform::ClockMs(); Platform::ClockMs() - start < timeoutMs; Sleep(1))
        if (condition()) return true;
    return condition();
}

// Signals one frame of the external source once the thread waits for it (a frame nobody waits
// for passes unseen) and waits until the thread has handled it (>= 2 ms after the previous one, so
// it is a tick).
void Frame() {
    uint32_t before = CVsync::FrameCounter();
    ASSERT_TRUE(WaitFor([] { return CFrameClock::Instance().WaitingForSignal() > 0; }));
    Sleep(3);
    CFrameClock::Instance().SignalFrame();
    ASSERT_TRUE(WaitFor([&] { return CVsync::FrameCounter() != before; }));
}

class VsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        CVsync::SetWindowHandleFunction(HandleOfFake);
        CFrameClock::Instance().SetExternalSource(true);
    }
    void TearDown() override {
        CVsync::Stop();
        CFrameClock::Instance().SetExternalSource(false);  // ends a thread blocked in its flush
        EXPECT_TRUE(WaitFor([] { return !CVsync::ThreadRunning(); }));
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
    Frame();
    EXPECT_TRUE(CVsync::Stop());
    EXPECT_EQ(CVsync::VsyncWindow(), nullptr);
    int lookups = Lookups(a.fake());
    EXPECT_TRUE(CVsync::ThreadRunning());  // blocked in its flush
    ASSERT_TRUE(WaitFor([] { return CFrameClock::Instance().WaitingForSignal() > 0; }));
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
    WaitFor([] { return CFrameClock::Instance().WaitingForSignal() > 0 || !CVsync::ThreadRunning(); });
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
    ASSERT_TRUE(CVsync::ThreadRunning());
    EXPECT_TRUE(CVsync::Start(b.fake()));
    Frame();
    Frame();
    EXPECT_TRUE(CVsync::ThreadRunning());
    EXPECT_EQ(CVsync::VsyncWindow(), b.fake());
    EXPECT_EQ(b.counter.events.load(), 2);
}

TEST_F(VsyncTest, FlushesCloserThanTwoMillisecondsDoNotTick) {
    CFrameClock& clock = CFrameClock::Instance();
    clock.SetExternalSource(false);
    auto ticksOver = [&](int64_t periodUs) {
        clock.SetPeriodMicroseconds(periodUs);
        uint32_t before = CVsync::FrameCounter();
        Sleep(300);
        return static_cast<int>(CVsync::FrameCounter() - before);
    };
    ASSERT_TRUE(CVsync::Start(nullptr));
    int fast = ticksOver(500);   // about 600 flushes, each 0 or 1 ms after the previous one
    int slow = ticksOver(5000);  // about 60 flushes, each a tick
    clock.SetPeriodMicroseconds(CFrameClock::kDefaultPeriodUs);
    EXPECT_LT(fast, 60);
    EXPECT_GE(slow, 30);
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
