// A 20-character string drawn with TextOutW into a DIB section, against the same string drawn
// with Cairo directly (a kept context, the same face and size, show_text).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontResolve.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"

namespace {

// Both strings must hold the same text, and the literal 20 passed to TextOutW is their length
// without the terminator, so change them together.
constexpr wchar_t kWide[] = L"The quick brown fox!";
constexpr char kNarrow[] = "The quick brown fox!";
constexpr int kWidth = 400;
constexpr int kHeight = 100;

void BM_TextOutW(benchmark::State& state) {
    BITMAPINFO info{};
    // The negative height makes the DIB top-down; 32-bit BI_RGB has the same pixel layout as the
    // Cairo surface below.
    info.bmiHeader = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 10, 10, kWide, 20);  // glyph caches warm
    for (auto _ : state) benchmark::DoNotOptimize(TextOutW(dc, 10, 10, kWide, 20));
    // The old objects go back first, because a bitmap or font should not be deleted while selected
    // into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void BM_CairoShowText(benchmark::State& state) {
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    wcscpy(lf.lfFaceName, L"Arial");
    Corv::Platform::CResolvedFont resolved;
    // Resolved before any Cairo object exists, so the early return has nothing to release.
    if (!Corv::Platform::ResolveFont(lf, &resolved)) {
        state.SkipWithError("no font");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, resolved.face);
    cairo_set_font_size(cr, resolved.pixelSize);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cairo places text by its baseline, TextOutW by default by the top of the cell, hence the
    // added ascent.
    cairo_move_to(cr, 10, 10 + resolved.ascent);
    cairo_show_text(cr, kNarrow);
    for (auto _ : state) {
        // cairo_show_text advances the current point; without this move each string would start
        // where the last ended and soon leave the 400-pixel surface.
        cairo_move_to(cr, 10, 10 + resolved.ascent);
        cairo_show_text(cr, kNarrow);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_TextOutW);
BENCHMARK(BM_CairoShowText);
