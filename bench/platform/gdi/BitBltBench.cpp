// BitBlt of a full-HD memory DC to a window, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

HWND MakeWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"CorvBitBltBench";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"CorvBitBltBench", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                           nullptr, nullptr, nullptr, nullptr);
}

void BitBltMemoryToWindow(benchmark::State& state) {
    HWND hwnd = MakeWindow();
    HDC window = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!window || !bitmap || client.right != kWidth || client.bottom != kHeight)
        state.SkipWithError("no full-size window");
    for (auto _ : state) {
        BitBlt(window, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, window);
    DestroyWindow(hwnd);
}

void MemcpySameBytes(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kWidth) * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}

}  // namespace

BENCHMARK(BitBltMemoryToWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpySameBytes)->Unit(benchmark::kMicrosecond);
