// The engine's operations by id: a record found by id among many (the index keeps it independent of
// the count), a paced update of a full-HD window, and a broadcast to 100 windows. Each runs on the
// caller's thread; the update and the broadcast include the waits for the GUI thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;

namespace {

CEngineCore* Engine() {
    Platform::CTestDriver::SetScreenSize(2560, 1600);
    CCorvane::Create();
    CCorvane* corvane = CCorvane::Current();
    return corvane != nullptr ? corvane->engine : nullptr;
}

// Grows the engine's record list to at least `count` records: control records without windows, as
// the look-up sees them (the list only grows, so the counts are run smallest first).
void GrowRecords(CEngineCore* engine, int32_t count) {
    while (engine->RecordCount() < count) {
        ControlRecord request{};
        request.type = kControlButton;
        request.id = -1;
        engine->Windows().AddControlRecord(request, nullptr);
    }
}

void BM_FindControlById(benchmark::State& state) {
    CEngineCore* engine = Engine();
    if (engine == nullptr) {
        state.SkipWithError("the toolkit did not start");
        return;
    }
    const int32_t count = static_cast<int32_t>(state.range(0));
    GrowRecords(engine, count);
    uint32_t next = 12345;
    int64_t found = 0;
    for (auto _ : state) {
        next = next * 1103515245u + 12345u;  // ids spread over the first `count` records
        const int32_t id = static_cast<int32_t>(next % static_cast<uint32_t>(count));
        CRecordPin record = engine->FindControl(id);
        found += record ? 1 : 0;
        benchmark::DoNotOptimize(record.get());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindControlById)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PacedUpdateFullHd(benchmark::State& state) {
    CEngineCore* engine = Engine();
    static CEngineWindow* w = [engine]() -> CEngineWindow* {
        if (engine == nullptr) return nullptr;
        const int32_t number =
            engine->Windows().CreateWindowFromOptions(0, 0, 0, 1920, 1080, "paced", "noautoupdate");
        CRecordPin record = engine->FindControl(number - 1);
        return record ? record->win.engineWindow : nullptr;
    }();
    if (w == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    SIZE client{};
    w->GetClientSize(&client);
    state.counters["width"] = client.cx;
    state.counters["height"] = client.cy;
    w->ClearClient(0x336699, -1);
    int32_t x = 0;
    for (auto _ : state) {
        w->SetPixel(x++ % client.cx, 10, 0xFFFFFF);  // something new to show (manual mode: pending)
        if (w->PacedUpdate(0, true, false) == 0) state.SkipWithError("nothing copied");
    }
}
BENCHMARK(BM_PacedUpdateFullHd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BroadcastEvent100Windows(benchmark::State& state) {
    CEngineCore* engine = Engine();
    if (engine == nullptr) {
        state.SkipWithError("the toolkit did not start");
        return;
    }
    static std::vector<int32_t> windows;
    while (windows.size() < 100)
        windows.push_back(engine->Windows().CreateWindowFromOptions(1, 0, 0, 40, 30, "b", "hidden"));
    for (auto _ : state) engine->Windows().BroadcastEvent(7);
    state.counters["windows"] = static_cast<double>(windows.size());
}
BENCHMARK(BM_BroadcastEvent100Windows)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
