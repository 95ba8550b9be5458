// Building a quick form from the built-in style (main window, dev panel, label strip with the icon,
// drawing window), against the reference of the same four windows made straight and cleared the
// same way, in the same run.
#include <benchmark/benchmark.h>

#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "tools/quickform/QuickFormEngine.h"
#include "window/Window.h"

namespace {

using namespace Corv;

void Close(CWindow* main) {
    if (main != nullptr && main->isValid()) main->CloseWindow();
    Platform::CTestDriver::WaitIdle();
}

void BM_QuickFormBuiltInStyle(benchmark::State& state) {
    CCorvane::Create();
    for (auto _ : state) {
        const QuickFormWindows form =
            CCorvane::QuickForm("Hidden, BlueGray, CorvIcon, Label=\"Bench form\"", 800, 500);
        benchmark::DoNotOptimize(form.child);
        state.PauseTiming();
        Close(form.main);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuickFormBuiltInStyle)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_ReferenceFourPlainWindows(benchmark::State& state) {
    CCorvane::Create();
    const RgbColor top{24, 56, 129}, bottom{24, 131, 240}, black{0, 0, 0};
    for (auto _ : state) {
        CWindow* main = CCorvane::NewWindow(50, 50, 1080, 540, kw::Hidden(true));
        main->ClsFrame(top, bottom);
        CDevControls* panel = main->NewDevWindow(0, 0, kw::Keyword204(true));
        panel->GetWindow()->Cls(top, bottom);
        CWindow* label = main->ChildWindow(280, 0, 800, 40);
        label->ClsFrame(black);
        label->Write("Bench form");
        CWindow* child = main->ChildWindow(280, 40, 800, 500);
        child->ClsFrame(black, black);
        main->Update();
        benchmark::DoNotOptimize(child);
        state.PauseTiming();
        Close(main);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReferenceFourPlainWindows)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
