// Events, close requests and waiting: waits that end on input and close requests injected by the
// driver, the first-call and closing rules of GetEvent, the error boxes, the close switches, the
// close target of quick-form windows and notifications between windows.
#include <atomic>
#include <chrono>
#include <thread>

#include "../WindowTestSupport.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

bool WaitReturns(const std::atomic<bool>& done, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (done.load()) return true;
        Sleep(5);
    }
    return done.load();
}

// Nothing pending from here on: the next wait blocks until a new event. The pointer goes off every
// test window first, so no move over a window raises one meanwhile.
void DrainEvents() {
    CTestDriver::MoveMouse(2, 2);
    CTestDriver::WaitIdle();
    Host()->GetEngine()->Windows().Events().TakePending();
}

// Runs WaitforEvent on its own thread. A waiter still blocked when the test ends (after a failed
// check) is woken with events until it returns, so the test never hangs.
class Waiter {
public:
    explicit Waiter(CWindow* window)
        : m_hwnd(window->GetWindowHandle()), m_thread([this, window] {
              result = window->WaitforEvent();
              done = true;
          }) {}
    ~Waiter() {
        while (!done.load()) {
            Host()->GetEngine()->Windows().RaiseEvent(0, m_hwnd, nullptr);
            Sleep(5);
        }
        m_thread.join();
    }
    std::atomic<bool> done{false};
    std::atomic<int32_t> result{-1};

private:
    HWND m_hwnd;
    std::thread m_thread;
};

class NotifyHandler : public CWindowHandler {
public:
    std::atomic<int> notes{0};
    std::atomic<int> lastCode{0};
    std::atomic<CWindow*> lastSender{nullptr};
    int OnNotify(CWindow* sender, int value) override {
        lastSender = sender;
        lastCode = value;
        notes.fetch_add(1);
        return kHandlerNormal;
    }
};

class Events : public WindowTest {};

TEST_F(Events, FirstGetEventReturnsAtOnceAndLeavesTheResult) {
    CWindow* w = Open();
    DrainEvents();
    int32_t result = 77;
    EXPECT_TRUE(w->GetEvent(&result));
    EXPECT_EQ(result, 77);
}

TEST_F(Events, WaitforEventReturnsOnAnInjectedClick) {
    CWindow* w = Open();
    DrainEvents();
    Waiter waiter(w);
    EXPECT_FALSE(WaitReturns(waiter.done, 100));
    CTestDriver::Click(w->GetWindowHandle(), 30, 40);
    ASSERT_TRUE(WaitReturns(waiter.done, 3000));
    EXPECT_EQ(waiter.result.load(), 0);
    CTestDriver::WaitIdle();  // the wait may end on the move before the press is handled
    EXPECT_TRUE(w->MouseClicked(0));
}

TEST_F(Events, CloseRequestsWakeTheWaiterWithTheRightResult) {
    CWindow* a = Open();
    CWindow* b = Open();
    DrainEvents();
    {
        Waiter waiter(a);
        EXPECT_FALSE(WaitReturns(waiter.done, 50));
        ASSERT_TRUE(CTestDriver::ClickFrameButton(b->GetWindowHandle(), HTCLOSE));
        ASSERT_TRUE(WaitReturns(waiter.done, 3000));
        EXPECT_EQ(waiter.result.load(), 0);  // another window closes; this one does not
    }
    EXPECT_TRUE(b->WindowClosing());
    EXPECT_FALSE(a->WindowClosing());
    ShowWindow(b->GetWindowHandle(), SW_HIDE);  // b lies over a: the user reaches a's frame again
    DrainEvents();
    {
        Waiter waiter(a);
        EXPECT_FALSE(WaitReturns(waiter.done, 50));
        ASSERT_TRUE(CTestDriver::ClickFrameButton(a->GetWindowHandle(), HTCLOSE));
        ASSERT_TRUE(WaitReturns(waiter.done, 3000));
        EXPECT_EQ(waiter.result.load(), 5);
    }
}

