// Opening the built-in resource containers: all seventeen (check and directory), and the ones the
// engine loads its styles from at start-up with every picture of them decoded (the later start-up
// goal is under 5 ms for opening all containers and loading the built-in styles together).
// Reported as the median of repeated runs.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"

namespace {

using namespace Corv;

int OpenAll() {
    size_t count = 0;
    const BuiltinContainer* table = BuiltinContainers(&count);
    int open = 0;
    for (size_t i = 0; i < count; ++i) {
        PgrHandle handle;
        open += handle.Open(table[i].data, table[i].hasHeader ? 0 : table[i].size) == kPgrOpen;
    }
    return open;
}

void BM_OpenAllBuiltinContainers(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(OpenAll());
}
BENCHMARK(BM_OpenAllBuiltinContainers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The style containers (three button styles, five icons, the slider), every bitmap item decoded.
void BM_OpenStyleContainersAndDecodeTheirPictures(benchmark::State& state) {
    const char* const names[] = {"CorvDefaultButtonMed", "CorvDefaultButtonSmall", "CorvDefaultCheckboxMed",
                                 "IconInfoSmall",        "IconStopSmall",          "IconEnterDataSmall",
                                 "IconQuestionSmall",    "IconWarningSmall",       "SliderStyle"};
    for (auto _ : state) {
        int pixels = 0;
        for (const char* name : names) {
            const BuiltinContainer* c = FindBuiltinContainer(name);
            PgrHandle handle;
            if (handle.Open(c->data, c->hasHeader ? 0 : c->size) != kPgrOpen) continue;
            for (int i = 0; i < handle.TextCount(); ++i) {
                std::string key, value;
                if (!handle.TextAt(i, key, value) || !handle.HasItemData(key.c_str())) continue;
                CBitmap bitmap = handle.GetBitmapAlt(key.c_str());
                pixels += bitmap.width * bitmap.height;
            }
        }
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_OpenStyleContainersAndDecodeTheirPictures)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
