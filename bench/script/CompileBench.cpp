// Compiling generated programs of 10,000 and 20,000 lines (routines with loops, conditions and
// expressions, then a main block calling them) through the compiler's front half: reading,
// checking and typing every statement. The two sizes are compiled in turns, so that a busy
// machine slows both alike; the medians and their ratio are the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/driver/Compile.h"
#include "script/symbols/CompileContext.h"

namespace {

using namespace Corv;

// About `lines` lines: 11-line routines, then a main block of one call per line.
std::string GenerateProgram(int lines) {
    std::string text = "Var total, count : Integer;\nVar ratio : Float;\nVar label : String;\n";
    int routines = (lines - 10) * 9 / 10 / 11;
    for (int k = 0; k < routines; ++k) {
        std::string name = "F" + std::to_string(k);
        text += "Function " + name + "(a : Integer, b : Integer) : Integer;\n";
        text += "Var t, i : Integer;\n";
        text += "Begin\n";
        text += "  t = a * 2 + b - (a MOD 3) * 4;\n";
        text += "  For i = 1 To 10 Step 2 Do t = t + i * a;\n";
        text += "  If t > 100 AndIf a < b Then t = t - 100; Else t = t + 1;\n";
        text += "  Repeat t = t - 3; Until t < 10;\n";
        text += "  ratio = ratio + 0.5 * t;\n";
        text += "  label = \"value \" + t;\n";
        text += "  " + name + " = t MOD 7;\n";
        text += "End;\n";
    }
    text += "Begin\n";
    int calls = lines - 5 - routines * 11;
    for (int c = 0; c < calls; ++c) {
        text += "  total = total + F" + std::to_string(c % std::max(routines, 1)) + "(count, " +
                std::to_string(c) + ");\n";
    }
    text += "End;\n";
    return text;
}

double CompileMs(CCorvScript& engine, const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CompileContext> program = Compile(engine, 0, nullptr, text.c_str());
    auto stop = std::chrono::steady_clock::now();
    if (program == nullptr) std::abort();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CompileLines(benchmark::State& state) {
    CCorvScript engine;
    engine.Init(1);
    const std::string small = GenerateProgram(10000);
    const std::string large = GenerateProgram(20000);
    std::vector<double> smallMs;
    std::vector<double> largeMs;
    for (auto _ : state) {
        smallMs.push_back(CompileMs(engine, small));
        largeMs.push_back(CompileMs(engine, large));
    }
    state.counters["ms_10k"] = Median(smallMs);
    state.counters["ms_20k"] = Median(largeMs);
    state.counters["ratio_20k_10k"] = Median(largeMs) / Median(smallMs);
}
BENCHMARK(BM_CompileLines)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
