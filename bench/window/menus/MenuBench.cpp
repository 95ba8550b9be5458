// Menus from text: reading a text of 10,000 items, and a window building a bar of 1,000 items from
// text against the same 1,000 items appended with the platform's menu calls directly (the
// reference, in the same run).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"
#include "window/menus/MenuText.h"

using namespace Corv;

namespace {

std::string ItemsText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Item" + std::to_string(i) + ",";
    return text;
}

void BM_ParseMenuText10000(benchmark::State& state) {
    const std::string text = ItemsText(10000);
    for (auto _ : state) {
        int32_t counter = kFirstMenuId;
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(ParseMenuText(text, counter, errors));
    }
}
BENCHMARK(BM_ParseMenuText10000)->Unit(benchmark::kMillisecond);

CWindow* BenchWindow() {
    CCorvane::Create();
    static CWindow* window = NewWindow(GetEngineGlobals().host.load(), 40, 40, 300, 200, "menu bench");
    return window;
}

void BM_CreateMenuString1000(benchmark::State& state) {
    CWindow* window = BenchWindow();
    const std::string text = ItemsText(1000);
    for (auto _ : state) benchmark::DoNotOptimize(window->CreateMenuString(text.c_str()));
}
BENCHMARK(BM_CreateMenuString1000)->Unit(benchmark::kMillisecond);

// The reference: the same bar made with CreateMenu and AppendMenuW, attached, and the old one freed.
void BM_PlatformMenu1000(benchmark::State& state) {
    CWindow* window = BenchWindow();
    std::vector<std::wstring> names;
    for (int i = 0; i < 1000; ++i) names.push_back(L"Item" + std::to_wstring(i));
    HMENU old = nullptr;
    for (auto _ : state) {
        HMENU menu = CreateMenu();
        for (int i = 0; i < 1000; ++i)
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(5000 + i), names[i].c_str());
        SetMenu(window->GetWindowHandle(), menu);
        if (old != nullptr) DestroyMenu(old);
        old = menu;
    }
}
BENCHMARK(BM_PlatformMenu1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
