// Message delivery costs: same-thread send, cross-thread send round trip, post + get throughput.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/win32.h"

namespace {

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR BenchClass() {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"CorvBenchWindow";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return L"CorvBenchWindow";
}

HWND MakeWindow() {
    return CreateWindowExW(0, BenchClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void SameThreadSend(benchmark::State& state) {
    HWND hwnd = MakeWindow();
    WPARAM i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(hwnd, WM_APP, i++, 0));
    DestroyWindow(hwnd);
}
BENCHMARK(SameThreadSend)->Repetitions(5)->ReportAggregatesOnly(true);

void CrossThreadSend(benchmark::State& state) {
    std::atomic<HWND> target{nullptr};
    std::thread owner([&] {
        HWND hwnd = MakeWindow();
        target = hwnd;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
        DestroyWindow(hwnd);
    });
    while (!target.load()) std::this_thread::yield();
    WPARAM i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(target.load(), WM_APP, i++, 0));
    PostMessageW(target.load(), WM_QUIT, 0, 0);
    owner.join();
}
BENCHMARK(CrossThreadSend)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Bursts of `batch` posts then as many retrievals: 1 is a steady trickle, 10,000 a full queue
// (the ring grows to its largest and gives the memory back as it drains).
void PostAndGet(benchmark::State& state) {
    HWND hwnd = MakeWindow();
    const int batch = static_cast<int>(state.range(0));
    MSG msg;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) PostMessageW(hwnd, WM_APP, static_cast<WPARAM>(i), 0);
        for (int i = 0; i < batch; ++i) GetMessageW(&msg, nullptr, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(hwnd);
}
BENCHMARK(PostAndGet)->Arg(1)->Arg(1000)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);

// A producer thread posting to a consumer that runs GetMessageW (the queue's lock contended).
void PostAndGetAcrossThreads(benchmark::State& state) {
    HWND hwnd = MakeWindow();
    const int batch = 1000;
    MSG msg;
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < batch; ++i) PostMessageW(hwnd, WM_APP, static_cast<WPARAM>(i), 0);
        });
        for (int i = 0; i < batch; ++i) GetMessageW(&msg, nullptr, 0, 0);
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(hwnd);
}
BENCHMARK(PostAndGetAcrossThreads)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
