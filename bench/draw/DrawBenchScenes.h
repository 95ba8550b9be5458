// What the drawing benchmarks share: a 640 x 480 window and a Cairo surface of the same size, and
// the paired run that times batches of each in turn and reports the median ratio.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace CorvBench {

using namespace Corv;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.141592653589793;

inline CWinEngineHost* Host() {
    setenv("CORV_DISPLAY", "headless", 0);
    CCorvane::Create();
    return GetEngineGlobals().host.load();
}

// A 640 x 480 window with updates off: the tick only marks the output pending.
struct WindowScene {
    WindowScene() {
        window = NewWindow(Host(), 0, 0, kWidth, kHeight, "draw bench", kwNone);
        window->SetAutoUpdate(0);
        window->Cls(RgbColor{255, 255, 255});
    }
    ~WindowScene() {
        if (window->GetWindowHandle() != nullptr)
            SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(window->GetWindowHandle()));
    }
    CWindow* window;
};

// The same size of Cairo surface, in GDI+ coordinates (pixel centres on integers), even-odd fills.
struct CairoScene {
    CairoScene() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cr = cairo_create(surface);
        cairo_translate(cr, 0.5, 0.5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    ~CairoScene() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Runs batches of `window` and `cairo` in turn (which goes first alternates).
template <class WindowDraw, class CairoDraw>
void Paired(benchmark::State& state, WindowDraw window, CairoDraw cairo) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 100;
    auto run = [](auto& draw) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) draw();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    double windowTotal = 0, cairoTotal = 0;
    bool windowFirst = true;
    for (auto _ : state) {
        double w, c;
        if (windowFirst) {
            w = run(window);
            c = run(cairo);
        } else {
            c = run(cairo);
            w = run(window);
        }
        windowFirst = !windowFirst;
        ratios.push_back(w / c);
        windowTotal += w;
        cairoTotal += c;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double shapes = double(ratios.size()) * kBatch;
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["window_ns"] = windowTotal / shapes;
    state.counters["cairo_ns"] = cairoTotal / shapes;
}

}  // namespace CorvBench
