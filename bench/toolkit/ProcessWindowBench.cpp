// 100,000 debug lines written to the process window through the toolkit's debug function, until
// the window has drawn the last of them; meanwhile a second thread keeps asking the window thread
// for an answer, as input would, and the slowest answer is reported (counter "slowest_answer_ms").
// Goal: under 200 ms for the lines, and the window answering throughout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 100000;

// Round trips to the window thread (WM_NULL), timed, until told to stop; the slowest in ms.
class ResponseProbe {
public:
    explicit ResponseProbe(HWND hwnd)
        : m_thread([this, hwnd] {
              while (!m_stop.load()) {
                  auto start = Clock::now();
                  SendMessageW(hwnd, WM_NULL, 0, 0);
                  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                  m_slowest = std::max(m_slowest.load(), ms);
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          }) {}
    double Stop() {
        m_stop = true;
        m_thread.join();
        return m_slowest.load();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_slowest{0};
    std::thread m_thread;
};

void BM_ProcessWindow100kLines(benchmark::State& state) {
    Corv::CCorvane::DebugWrite("{g}process window benchmark{/}\n");
    Corv::CProcessWindow* window = Corv::CCorvane::Current()->processWindow;
    HWND hwnd = window->Window();
    Corv::Platform::CTestDriver::WaitIdle();
    double slowest = 0;
    char line[96];
    for (auto _ : state) {
        ResponseProbe probe(hwnd);
        for (int i = 0; i < kLines; ++i) {
            snprintf(line, sizeof line, "line {y}%d{/} of the run: value {c}%d{/}\tdone\n", i, i * 7);
            Corv::CCorvane::DebugWrite(line);
        }
        Corv::Platform::CTestDriver::WaitIdle();  // until the last repaint is on the screen
        slowest = std::max(slowest, probe.Stop());
    }
    state.counters["slowest_answer_ms"] = slowest;
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessWindow100kLines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
