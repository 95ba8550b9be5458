// A full-window UpdateNow: the 1920 x 1080 back buffer copied to the window.
#include <benchmark/benchmark.h>

#include "BenchWindow.h"

namespace {

void BM_UpdateNowFullHd(benchmark::State& state) {
    static Corv::CEngineWindow* w = CorvBench::OpenBenchWindow(1920, 1080);
    if (w == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    SIZE client{};
    w->GetClientSize(&client);
    state.counters["width"] = client.cx;
    state.counters["height"] = client.cy;
    w->ClearClient(0x336699, -1);
    RECT dot{0, 0, 1, 1};
    HBRUSH brush = CreateSolidBrush(0xFFFFFF);
    for (auto _ : state) {
        FillRect(w->Surface().MemoryDc(), &dot, brush);  // something new to show
        w->Updates().MarkDrawn();
        w->UpdateNow();
    }
    DeleteObject(brush);
}
BENCHMARK(BM_UpdateNowFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
