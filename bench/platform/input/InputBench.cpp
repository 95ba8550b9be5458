// Latency of injected mouse input, from the injection until the window procedure has the message,
// for a window whose thread sleeps in GetMessageW between events (as a GUI thread waiting for the
// user does). The reference is a message posted to the same window: one wake-up of that thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

namespace {

using Corv::Platform::CTestDriver;
using Clock = std::chrono::steady_clock;

std::atomic<int> g_seen{0};
std::atomic<int64_t> g_seenAt{0};
std::atomic<UINT> g_watched{0};

LRESULT TimingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_watched.load()) {
        g_seenAt = Clock::now().time_since_epoch().count();
        g_seen.fetch_add(1);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A visible window at (100, 100) owned by a thread of its own that runs a message loop.
class CWindowThread {
public:
    CWindowThread() {
        m_thread = std::thread([this] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = TimingProc;
            wc.lpszClassName = L"CorvInputBench";
            RegisterClassW(&wc);
            HWND hwnd = CreateWindowExW(0, L"CorvInputBench", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                                        nullptr, nullptr, nullptr, nullptr);
            m_hwnd = hwnd;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
            DestroyWindow(hwnd);
        });
        while (!m_hwnd.load()) std::this_thread::yield();
        CTestDriver::WaitIdle();
    }
    ~CWindowThread() {
        PostMessageW(m_hwnd.load(), WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_hwnd.load(); }

private:
    std::atomic<HWND> m_hwnd{nullptr};
    std::thread m_thread;
};

// Times `deliver` until the window procedure sees `watched`; `after` runs untimed (the release of
// a press). Sleeping first lets the window's thread go back to waiting.
template <typename Deliver, typename After>
void TimeUntilHandled(benchmark::State& state, UINT watched, Deliver deliver, After after) {
    CWindowThread window;
    g_watched = watched;
    int expected = g_seen.load();
    int step = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int64_t start = Clock::now().time_since_epoch().count();
        deliver(window.Window(), step++);
        ++expected;
        while (g_seen.load() < expected) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(g_seenAt.load() - start) * 1e-9);
        after();
    }
    g_watched = 0;
}

void BM_PostedMessageToProcedure(benchmark::State& state) {
    TimeUntilHandled(
        state, WM_APP, [](HWND hwnd, int) { PostMessageW(hwnd, WM_APP, 0, 0); }, [] {});
}
BENCHMARK(BM_PostedMessageToProcedure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_InjectedMoveToProcedure(benchmark::State& state) {
    TimeUntilHandled(
        state, WM_MOUSEMOVE, [](HWND, int step) { CTestDriver::MoveMouse(120 + step % 2 * 10, 130); }, [] {});
}
BENCHMARK(BM_InjectedMoveToProcedure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_InjectedPressToProcedure(benchmark::State& state) {
    CTestDriver::MoveMouse(130, 130);
    TimeUntilHandled(
        state, WM_LBUTTONDOWN, [](HWND, int) { CTestDriver::MouseDown(); },
        [] {
            CTestDriver::MouseUp();
            CTestDriver::WaitIdle();
        });
}
BENCHMARK(BM_InjectedPressToProcedure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
