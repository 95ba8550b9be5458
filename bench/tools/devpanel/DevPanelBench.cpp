// Building a dev panel with 50 mixed controls (goal: under 30 ms), against the reference of 50 plain
// push buttons made straight on a window of the same size, in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace {

using namespace Corv;

void Destroy(HWND hwnd) {
    CEngineCore* engine = GetEngineGlobals().host.load()->GetEngine();
    SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
}

// Ten rounds of five kinds: a button, a check box, a slider, an input box and one more that cycles
// through a radio group, a combo box, a text widget, a text row and a window.
void FillPanel(CDevControls& panel) {
    for (int i = 0; i < 10; ++i) {
        panel.AddButton(("Action " + std::to_string(i)).c_str());
        panel.AddCheckbox(i % 2 == 0 ? "Option" : "-Option");
        panel.AddSlider("Level", kw::Range(0, 100));
        panel.AddInputBox("Value");
        switch (i % 5) {
            case 0:
                panel.AddRadioButtons("One\nTwo\nThree", kw::Horz(true));
                break;
            case 1:
                panel.AddComboBox("Red\nGreen\nBlue", kw::Title("Colour"));
                break;
            case 2:
                panel.AddTextWidgetEx("A text widget", 0);
                break;
            case 3:
                panel.AddText(0, "A text row");
                break;
            default:
                panel.AddWindow("Output", 3);
                break;
        }
    }
}

void BM_DevPanelFiftyMixedControls(benchmark::State& state) {
    CCorvane::Create();
    for (auto _ : state) {
        auto* panel = new CDevControls(CCorvane::GetMainWindow(), "Bench", kwNone);
        FillPanel(*panel);
        state.PauseTiming();
        Destroy(panel->GetWindow()->GetWindowHandle());  // the panel goes with its window
        Platform::CTestDriver::WaitIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DevPanelFiftyMixedControls)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_ReferenceFiftyPlainButtons(benchmark::State& state) {
    CCorvane::Create();
    for (auto _ : state) {
        CWindow* window = CCorvane::GetMainWindow()->NewChildWindow(1000, 100, 410, 1400, "Reference",
                                                                    kw::Opts(",nosizing,nocaption"));
        for (int i = 0; i < 50; ++i)
            window->NewButton(10, 20 + i * 26, ("Action " + std::to_string(i)).c_str());
        state.PauseTiming();
        Destroy(window->GetWindowHandle());
        Platform::CTestDriver::WaitIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReferenceFiftyPlainButtons)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
