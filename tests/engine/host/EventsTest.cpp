#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;

namespace {

// Waits on another thread; true when the wait returned within the timeout.
bool WaitReturns(std::atomic<int>& done, int timeoutMs) {
    for (int32_t start = Platform::ClockMs(); Platform::ClockMs() - start < timeoutMs;) {
        if (done.load()) return true;
        Sleep(1);
    }
    return done.load() != 0;
}

}  // namespace

TEST(EngineEvents, PendingEventReturnsAtOnceAndIsCleared) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("hidden");
    engine->Windows().RaiseEvent(0, HandleOf(number), nullptr);
    EXPECT_TRUE(CEngineWindow::EventPending(WindowOf(number), true));  // peek keeps it
    EXPECT_TRUE(engine->Windows().EventPendingFlag());
    EXPECT_EQ(engine->Windows().WaitForWindowEvent(number), 0);
    EXPECT_FALSE(engine->Windows().EventPendingFlag());

    // A second wait blocks until the next event.
    std::atomic<int> done{0};
    std::thread waiter([&] {
        engine->Windows().WaitForWindowEvent(number);
        done = 1;
    });
    EXPECT_FALSE(WaitReturns(done, 100));
    PostMessageW(HandleOf(number), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_TRUE(WaitReturns(done, 2000));
    waiter.join();
    EXPECT_FALSE(CEngineWindow::EventPending(nullptr, false));
    DestroyEngineWindow(number);
}

TEST(EngineEvents, AnEventOfAnotherWindowWakesTheWaiter) {
    CEngineCore* engine = Engine();
    int32_t a = NewWindow("hidden"), b = NewWindow("hidden");
    engine->Windows().RaiseEvent(0, HandleOf(a), nullptr);
    engine->Windows().WaitForWindowEvent(a);  // nothing pending from here on
    std::atomic<int> done{0};
    int result = -1;
    std::thread waiter([&] {
        result = engine->Windows().WaitForWindowEvent(a);
        done = 1;
    });
    Sleep(30);
    CRecordingHandler handler;
    engine->Windows().AttachHandler(b - 1, &handler, nullptr);
    PostMessageW(HandleOf(b), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_TRUE(WaitReturns(done, 2000));
    waiter.join();
    EXPECT_EQ(result, 0);
    Platform::CTestDriver::WaitIdle();
    bool onEvent = false;
    for (const SlotCall& call : handler.Calls()) onEvent |= call.code == 21;
    EXPECT_TRUE(onEvent);  // the raising window's handlers got their event notification
    engine->Windows().AttachHandler(b - 1, nullptr, nullptr);
    DestroyEngineWindow(a);
    DestroyEngineWindow(b);
}

TEST(EngineEvents, OneRaiseWakesEveryWaiter) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("hidden");
    engine->Windows().RaiseEvent(0, HandleOf(number), nullptr);
    engine->Windows().WaitForWindowEvent(number);  // nothing pending from here on
    std::atomic<int> first{0}, second{0};
    std::thread a([&] {
        engine->Windows().WaitForWindowEvent(number);
        first = 1;
    });
    std::thread b([&] {
        engine->Windows().WaitForWindowEvent(number);
        second = 1;
    });
    // Both registered (a raise before that would find only one) and neither returned.
    for (int32_t start = Platform::ClockMs();
         engine->Windows().Events().WaiterCount() < 2 && Platform::ClockMs() - start < 2000;)
        Sleep(1);
    EXPECT_EQ(engine->Windows().Events().WaiterCount(), 2u);
    EXPECT_FALSE(WaitReturns(first, 50));
    EXPECT_FALSE(second.load());
    engine->Windows().RaiseEvent(0, HandleOf(number), nullptr);
    EXPECT_TRUE(WaitReturns(first, 2000));
    EXPECT_TRUE(WaitReturns(second, 2000));
    for (int32_t start = Platform::ClockMs();
         !(first.load() && second.load()) && Platform::ClockMs() - start < 2000;)
        engine->Windows().RaiseEvent(0, HandleOf(number), nullptr);  // after a failure: let both go
    a.join();
    b.join();
    DestroyEngineWindow(number);
}

TEST(EngineEvents, BadIdsGiveFourWithoutBlocking) {
    CEngineCore* engine = Engine();
    int32_t gone = NewWindow("hidden");
    engine->Windows().DestroyControl(gone - 1, nullptr);
    EXPECT_EQ(engine->Windows().WaitForWindowEvent(0), 4);
    EXPECT_EQ(engine->Windows().WaitForWindowEvent(gone), 4);
    EXPECT_EQ(engine->Windows().WaitForWindowEvent(-3), 4);
    // On the GUI thread a wait would stop the thread that has to wake it: it returns at once.
    EXPECT_EQ(
        engine->Windows().RunValueOnGuiThread(
            [](void*) -> int64_t { return CCorvane::Current()->engine->Windows().WaitForWindowEvent(1); },
            nullptr),
        4);
    DestroyEngineWindow(gone);
}

