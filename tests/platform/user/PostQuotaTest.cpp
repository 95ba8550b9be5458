// The posted-message quota of a thread's queue: what it refuses, what it never refuses, and the
// ring's memory coming back once a burst has drained.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

constexpr int kQuota = 10000;
constexpr UINT kPosted = WM_APP + 40;
constexpr UINT kSent = WM_APP + 41;

size_t OwnCapacity() {
    return CTestDriver::PostedQueueCapacity(GetCurrentThreadId());
}

// Takes every posted kPosted message of the calling thread, checking they come in post order
// (wParam 0, 1, 2...); returns how many there were.
int DrainPosted() {
    MSG msg;
    int taken = 0;
    bool inOrder = true;
    while (PeekMessageW(&msg, nullptr, kPosted, kPosted, PM_REMOVE)) {
        if (msg.wParam != static_cast<WPARAM>(taken) && inOrder) {
            ADD_FAILURE() << "message " << taken << " out of order: " << msg.wParam;
            inOrder = false;
        }
        ++taken;
    }
    return taken;
}

class PostQuota : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Pump();
        ASSERT_EQ(DrainPosted(), 0);
    }
};

TEST_F(PostQuota, EveryPostingEntryStopsAtTheQuotaAndWorksAgainOnceOneIsTaken) {
    HWND hwnd = Make(WS_POPUP);
    DWORD self = GetCurrentThreadId();
    struct Case {
        const char* what;
        bool fromOtherThread;
        std::function<BOOL(WPARAM)> post;
    };
    const Case cases[] = {
        {"PostMessageW to a window", false, [&](WPARAM i) { return PostMessageW(hwnd, kPosted, i, 0); }},
        {"PostMessageW without a window", false,
         [](WPARAM i) { return PostMessageW(nullptr, kPosted, i, 0); }},
        {"PostThreadMessageW", false, [&](WPARAM i) { return PostThreadMessageW(self, kPosted, i, 0); }},
        {"PostMessageW from another thread", true,
         [&](WPARAM i) { return PostMessageW(hwnd, kPosted, i, 0); }},
        {"PostThreadMessageW from another thread", true,
         [&](WPARAM i) { return PostThreadMessageW(self, kPosted, i, 0); }},
    };
    for (const Case& c : cases) {
        int accepted = 0;
        BOOL overQuota = TRUE;
        DWORD error = 0;
        auto fill = [&] {
            while (accepted < kQuota && c.post(static_cast<WPARAM>(accepted))) ++accepted;
            SetLastError(0);
            overQuota = c.post(static_cast<WPARAM>(kQuota));
            error = GetLastError();
        };
        if (c.fromOtherThread)
            std::thread(fill).join();
        else
            fill();
        EXPECT_EQ(accepted, kQuota) << c.what;
        EXPECT_FALSE(overQuota) << c.what;
        EXPECT_EQ(error, ERROR_NOT_ENOUGH_QUOTA) << c.what;

        // Taking one makes room for exactly one more.
        MSG msg;
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, kPosted, kPosted, PM_REMOVE)) << c.what;
        EXPECT_EQ(msg.wParam, 0u) << c.what;
        BOOL again = FALSE;
        BOOL pastAgain = TRUE;
        auto refill = [&] {
            again = c.post(static_cast<WPARAM>(kQuota));
            pastAgain = c.post(static_cast<WPARAM>(kQuota + 1));
        };
        if (c.fromOtherThread)
            std::thread(refill).join();
        else
            refill();
        EXPECT_TRUE(again) << c.what;
        EXPECT_FALSE(pastAgain) << c.what;

        // Nothing was lost or reordered: 1 .. kQuota follow.
        int next = 1;
        while (PeekMessageW(&msg, nullptr, kPosted, kPosted, PM_REMOVE)) {
            ASSERT_EQ(msg.wParam, static_cast<WPARAM>(next)) << c.what;
            ++next;
        }
        EXPECT_EQ(next, kQuota + 1) << c.what;
    }
}

TEST_F(PostQuota, IsPerThread) {
    CGuiThread other;
    for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(nullptr, kPosted, static_cast<WPARAM>(i), 0));
    EXPECT_FALSE(PostMessageW(nullptr, kPosted, kQuota, 0));
    // Another thread's queue still takes posts; its loop runs the posted function.
    std::atomic<bool> ran{false};
    std::function<void()> mark = [&] { ran = true; };
    EXPECT_TRUE(PostMessageW(other.Hwnd(), WM_APP, 0, reinterpret_cast<LPARAM>(&mark)));
    for (int waited = 0; !ran && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(DrainPosted(), kQuota);
}

