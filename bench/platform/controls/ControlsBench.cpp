// Painting a window with 50 standard controls, and typing into an edit box through injected keys.
// Run headless; report medians with --benchmark_repetitions=10 --benchmark_report_aggregates_only.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/InputInjection.h"
#include "platform/win32.h"

namespace {

const bool g_headless = [] {
    setenv("CORV_DISPLAY", "headless", 0);
    return true;
}();

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeTopLevel(int width, int height) {
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = PlainProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = L"CorvBenchControls";
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    HWND top = CreateWindowExW(0, L"CorvBenchControls", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                               width, height, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(top);
    return top;
}

// Every queued, sent and paint message of this thread, until none is left.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND Child(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, DWORD ex = 0) {
    return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr,
                           nullptr);
}

// Ten push buttons, eight check boxes, seven radio buttons, eight edit boxes, five list boxes with
// twelve items, five combo boxes, five trackbars and two labels.
std::vector<HWND> FiftyControls(HWND parent) {
    std::vector<HWND> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(Child(parent, L"Button", L"Button", BS_PUSHBUTTON, 10 + 85 * i, 10, 80, 26));
    for (int i = 0; i < 8; ++i)
        made.push_back(Child(parent, L"Button", L"Check", BS_AUTOCHECKBOX, 10 + 105 * i, 45, 100, 20));
    for (int i = 0; i < 7; ++i)
        made.push_back(Child(parent, L"Button", L"Radio", BS_AUTORADIOBUTTON, 10 + 105 * i, 70, 100, 20));
    for (int i = 0; i < 8; ++i)
        made.push_back(Child(parent, L"Edit", L"Some text here", ES_AUTOHSCROLL, 10 + 105 * i, 100, 100, 22,
                             WS_EX_CLIENTEDGE));
    for (int i = 0; i < 5; ++i) {
        HWND list = Child(parent, L"ListBox", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 10 + 165 * i, 130,
                          160, 120);
        for (int k = 0; k < 12; ++k) {
            std::wstring item = L"List item " + std::to_wstring(k);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageW(list, LB_SETCURSEL, 3, 0);
        made.push_back(list);
    }
    for (int i = 0; i < 5; ++i) {
        HWND combo =
            Child(parent, L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL, 10 + 165 * i, 260, 160, 200);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Choice"));
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        made.push_back(combo);
    }
    for (int i = 0; i < 5; ++i) {
        HWND track = Child(parent, TRACKBAR_CLASSW, nullptr, TBS_AUTOTICKS, 10 + 165 * i, 295, 160, 30);
        SendMessageW(track, TBM_SETPOS, TRUE, 20 * i);
        made.push_back(track);
    }
    for (int i = 0; i < 2; ++i)
        made.push_back(
            Child(parent, L"Static", L"A label with some words", SS_LEFT, 10 + 165 * i, 335, 160, 20));
    return made;
}

void BM_PaintWindowWithFiftyControls(benchmark::State& state) {
    HWND top = MakeTopLevel(860, 400);
    std::vector<HWND> controls = FiftyControls(top);
    if (controls.size() != 50) {
        state.SkipWithError("controls");
        return;
    }
    Pump();
    for (auto _ : state) {
        InvalidateRect(top, nullptr, TRUE);  // the window and, without WS_CLIPCHILDREN, every control
        Pump();
    }
    DestroyWindow(top);
    Pump();
}
BENCHMARK(BM_PaintWindowWithFiftyControls)->Unit(benchmark::kMillisecond);

// One iteration: one character typed (key down and up through the input router, the character
// message, EN_CHANGE to the parent, the repaint). The box is emptied after every 1000 characters,
// outside the timing.
void BM_TypeIntoEditBox(benchmark::State& state) {
    HWND top = MakeTopLevel(400, 120);
    HWND edit = Child(top, L"Edit", L"", ES_AUTOHSCROLL, 10, 10, 300, 24, WS_EX_CLIENTEDGE);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    SetFocus(edit);
    Pump();
    const std::wstring text = L"The quick brown fox jumps over the lazy dog. ";
    size_t typed = 0;
    for (auto _ : state) {
        wchar_t c = text[typed % text.size()];
        Corv::Platform::InjectKey(VK_PACKET, true, c);
        Corv::Platform::InjectKey(VK_PACKET, false, c);
        Pump();
        if (++typed % 1000 == 0) {
            state.PauseTiming();
            SetWindowTextW(edit, L"");
            Pump();
            state.ResumeTiming();
        }
    }
    if (GetWindowTextLengthW(edit) != static_cast<int>(typed % 1000)) state.SkipWithError("characters lost");
    DestroyWindow(top);
    Pump();
}
BENCHMARK(BM_TypeIntoEditBox)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace
