// Showing an 800 x 600 bitmap on a window against a memcpy of the bitmap's bytes, the floor any blit
// stands on. All run in one process, each blit beside its own reference:
//  - 24-bit (the toolkit's CBitmap, shown by DisplayBitmap): the window's canvas is 32-bit, so the
//    blit reads 1.44 MB and writes 1.92 MB; its reference is a memcpy of the 1.44 MB it reads.
//  - 32-bit rows (the engine blit given 32-bit pixels): the same format as the canvas, a plain
//    copy; its reference is a memcpy of its 1.92 MB. The 1.3x goal applies to this case, where
//    the blit and the memcpy move the same bytes; the 24-bit case writes a third more than it reads.
// The blits run with auto-update off (the blit into the back buffer alone); the last case shows
// what the window's default update step adds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;

namespace {

constexpr int kWidth = 800, kHeight = 600;

CWinEngineHost* Host() {
    CCorvane::Create();
    return GetEngineGlobals().host.load();
}

CBitmap Picture() {
    CBitmap bitmap = CBitmap::Create(kWidth, kHeight);
    for (int64_t i = 0; i < bitmap.size; ++i) bitmap.pixels[i] = static_cast<uint8_t>(i * 7);
    return bitmap;
}

std::vector<uint32_t> Picture32() {
    std::vector<uint32_t> pixels(size_t{kWidth} * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    return pixels;
}

// A window for the blits, closed when the benchmark ends.
class BenchWindow {
public:
    explicit BenchWindow(bool autoUpdate)
        : m_window(NewWindow(Host(), 0, 0, kWidth, kHeight, "bench", kwNone)) {
        if (!autoUpdate && m_window->isValid()) m_window->SetAutoUpdate(0);
    }
    ~BenchWindow() {
        SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(m_window->GetWindowHandle()));
    }
    CWindow* operator->() const { return m_window; }

private:
    CWindow* m_window;
};

void Memcpy(benchmark::State& state, const void* source, size_t bytes) {
    std::vector<uint8_t> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source, bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_MemcpyBitmapBytes24(benchmark::State& state) {
    const CBitmap bitmap = Picture();
    Memcpy(state, bitmap.pixels, static_cast<size_t>(bitmap.size));
}
BENCHMARK(BM_MemcpyBitmapBytes24);

void ShowBitmap(benchmark::State& state, bool autoUpdate) {
    BenchWindow window(autoUpdate);
    if (!window->isValid()) {
        state.SkipWithError("no window");
        return;
    }
    const CBitmap bitmap = Picture();
    for (auto _ : state) benchmark::DoNotOptimize(window->DisplayBitmap(0, 0, bitmap));
    state.SetBytesProcessed(state.iterations() * bitmap.size);
}

void BM_DisplayBitmap24_800x600(benchmark::State& state) {
    ShowBitmap(state, false);
}
BENCHMARK(BM_DisplayBitmap24_800x600);

void BM_MemcpyBitmapBytes32(benchmark::State& state) {
    const std::vector<uint32_t> pixels = Picture32();
    Memcpy(state, pixels.data(), pixels.size() * 4);
}
BENCHMARK(BM_MemcpyBitmapBytes32);

void BM_BlitRows32_800x600(benchmark::State& state) {
    BenchWindow window(false);
    if (!window->isValid()) {
        state.SkipWithError("no window");
        return;
    }
    const std::vector<uint32_t> pixels = Picture32();
    CEngineWindow* data = window->GetWindowData();
    for (auto _ : state) benchmark::DoNotOptimize(data->BlitDIB(0, 0, kWidth, -kHeight, pixels.data(), 32));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size() * 4));
}
BENCHMARK(BM_BlitRows32_800x600);

void BM_DisplayBitmap24_DefaultUpdate(benchmark::State& state) {
    ShowBitmap(state, true);
}
BENCHMARK(BM_DisplayBitmap24_DefaultUpdate);

}  // namespace
