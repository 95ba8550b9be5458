// Toolkit calls made at once on two threads end, with the interpreter lock in play: a stand-in for
// it is let go and taken back by the platform's blocking hooks, as the Python module does with the
// real one. The first call runs on a thread that holds the stand-in; while it is under way a rival
// calls again and again, from a second thread that holds the stand-in between its waits, or from the
// GUI thread. A toolkit lock held across one of the first call's waits then stops both for good: the
// rival waits for the toolkit lock (holding the stand-in, or keeping the GUI thread from the first
// call's sends) while the first waits for the stand-in or its send.
//
// Each case runs in a fresh process (the panel and the debug window are made once per process); a
// watchdog there turns a deadlock into a failed exit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "options/KeywordConstructors.h"
#include "platform/base/Kernel.h"
#include "tests/platform/user/ChildProcess.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace Corv {
namespace {

using namespace std::chrono_literals;

// ---- The stand-in for the interpreter lock ------------------------------------------------------

std::mutex interpreterLock;
thread_local bool holding = false;
// The thread of the first call: each of its waits lingers with the stand-in let go, so the rival
// gets it and calls while the first call is inside whatever it holds across that wait.
std::atomic<std::thread::id> lingeringThread{};

void* EnterBlocking() {
    if (!holding) return nullptr;
    holding = false;
    interpreterLock.unlock();
    if (std::this_thread::get_id() == lingeringThread.load()) std::this_thread::sleep_for(5ms);
    return &holding;
}

void LeaveBlocking(void* token) {
    if (token == nullptr) return;
    interpreterLock.lock();
    holding = true;
}

void TakeInterpreterLock() {
    interpreterLock.lock();
    holding = true;
}

void LetInterpreterLockGo() {
    holding = false;
    interpreterLock.unlock();
}

// ---- The race -------------------------------------------------------------------------------------

enum class RivalThread { Python, Gui };

// Runs `first` on a thread holding the stand-in while `rival` is called again and again on the
// rival's thread, until the first call has ended (and the rival once more after).
void Race(const std::function<void()>& first, const std::function<void()>& rival, RivalThread where) {
    ASSERT_NE(CCorvane::GetStaticCorvane(), nullptr);
    ASSERT_TRUE(CCorvane::IsReady());
    Platform::SetBlockingCallHooks(EnterBlocking, LeaveBlocking);
    std::atomic<bool> firstDone{false}, rivalStarted{false};
    std::thread rivalThread([&] {
        auto once = [&] {
            if (where == RivalThread::Gui) {
                CCorvane::RunOnGuiThread([&]() -> int64_t {
                    rival();
                    return 0;
                });
                return;
            }
            TakeInterpreterLock();
            rival();
            LetInterpreterLockGo();
        };
        rivalStarted = true;
        while (!firstDone.load()) {
            once();
            std::this_thread::sleep_for(1ms);  // lets the first call take the stand-in back
        }
        once();
    });
    std::thread firstThread([&] {
        while (!rivalStarted.load()) std::this_thread::yield();
        TakeInterpreterLock();
        lingeringThread = std::this_thread::get_id();
        first();
        lingeringThread = std::thread::id{};
        LetInterpreterLockGo();
        firstDone = true;
    });
    firstThread.join();
    rivalThread.join();
    Platform::SetBlockingCallHooks(nullptr, nullptr);
}

// In the child: ends the process with a failure when the race has not ended in time.
void StartWatchdog() {
    std::thread([] {
        std::this_thread::sleep_for(30s);
        fprintf(stderr, "deadlock: the calls on two threads did not end\n");
        fflush(stderr);
        std::_Exit(3);
    }).detach();
}

void ExpectChildEnds(const std::string& test, const char* role) {
    const CorvTest::ChildResult child = CorvTest::RunChild("CallsOnTwoThreads." + test, role);
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

// Runs the test body in a fresh process: once with the rival on a Python thread, once on the GUI
// thread.
#define RACE_TEST(name)                                                                        \
    void name##Body(RivalThread where);                                                        \
    TEST(CallsOnTwoThreads, name) {                                                            \
        if (CorvTest::IsChildRole("python") || CorvTest::IsChildRole("gui")) {                 \
            StartWatchdog();                                                                   \
            name##Body(CorvTest::IsChildRole("gui") ? RivalThread::Gui : RivalThread::Python); \
            return;                                                                            \
        }                                                                                      \
        ExpectChildEnds(#name, "python");                                                      \
        ExpectChildEnds(#name, "gui");                                                         \
    }                                                                                          \
    void name##Body(RivalThread where)

// ---- The cases --------------------------------------------------------------------------------------

RACE_TEST(PleaseWaitWindowOpenedWhileAnotherCallChangesIt) {
    int round = 0;
    Race(
        [] {
            for (int i = 0; i < 5; ++i) CCorvane::PleaseWaitWindow("working", kw::ProgressBar(true));
        },
        [&round] {
            switch (round++ % 3) {
                case 0:
                    CCorvane::ClosePleaseWait();
                    break;
                case 1:
                    CCorvane::PleaseWaitSetProgress(50);
                    break;
                default:
                    CCorvane::PleaseWaitCanceled();
                    break;
            }
        },
        where);
    CCorvane::PleaseWaitWindow("last", kw::ProgressBar(true));
    CWindow* window = CCorvane::GetStaticCorvane()->dialogs.PleaseWaitWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
}

RACE_TEST(DevPanelMadeOnceWhileAnotherThreadAsksForIt) {
    CDevControls* seen = nullptr;
    Race([] { EXPECT_TRUE(CCorvane::EnsureDevWindow()); },
         [&seen] {
             if (CCorvane::EnsureDevWindow()) seen = CCorvane::GetStaticCorvane()->devControls;
         },
         where);
    CDevControls* panel = CCorvane::GetStaticCorvane()->devControls;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(seen, panel);  // one panel, whoever asked
}

RACE_TEST(DevTextRowsMeasuredOnTwoPanelsAtOnce) {
    CDevControls* second = CCorvane::NewDevWindow();
    ASSERT_TRUE(CCorvane::EnsureDevWindow());
    CWindow* row = nullptr;
    Race([&row] { row = CCorvane::DevText(0, "a row that is measured"); },
         [second] { second->AddText(0, "another row"); }, where);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isValid());
}

RACE_TEST(DebugWindowStartedWhileAnotherThreadWritesToIt) {
    Race([] { EXPECT_TRUE(CCorvane::DebugWrite("first\n")); }, [] { CCorvane::DebugWrite("rival\n"); },
         where);
    EXPECT_TRUE(CCorvane::GetStaticCorvane()->processWindow->IsStarted());
}

}  // namespace
}  // namespace Corv
