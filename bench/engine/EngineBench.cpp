// Start-up to ready, window creation through message 1046, and raise-to-woken-waiter latency. Each
// of them waits for the GUI thread, so every figure is wall time (real or manual time).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;

namespace {

CEngineCore* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

// One start of the toolkit in a process of its own, timed there: the child of a fork of this
// process (which has not started the toolkit, so the child starts it from nothing) calls the
// start-up and writes the milliseconds it took to a pipe. Negative when the child failed.
double StartInChild() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto start = std::chrono::steady_clock::now();
        Engine();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool sent = write(fds[1], &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
        _exit(sent ? 0 : 1);  // no exit handlers: the toolkit's threads simply end with the child
    }
    close(fds[1]);
    double ms = -1;
    if (pid < 0 || read(fds[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0 && (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        ms = -1;
    return ms;
}

// The toolkit starts once per process, so every measurement is a start in a new child process.
// Registered first: it must run before any benchmark here starts the toolkit in this process.
void BM_StartupToReady(benchmark::State& state) {
    if (CCorvane::Current() != nullptr) {
        state.SkipWithError("the toolkit already runs in this process: run this benchmark first or alone");
        return;
    }
    for (auto _ : state) {
        const double ms = StartInChild();
        if (ms < 0) {
            state.SkipWithError("the child process failed to start the toolkit");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StartupToReady)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CreateWindow(benchmark::State& state) {
    CEngineCore* engine = Engine();
    for (auto _ : state) {
        int32_t number = engine->Windows().CreateWindowFromOptions(1, 0, 0, 200, 150, "bench", "hidden");
        state.PauseTiming();
        CRecordPin record = engine->FindControl(number - 1);
        HWND hwnd = record ? record->handle : nullptr;
        record.Release();
        SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
        state.ResumeTiming();
    }
}
// Creation runs on the GUI thread while this thread waits: wall time.
BENCHMARK(BM_CreateWindow)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RaiseToWokenWaiter(benchmark::State& state) {
    CEngineCore* engine = Engine();
    int32_t number = engine->Windows().CreateWindowFromOptions(1, 0, 0, 50, 50, "bench", "hidden");
    HWND hwnd = nullptr;
    if (CRecordPin record = engine->FindControl(number - 1)) hwnd = record->handle;
    engine->Windows().RaiseEvent(0, hwnd, nullptr);
    engine->Windows().WaitForWindowEvent(number);
    std::atomic<int> woken{0};
    std::atomic<bool> stop{false};
    std::atomic<int64_t> wokeAt{0};
    std::thread waiter([&] {
        while (!stop.load()) {
            engine->Windows().WaitForWindowEvent(number);
            wokeAt = std::chrono::steady_clock::now().time_since_epoch().count();
            woken.fetch_add(1);
        }
    });
    int expected = 0;
    for (auto _ : state) {
        Sleep(1);  // let the waiter reach its suspension
        auto raised = std::chrono::steady_clock::now().time_since_epoch().count();
        engine->Windows().RaiseEvent(0, hwnd, nullptr);
        ++expected;
        while (woken.load() < expected) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(wokeAt.load() - raised) * 1e-9);
    }
    stop = true;
    engine->Windows().RaiseEvent(0, hwnd, nullptr);
    waiter.join();
    SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
}
BENCHMARK(BM_RaiseToWokenWaiter)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