TEST(EngineEvents, NoLostWakeUpOverManyRaiseWaitPairs) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("hidden");
    HWND hwnd = HandleOf(number);
    Platform::CTestDriver::WaitIdle();
    engine->Windows().RaiseEvent(0, hwnd, nullptr);
    engine->Windows().WaitForWindowEvent(number);  // returns at once; nothing pending from here on
    constexpr int kPairs = 10000;
    // Shared with the waiter through a block that outlives the test: after a lost wake-up the
    // waiter may stay stopped for good and is then left behind.
    struct Shared {
        std::atomic<int> returned{0};
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
    };
    auto* shared = new Shared;
    std::thread waiter([engine, number, shared] {
        for (int i = 0; i < kPairs && !shared->stop.load(); ++i) {
            engine->Windows().WaitForWindowEvent(number);
            shared->returned.fetch_add(1);
        }
        shared->finished = true;
    });
    int lost = 0;
    for (int i = 0; i < kPairs && lost == 0; ++i) {
        if (i % 2 == 0)
            engine->Windows().RaiseEvent(0, hwnd, nullptr);  // from this thread
        else
            PostMessageW(hwnd, kEngineMessage, kSubRaiseEvent, 15);  // from the GUI thread
        int32_t start = Platform::ClockMs();
        while (shared->returned.load() <= i) {
            if (Platform::ClockMs() - start > 3000) {
                lost = i + 1;
                break;
            }
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(lost, 0) << "wait " << lost << " never returned";
    if (lost != 0) {
        shared->stop = true;
        for (int32_t start = Platform::ClockMs();
             !shared->finished.load() && Platform::ClockMs() - start < 2000;)
            engine->Windows().RaiseEvent(0, hwnd, nullptr);
    }
    if (lost == 0 || shared->finished.load()) {
        waiter.join();
        if (lost == 0) {
            EXPECT_EQ(shared->returned.load(), kPairs);
        }
        delete shared;
    } else {
        waiter.detach();  // stopped for good; its block is leaked on purpose
    }
    DestroyEngineWindow(number);
}

// Four threads, each waiting for the events of its own window while events are raised one after
// another: a thread that is between two waits when a raise comes finds it pending at its next wait,
// whatever the others took, so each raise lets every thread return.
TEST(EngineEvents, SeveralWaitersEachSeeEveryRaise) {
    CEngineCore* engine = Engine();
    constexpr int kThreads = 4;
    constexpr int kRaises = 400;
    int32_t windows[kThreads];
    for (int32_t& number : windows) number = NewWindow("hidden");
    Platform::CTestDriver::WaitIdle();
    // Shared through a block that outlives the test: after a lost wake-up a waiter may stay stopped
    // for good and is then left behind.
    struct Shared {
        std::atomic<int> made{0};           // raises made so far
        std::atomic<int> seen[kThreads]{};  // per thread: raises made when it last returned
        std::atomic<bool> stop{false};
        std::atomic<int> finished{0};
    };
    auto* shared = new Shared;
    std::vector<std::thread> waiters;
    for (int t = 0; t < kThreads; ++t)
        waiters.emplace_back([engine, number = windows[t], shared, t] {
            while (!shared->stop.load()) {
                engine->Windows().WaitForWindowEvent(number);
                shared->seen[t].store(shared->made.load());
            }
            shared->finished.fetch_add(1);
        });
    // All four stopped in a wait before the first raise (a thread that never waited starts from
    // the last raise any thread took).
    for (int32_t start = Platform::ClockMs();
         engine->Windows().Events().WaiterCount() < kThreads && Platform::ClockMs() - start < 2000;)
        Sleep(1);
    auto allSeen = [shared](int raises) {
        for (const auto& seen : shared->seen)
            if (seen.load() < raises) return false;
        return true;
    };
    int lost = 0;
    for (int i = 1; i <= kRaises && lost == 0; ++i) {
        shared->made.store(i);
        HWND window = HandleOf(windows[i % kThreads]);
        if (i % 2 == 0)
            engine->Windows().RaiseEvent(0, window, nullptr);  // from this thread
        else
            PostMessageW(window, kEngineMessage, kSubRaiseEvent, 15);  // from the GUI thread
        for (int32_t start = Platform::ClockMs(); !allSeen(i);) {
            if (Platform::ClockMs() - start > 3000) {
                lost = i;
                break;
            }
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(lost, 0) << "a waiter slept through raise " << lost;
    shared->stop = true;
    for (int32_t start = Platform::ClockMs();
         shared->finished.load() < kThreads && Platform::ClockMs() - start < 2000;) {
        engine->Windows().RaiseEvent(0, HandleOf(windows[0]), nullptr);
        Sleep(1);
    }
    const bool allEnded = shared->finished.load() == kThreads;
    for (std::thread& waiter : waiters) {
        if (allEnded)
            waiter.join();
        else
            waiter.detach();  // stopped for good; the block is leaked on purpose
    }
    if (allEnded) delete shared;
    for (int32_t number : windows) DestroyEngineWindow(number);
}
