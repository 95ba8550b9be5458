/*
 * Draws text at a point for TextOut and ExtTextOut. Each entry point checks its count, resolves
 * the DC's font and lays out a run, then hands it to DrawRun. That tries to write the target's
 * pixels directly and falls back to a Cairo context when the direct way declines. Both ways paint
 * in the same order: opaque rectangle, cell background, text.
 */
#include "platform/gdi/TextOut.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/TextDc.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextPaint.h"

using namespace Corv::Platform;

namespace {

// DrawRun straight onto the target's pixels (TextPaint.h); false, with nothing drawn, when it must
// go through Cairo.
bool DrawRunOnPixels(HDC dc, const CTextDc& tdc, const CTextRun& run, int x, int y, const RECT* opaque,
                     const RECT* clip) {
    // Every check comes before the first fill, so a false result leaves the pixels untouched and
    // DrawRun can start over. The canvas goes out of scope on return, before DrawRun creates its
    // CTextCanvas on the same DC.
    CRunMasks masks;
    if (!masks.Collect(*tdc.font, run, 0, run.glyphs.size())) return false;
    CCanvas canvas;
    if (!canvas.Open(dc) || !CanPaintTextOn(canvas)) return false;
    const TEXTMETRICW& tm = tdc.font->Metrics();
    if (opaque)
        FillPixelsOn(canvas, opaque->left, opaque->top, opaque->right, opaque->bottom, tdc.state.bkColor,
                     nullptr);
    // Widened before adding, since x near the top of the int range plus the run's width would
    // overflow.
    const int64_t right = int64_t{x} + run.Width();
    const int64_t bottom = int64_t{y} + tm.tmHeight;
    if (tdc.state.bkMode == OPAQUE) FillPixelsOn(canvas, x, y, right, bottom, tdc.state.bkColor, clip);
    PaintRunOn(canvas, *tdc.font, run, masks, 0, run.glyphs.size(), x, y, tdc.state.textColor, clip);
    canvas.MarkDrawn();
    return true;
}

// Draws a laid-out run with its cell's top-left corner at (x, y): the opaque rectangle first (when
// given), then, limited to `clip` (when given), the cell background in OPAQUE mode and the text.
BOOL DrawRun(HDC dc, const CTextDc& tdc, const CTextRun& run, int x, int y, const RECT* opaque,
             const RECT* clip) {
    if (DrawRunOnPixels(dc, tdc, run, x, y, opaque, clip)) return TRUE;
    CTextCanvas canvas(dc);
    cairo_t* cr = canvas.Context();
    if (!cr) return TRUE;  // a DC whose drawing is discarded (the screen)
    const TEXTMETRICW& tm = tdc.font->Metrics();
    if (opaque) {
        FillPixels(cr, opaque->left, opaque->top, opaque->right, opaque->bottom, tdc.state.bkColor);
        canvas.MarkDrawn(*opaque);
    }
    // Set only after the opaque fill, because a Cairo clip can only shrink and would limit that
    // fill as well.
    if (clip) canvas.ClipTo(*clip);
    const int64_t right = int64_t{x} + run.Width();
    const int64_t bottom = int64_t{y} + tm.tmHeight;
    if (tdc.state.bkMode == OPAQUE) FillPixels(cr, x, y, right, bottom, tdc.state.bkColor);
    PaintRun(cr, *tdc.font, run, 0, run.glyphs.size(), x, y, tdc.state.textColor);
    // Slanted and overhanging glyphs may reach a little beyond the cell.
    const int64_t margin = tm.tmHeight / 2 + 1;
    // The area is widened sideways only: x = 100, width 50 and height 16 give a margin of 9 and
    // mark 91 to 159. TextBox brings the 64-bit edges back into LONG.
    canvas.MarkDrawn(TextBox(int64_t{x} - margin, y, right + margin, bottom));
    return TRUE;
}

// The 64-bit count serves both int and UINT callers: a UINT of 4294967295 stays a huge positive
// number and is refused by the upper limit.
bool CountOk(const void* text, int64_t count) {
    if (count < 0 || count > kMaxTextCount || (count > 0 && !text)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (!CountOk(text, count)) return FALSE;
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    // Tested after the DC is opened, so empty text on a bad handle still fails. Past this point
    // the text pointer cannot be null.
    if (count == 0) return TRUE;
    CTextRun run;
    LayOutRun(*tdc.font, std::wstring_view(text, static_cast<size_t>(count)), &run);
    return DrawRun(dc, tdc, run, x, y, nullptr, nullptr);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    if (!CountOk(text, count)) return FALSE;
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    if (count == 0) return TRUE;
    CNarrowText narrow;
    DecodeNarrow(text, static_cast<size_t>(count), &narrow);
    CTextRun run;
    LayOutRun(*tdc.font, narrow.Wide(), &run);
    return DrawRun(dc, tdc, run, x, y, nullptr, nullptr);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    if (!CountOk(text, count)) return FALSE;
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    CTextRun run;
    LayOutRun(*tdc.font, std::wstring_view(text ? text : L"", count), &run);
    // The caller's advances replace the font's in both arrays, because painting moves the pen by
    // advance but takes widths from extents. Values of 10, 10, -5 give extents 10, 20, 15. The sum
    // is kept in 64 bits and clamped only when stored, so one clamped entry does not distort later
    // ones.
    if (dx) {
        int64_t extent = 0;
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            run.glyphs[i].advance = dx[i];
            extent += dx[i];
            run.extents[i] = static_cast<int32_t>(std::clamp<int64_t>(extent, INT32_MIN, INT32_MAX));
        }
    }
    // Without a rectangle both options are ignored.
    const RECT* opaque = rect && (options & ETO_OPAQUE) ? rect : nullptr;
    const RECT* clip = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    // Empty text still has to reach DrawRun when there is a rectangle to fill; its run has zero
    // width, so no cell background is added.
    if (count == 0 && !opaque) return TRUE;
    return DrawRun(dc, tdc, run, x, y, opaque, clip);
}
