/*
 * Checks the path of a key press: low-level hooks first, then the message queue, accelerators and
 * character translation. Keys are injected through CTestDriver, and the fixture's windows log what
 * finally reaches them. The hook functions are plain functions, so they record into globals that
 * the test clears before installing them. The break path can end the process, so it runs in child
 * processes that start this same test under a role, and the parent judges them by exit code and
 * output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/user/ChildProcess.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Keys : public WindowTest {
protected:
    // The loop of the GUI thread: accelerators first, then translation and dispatch.
    void RunLoop(HACCEL table) {
        MSG msg;
        // PeekMessageW returns false on an empty queue, so the loop ends once the injected keys
        // are used up instead of waiting for more.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A key taken by the table skips translation and dispatch, which is why no WM_CHAR
            // follows the command.
            if (table && TranslateAcceleratorW(msg.hwnd, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

TEST_F(Keys, AcceleratorsMatchCharactersAndVirtualKeys) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    // The first entry has no FVIRTKEY, so 3 is a character code: it matches the WM_CHAR that
    // TranslateMessage makes from Ctrl+C, one round of the loop later. The second entry matches
    // the key press of S itself.
    ACCEL entries[] = {{FCONTROL | FNOINVERT, 3, 6021}, {FVIRTKEY | FCONTROL, 'S', 100}};
    HACCEL table = CreateAcceleratorTableA(entries, 2);
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* what;
        std::vector<UINT> keys;  // pressed in order, released in reverse
        bool useTable;
        WPARAM command;    // 0: none expected
        WPARAM character;  // the WM_CHAR that reaches the window (0: none)
    };
    // The 1 in the high word of the expected command marks it as coming from an accelerator.
    const Case cases[] = {
        {"Ctrl+C is character 3, turned into the break command",
         {VK_CONTROL, 'C'},
         true,
         MAKEWPARAM(6021, 1),
         0},
        {"without the table character 3 is ordinary", {VK_CONTROL, 'C'}, false, 0, 3},
        {"Ctrl+Break is character 3 too", {VK_CONTROL, VK_CANCEL}, true, MAKEWPARAM(6021, 1), 0},
        {"a virtual-key entry with its modifier", {VK_CONTROL, 'S'}, true, MAKEWPARAM(100, 1), 0},
        {"the same key without the modifier", {'S'}, true, 0, 's'},
    };
    for (const Case& c : cases) {
        Log().Clear();
        for (UINT vk : c.keys) CTestDriver::KeyDown(vk);
        // Releasing in reverse order lets Ctrl go last, and leaves no modifier held for the next
        // case, which matters for the plain S.
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) CTestDriver::KeyUp(*it);
        RunLoop(c.useTable ? table : nullptr);
        auto commands = Log().Of(hwnd, WM_COMMAND);
        auto chars = Log().Of(hwnd, WM_CHAR);
        EXPECT_EQ(commands.size(), c.command ? 1u : 0u) << c.what;
        if (c.command && !commands.empty()) {
            EXPECT_EQ(commands[0].wParam, c.command) << c.what;
        }
        EXPECT_EQ(chars.size(), c.character ? 1u : 0u) << c.what;
        if (c.character && !chars.empty()) {
            EXPECT_EQ(chars[0].wParam, c.character) << c.what;
        }
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

std::vector<std::pair<DWORD, DWORD>> g_seen;  // vkCode, flags
std::vector<int> g_order;

LRESULT OlderHook(int code, WPARAM wParam, LPARAM lParam) {
    g_order.push_back(1);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT NewerHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* event = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
    g_seen.emplace_back(event->vkCode, event->flags);
    g_order.push_back(2);
    // Returning non-zero without calling the next hook keeps B from the older hook and from the
    // queue.
    if (event->vkCode == 'B') return 1;  // swallowed
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Keys, LowLevelHooksSeeKeysBeforeTheyAreQueuedAndMaySwallowThem) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    g_seen.clear();
    g_order.clear();
    HHOOK older = SetWindowsHookExA(WH_KEYBOARD_LL, OlderHook, nullptr, 0);
    HHOOK newer = SetWindowsHookExA(WH_KEYBOARD_LL, NewerHook, nullptr, 0);
    ASSERT_TRUE(older && newer);
    // Injected from another thread: the hooks still run here, on the thread that installed them.
    std::thread injector([] {
        CTestDriver::PressKey('A');
        CTestDriver::PressKey('B');
    });
    // Two presses and two releases make four events. Peeking gives this thread the chance to run
    // its hooks, and PM_NOREMOVE leaves the queued messages for Pump below.
    while (g_seen.size() < 4) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    injector.join();
    EXPECT_EQ(g_seen,
              (std::vector<std::pair<DWORD, DWORD>>{{'A', 0}, {'A', LLKHF_UP}, {'B', 0}, {'B', LLKHF_UP}}));
    EXPECT_EQ(g_order, (std::vector<int>{2, 1, 2, 1, 2, 2}));  // newest first; B stops at the newest
    Pump();
    auto downs = Log().Of(hwnd, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_TRUE(UnhookWindowsHookEx(newer));
    EXPECT_TRUE(UnhookWindowsHookEx(older));
    // The handle was removed on the line before, so a second removal fails.
    EXPECT_FALSE(UnhookWindowsHookEx(older));
}

// ---- The break path, in child processes ----

LRESULT BreakKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* event = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
    // 0x43 is the virtual key of C, so the hook acts on C while Ctrl is down.
    if (code >= 0 && event && event->vkCode == 0x43 && GetAsyncKeyState(VK_CONTROL)) {
        printf("\nProgram Break (Control-C Pressed).  Program Terminated.\n");
        // In the child stdout is a pipe and so buffered. Nothing flushes it here, yet the parent
        // looks for the text, so TerminateProcess is expected to write it out.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The child: a window and the hook on this thread, the event from elsewhere, then a message loop.
void RunBreakChild(bool installHook, void (*trigger)()) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    if (installHook) SetWindowsHookExA(WH_KEYBOARD_LL, BreakKeyHook, nullptr, 0);
    std::thread(trigger).detach();
    // Without this timer a trigger that ends nothing would leave the child waiting for ever and
    // the parent blocked on its output.
    SetTimer(hwnd, 1, 500, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) _exit(0);  // nothing ended the process
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Both ways out leave by _exit, so control does not return to the test body, which would start
    // children of its own.
    _exit(0);
}

TEST(BreakPath, SigintAndInjectedCtrlCRunTheHookThatEndsTheProcess) {
    // In a child one of these roles matches and the call does not return. In the normal run none
    // matches and the parent part below starts the children.
    if (IsChildRole("sigint")) RunBreakChild(true, [] { CTestDriver::RaiseSigint(); });
    if (IsChildRole("ctrl-c")) RunBreakChild(true, [] { CTestDriver::PressCtrlC(); });
    if (IsChildRole("ctrl-x")) {
        RunBreakChild(true, [] {
            CTestDriver::KeyDown(VK_CONTROL);
            CTestDriver::PressKey('X');
            CTestDriver::KeyUp(VK_CONTROL);
        });
    }
    if (IsChildRole("no-hook")) RunBreakChild(false, [] { CTestDriver::RaiseSigint(); });
    const char* filter = "BreakPath.SigintAndInjectedCtrlCRunTheHookThatEndsTheProcess";
    const std::string message = "\nProgram Break (Control-C Pressed).  Program Terminated.\n";
    for (const char* role : {"sigint", "ctrl-c"}) {
        auto child = RunChild(filter, role);
        // An exit status keeps the low eight bits, so -1 arrives as 255.
        EXPECT_EQ(child.exitCode, 255) << role << child.output;
        EXPECT_NE(child.output.find(message), std::string::npos) << role << child.output;
    }
    auto other = RunChild(filter, "ctrl-x");  // Ctrl with another key is passed on
    EXPECT_EQ(other.exitCode, 0) << other.output;
    auto plain = RunChild(filter, "no-hook");  // without a hook SIGINT keeps its default action
    // -1 is what RunChild reports for a process that did not exit normally, here one ended by the
    // signal.
    EXPECT_EQ(plain.exitCode, -1) << plain.output;
    EXPECT_EQ(plain.output.find("Program Break"), std::string::npos);
}

}  // namespace
