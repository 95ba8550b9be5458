// Shared fixtures of the window-manager tests: a window class that records every message it gets
// (and lets a test answer some), and a GUI thread that runs its own message loop.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace CorvTest {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CMessageLog {
public:
    void Add(const LoggedMessage& m) {
        std::lock_guard guard(m_lock);
        m_entries.push_back(m);
    }
    std::vector<LoggedMessage> All() {
        std::lock_guard guard(m_lock);
        return m_entries;
    }
    // The messages of one window (or of every window) among `interesting` (empty: all), in order.
    std::vector<UINT> Messages(HWND hwnd = nullptr, const std::vector<UINT>& interesting = {}) {
        std::vector<UINT> out;
        for (auto& e : All()) {
            if (hwnd && e.hwnd != hwnd) continue;
            if (!interesting.empty() &&
                std::find(interesting.begin(), interesting.end(), e.message) == interesting.end()) {
                continue;
            }
            out.push_back(e.message);
        }
        return out;
    }
    std::vector<LoggedMessage> Of(HWND hwnd, UINT message) {
        std::vector<LoggedMessage> out;
        for (auto& e : All()) {
            if (e.hwnd == hwnd && e.message == message) out.push_back(e);
        }
        return out;
    }
    void Clear() {
        std::lock_guard guard(m_lock);
        m_entries.clear();
    }

private:
    std::mutex m_lock;
    std::vector<LoggedMessage> m_entries;
};

inline CMessageLog& Log() {
    static CMessageLog log;
    return log;
}

// A test's own answers: return a value to answer a message instead of DefWindowProcW.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Answer& Answers() {
    static Answer answer;
    return answer;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().Add(LoggedMessage{hwnd, message, wParam, lParam});
    if (Answers()) {
        if (auto result = Answers()(hwnd, message, wParam, lParam)) return *result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers (once) and returns the recording class; `dblclks` gives the CS_DBLCLKS variant.
inline LPCWSTR RecorderClass(bool dblclks = false) {
    static bool registered = [] {
        for (int i = 0; i < 2; ++i) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.style = i ? CS_DBLCLKS : 0;
            wc.lpfnWndProc = RecordingProc;
            wc.cbWndExtra = 16;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = i ? L"CorvTestRecorderDbl" : L"CorvTestRecorder";
            if (!RegisterClassExW(&wc)) return false;
        }
        return true;
    }();
    EXPECT_TRUE(registered);
    return dblclks ? L"CorvTestRecorderDbl" : L"CorvTestRecorder";
}

inline HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 100, int y = 100, int w = 300,
                       int h = 200, HWND parent = nullptr, DWORD exStyle = 0, bool dblclks = false) {
    return CreateWindowExW(exStyle, RecorderClass(dblclks), L"test", style, x, y, w, h, parent, nullptr,
                           nullptr, nullptr);
}

// Paints the whole client area of a window in one colour, as its program would.
inline void Fill(HWND hwnd, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, 4000, 4000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Pumps the calling thread's queue until it is empty.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Base fixture: a clean log and no answers before each test; windows made by the test destroyed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecorderClass();
        Log().Clear();
        Answers() = nullptr;
    }
    void TearDown() override {
        Answers() = nullptr;
        for (HWND h : m_windows) {
            if (IsWindow(h)) DestroyWindow(h);
        }
        Pump();
        ReleaseCapture();
        Log().Clear();
    }
    HWND Make(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 100, int y = 100, int w = 300,
              int h = 200, HWND parent = nullptr, DWORD exStyle = 0, bool dblclks = false) {
        HWND hwnd = MakeWindow(style, x, y, w, h, parent, exStyle, dblclks);
        EXPECT_NE(hwnd, nullptr);
        m_windows.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> m_windows;
};

// A thread with its own window and message loop. Run() executes a function on it (through a
// cross-thread send), so tests can create windows there and act as its code would.
class CGuiThread {
public:
    CGuiThread() {
        m_thread = std::thread([this] {
            static bool registered = [] {
                WNDCLASSEXW wc{};
                wc.cbSize = sizeof(wc);
                wc.lpfnWndProc = &CGuiThread::Proc;
                wc.lpszClassName = L"CorvTestGuiThread";
                return RegisterClassExW(&wc) != 0;
            }();
            (void)registered;
            m_hwnd.store(CreateWindowExW(0, L"CorvTestGuiThread", L"gui", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr));
            m_ready.store(true);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            m_exitCode.store(static_cast<int>(msg.wParam));
            if (IsWindow(m_hwnd.load())) DestroyWindow(m_hwnd.load());
        });
        while (!m_ready.load()) std::this_thread::yield();
    }
    ~CGuiThread() { Stop(); }
    void Stop() {
        if (!m_thread.joinable()) return;
        Run([] { PostQuitMessage(0); });
        m_thread.join();
    }
    HWND Hwnd() const { return m_hwnd.load(); }
    void Run(const std::function<void()>& fn) {
        SendMessageW(m_hwnd.load(), WM_APP, 0, reinterpret_cast<LPARAM>(&fn));
    }
    template <class T>
    T Call(const std::function<T()>& fn) {
        T result{};
        Run([&] { result = fn(); });
        return result;
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            (*reinterpret_cast<const std::function<void()>*>(lParam))();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    std::thread m_thread;
    std::atomic<HWND> m_hwnd{nullptr};
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_exitCode{0};
};

}  // namespace CorvTest