// Sent messages, input, the characters made from it, WM_QUIT, WM_PAINT and WM_TIMER are not posted
// messages: a full queue still takes them, and they come in their usual order.
TEST_F(PostQuota, AFullQueueStillTakesSendsInputQuitPaintAndTimers) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    Pump();
    ValidateRect(hwnd, nullptr);
    for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(i), 0));
    ASSERT_FALSE(PostMessageW(hwnd, kPosted, kQuota, 0));

    CTestDriver::KeyDown('Q');
    CTestDriver::KeyUp('Q');
    SetTimer(hwnd, 7, 10, nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostQuitMessage(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the timer is due
    Answers() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kSent) return 99;
        return std::nullopt;
    };
    std::atomic<LRESULT> sentResult{0};
    std::atomic<bool> sendDone{false};
    std::thread sender([&] {
        sentResult = SendMessageW(hwnd, kSent, 0, 0);
        sendDone = true;
    });

    // Everything queued comes out in delivery order; the send is handled on the way.
    std::vector<UINT> order;
    int posted = 0;
    MSG msg;
    while (order.empty() || order.back() != WM_TIMER) {
        GetMessageW(&msg, nullptr, 0, 0);
        if (msg.message == kPosted) {
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(posted));
            if (posted++ > 0) continue;
        }
        order.push_back(msg.message);
        if (msg.message == WM_PAINT) ValidateRect(hwnd, nullptr);
        if (msg.message == WM_KEYDOWN) TranslateMessage(&msg);
    }
    KillTimer(hwnd, 7);
    while (!sendDone) {  // in case the send came after the last message was taken
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(posted, kQuota);
    EXPECT_EQ(order,
              (std::vector<UINT>{kPosted, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(sentResult.load(), 99);
    EXPECT_EQ(Log().Messages(hwnd, {kSent}), std::vector<UINT>{kSent});
}

// Input is never refused, and it does not use up the quota: a queue holding a lot of input still
// takes the full number of posts.
TEST_F(PostQuota, InputIsNotCountedAgainstTheQuota) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    Pump();
    const int presses = 600;
    for (int i = 0; i < presses; ++i) CTestDriver::PressKey(VK_SHIFT);
    for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(i), 0));
    EXPECT_FALSE(PostMessageW(hwnd, kPosted, kQuota, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    for (int i = 0; i < presses; ++i) CTestDriver::PressKey(VK_SHIFT);  // still queued when full
    Pump();
    EXPECT_EQ(Log().Of(hwnd, WM_KEYDOWN).size(), 2u * presses);
    EXPECT_EQ(Log().Of(hwnd, kPosted).size(), static_cast<size_t>(kQuota));
}

TEST_F(PostQuota, TheRingGivesItsMemoryBackOnceABurstHasDrained) {
    HWND hwnd = Make(WS_POPUP);
    for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(i), 0));
    const size_t full = OwnCapacity();
    EXPECT_GE(full, static_cast<size_t>(kQuota));
    ASSERT_EQ(DrainPosted(), kQuota);  // its last look finds the queue empty
    const size_t drained = OwnCapacity();
    EXPECT_LE(drained, full / 16);

    // Burst after burst the ring ends up the same size: nothing accumulates.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(i), 0));
        ASSERT_EQ(DrainPosted(), kQuota);
        EXPECT_EQ(OwnCapacity(), drained) << "round " << round;
    }
}

// After a burst the queue never runs empty but stays far below the ring's size: the memory comes
// back all the same, and nothing waiting is lost or reordered by the move.
TEST_F(PostQuota, TheRingShrinksWhenTheQueueStaysFarBelowItsCapacity) {
    HWND hwnd = Make(WS_POPUP);
    for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(i), 0));
    const size_t full = OwnCapacity();
    const int keep = 100;
    MSG msg;
    int next = 0;
    auto takeOne = [&] {
        ASSERT_TRUE(PeekMessageW(&msg, hwnd, kPosted, kPosted, PM_REMOVE));
        ASSERT_EQ(msg.wParam, static_cast<WPARAM>(next));
        ++next;
    };
    while (next < kQuota - keep) ASSERT_NO_FATAL_FAILURE(takeOne());
    // A steady flow with `keep` messages always waiting.
    for (int posted = kQuota; posted < kQuota + 2 * static_cast<int>(full); ++posted) {
        ASSERT_TRUE(PostMessageW(hwnd, kPosted, static_cast<WPARAM>(posted), 0));
        ASSERT_NO_FATAL_FAILURE(takeOne());
    }
    EXPECT_LE(OwnCapacity(), full / 16);
    for (int i = 0; i < keep; ++i) ASSERT_NO_FATAL_FAILURE(takeOne());
    EXPECT_FALSE(PeekMessageW(&msg, hwnd, kPosted, kPosted, PM_REMOVE));
}

TEST_F(PostQuota, AThreadsRingGoesWithTheThread) {
    DWORD id = 0;
    std::atomic<bool> filled{false};
    std::atomic<bool> release{false};
    std::thread worker([&] {
        id = GetCurrentThreadId();
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
        for (int i = 0; i < 1000; ++i) PostThreadMessageW(id, kPosted, static_cast<WPARAM>(i), 0);
        filled = true;
        while (!release) std::this_thread::yield();
    });
    while (!filled) std::this_thread::yield();
    EXPECT_GE(CTestDriver::PostedQueueCapacity(id), 1000u);
    release = true;
    worker.join();
    EXPECT_EQ(CTestDriver::PostedQueueCapacity(id), 0u);
    EXPECT_FALSE(PostThreadMessageW(id, kPosted, 0, 0));
}

}  // namespace
