// The start-up work of the styles (opening all seventeen built-in containers, then registering the
// built-in button styles, icons, style groups and the slider style into fresh tables; goal under
// 5 ms), and rendering the state bitmaps of a styled control 120 pixels wide on a window (goal
// under 300 us): the medium button (four states, 31 rows: its face's height) and the check box at
// 120 x 30 (six states). Renders capture the window's pixels behind the control, as controls do by
// default. Medians of repeated runs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "controls/ControlServices.h"
#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "controls/styles/DefaultStyles.h"
#include "controls/styles/StyleRegistry.h"
#include "engine/records/NamedItemList.h"
#include "engine/records/StyleTable.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "toolkit/Corvane.h"

namespace {

using namespace Corv;

void BM_OpenContainersAndLoadBuiltinStyles(benchmark::State& state) {
    size_t count = 0;
    const BuiltinContainer* table = BuiltinContainers(&count);
    for (auto _ : state) {
        int open = 0;
        for (size_t i = 0; i < count; ++i) {
            PgrHandle handle;
            open += handle.Open(table[i].data, table[i].hasHeader ? 0 : table[i].size) == kPgrOpen;
        }
        NamedItemList registry;
        StyleTable groups;
        LoadDefaultStyles(registry, groups);
        benchmark::DoNotOptimize(open + registry.Count() + groups.Count());
        state.PauseTiming();
        FreeRegisteredStyles(registry);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenContainersAndLoadBuiltinStyles)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

CEngineWindow* BenchWindow() {
    static CEngineWindow* window = [] {
        CCorvane::Create();
        CEngineCore* engine = CCorvane::Current()->engine;
        const int32_t number =
            engine->Windows().CreateWindowFromOptions(0, 0, 0, 300, 120, "bench", "noautoupdate");
        CRecordPin record = engine->FindControl(number - 1);
        return record ? record->win.engineWindow : nullptr;
    }();
    return window;
}

StyledButtonRequest Request(const char* style, int32_t height) {
    StyledButtonRequest request;
    request.window = BenchWindow();
    request.style = style;
    request.caption = L"Render me";
    request.x = 20;
    request.y = 20;
    request.width = 120;
    request.height = height;
    return request;
}

// One render and its release; the seconds the render took (negative when it failed).
double TimedRender(const StyledButtonRequest& request) {
    StyledButtonLook look;
    const auto start = std::chrono::steady_clock::now();
    const bool made = RenderStyledButton(request, look);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(look.states);
    FreeStyledButton(look);
    return made ? seconds : -1;
}

// Controls are made, and their states rendered, on the GUI thread: each render runs there (the
// round trip to it is not counted).
void RenderOnGuiThread(benchmark::State& state, const char* style, int32_t height) {
    struct Run {
        StyledButtonRequest request;
        double seconds;
    } run{Request(style, height), 0};
    if (run.request.window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        CCorvane::Current()->engine->Windows().RunFunctionOnGuiThread(
            [](void* p) {
                auto* r = static_cast<Run*>(p);
                r->seconds = TimedRender(r->request);
            },
            &run);
        if (run.seconds < 0) {
            state.SkipWithError("render failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

void BM_RenderButtonStates120(benchmark::State& state) {
    RenderOnGuiThread(state, "CorvDefaultButtonMed", 0);
}
BENCHMARK(BM_RenderButtonStates120)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_RenderCheckboxStates120x30(benchmark::State& state) {
    RenderOnGuiThread(state, "CorvDefaultCheckboxMed", 30);
}
BENCHMARK(BM_RenderCheckboxStates120x30)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The same button re-rendered from another thread: the memory DC is then made by the window's
// thread (a message round trip).
void BM_RenderButtonStates120FromAnotherThread(benchmark::State& state) {
    const StyledButtonRequest request = Request("CorvDefaultButtonMed", 0);
    if (request.window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        const double seconds = TimedRender(request);
        if (seconds < 0) {
            state.SkipWithError("render failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RenderButtonStates120FromAnotherThread)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
