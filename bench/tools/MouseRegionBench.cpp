// One mouse move over a window with 1,000 mouse-region entries, none under the mouse, so the hit
// test walks them all: the region's step after the move. Goal: under 20 µs.
#include <benchmark/benchmark.h>

#include "engine/host/EngineGlobals.h"
#include "engine/windows/MouseState.h"
#include "toolkit/Corvane.h"
#include "tools/MouseRegion.h"
#include "window/Window.h"

namespace {

void BM_MouseMoveOverThousandRegions(benchmark::State& state) {
    Corv::CCorvane::Create();
    Corv::CWindow* window =
        Corv::NewWindow(Corv::GetEngineGlobals().host.load(), 50, 50, 800, 600, "regions", Corv::kwNone);
    Corv::CMouseRegion* region = Corv::GetMouseRegion(*window);
    for (int i = 0; i < Corv::CMouseRegion::kMaxEntries; ++i)
        region->AddRegion(1000 + (i % 40) * 20, 1000 + (i / 40) * 20, 18, 18);
    Corv::MouseCounters& counters = Corv::GetMouseCounters();
    for (auto _ : state) {
        counters.moves.fetch_add(1);  // what the window procedure counts for a WM_MOUSEMOVE
        region->Update();
    }
    benchmark::DoNotOptimize(region->Highlight());
    window->CloseWindow();
}
BENCHMARK(BM_MouseMoveOverThousandRegions)->Unit(benchmark::kMicrosecond);

}  // namespace
