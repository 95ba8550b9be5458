// Options are built and read on every toolkit call: flattening a chain, translating it to option
// text, and reading single options back.
#include <benchmark/benchmark.h>

#include "options/KeywordConstructors.h"
#include "options/OptionString.h"
#include "options/OptionText.h"

using namespace Corv;

// The chain, the table and the text are all built inside the loop, so the time includes
// constructing and destroying them, and no iteration sees options left by the one before.
static void FlattenAndTranslateWindow(benchmark::State& state) {
    for (auto _ : state) {
        kwTable table;
        kwTable::Fill(kw::Title("Main window") + kw::Hidden(true) + kw::Font(14) +
                          kw::bgColor(RgbColor{10, 20, 30}) + kw::NoClose(true) + kw::Opacity(80),
                      table);
        COptionText text;
        table.WindowOptions(text);
        benchmark::DoNotOptimize(text.GetText());
    }
}
BENCHMARK(FlattenAndTranslateWindow);

static void ReadValues(benchmark::State& state) {
    // Commas also occur inside the quoted title and in Size=640,480, so they do not only separate
    // options; the doubled backslash puts a literal \x302010 in the text.
    const char* text =
        " Hidden, Title=\"A title, with a comma\", Font=\"arial,12\", bgColor=\\x302010, NoClose, Opacity=80,"
        " Size=640,480, ControlID=12,";
    // One iteration makes all three reads, so the reported time is their sum.
    for (auto _ : state) {
        benchmark::DoNotOptimize(OptionString::GetOptionValue(text, "ControlID"));
        // Of the two names listed, only bgColor occurs in the text.
        benchmark::DoNotOptimize(OptionString::GetOptionValueAny(text, ";Colour;bgColor"));
        benchmark::DoNotOptimize(OptionString::GetOptionBool(false, text, "NoClose"));
    }
}
BENCHMARK(ReadValues);