TEST_F(Events, WaitforCloseReturnsItsValueOnceTheUserCloses) {
    CWindow* w = Open();
    DrainEvents();
    std::atomic<bool> done{false};
    std::atomic<int32_t> value{0};
    std::thread waiter([&] {
        value = w->WaitforClose(123);
        done = true;
    });
    EXPECT_FALSE(WaitReturns(done, 100));
    CTestDriver::ClickFrameButton(w->GetWindowHandle(), HTCLOSE);
    EXPECT_TRUE(WaitReturns(done, 3000));
    waiter.join();
    EXPECT_EQ(value.load(), 123);
    EXPECT_EQ(w->WaitforClose(9), 9);  // already closing: at once
}

TEST_F(Events, UnusableAndVanishedWindows) {
    CTestDriver::ResetMessageBoxes();
    CWindow* closed = Open();
    closed->GetEvent();  // the first call returns at once
    closed->CloseWindow();
    EXPECT_EQ(closed->WaitforEvent(), 4);
    int32_t result = 0;
    EXPECT_TRUE(closed->GetEvent(&result));
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(CTestDriver::MessageBoxes().empty());  // no message for an unusable window

    // The engine record vanishes under a usable window: the first box on every call.
    CWindow* vanished = Open();
    ASSERT_TRUE(vanished->GetEngine()->Windows().DeleteControl(vanished->GetWindowData()->Record()));
    EXPECT_EQ(vanished->WaitforEvent(), 4);
    EXPECT_EQ(vanished->WaitforEvent(), 4);
    const auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, L"CCorvWin -- WaitforEvent Error");
    EXPECT_NE(boxes[0].text.find(L"either not a window, empty, or has been deleted by a processs."),
              std::wstring::npos);
}

TEST_F(Events, AClosingWindowNeverBlocksGetEventAndSlowsDownAfter2000Calls) {
    CWindow* w = Open();
    w->GetEvent();
    w->SetCloseRequest(true);
    const auto start = std::chrono::steady_clock::now();
    for (int call = 1; call <= 2001; ++call) ASSERT_FALSE(w->GetEvent());
    const auto fast = std::chrono::steady_clock::now() - start;
    EXPECT_LT(fast, std::chrono::seconds(20));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(w->GetEvent());  // the 2002nd
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(95));
}

TEST_F(Events, CloseSwitches) {
    CWindow* w = Open();
    HWND hwnd = w->GetWindowHandle();

    // Keep-open: a user close only records the press.
    EXPECT_TRUE(w->KeepOpenOnClose(true));
    ASSERT_TRUE(CTestDriver::ClickFrameButton(hwnd, HTCLOSE));
    EXPECT_FALSE(w->WindowClosing());
    EXPECT_TRUE(w->CloseButtonPressed(true));
    EXPECT_TRUE(w->CloseButtonPressed(true));  // peek keeps it
    EXPECT_TRUE(w->CloseButtonPressed(false));
    EXPECT_FALSE(w->CloseButtonPressed(false));
    EXPECT_TRUE(IsWindowVisible(hwnd));

    // Without keep-open the request is read once by CloseRequested. (This close comes through the
    // system menu: a second press on the close box this soon would be a double click.)
    EXPECT_TRUE(w->KeepOpenOnClose(false));
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_CLOSE));
    EXPECT_TRUE(w->WindowClosing());
    EXPECT_TRUE(w->CloseRequested());
    EXPECT_FALSE(w->CloseRequested());

    // The program's own switch acts as a user close: the window closes and the close button reads
    // as pressed (with keep-open too, which only a user close respects; the switch closes anyway).
    uint8_t external = 0;
    w->GetWindowData()->CloseState().SetExternalFlag(&external);
    w->CloseButtonPressed(false);  // the close above pressed it
    for (bool keepOpen : {false, true}) {
        SCOPED_TRACE(keepOpen);
        external = 0;
        EXPECT_TRUE(w->KeepOpenOnClose(keepOpen));
        EXPECT_FALSE(w->CloseButtonPressed(true));
        EXPECT_TRUE(w->SetCloseRequest(true));
        EXPECT_TRUE(w->WindowClosing());
        EXPECT_TRUE(w->CloseButtonPressed(false));
        EXPECT_EQ(external, 1);
        EXPECT_TRUE(w->ClearCloseRequest());
        EXPECT_FALSE(w->WindowClosing());
    }
    w->GetWindowData()->CloseState().SetExternalFlag(nullptr);
}

