// The script machine against CPython 3.11 on the same two programs: a recursive fib(25) and a
// loop of 1,000,000 iterations of integer arithmetic. Both sides run in this benchmark, in turns,
// so that a busy machine slows both alike; the counters are each side's median and their ratio
// (machine time / CPython time; at most 1.0 is the goal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"

namespace {

using namespace Corv;

struct Workload {
    const char* script;
    const char* python;  // defines run()
};

const Workload kFib = {
    "Function Fib(n : Integer) : Integer;\n"
    "Begin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); End;\n"
    "Begin a = Fib(25); End;",
    "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\n"
    "def run():\n    return fib(25)\n"};

const Workload kLoop = {
    "Var s, i : Integer;\nBegin For i = 1 To 1000000 Do s = s + i * 3 - 1; End;",
    "def run():\n    s = 0\n    for i in range(1, 1000001):\n        s = s + i * 3 - 1\n    return s\n"};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One timed call of run() in a fresh CPython 3.11, in seconds (after one warm-up call).
double TimePython(const Workload& work) {
    std::string program =
        std::string(work.python) +
        "import time\nrun()\nt = time.perf_counter()\nrun()\nprint(time.perf_counter() - t)\n";
    FILE* script = fopen("/tmp/corv_machine_bench.py", "w");
    if (script == nullptr) return 0;
    fputs(program.c_str(), script);
    fclose(script);
    FILE* pipe = popen("/usr/bin/python3.11 /tmp/corv_machine_bench.py", "r");
    if (pipe == nullptr) return 0;
    double seconds = 0;
    if (fscanf(pipe, "%lf", &seconds) != 1) seconds = 0;
    pclose(pipe);
    return seconds;
}

void Compare(benchmark::State& state, const Workload& work) {
    CScriptRunner runner;
    CWebDriver& engine = runner.Engine();
    if (engine.CompileText(0, work.script) == 0) {
        state.SkipWithError("the script does not compile");
        return;
    }
    std::vector<double> machine;
    std::vector<double> python;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.main();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        machine.push_back(seconds);
        python.push_back(TimePython(work));
        state.SetIterationTime(seconds);
    }
    if (engine.StatusText() != "Ok.") state.SkipWithError(engine.StatusText().c_str());
    double ours = Median(machine);
    double theirs = Median(python);
    state.counters["machine_ms"] = ours * 1000;
    state.counters["cpython_ms"] = theirs * 1000;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_Fib25(benchmark::State& state) {
    Compare(state, kFib);
}
void BM_Loop1M(benchmark::State& state) {
    Compare(state, kLoop);
}

BENCHMARK(BM_Fib25)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop1M)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
