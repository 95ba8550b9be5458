// Wheel zoom of a 4000 x 3000 image view until the new frame is drawn (goal: under 16 ms), and one
// synchronised zoom step of two 4000 x 3000 before/after panes (goal: under 25 ms). The reference
// in the same run is a mouse move over the same window: the input round trip without zoom work.
#include <benchmark/benchmark.h>

#include "platform/testing/TestDriver.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"
#include "window/Window.h"

namespace {

using Corv::Platform::CTestDriver;

Corv::CBitmap Picture() {
    Corv::CBitmap bitmap = Corv::CBitmap::Create(4000, 3000);
    for (int32_t i = 0; i < bitmap.size; ++i) bitmap.pixels[i] = static_cast<uint8_t>(i * 7);
    return bitmap;
}

// Alternating notches toward and away from the user keep the zoom between two values.
void WheelSteps(benchmark::State& state, HWND hwnd, int x, int y) {
    CTestDriver::MoveMouseTo(hwnd, x, y);
    CTestDriver::WaitIdle();
    int direction = -120;
    for (auto _ : state) {
        CTestDriver::Wheel(direction);
        CTestDriver::WaitIdle();
        direction = -direction;
    }
}

void MouseMoves(benchmark::State& state, HWND hwnd, int x, int y) {
    int offset = 0;
    for (auto _ : state) {
        CTestDriver::MoveMouseTo(hwnd, x + offset, y);
        CTestDriver::WaitIdle();
        offset = offset == 0 ? 1 : 0;
    }
}

void BM_ImageViewWheelZoom(benchmark::State& state) {
    Corv::CCorvane::Create();
    const Corv::CBitmap bitmap = Picture();
    Corv::CImageWin view;
    Corv::ImgView::Create(view, bitmap);
    CTestDriver::WaitIdle();
    Corv::CGenZoomer* zoomer = Corv::ImgView::GetZoomer(view);
    if (zoomer == nullptr) return state.SkipWithError("no view");
    if (state.range(0) == 0)
        WheelSteps(state, zoomer->GetWindowHandle(), 300, 200);
    else
        MouseMoves(state, zoomer->GetWindowHandle(), 300, 200);
    Corv::ImgView::CloseWindow(view);
}
BENCHMARK(BM_ImageViewWheelZoom)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"reference_move"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BeforeAfterSyncZoom(benchmark::State& state) {
    Corv::CCorvane::Create();
    const Corv::CBitmap before = Picture(), after = Picture();
    Corv::ImgBeforeAfterHandle handle;
    Corv::ImgBeforeAfter::Create(handle, before, after);
    CTestDriver::WaitIdle();
    auto* tool = Corv::ImgBeforeAfter::GetTool(handle);
    if (tool == nullptr) return state.SkipWithError("no view");
    if (state.range(0) == 0)
        WheelSteps(state, tool->AfterPane()->GetWindowHandle(), 300, 300);
    else
        MouseMoves(state, tool->AfterPane()->GetWindowHandle(), 300, 300);
    Corv::ImgBeforeAfter::CloseWindow(handle);
}
BENCHMARK(BM_BeforeAfterSyncZoom)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"reference_move"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