// CloseRequested reads and clears in one step: with two threads asking, each request is reported
// exactly once, however the asks and the request fall.
TEST_F(Events, EachCloseRequestIsReportedToOneReaderOnce) {
    CWindow* w = Open();
    constexpr int kRequests = 3000;
    std::atomic<int> reported{0};
    std::atomic<bool> stop{false};
    auto reader = [&] {
        while (!stop.load())
            if (w->CloseRequested()) ++reported;
    };
    std::thread first(reader), second(reader);
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(w->SetCloseRequest(true));
        while (w->WindowClosing()) std::this_thread::yield();  // taken by a reader
    }
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(reported.load(), kRequests);
    EXPECT_FALSE(w->CloseRequested());
}

TEST_F(Events, QuickFormWindowsAskTheirParent) {
    CWindow* parent = Open();
    CWindow* member = parent->ChildWindow(10, 10, 60, 40);
    CWindow* orphan = Open();
    ASSERT_TRUE(member->isValid());
    member->GetExtras()->kind = WindowExtras::kInQuickForm;
    orphan->GetExtras()->kind = WindowExtras::kInQuickForm;

    EXPECT_TRUE(member->SetCloseRequest(true));
    EXPECT_TRUE(parent->WindowClosing());
    EXPECT_TRUE(member->WindowClosing());
    EXPECT_TRUE(member->CloseRequested());
    EXPECT_FALSE(parent->WindowClosing());

    EXPECT_FALSE(orphan->SetCloseRequest(true));
    EXPECT_FALSE(orphan->WindowClosing());
}

// A quick-form window held by a caller's call (as a console input holds it) keeps asking its
// parent while the GUI thread destroys the parent, which goes first (freed at once) and takes the
// held window along: the questions never reach the freed parent (the sanitizer builds check).
TEST_F(Events, AHeldQuickFormWindowAsksItsParentWhileBothAreDestroyed) {
    for (int round = 0; round < 60; ++round) {
        CWindow* parent = Open();
        CWindow* member = parent->ChildWindow(10, 10, 60, 40);
        ASSERT_TRUE(member->isValid());
        member->GetExtras()->kind = WindowExtras::kInQuickForm;
        const auto alive = member->GetLiveToken();
        std::atomic<bool> holding{false};
        std::thread caller([&] {
            CWindow::CHold hold(*member);
            holding = true;
            while (alive->load()) {
                member->WindowClosing();
                member->CloseButtonPressed(true);
                member->ClearCloseRequest();
            }
        });
        while (!holding.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(20 * (round % 10)));
        DestroyEngineWindow(parent->GetWindowHandle());
        caller.join();
    }
}

TEST_F(Events, NotificationsReachTheTargetsHandler) {
    CWindow* sender = Open();
    CWindow* target = Open();
    NotifyHandler handler;
    ASSERT_TRUE(target->SetWindowHandler2(&handler, nullptr));

    EXPECT_FALSE(sender->SendNotify(nullptr, nullptr, 5));
    EXPECT_TRUE(sender->SendNotify(target, nullptr, 5));
    EXPECT_EQ(handler.notes.load(), 1);  // sent: handled before the call returns
    EXPECT_EQ(handler.lastCode.load(), 5);
    EXPECT_EQ(handler.lastSender.load(), sender);

    EXPECT_TRUE(sender->PostNotify(target->GetWindowHandle(), target, 6));
    EXPECT_TRUE(sender->PostNotify(target->GetWindowHandle(), nullptr, 7));  // its own copy each
    CTestDriver::WaitIdle();
    EXPECT_EQ(handler.notes.load(), 3);
    EXPECT_EQ(handler.lastCode.load(), 7);

    DrainEvents();
    Waiter waiter(target);
    EXPECT_FALSE(WaitReturns(waiter.done, 50));
    EXPECT_TRUE(sender->WakeEventLoop(target));
    EXPECT_TRUE(WaitReturns(waiter.done, 3000));
    target->SetWindowHandler2(nullptr, nullptr);
}

}  // namespace
}  // namespace CorvTest
