// One drag step of the colour wheel (the move handling of a ring drag: reading the value,
// rebuilding the triangle, composing the masks and showing the picture), against showing a
// picture of the wheel's size alone. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include "engine/host/EngineGlobals.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "toolkit/Corvane.h"
#include "tools/colour/ColorWheel.h"
#include "window/Window.h"

namespace {

using Corv::Platform::CTestDriver;

Corv::CWindow* MakeParent() {
    Corv::CCorvane::Create();
    Corv::CWindow* parent =
        Corv::NewWindow(Corv::GetEngineGlobals().host.load(), 30, 30, 400, 300, "wheel", Corv::kwNone);
    parent->Show(true);
    return parent;
}

void BM_ColorWheelDragStep(benchmark::State& state) {
    Corv::CWindow* parent = MakeParent();
    auto* wheel = new Corv::CColorWheelWidget(parent, 20, 20);  // freed with its window
    CTestDriver::WaitIdle();
    HWND hwnd = wheel->GetWindowHandle();
    CTestDriver::MoveMouseTo(hwnd, 186, 100);  // on the ring
    CTestDriver::MouseDown();
    CTestDriver::MoveMouseTo(hwnd, 100, 186);
    CTestDriver::WaitIdle();
    for (auto _ : state) wheel->OnMouseMove(0, 0);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    parent->CloseWindow();
    CTestDriver::WaitIdle();
}
BENCHMARK(BM_ColorWheelDragStep)->Unit(benchmark::kMicrosecond);

void BM_ShowWheelSizedPicture(benchmark::State& state) {
    Corv::CWindow* parent = MakeParent();
    Corv::CBitmap picture = Corv::CBitmap::Create(201, 201);
    for (auto _ : state) {
        parent->DisplayBitmap(20, 20, picture);
        parent->Update();
    }
    parent->CloseWindow();
    CTestDriver::WaitIdle();
}
BENCHMARK(BM_ShowWheelSizedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
