// BitBlt of a full-HD memory DC to a window, against memcpy of the same bytes.
//
// A copy this large is shared between the calling thread and the platform's helper thread
// (platform/gdi/RowBands.h): the time is wall time, and the CPU column is the CPU time of the whole
// process, both threads together (caller_cpu_us: the calling thread's part). The one-thread case
// copies the same rows in bands too small to be shared, so it stands against the one-thread
// memcpy.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RowBands.h"
#include "platform/user/User.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int64_t kBytes = int64_t{kWidth} * kHeight * 4;

// The largest band of rows that the calling thread copies alone.
constexpr int kOneThreadRows = static_cast<int>(Corv::Platform::kSharedRowsBytes / (size_t{kWidth} * 4)) - 1;

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

HWND MakeWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"CorvBitBltBench";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"CorvBitBltBench", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                           nullptr, nullptr, nullptr, nullptr);
}

// A full-HD window and a memory DC holding a full-HD bitmap.
struct CopyScene {
    CopyScene() {
        hwnd = MakeWindow();
        window = GetDC(hwnd);
        memory = CreateCompatibleDC(window);
        bitmap = CreateCompatibleBitmap(window, kWidth, kHeight);
        old = SelectObject(memory, bitmap);
        RECT client{};
        GetClientRect(hwnd, &client);
        ok = window && bitmap && client.right == kWidth && client.bottom == kHeight;
    }
    ~CopyScene() {
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(hwnd, window);
        DestroyWindow(hwnd);
    }
    HWND hwnd;
    HDC window, memory;
    HBITMAP bitmap;
    HGDIOBJ old;
    bool ok;
};

// Runs copy() per iteration; reports bytes and the calling thread's CPU time per copy.
template <class Copy>
void TimeCopies(benchmark::State& state, Copy copy) {
    const double cpuBefore = ThreadCpuUs();
    for (auto _ : state) {
        copy();
        benchmark::ClobberMemory();
    }
    const double iterations = double(std::max<int64_t>(1, state.iterations()));
    state.counters["caller_cpu_us"] = (ThreadCpuUs() - cpuBefore) / iterations;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

// One BitBlt of the whole frame: its rows shared by the calling thread and the helper thread.
void BitBltFullHdToWindow_TwoThreads(benchmark::State& state) {
    CopyScene s;
    if (!s.ok) return state.SkipWithError("no full-size window");
    TimeCopies(state, [&] { BitBlt(s.window, 0, 0, kWidth, kHeight, s.memory, 0, 0, SRCCOPY); });
}

// The same frame as BitBlts of bands of rows each too small to be shared: the calling thread alone.
void BitBltFullHdToWindow_OneThread(benchmark::State& state) {
    CopyScene s;
    if (!s.ok) return state.SkipWithError("no full-size window");
    TimeCopies(state, [&] {
        for (int top = 0; top < kHeight; top += kOneThreadRows)
            BitBlt(s.window, 0, top, kWidth, std::min(kOneThreadRows, kHeight - top), s.memory, 0, top,
                   SRCCOPY);
    });
}

void MemcpySameBytes_OneThread(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kBytes), 1), to(from.size());
    TimeCopies(state, [&] { std::memcpy(to.data(), from.data(), from.size()); });
}

}  // namespace

BENCHMARK(BitBltFullHdToWindow_TwoThreads)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BitBltFullHdToWindow_OneThread)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpySameBytes_OneThread)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
