// The SDL display backend on an Xvfb server of the benchmark's own (1920 x 1080): presenting a
// whole 1920 x 1080 window whose every pixel changed, presenting a 100 x 100 rectangle (marked as
// such, and drawn with GDI, which marks the whole window so the present finds the rectangle by
// comparing), and an input event from the X server (XTEST) to the window procedure. The present
// times are measured on the display thread, from the start of the window's present until the X
// server has the pixels (SDL syncs with it); the input time from before the XTEST request until
// the procedure runs. Wall-clock figures: the machine's load shows in them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/display/WindowSurface.h"
#include "platform/testing/TestDriver.h"
#include "platform/testing/XServer.h"
#include "platform/win32.h"

namespace {

using Corv::Platform::CPresentStats;
using Corv::Platform::CTestDriver;
using Corv::Platform::CXServer;

constexpr int kWidth = 1920, kHeight = 1080;

CXServer* g_server = nullptr;

// Xvfb for the whole run, started before the first window; the reason when it could not be.
const std::string& Display() {
    static std::string failure = [] {
        g_server = new CXServer;
        std::string why;
        if (!g_server->Start(kWidth, kHeight, &why)) return why.empty() ? std::string("no Xvfb") : why;
        setenv("DISPLAY", g_server->Name().c_str(), 1);
        setenv("CORV_DISPLAY", "sdl", 1);
        atexit([] { g_server->Stop(); });
        return std::string();
    }();
    return failure;
}

std::atomic<int64_t> g_moveSeenUs{0};
std::atomic<LPARAM> g_movePoint{-1};

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LRESULT CALLBACK BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        g_movePoint.store(lParam);
        g_moveSeenUs.store(NowUs());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow(int width, int height) {
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BenchProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"CorvDisplayBench";
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return nullptr;
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, L"CorvDisplayBench", L"bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                width, height, nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(hwnd);
    CTestDriver::WaitIdle();
    CTestDriver::FlushDisplay(hwnd);
    return hwnd;
}

// Fills `area` of the window's surface with `colour` (0x00RRGGBB) and marks just that area.
void FillMarked(HWND hwnd, const RECT& area, uint32_t colour) {
    auto surface = Corv::Platform::GetWindowSurface(hwnd);
    std::lock_guard guard(surface->Lock());
    for (int y = area.top; y < area.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface->Bits() + static_cast<size_t>(y) * surface->Stride());
        std::fill(row + area.left, row + area.right, colour);
    }
    surface->MarkDirty(area);
}

void FillWithGdi(HWND hwnd, const RECT& area, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Each iteration changes `area` (every pixel of it) and reports the present's own time.
void PresentLoop(benchmark::State& state, const RECT& area, bool gdi) {
    if (!Display().empty()) {
        state.SkipWithError(Display().c_str());
        return;
    }
    HWND hwnd = MakeWindow(kWidth, kHeight);
    int64_t pixels = 0;
    uint32_t colour = 0;
    for (auto _ : state) {
        colour = (colour + 0x010305) & 0xFFFFFF;
        if (gdi)
            FillWithGdi(hwnd, area, RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
        else
            FillMarked(hwnd, area, colour);
        CPresentStats stats;
        if (!CTestDriver::FlushDisplay(hwnd, &stats)) {
            state.SkipWithError("the window is not on the display");
            break;
        }
        pixels += stats.pixels;
        state.SetIterationTime(static_cast<double>(stats.microseconds) / 1e6);
    }
    state.counters["pixels_sent"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
    DestroyWindow(hwnd);
    CTestDriver::FlushDisplay();
}

void BM_PresentFullWindow(benchmark::State& state) {
    PresentLoop(state, RECT{0, 0, kWidth, kHeight}, false);
}
BENCHMARK(BM_PresentFullWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(5);

void BM_PresentDirtyRect100(benchmark::State& state) {
    PresentLoop(state, RECT{900, 500, 1000, 600}, false);
}
BENCHMARK(BM_PresentDirtyRect100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5);

void BM_PresentDirtyRect100DrawnWithGdi(benchmark::State& state) {
    PresentLoop(state, RECT{900, 500, 1000, 600}, true);
}
BENCHMARK(BM_PresentDirtyRect100DrawnWithGdi)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5);

void BM_InputEventToWindowProcedure(benchmark::State& state) {
    if (!Display().empty()) {
        state.SkipWithError(Display().c_str());
        return;
    }
    HWND hwnd = MakeWindow(400, 300);
    int step = 0;
    for (auto _ : state) {
        int x = 100 + (step++ & 1) * 50, y = 120;
        LPARAM expected = MAKELPARAM(x, y);
        int64_t sent = NowUs();
        g_server->MovePointer(x, y);
        MSG msg;
        while (g_movePoint.load() != expected && NowUs() - sent < 2000000) {
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (g_movePoint.load() != expected) {
            state.SkipWithError("the move did not reach the window");
            break;
        }
        state.SetIterationTime(static_cast<double>(g_moveSeenUs.load() - sent) / 1e6);
    }
    DestroyWindow(hwnd);
    CTestDriver::FlushDisplay();
}
BENCHMARK(BM_InputEventToWindowProcedure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5);

}  // namespace
