// The window class's hot paths: console-style Write of coloured lines against the engine writer
// given the same text in the same run, a full clear of a 1920 x 1080 window, and the time from an
// event (raised by the engine, or mouse input injected by the test driver) to WaitforEvent
// returning on a waiting thread. Waits are wall time (manual time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;

namespace {

CWinEngineHost* Host() {
    CCorvane::Create();
    return GetEngineGlobals().host.load();
}

void Destroy(CWindow* window) {
    if (window->GetWindowHandle() != nullptr)
        SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(window->GetWindowHandle()));
}

// 1,000 lines of 60 visible characters, a third of each in red and a third in blue.
const std::vector<std::string>& ColouredLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 1000; ++i) {
            const std::string part(20, static_cast<char>('a' + i % 26));
            made.push_back("{red}" + part + "{}{blue}" + part + "{}" + part + "\n");
        }
        return made;
    }();
    return lines;
}

CWindow* TextWindow() {
    CWindow* window = NewWindow(Host(), 0, 0, 640, 480, "bench", kwNone);
    window->SetAutoUpdate(0);
    window->Cls(RgbColor{255, 255, 255});
    window->SetFont("Arial,14");
    return window;
}

// False (the benchmark skipped) when the toolkit gave no window.
bool Usable(benchmark::State& state, CWindow* window) {
    if (window->isValid()) return true;
    state.SkipWithError("no window: the toolkit did not start");
    return false;
}

void BM_WindowWrite1000Lines(benchmark::State& state) {
    CWindow* window = TextWindow();
    if (!Usable(state, window)) return;
    for (auto _ : state)
        for (const std::string& line : ColouredLines()) window->Write(line.c_str());
    Destroy(window);
}
BENCHMARK(BM_WindowWrite1000Lines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same text through the engine's own writer, as the window's Write hands it over.
void BM_EngineWrite1000Lines(benchmark::State& state) {
    CWindow* window = TextWindow();
    if (!Usable(state, window)) return;
    CEngineWindow* data = window->GetWindowData();
    for (auto _ : state)
        for (const std::string& line : ColouredLines()) {
            CTextLock lock(*data);
            data->WriteText(line.c_str(), false);
        }
    Destroy(window);
}
BENCHMARK(BM_EngineWrite1000Lines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Cls1920x1080(benchmark::State& state) {
    CWindow* window = NewWindow(Host(), 0, 0, 1920, 1080, "bench", kwNone);
    if (!Usable(state, window)) return;
    window->SetAutoUpdate(0);
    bool dark = false;
    for (auto _ : state) {
        window->Cls(dark ? RgbColor{20, 40, 121} : RgbColor{240, 240, 240});
        dark = !dark;
    }
    Destroy(window);
}
BENCHMARK(BM_Cls1920x1080)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A thread waits in WaitforEvent; each iteration makes one event and times until the wait returns.
// The window is hidden unless the event needs one a pointer can reach.
template <typename MakeEvent>
void EventToWait(benchmark::State& state, bool visible, MakeEvent makeEvent) {
    CWindow* window = NewWindow(Host(), 100, 100, 200, 150, "bench", kw::Hidden(!visible));
    if (!Usable(state, window)) return;
    CEngineCore* engine = Host()->GetEngine();
    Platform::CTestDriver::WaitIdle();
    engine->Windows().Events().TakePending();
    std::atomic<int> woken{0};
    std::atomic<bool> stop{false};
    std::atomic<int64_t> wokeAt{0};
    std::thread waiter([&] {
        while (!stop.load()) {
            window->WaitforEvent();
            wokeAt = std::chrono::steady_clock::now().time_since_epoch().count();
            woken.fetch_add(1);
        }
    });
    int expected = 0;
    int step = 0;
    std::vector<double> latencies;
    latencies.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        Sleep(1);  // let the waiter reach its suspension
        const int64_t made = std::chrono::steady_clock::now().time_since_epoch().count();
        makeEvent(window, step++);
        ++expected;
        while (woken.load() < expected) std::this_thread::yield();
        const double seconds = static_cast<double>(wokeAt.load() - made) * 1e-9;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1e6);
    }
    // The time reported above is each repetition's mean, which a few stalls of a busy machine
    // (milliseconds each) can move; the median of the single events is the figure to read.
    if (!latencies.empty()) {
        std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
        state.counters["event_median_us"] = latencies[latencies.size() / 2];
    }
    stop = true;
    engine->Windows().RaiseEvent(0, window->GetWindowHandle(), nullptr);
    waiter.join();
    Destroy(window);
}

void BM_RaisedEventToWaitforEvent(benchmark::State& state) {
    EventToWait(state, false, [](CWindow* window, int) {
        Host()->GetEngine()->Windows().RaiseEvent(0, window->GetWindowHandle(), nullptr);
    });
}
BENCHMARK(BM_RaisedEventToWaitforEvent)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Mouse moves injected by the driver: routed to the window's thread, recorded, raised.
void BM_InjectedMoveToWaitforEvent(benchmark::State& state) {
    EventToWait(state, true, [](CWindow* window, int step) {
        POINT point{20 + step % 2 * 10, 30};
        ClientToScreen(window->GetWindowHandle(), &point);
        Platform::CTestDriver::MoveMouse(point.x, point.y);
    });
}
BENCHMARK(BM_InjectedMoveToWaitforEvent)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
