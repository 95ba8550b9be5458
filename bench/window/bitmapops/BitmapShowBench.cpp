// Showing an 800 x 600 bitmap on a window (DisplayBitmap: the blit into the window's back buffer
// under the drawing lock) against a memcpy of the bitmap's bytes, the floor any blit stands on.
// Both run in the same process on the same bitmap.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/WinEngine.h"
#include "engine/host/WinEngineHost.h"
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

void BM_MemcpyBitmapBytes(benchmark::State& state) {
    const CBitmap bitmap = Picture();
    std::vector<uint8_t> target(static_cast<size_t>(bitmap.size));
    for (auto _ : state) {
        std::memcpy(target.data(), bitmap.pixels, static_cast<size_t>(bitmap.size));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bitmap.size);
}
BENCHMARK(BM_MemcpyBitmapBytes);

void BM_DisplayBitmap800x600(benchmark::State& state) {
    CWindow* window = NewWindow(Host(), 0, 0, kWidth, kHeight, "bench", kwNone);
    if (!window->isValid()) {
        state.SkipWithError("no window");
        return;
    }
    window->SetAutoUpdate(0);  // the blit alone, no copy to the screen per frame
    const CBitmap bitmap = Picture();
    for (auto _ : state) benchmark::DoNotOptimize(window->DisplayBitmap(0, 0, bitmap));
    state.SetBytesProcessed(state.iterations() * bitmap.size);
    SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(window->GetWindowHandle()));
}
BENCHMARK(BM_DisplayBitmap800x600);

}  // namespace
