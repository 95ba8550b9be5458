// Controls as a program meets them, headless: creating 100 controls of mixed kinds on a window (goal
// under 20 ms), a press injected over a button until its handle reports it (goal under 100 us),
// and one character typed into a validated number box until the box holds it (goal under 100 us per
// character). Wall time, since each step waits for the GUI thread; medians of repeated runs.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace {

using namespace Corv;
using Platform::CTestDriver;

CWinEngineHost* Host() {
    CCorvane::Create();
    return GetEngineGlobals().host.load();
}

CWindow* OpenWindow() {
    CWindow* window = NewWindow(Host(), 40, 40, 800, 600, "controls bench");
    window->SetAutoUpdate(0);
    return window;
}

void Destroy(CWindow* window) {
    SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(window->GetWindowHandle()));
    CTestDriver::WaitIdle();
}

// Twenty of each: plain buttons, check boxes, input boxes, list boxes, combo boxes.
void CreateMixed(CWindow* window) {
    for (int i = 0; i < 20; ++i) {
        const int x = 10 + (i % 5) * 150, y = 10 + (i / 5) * 140;
        window->NewButton(x, y, 60, 24, "Button", kw::Style("Windows"));
        window->NewCheckbox(x, y + 28, 0, "Check", kw::Style("Windows"));
        window->NewInputBox(x, y + 56, 100, 0, kw::MinValue(0) + kw::MaxValue(100));
        window->NewListBox(nullptr, x, y + 84, 100, 30, kwNone);
        window->NewComboBox(nullptr, x + 70, y, 70, kwNone);
    }
}

void BM_Create100MixedControls(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CWindow* window = OpenWindow();
        CTestDriver::WaitIdle();
        state.ResumeTiming();
        CreateMixed(window);
        state.PauseTiming();
        Destroy(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create100MixedControls)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ClickToPressReported(benchmark::State& state) {
    CWindow* window = OpenWindow();
    CButton* button = window->NewButton(20, 20, 120, 40, "Click", kw::Style("Windows"));
    // The pointer rests on the button, as a user's does before the press.
    CTestDriver::MoveMouseTo(button->GetWindowHandle(), 30, 15);
    CTestDriver::WaitIdle();
    for (auto _ : state) {
        CTestDriver::MouseDown();
        // Polling yields, so the poll (which takes the engine's record lock) does not hold up the
        // GUI thread that sets the flag.
        while (!button->Pressed(false)) std::this_thread::yield();
        state.PauseTiming();
        CTestDriver::MouseUp();
        CTestDriver::WaitIdle();
        state.ResumeTiming();
    }
    Destroy(window);
}
BENCHMARK(BM_ClickToPressReported)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A reference for the press: one synchronous hit test sent to the button on the GUI thread (the
// press itself is hit-tested by the GUI thread when it takes it from its queue). Most of a send's
// cost is waking the GUI thread: a few microseconds when that thread is still awake.
void BM_HitTestSentToTheGuiThread(benchmark::State& state) {
    CWindow* window = OpenWindow();
    CButton* button = window->NewButton(20, 20, 120, 40, "Click", kw::Style("Windows"));
    const HWND hwnd = button->GetWindowHandle();
    POINT at{30, 15};
    ClientToScreen(hwnd, &at);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));
    Destroy(window);
}
BENCHMARK(BM_HitTestSentToTheGuiThread)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_TypeIntoValidatedEditBox(benchmark::State& state) {
    CWindow* window = OpenWindow();
    CEditBox* box = window->NewInputBox(20, 20, 200, 0, kw::MinValue(0) + kw::MaxValue(1000000000));
    HWND hwnd = box->GetWindowHandle();
    CTestDriver::Click(hwnd, 10, 5);
    CTestDriver::WaitIdle();
    int length = 0;
    for (auto _ : state) {
        if (length >= 8) {
            state.PauseTiming();
            box->ClearText();
            CTestDriver::WaitIdle();
            length = 0;
            state.ResumeTiming();
        }
        CTestDriver::TypeText(L"7");
        ++length;
        while (GetWindowTextLengthW(hwnd) < length) std::this_thread::yield();
    }
    Destroy(window);
}
BENCHMARK(BM_TypeIntoValidatedEditBox)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(400)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
