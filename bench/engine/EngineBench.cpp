// Start-up to ready, window creation through message 1046, and raise-to-woken-waiter latency.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "engine/EngineMessage.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;

namespace {

CWinEngine* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

// The first iteration pays the start-up; the process keeps the toolkit afterwards, so this is
// measured once.
void BM_StartupToReady(benchmark::State& state) {
    for (auto _ : state) {
        int32_t start = Platform::ClockMs();
        Engine();
        state.counters["startup_ms"] = Platform::ClockMs() - start;
    }
}
BENCHMARK(BM_StartupToReady)->Iterations(1);

void BM_CreateWindow(benchmark::State& state) {
    CWinEngine* engine = Engine();
    for (auto _ : state) {
        int32_t number = engine->CreateWindowFromOptions(1, 0, 0, 200, 150, "bench", "hidden");
        state.PauseTiming();
        CRecordPin record = engine->FindControl(number - 1);
        HWND hwnd = record ? record->handle : nullptr;
        record.Release();
        SendMessageW(engine->statusWindow, kEngineMessage, kSubDestroyWindow, reinterpret_cast<LPARAM>(hwnd));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateWindow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaiseToWokenWaiter(benchmark::State& state) {
    CWinEngine* engine = Engine();
    int32_t number = engine->CreateWindowFromOptions(1, 0, 0, 50, 50, "bench", "hidden");
    HWND hwnd = nullptr;
    if (CRecordPin record = engine->FindControl(number - 1)) hwnd = record->handle;
    engine->RaiseEvent(0, hwnd, nullptr);
    engine->WaitForWindowEvent(number);
    std::atomic<int> woken{0};
    std::atomic<bool> stop{false};
    std::atomic<int64_t> wokeAt{0};
    std::thread waiter([&] {
        while (!stop.load()) {
            engine->WaitForWindowEvent(number);
            wokeAt = std::chrono::steady_clock::now().time_since_epoch().count();
            woken.fetch_add(1);
        }
    });
    int expected = 0;
    for (auto _ : state) {
        Sleep(1);  // let the waiter reach its suspension
        auto raised = std::chrono::steady_clock::now().time_since_epoch().count();
        engine->RaiseEvent(0, hwnd, nullptr);
        ++expected;
        while (woken.load() < expected) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(wokeAt.load() - raised) * 1e-9);
    }
    stop = true;
    engine->RaiseEvent(0, hwnd, nullptr);
    waiter.join();
    SendMessageW(engine->statusWindow, kEngineMessage, kSubDestroyWindow, reinterpret_cast<LPARAM>(hwnd));
}
BENCHMARK(BM_RaiseToWokenWaiter)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
