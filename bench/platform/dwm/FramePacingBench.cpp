// DwmFlush against the frame clock on CLOCK_MONOTONIC, at 60 Hz and at a set period of 5 ms: the
// time between the returns of consecutive flushes (the reported time, about one period), and how
// late each flush returned after its frame (late_us, the wake-up delay of the waiting thread).
// Wall-clock figures that depend on how busy the machine is; the tests check the pacing on the
// clock's virtual time instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/dwm/Dwm.h"
#include "platform/dwm/FrameClock.h"

namespace {

using Corv::Platform::CFrameClock;

void BM_DwmFlushInterval(benchmark::State& state) {
    CFrameClock& clock = CFrameClock::Instance();
    const int64_t period = state.range(0);
    if (!clock.SetPeriodMicroseconds(period)) {
        state.SkipWithError("period refused");
        return;
    }
    DwmFlush();
    auto last = std::chrono::steady_clock::now();
    int64_t lateUs = 0;
    for (auto _ : state) {
        const int64_t frame = (clock.NowMicroseconds() / period + 1) * period;
        DwmFlush();
        lateUs += clock.NowMicroseconds() - frame;
        const auto now = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    state.counters["late_us"] =
        benchmark::Counter(static_cast<double>(lateUs), benchmark::Counter::kAvgIterations);
    clock.SetPeriodMicroseconds(CFrameClock::kDefaultPeriodUs);
}
BENCHMARK(BM_DwmFlushInterval)
    ->Arg(CFrameClock::kDefaultPeriodUs)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
