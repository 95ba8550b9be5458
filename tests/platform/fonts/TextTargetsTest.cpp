/*
 * Draws one text sample into DIB sections of both row orders, a memory bitmap and a window, and
 * compares the results pixel by pixel with the top-down section. The sample needs nothing but a
 * DC, and each target is read through its own small reader function, so all images come out as
 * lists in the same order. A second test lets two threads measure and draw with one shared font
 * and compares their widths with a later run on a single thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "DibCanvas.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

using Corv::Platform::CTestDriver;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 50;

// The same text calls, whatever the DC draws on.
void DrawSample(HDC dc) {
    // Paints the whole area first, so that the result does not depend on what the target held
    // before.
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_BOLD, 0, TRUE, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(20, 40, 200));
    SetBkColor(dc, RGB(250, 230, 0));
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, 3, 2, L"Opaque Hg", 9);
    SetBkMode(dc, TRANSPARENT);
    // Starts at row 20, below the opaque line, so the two texts do not mix.
    RECT box{0, 20, kWidth, kHeight};
    // The "&" is not drawn but marks the next letter as a prefix character. DT_VCENTER has an
    // effect only together with DT_SINGLELINE.
    DrawTextW(dc, L"&Centred text", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font must be out of the DC before it is deleted. Colours and background mode stay
    // changed in the DC.
    SelectObject(dc, old);
    DeleteObject(font);
}

using PixelReader = std::function<COLORREF(int, int)>;

// Goes row by row, so pixel (x, y) is at index y * kWidth + x in every image read this way.
std::vector<COLORREF> ReadAll(const PixelReader& read) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(read(x, y));
    return pixels;
}

// Largest difference of any channel between two images.
int MaxDifference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            // A COLORREF holds red in the low byte, then green, then blue. The channels become int
            // first, so 10 against 15 gives -5 and counts as 5.
            int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
            most = std::max(most, d < 0 ? -d : d);
        }
    }
    // Images of different size get the largest possible difference and so fail any smaller
    // tolerance.
    return a.size() == b.size() ? most : 255;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TEST(TextTargets, TextDrawsTheSameIntoMemoryBitmapsDibSectionsAndWindows) {
    CDibCanvas topDown(kWidth, kHeight, false), bottomUp(kWidth, kHeight, true);
    DrawSample(topDown.Dc());
    DrawSample(bottomUp.Dc());
    auto reference = ReadAll([&](int x, int y) { return topDown.Pixel(x, y); });
    // Glyphs drawn upside down into a bottom-up section rasterize with slightly different
    // rounding at their anti-aliased edges; nothing a person could see.
    EXPECT_LE(MaxDifference(ReadAll([&](int x, int y) { return bottomUp.Pixel(x, y); }), reference), 8);

    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    DrawSample(memory);
    EXPECT_EQ(ReadAll([&](int x, int y) { return GetPixel(memory, x, y); }), reference);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);

    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"CorvFontsTarget";
    RegisterClassW(&wc);
    // A popup without border or caption, so its client area has the full size and the sample's
    // coordinates match those of the bitmaps.
    HWND hwnd = CreateWindowExW(0, L"CorvFontsTarget", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Lets the work of showing the window finish before the sample is drawn.
    CTestDriver::WaitIdle();
    HDC windowDc = GetDC(hwnd);
    DrawSample(windowDc);
    ReleaseDC(hwnd, windowDc);
    EXPECT_EQ(ReadAll([&](int x, int y) { return CTestDriver::WindowPixel(hwnd, x, y); }), reference);
    DestroyWindow(hwnd);

    // Not a blank image: the opaque cell, the text colour and the background all appear.
    EXPECT_GT(topDown.CountColor(RGB(250, 230, 0), 0, 0, kWidth, 20), 50);
    EXPECT_GT(topDown.CountColor(RGB(20, 40, 200), 0, 0, kWidth, kHeight), 50);
}

// Fonts and DCs are used from the caller's thread and the GUI thread at once.
TEST(TextTargets, ConcurrentMeasuringAndDrawingWithOneFontAgree) {
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Times New Roman");
    // Each run has its own canvas and its own result list; only the font is shared.
    auto work = [font](std::vector<int>* widths) {
        CDibCanvas canvas(300, 30);
        SelectObject(canvas.Dc(), font);
        for (int i = 0; i < 200; ++i) {
            // The first character cycles from "!" to "z", the second is a new one from U+0400 on
            // in each round, so the runs keep asking for different glyphs.
            wchar_t text[3] = {static_cast<wchar_t>(L'!' + i % 90), static_cast<wchar_t>(0x400 + i), 0};
            SIZE size{};
            GetTextExtentPoint32W(canvas.Dc(), text, 2, &size);
            TextOutW(canvas.Dc(), 0, 0, text, 2);
            widths->push_back(size.cx);
        }
        // Puts the shared font out of this DC before the canvas goes away.
        SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    };
    std::vector<int> a, b, c;
    std::thread t1(work, &a), t2(work, &b);
    // Both lists may be read only after their threads have ended.
    t1.join();
    t2.join();
    work(&c);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, c);
    DeleteObject(font);
}
