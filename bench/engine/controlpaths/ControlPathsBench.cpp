// The engine's control paths: characters typed into an engine edit box through injected keys (the
// whole road: input routing, the box's engine step with its handler and event, the standard
// control), and painting an owner-drawn button for its parent's WM_DRAWITEM.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/controls/EngineControls.h"
#include "tests/engine/controls/buttons/ControlFixture.h"

using namespace CorvTest;

namespace {

class CCountingEditHandler : public CEditBoxHandler {
public:
    int OnChar(int) override { return kHandlerNormal; }
};

void BM_TypeIntoEngineEditBox(benchmark::State& state) {
    ParentWindow parent;
    int32_t box = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER | ES_AUTOHSCROLL,
                             {10, 10, 390, 34}, L"");
    CCountingEditHandler handler;
    Engine()->Controls().EditBoxAttachHandler(box - 1, &handler, nullptr);
    HWND hwnd = HandleOf(box);
    OnGui([hwnd] { SetFocus(hwnd); });
    const std::wstring text(1000, L'7');
    for (auto _ : state) {
        CTestDriver::TypeText(text);
        CTestDriver::WaitIdle(60000);
        state.PauseTiming();
        SetWindowTextW(hwnd, L"");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    Engine()->Controls().EditBoxAttachHandler(box - 1, nullptr, nullptr);
}
// The characters are handled on the GUI thread while this thread waits for it to go idle: wall time.
BENCHMARK(BM_TypeIntoEngineEditBox)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PaintHandDrawnButton(benchmark::State& state) {
    ParentWindow parent;
    static HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    int32_t button = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 130, 40},
                                L"Press me", [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    t.button->borderStyle = 1;
                                    t.ctl.font = font;
                                    t.ctl.textX = 20;
                                    t.ctl.textY = 6;
                                });
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 120, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_BUTTON;
    request.itemAction = ODA_DRAWENTIRE;
    request.hwndItem = HandleOf(button);
    request.hDC = dc;
    request.rcItem = {0, 0, 120, 30};
    for (auto _ : state) {
        LRESULT result = 0;
        benchmark::DoNotOptimize(parent.window->DrawControlItem(WM_DRAWITEM, 0, &request, &result));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintHandDrawnButton)->Unit(benchmark::kMicrosecond);

}  // namespace
