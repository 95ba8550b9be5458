// Writing coloured markup text into an engine window against drawing the same text with TextOutW:
// 1,000 lines of 60 visible characters, each with three colour changes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchWindow.h"

namespace {

using Corv::CEngineWindow;

struct Segment {
    std::wstring text;
    COLORREF colour;
};

struct Line {
    std::string markup;
    std::vector<Segment> segments;
};

constexpr int kLines = 1000;
constexpr int kLinesPerPage = 40;  // the cursor goes back to the top after these, as after a clear

std::vector<Line> MakeLines() {
    std::vector<Line> lines;
    for (int i = 0; i < kLines; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        // 60 visible characters: "Line 0001 " + 20 + 20 + 10.
        const std::string head = std::string("Line ") + number + " ";
        const std::string red = "red text of twenty c";
        const std::string plain = "haracters then plain";
        const std::string blue = " and blue";
        Line line;
        line.markup = "{red}" + head + red + "{/}" + plain + "{blue}" + blue + ".{/}";
        line.segments = {
            {std::wstring(head.begin(), head.end()) + std::wstring(red.begin(), red.end()), 0x0000FF},
            {std::wstring(plain.begin(), plain.end()), 0x000000},
            {std::wstring(blue.begin(), blue.end()) + L".", 0xFF0000}};
        lines.push_back(std::move(line));
    }
    return lines;
}

CEngineWindow* Window() {
    static CEngineWindow* w = [] {
        CEngineWindow* window = CorvBench::OpenBenchWindow(900, 800);
        window->ClearClient(0xFFFFFF, -1);
        window->SetTextColor(0);
        window->GetFont("Arial,15", nullptr, 0);
        return window;
    }();
    return w;
}

void BM_TextWriteMarkupLines(benchmark::State& state) {
    CEngineWindow* w = Window();
    const std::vector<Line> lines = MakeLines();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            if (i % kLinesPerPage == 0) w->Text().State().cursorX = w->Text().State().cursorY = 0;
            w->WriteText(lines[i].markup.c_str(), false);
            w->WriteText("\n", false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextWriteMarkupLines)->Unit(benchmark::kMillisecond);

// The same text, colours and positions drawn directly: measure each piece, set its colour, draw it.
void BM_TextOutWSameLines(benchmark::State& state) {
    CEngineWindow* w = Window();
    const std::vector<Line> lines = MakeLines();
    HDC dc = w->Surface().CurrentDc();
    const int lineHeight = w->Text().State().lineHeight;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const int y = (i % kLinesPerPage) * lineHeight;
            int x = 0;
            for (const Segment& s : lines[i].segments) {
                SIZE extent{};
                GetTextExtentPoint32W(dc, s.text.c_str(), static_cast<int>(s.text.size()), &extent);
                SetTextColor(dc, s.colour);
                TextOutW(dc, x, y, s.text.c_str(), static_cast<int>(s.text.size()));
                x += extent.cx;
            }
        }
        SetTextColor(dc, w->Surface().TextColor());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextOutWSameLines)->Unit(benchmark::kMillisecond);

// For information: the same lines written one after the other, scrolling the window once it is full.
void BM_TextWriteScrolling(benchmark::State& state) {
    CEngineWindow* w = Window();
    const std::vector<Line> lines = MakeLines();
    for (auto _ : state) {
        w->Text().State().cursorX = w->Text().State().cursorY = 0;
        for (const Line& line : lines) {
            w->WriteText(line.markup.c_str(), false);
            w->WriteText("\n", false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextWriteScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
