// The script machine against CPython 3.11 on the same two programs: a recursive fib(25) and a
// loop of 1,000,000 iterations of integer arithmetic. Both sides run in this benchmark in rounds,
// one run of each per round, so that a busy machine slows both alike. Each side is timed by the
// CPU time of its process over the run alone (the machine's run here; CPython's run() in a fresh
// interpreter, after one warm-up call), and each run's result is checked. The counters are each
// side's median and their ratio (machine time / CPython time; at most 1.0 is the goal).
//
// Run: build/bench/bench_script --benchmark_filter=BM_Fib25 --benchmark_repetitions=5
// and read the median of the five ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"
#include "script/symbols/CompileContext.h"
#include "script/symbols/Scope.h"

namespace {

using namespace Corv;

struct Workload {
    const char* script;  // leaves its result in the Integer `a`
    const char* python;  // defines run(), which returns the result
    int64_t expected;    // CPython's result; the script's is the same wrapped to 32 bits
};

const Workload kFib = {
    "Var a : Integer;\n"
    "Function Fib(n : Integer) : Integer;\n"
    "Begin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); End;\n"
    "Begin a = Fib(25); End;",
    "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\n"
    "def run():\n    return fib(25)\n",
    75025};

const Workload kLoop = {
    "Var a, i : Integer;\nBegin a = 0; For i = 1 To 1000000 Do a = a + i * 3 - 1; End;",
    "def run():\n    s = 0\n    for i in range(1, 1000001):\n        s = s + i * 3 - 1\n    return s\n",
    1500000500000};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The script's `a` after a run.
int32_t ScriptResult(CWebDriver& engine) {
    CompileContext* program = engine.Program();
    const VariableRecord* variable = program != nullptr ? program->globalScope->Lookup("a") : nullptr;
    if (variable == nullptr) return INT32_MIN;
    int32_t value;
    std::memcpy(&value, program->globalScope->Storage().data() + variable->offset, sizeof value);
    return value;
}

// The CPython side's program in a file of its own (private to this user, removed at the end).
class PythonProgram {
public:
    explicit PythonProgram(const Workload& work) {
        const char* folder = getenv("TMPDIR");
        std::string name = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
                           "/corv_machine_bench_XXXXXX.py";
        const int fd = mkstemps(name.data(), 3);
        if (fd < 0) return;
        // run() once to warm up, then once timed by the process's CPU time: seconds and result.
        const std::string text = std::string(work.python) +
                                 "import time\nrun()\nt = time.process_time()\nresult = run()\n"
                                 "print(time.process_time() - t, result)\n";
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        if (written)
            m_path = name;
        else
            unlink(name.c_str());
    }
    ~PythonProgram() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    PythonProgram(const PythonProgram&) = delete;
    PythonProgram& operator=(const PythonProgram&) = delete;

    bool Ready() const { return !m_path.empty(); }

    // One run in a fresh CPython 3.11: false when it did not run or printed no result.
    bool Run(double* seconds, int64_t* result) const {
        FILE* pipe = popen(("/usr/bin/python3.11 '" + m_path + "'").c_str(), "r");
        if (pipe == nullptr) return false;
        long long value = 0;
        const bool read = fscanf(pipe, "%lf %lld", seconds, &value) == 2;
        *result = value;
        return pclose(pipe) == 0 && read;
    }

private:
    std::string m_path;
};

void Compare(benchmark::State& state, const Workload& work) {
    CScriptRunner runner;
    CWebDriver& engine = runner.Engine();
    if (engine.CompileText(0, work.script) == 0) {
        state.SkipWithError("the script does not compile");
        return;
    }
    const PythonProgram python(work);
    if (!python.Ready()) {
        state.SkipWithError("no temporary file for the CPython program");
        return;
    }
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(uint64_t(work.expected)));
    engine.main();  // the warm-up run, as CPython's
    std::vector<double> machine, cpython;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        engine.main();
        const double seconds = ProcessCpuSeconds() - start;
        if (engine.StatusText() != "Ok." || ScriptResult(engine) != wrapped) {
            state.SkipWithError(("the script ended with \"" + engine.StatusText() + "\", a = " +
                                 std::to_string(ScriptResult(engine)) + ", not " + std::to_string(wrapped))
                                    .c_str());
            return;
        }
        double theirs = 0;
        int64_t result = 0;
        if (!python.Run(&theirs, &result) || result != work.expected) {
            state.SkipWithError(("CPython's run gave " + std::to_string(result) + ", not " +
                                 std::to_string(work.expected))
                                    .c_str());
            return;
        }
        machine.push_back(seconds);
        cpython.push_back(theirs);
        state.SetIterationTime(seconds);
    }
    const double ours = Median(machine), theirs = Median(cpython);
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
