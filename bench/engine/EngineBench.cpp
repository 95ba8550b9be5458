// Start-up to ready, window creation through message 1046, and raise-to-woken-waiter latency. Each
// of them waits for the GUI thread, so every figure is wall time (real or manual time).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// Set in the environment of a child that this benchmark starts: the descriptor to which the child
// writes the milliseconds its start-up took.
constexpr char kChildResultFd[] = "CORV_BENCH_STARTUP_RESULT_FD";
constexpr int kChildFd = 3;

// In a child started by StartInChild: starts the toolkit, writes the milliseconds it took and
// ends the process at once (no exit handlers: the toolkit's threads simply end with it).
[[noreturn]] void RunAsChild(const char* fd) {
    const auto start = std::chrono::steady_clock::now();
    Engine();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool sent = write(std::atoi(fd), &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
    _exit(sent ? 0 : 1);
}

// One start of the toolkit in a new process, timed there: this executable runs again with only
// this benchmark selected and kChildResultFd set, starts the toolkit from nothing, and writes the
// milliseconds it took to a pipe. A new program and not a fork, so that it does not matter whether
// this process has started the toolkit (and its threads) already: the benchmark runs in any order.
// Negative when the child failed.
double StartInChild() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kChildResultFd, sizeof kChildResultFd - 1) != 0) env.emplace_back(*e);
    env.push_back(std::string(kChildResultFd) + "=" + std::to_string(kChildFd));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = "--benchmark_filter=^BM_StartupToReady(/|$)";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);  // the copy is not close-on-exec
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    if (spawned != 0 || read(fds[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
    close(fds[0]);
    int status = 0;
    if (spawned == 0 && (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        ms = -1;
    return ms;
}

// The toolkit starts once per process, so every measurement is a start in a new process.
void BM_StartupToReady(benchmark::State& state) {
    if (const char* fd = std::getenv(kChildResultFd)) RunAsChild(fd);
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
