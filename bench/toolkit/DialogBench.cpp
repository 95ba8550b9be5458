// An information dialog opened, laid out, drawn, answered and closed headless, its Ok pressed by a
// scripted answer through the button's own press path. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include "toolkit/Corvane.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/DialogResponder.h"

namespace {

using Corv::CDialogAnswer;
using Corv::CDialogResponder;

void BM_InfoDialogOpenAnswerClose(benchmark::State& state) {
    Corv::CCorvane::Create();
    Corv::CDialogHelper& dialogs = Corv::CCorvane::Current()->dialogs;
    for (auto _ : state) {
        CDialogResponder::Script({CDialogAnswer::Button(Corv::kDialogOk)});
        dialogs.Info("+Saved\nThe picture was saved.\nIt is in your pictures folder as picture-0001.png.");
    }
    CDialogResponder::Reset();
}
BENCHMARK(BM_InfoDialogOpenAnswerClose)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
