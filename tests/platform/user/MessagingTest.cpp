/*
 * Exercises window messaging between threads: sends, posts, retrieval order, filtering, waiting,
 * and suspending a thread that is blocked in a send. Most tests make a window, on the test's own
 * thread or on a CGuiThread, install a handler through Answers(), and then send or post to it. A
 * sent message runs on the thread that owns the window, so state shared between threads is mostly
 * atomic. Windows made on a GUI thread are also destroyed there, through gui.Run, because
 * DestroyWindow works only on the owning thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;

namespace {

// The two values are adjacent, so a filter from kAsk to kAskBack takes in both and nothing else.
constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kAskBack = WM_APP + 2;

class Messaging : public WindowTest {};

TEST_F(Messaging, CrossThreadSendRunsOnTheOwnerAndReturnsItsResult) {
    CGuiThread gui;
    HWND target = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    // A window belongs to the thread that created it, so this yields the GUI thread's id.
    DWORD guiThread = GetWindowThreadProcessId(target, nullptr);
    ASSERT_NE(guiThread, GetCurrentThreadId());
    std::atomic<DWORD> handledOn{0};
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kAsk) return std::nullopt;
        handledOn = GetCurrentThreadId();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the sender must wait for this
        // Doubling shows that wParam arrived and that the result came back: 21 gives 42.
        return static_cast<LRESULT>(wParam * 2);
    };
    EXPECT_EQ(SendMessageW(target, kAsk, 21, 0), 42);
    EXPECT_EQ(handledOn.load(), guiThread);
    gui.Run([&] { DestroyWindow(target); });
}

TEST_F(Messaging, AHandlerThatRunsOutOfMemoryAnswersZeroAndItsThreadGoesOn) {
    CGuiThread gui;
    HWND target = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kAsk) return std::nullopt;
        // wParam picks the path: 0 throws inside the handler, any other value answers 5. A C++
        // exception cannot cross to the sender's thread, so it has to be turned into an answer on
        // the owner's side.
        if (wParam == 0) throw std::bad_alloc();
        return 5;
    };
    EXPECT_EQ(SendMessageW(target, kAsk, 0, 0), 0);  // the sender is answered, not left waiting
    EXPECT_EQ(SendMessageW(target, kAsk, 1, 0), 5);  // and the owner's loop still runs
    gui.Run([&] { DestroyWindow(target); });
}

TEST_F(Messaging, SendersHandleMessagesSentToTheirOwnWindowsWhileTheyWait) {
    // Ping-pong: the GUI thread's handler sends back to a window of the blocked sender.
    HWND mine = Make(WS_POPUP);
    CGuiThread gui;
    HWND theirs = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Runs on the GUI thread while the test's thread is blocked in its own send. The nested
        // send can finish only if that blocked thread handles kAskBack; otherwise each would wait
        // for the other forever.
        if (hwnd == theirs && message == kAsk) return SendMessageW(mine, kAskBack, 0, 0) + 1;
        if (hwnd == mine && message == kAskBack) {
            EXPECT_EQ(GetWindowThreadProcessId(mine, nullptr), GetCurrentThreadId());
            return 7;
        }
        return std::nullopt;
    };
    // The inner answer 7 plus 1 gives 8. Repeating the exchange gives a lost wake-up on either
    // side more chances to show.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(SendMessageW(theirs, kAsk, 0, 0), 8);
    gui.Run([&] { DestroyWindow(theirs); });
}

TEST_F(Messaging, SendToADestroyedWindowReturnsZero) {
    HWND hwnd = Make(WS_POPUP);
    CGuiThread gui;
    HWND remote = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    gui.Run([&] { DestroyWindow(remote); });
    DestroyWindow(hwnd);
    // Drops the messages of creation and destruction, so that the final check sees only what
    // reached the dead handles.
    Log().Clear();
    // One handle belonged to this thread and one to the GUI thread, so both the same-thread and
    // the cross-thread path are tried.
    for (HWND dead : {hwnd, remote}) {
        // Reset for each handle, so that an error left by an earlier call cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(SendMessageW(dead, kAsk, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessageW(dead, kAsk, 0, 0));
    }
    EXPECT_TRUE(Log().All().empty());
}

TEST_F(Messaging, GetMessageDeliversSentThenPostedThenPaintThenTimer) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE);
    Pump();
    // Empties the update region, so that the paint seen later comes from the InvalidateRect below.
    ValidateRect(hwnd, nullptr);
    // The timer, the paint, the post and the send are set up in the reverse of the expected order,
    // so arrival order alone cannot produce the result.
    SetTimer(hwnd, 5, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageW(hwnd, kAskBack, 0, 0);
    // A send from the owning thread would call the window procedure directly. It takes another
    // thread to make the message wait.
    std::thread sender([&] { SendMessageW(hwnd, kAsk, 0, 0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the send is queued by now
    Log().Clear();
    MSG msg;
    // Three calls cover four messages: kAsk is handled inside GetMessageW and never returned in
    // msg, while the post, the paint and the timer take one call each.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        DispatchMessageW(&msg);
    }
    sender.join();
    KillTimer(hwnd, 5);
    EXPECT_EQ(Log().Messages(hwnd, {kAsk, kAskBack, WM_PAINT, WM_TIMER}),
              (std::vector<UINT>{kAsk, kAskBack, WM_PAINT, WM_TIMER}));
}

TEST_F(Messaging, PostQuitEndsTheLoopWithItsCodeAndAPostFromCreateArrivesOnce) {
    std::atomic<int> received{0};
    // A plain int is enough: the thread writes it and the test reads it only after join.
    int quitCode = -1;
    std::thread thread([&] {
        // Installed before the window is made, because WM_CREATE arrives during creation.
        Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_CREATE) PostMessageW(hwnd, kAsk, 0, 0);
            if (message == kAsk) {
                ++received;
                // Makes GetMessageW return 0, which ends the loop below; 77 then arrives as the
                // wParam of WM_QUIT.
                PostQuitMessage(77);
            }
            return std::nullopt;
        };
        HWND hwnd = MakeWindow(WS_POPUP);
        EXPECT_EQ(received.load(), 0);  // posted, not sent: nothing before the loop runs
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
        quitCode = static_cast<int>(msg.wParam);
        DestroyWindow(hwnd);
    });
    thread.join();
    EXPECT_EQ(received.load(), 1);
    EXPECT_EQ(quitCode, 77);
}

TEST_F(Messaging, PeekMessageFiltersAndKeepsOrRemoves) {
    HWND parent = Make(WS_POPUP);
    HWND child = Make(WS_CHILD, 0, 0, 10, 10, parent);
    HWND other = Make(WS_POPUP);
    Pump();
    // The wParam values 1 to 4 identify the messages in post order.
    PostMessageW(parent, kAsk, 1, 0);
    PostMessageW(child, kAskBack, 2, 0);
    PostMessageW(other, kAsk, 3, 0);
    // Without a window the message belongs to the calling thread alone.
    PostMessageW(nullptr, kAskBack, 4, 0);
    struct Case {
        const char* what;
        HWND filter;
        UINT min, max;
        WPARAM expected;  // 0: nothing found
    };
    // As a filter, -1 selects only messages without a window, whereas null selects everything the
    // thread has.
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    // A min and max of 0 mean no range limit.
    const Case cases[] = {
        {"first of all", nullptr, 0, 0, 1},
        {"by range", nullptr, kAskBack, kAskBack, 2},
        {"a window includes its children", parent, kAskBack, kAskBack, 2},
        {"another window", other, 0, 0, 3},
        {"thread messages only", threadOnly, 0, 0, 4},
        {"nothing in range", nullptr, WM_USER, WM_USER + 5, 0},
    };
    for (const Case& c : cases) {
        MSG msg{};
        // PM_NOREMOVE leaves the queue as it was, so each case searches the same four messages.
        BOOL found = PeekMessageW(&msg, c.filter, c.min, c.max, PM_NOREMOVE);
        EXPECT_EQ(found != FALSE, c.expected != 0) << c.what;
        if (found) {
            EXPECT_EQ(msg.wParam, c.expected) << c.what;
        }
    }
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, other, 0, 0, PM_REMOVE));
    // Only message 3 was posted to this window, so a second look finds nothing.
    EXPECT_FALSE(PeekMessageW(&msg, other, 0, 0, PM_REMOVE));
    std::vector<WPARAM> rest;
    while (PeekMessageW(&msg, nullptr, kAsk, kAskBack, PM_REMOVE)) rest.push_back(msg.wParam);
    // Message 3 is gone; the others keep their post order.
    EXPECT_EQ(rest, (std::vector<WPARAM>{1, 2, 4}));
}

TEST_F(Messaging, PeekMessageDeliversPendingSentMessages) {
    HWND hwnd = Make(WS_POPUP);
    std::atomic<bool> done{false};
    std::thread sender([&] {
        SendMessageW(hwnd, kAsk, 0, 0);
        done = true;
    });
    // Loops because the sender may not have sent yet. PeekMessageW runs the sent message itself,
    // without returning it in msg, and that releases the sender.
    while (Log().Of(hwnd, kAsk).empty()) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_TRUE(done.load());
}

// Counts the hooks of the test's own thread (other threads block too, at their own times).
std::atomic<DWORD> g_countedThread{0};
TEST_F(Messaging, WaitMessageReturnsWhenSomethingArrives) {
    std::atomic<bool> woke{false};
    std::atomic<DWORD> id{0};
    std::thread waiter([&] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        // Published only after the peek, so whoever sees a non-zero id can post to a queue that
        // already exists.
        id = GetCurrentThreadId();
        WaitMessage();
        woke = true;
        // WaitMessage only reports the arrival; the message is still in the queue and has to be
        // taken.
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, kAsk);
    });
    while (!id.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(woke.load());
    EXPECT_TRUE(PostThreadMessageW(id.load(), kAsk, 0, 0));
    waiter.join();
    EXPECT_TRUE(woke.load());
}

std::atomic<int> g_enters{0};
std::atomic<int> g_leaves{0};
// The address of g_enters serves as a recognisable token, which LeaveHook must get back unchanged.
void* EnterHook() {
    if (GetCurrentThreadId() == g_countedThread) ++g_enters;
    return &g_enters;
}
void LeaveHook(void* token) {
    EXPECT_EQ(token, &g_enters);
    if (GetCurrentThreadId() == g_countedThread) ++g_leaves;
}

TEST_F(Messaging, BlockingWaitsRunTheBlockingHooks) {
    CGuiThread gui;
    HWND target = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Holds back the answer so that the sender really has to block.
        if (message == kAsk) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::nullopt;
    };
    // The thread id and the zeroed counters are in place before the hooks, so no call is counted
    // against old values.
    g_countedThread = GetCurrentThreadId();
    g_enters = g_leaves = 0;
    Corv::Platform::SetBlockingCallHooks(EnterHook, LeaveHook);
    SendMessageW(target, kAsk, 0, 0);
    int afterSend = g_enters.load();
    Sleep(5);
    int afterSleep = g_enters.load();
    // Removed before the comparison, so that the wait in the clean-up below is not counted. Equal
    // totals then mean that each entered wait was also left.
    Corv::Platform::SetBlockingCallHooks(nullptr, nullptr);
    EXPECT_GE(afterSend, 1);
    EXPECT_GT(afterSleep, afterSend);
    EXPECT_EQ(g_enters.load(), g_leaves.load());
    gui.Run([&] { DestroyWindow(target); });
}

// ---- Cooperative suspension: a thread blocked in a send, suspended by the owner's procedure ----

class Suspension : public WindowTest {
protected:
    // The target lives on the GUI thread, so the caller's send crosses threads and blocks.
    void SetUp() override {
        WindowTest::SetUp();
        target = gui.Call<HWND>([] { return MakeWindow(WS_POPUP); });
    }
    void TearDown() override {
        gui.Run([&] { DestroyWindow(target); });
        WindowTest::TearDown();
    }
    // Starts a caller thread that duplicates its own handle and sends kAsk with it.
    void StartCaller() {
        caller = std::thread([&] {
            HANDLE self = nullptr;
            // GetCurrentThread returns a pseudo-handle that means whichever thread uses it. Passed
            // on as it is, it would make the GUI thread suspend itself, so a real handle is
            // needed.
            ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                                        0, TRUE, DUPLICATE_SAME_ACCESS));
            // Stored before the send, so the handle is available to the test once a suspension has
            // been counted.
            callerHandle = self;
            SendMessageW(target, kAsk, 0, reinterpret_cast<LPARAM>(self));
            // Read as soon as the send returns: true only if done was set before the caller could
            // go on.
            sawDone = done.load();
            returned = true;
        });
    }
    // Waits until the GUI thread's answer has made `count` suspensions of the caller: on a loaded
    // machine a fixed sleep can end before the caller's message has even been handled.
    bool AwaitSuspensions(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Gives up with false after the deadline, so a missing suspension fails the test instead
        // of hanging it.
        while (suspensions.load() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    CGuiThread gui;
    HWND target = nullptr;
    std::thread caller;
    std::atomic<int> suspensions{0};
    std::atomic<HANDLE> callerHandle{nullptr};
    std::atomic<bool> done{false};
    std::atomic<bool> sawDone{false};
    std::atomic<bool> returned{false};
};

TEST_F(Suspension, ASuspendedSenderDoesNotReturnUntilResumed) {
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != kAsk) return std::nullopt;
        // SuspendThread returns the previous count, so 0 means the caller was not suspended
        // before.
        EXPECT_EQ(SuspendThread(reinterpret_cast<HANDLE>(lParam)), 0u);
        // Raised after the call, so a test that sees the count knows the suspension has been made.
        ++suspensions;
        return 0;
    };
    StartCaller();
    ASSERT_TRUE(AwaitSuspensions(1));
    // Gives a sender that ignored its suspension time to set returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned.load());
    // Must come before the resume, or the caller could read done too early.
    done = true;
    // ResumeThread also returns the previous count: 1 here, so the count falls to 0 and the caller
    // runs.
    gui.Run([&] { EXPECT_EQ(ResumeThread(callerHandle.load()), 1u); });
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(sawDone.load());
    CloseHandle(callerHandle.load());
}

TEST_F(Suspension, AResumeBeforeTheSuspensionTakesHoldIsNotLost) {
    // Suspended and resumed inside the same message: the sender never stops.
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != kAsk) return std::nullopt;
        HANDLE h = reinterpret_cast<HANDLE>(lParam);
        EXPECT_EQ(SuspendThread(h), 0u);
        done = true;
        // The count goes from 0 to 1 and back to 0 before the handler answers.
        EXPECT_EQ(ResumeThread(h), 1u);
        return 0;
    };
    StartCaller();
    // A suspension that outlived its resume would leave this join waiting forever.
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(sawDone.load());
    CloseHandle(callerHandle.load());
}

TEST_F(Suspension, CountsNest) {
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != kAsk) return std::nullopt;
        HANDLE h = reinterpret_cast<HANDLE>(lParam);
        SuspendThread(h);
        SuspendThread(h);
        // Added in one step after both calls, so AwaitSuspensions(2) cannot succeed between them.
        suspensions += 2;
        return 0;
    };
    StartCaller();
    ASSERT_TRUE(AwaitSuspensions(2));
    // The count falls from 2 to 1, which still holds the caller; only the second resume brings it
    // to 0.
    EXPECT_EQ(ResumeThread(callerHandle.load()), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(ResumeThread(callerHandle.load()), 1u);
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(ResumeThread(callerHandle.load()), 0u);  // not suspended any more
    CloseHandle(callerHandle.load());
}

}  // namespace
