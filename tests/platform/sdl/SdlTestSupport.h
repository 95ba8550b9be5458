// Shared fixtures of the display tests: the Xvfb server this executable starts for itself (the
// whole run shows its windows there: CORV_DISPLAY=sdl, DISPLAY=its number), a window class that
// paints a scene and records its messages, a message pump with a deadline, and child processes
// with a deadline of their own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/TestDriver.h"
#include "platform/testing/XServer.h"
#include "platform/win32.h"

extern char** environ;

namespace CorvSdlTest {

using Corv::Platform::CPixelImage;
using Corv::Platform::CTestDriver;
using Corv::Platform::CXServer;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr COLORREF kCircle = RGB(220, 30, 30);
constexpr uint32_t kCirclePixel = 0xDC1E1E, kWhitePixel = 0xFFFFFF;
// The scene: a filled circle in the box (20, 20)-(100, 100) of the client area, "Hello" below it.
constexpr RECT kCircleBox{20, 20, 100, 100};
constexpr POINT kTextAt{20, 120};

inline CXServer& Server() {
    static CXServer* server = new CXServer;
    return *server;
}

inline bool IsChild() {
    return getenv("CORV_TEST_CHILD_ROLE") != nullptr;
}

inline bool IsChildRole(const char* role) {
    const char* value = getenv("CORV_TEST_CHILD_ROLE");
    return value && std::string(value) == role;
}

// Starts Xvfb before the first test and ends it after the last. A child process uses whatever
// display its parent gave it. Several test files of one executable may each register it: the
// first starts the server, the others find it running (two servers would leave the display
// backend and the test's input on different screens).
class CXvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (IsChild() || !Server().Name().empty()) return;
        std::string why;
        if (!CXServer::Available(&why)) GTEST_SKIP() << "display tests skipped: " << why;
        ASSERT_TRUE(Server().Start(kScreenWidth, kScreenHeight, &why)) << why;
        setenv("DISPLAY", Server().Name().c_str(), 1);
        setenv("CORV_DISPLAY", "sdl", 1);
        // Ended after the display backend has closed its windows at exit (its handler is
        // registered later, so it runs first): the server's end is then no loss to report.
        atexit([] { Server().Stop(); });
    }
};

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::mutex& LogLock() {
    static std::mutex lock;
    return lock;
}
inline std::vector<Logged>& LogEntries() {
    static std::vector<Logged> log;
    return log;
}
inline std::vector<Logged> Logs(HWND hwnd, UINT message) {
    std::lock_guard guard(LogLock());
    std::vector<Logged> out;
    for (auto& e : LogEntries()) {
        if (e.hwnd == hwnd && e.message == message) out.push_back(e);
    }
    return out;
}
// Whether the release of the key `vk` has reached one of `windows` (its WM_KEYUP). A test that
// types waits for it: one that stops at the key's character leaves the release on its way to
// whatever window is in front when it comes, the next test's.
inline bool KeyWentUp(std::initializer_list<HWND> windows, WPARAM vk) {
    for (HWND hwnd : windows) {
        for (const Logged& e : Logs(hwnd, WM_KEYUP))
            if (e.wParam == vk) return true;
    }
    return false;
}
inline void ClearLog() {
    std::lock_guard guard(LogLock());
    LogEntries().clear();
}

inline void PaintScene(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HBRUSH brush = CreateSolidBrush(kCircle);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, kCircleBox.left, kCircleBox.top, kCircleBox.right, kCircleBox.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, kTextAt.x, kTextAt.y, L"Hello", 5);
    EndPaint(hwnd, &paint);
}

// Records every message but WM_PAINT's noise; paints the scene; WM_CLOSE is only recorded (the
// test destroys its windows).
inline LRESULT CALLBACK SceneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard guard(LogLock());
        LogEntries().push_back(Logged{hwnd, message, wParam, lParam});
    }
    if (message == WM_PAINT) {
        PaintScene(hwnd);
        return 0;
    }
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline const wchar_t* SceneClass() {
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = SceneProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"CorvSdlScene";
        return RegisterClassExW(&wc) != 0;
    }();
    return registered ? L"CorvSdlScene" : nullptr;
}

inline HWND MakeScene(DWORD style, int x, int y, int width, int height, DWORD exStyle = 0,
                      HMENU menu = nullptr) {
    return CreateWindowExW(exStyle, SceneClass(), L"scene", style, x, y, width, height, nullptr, menu,
                           nullptr, nullptr);
}

// Handles this thread's messages until done() holds; false on timeout. `taken` sees each message
// taken from the queue, before it is dispatched.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000,
                      const std::function<void(const MSG&)>& taken = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (taken) taken(msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Painted, and what it painted on the display.
inline bool ShowAndFlush(HWND hwnd) {
    UpdateWindow(hwnd);
    CTestDriver::WaitIdle();
    return CTestDriver::FlushDisplay(hwnd);
}

inline POINT ClientOnScreen(HWND hwnd, int x = 0, int y = 0) {
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

struct ChildResult {
    int exitCode = -1;  // -1: killed or did not exit normally
    bool timedOut = false;
    std::string output;
};

// Runs the test `filter` of this executable in a child process with CORV_TEST_CHILD_ROLE=role,
// the variables `set` ("NAME=value") and without the variables `unset`, for at most timeoutMs.
// `onLine` sees each line of its output as it comes.
inline ChildResult RunChild(const std::string& filter, const std::string& role,
                            const std::vector<std::string>& set, const std::vector<std::string>& unset,
                            int timeoutMs, const std::function<void(const std::string&)>& onLine = nullptr) {
    ChildResult result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool drop = entry.rfind("CORV_TEST_CHILD_ROLE=", 0) == 0;
        for (auto& name : unset) drop = drop || entry.rfind(name + "=", 0) == 0;
        for (auto& s : set) drop = drop || entry.rfind(s.substr(0, s.find('=') + 1), 0) == 0;
        if (!drop) env.push_back(entry);
    }
    env.push_back("CORV_TEST_CHILD_ROLE=" + role);
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return result;
    std::string exe = "/proc/self/exe", filterArg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        ssize_t n = read(fds[0], buffer, sizeof(buffer));
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            result.output += buffer[i];
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (onLine) onLine(line);
            line.clear();
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace CorvSdlTest
