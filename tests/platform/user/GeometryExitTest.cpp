// A program may end while another thread still reorders windows (the display's input thread
// activates the window pressed as the interpreter exits): the process must end cleanly, whatever
// static destructors have run by then.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/user/WindowTestSupport.h"
#include "tests/platform/user/ChildProcess.h"

namespace {

constexpr const char* kRole = "reorder-at-exit";

TEST(GeometryExit, AProcessEndingWhileAThreadReordersWindowsExitsCleanly) {
    if (CorvTest::IsChildRole(kRole)) {
        // Registered before anything the thread uses is made, so it runs after their destructors:
        // the thread goes on moving windows for a while with every static object of the process
        // gone, as it may when the exit is slow.
        std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        std::atomic<int> moves{0};
        // An owner and the window it owns brought to the top in turn: each move is a pass that
        // keeps the owned window above its owner, while the main thread runs the exit handlers.
        // A class of its own that keeps nothing: the test's recording class logs into a vector the
        // exit handlers free.
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CorvTestReorderAtExit";
        ASSERT_TRUE(RegisterClassExW(&wc));
        std::thread([&moves] {
            auto make = [](HWND owner) {
                return CreateWindowExW(0, L"CorvTestReorderAtExit", L"", WS_POPUP | WS_VISIBLE, 100, 100, 100,
                                       100, owner, nullptr, nullptr, nullptr);
            };
            HWND owner = make(nullptr);
            HWND owned = make(owner);
            for (int i = 0;; ++i) {
                SetWindowPos(i % 2 ? owner : owned, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                moves.fetch_add(1);
            }
        }).detach();
        while (moves.load() < 200) std::this_thread::yield();
        std::exit(0);
    }
    for (int run = 0; run < 8; ++run) {
        CorvTest::ChildResult child = CorvTest::RunChild("GeometryExit.*", kRole, {"MALLOC_PERTURB_=165"});
        ASSERT_EQ(child.exitCode, 0) << "run " << run << ":\n" << child.output;
    }
}

}  // namespace
