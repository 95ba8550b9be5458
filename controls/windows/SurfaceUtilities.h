// Surface utilities of engine windows that the controls and offscreen drawing use: compatible
// bitmaps and memory DCs made where they must be made (retried here, else on the thread that owns a
// window), and monochrome mask bitmaps from a bitmap's 8-bit mask.
//
// Any thread. The GUI routes (message 1046 sub-codes 17 and 18) wait for the window's thread and
// must not be taken with a drawing lock held.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CBitmap;

// CreateCompatibleBitmap tried up to 100 times, yielding between failures, unless *tries is -1 on
// entry (the GUI route at once). Then, with a window, its thread makes the bitmap (sub-code 18).
// *tries (when given) receives the number of direct tries. Null when none could be made.
HBITMAP CreateCompatibleBitmapRetry(HWND guiWindow, HDC dc, int32_t width, int32_t height, int32_t* tries);

// With a window its thread makes a DC compatible with dc (sub-code 17); without one, one direct
// CreateCompatibleDC. *tries (when given) is set to 0.
HDC CreateCompatibleDCOnGui(HWND guiWindow, HDC dc, int32_t* tries);

// A 1-bit bitmap of the bitmap's size from its 8-bit mask: a bit is set where the mask value is
// greater than the threshold (clamped to 0..254), rows packed to whole 16-bit words from the most
// significant bit. Null without a mask, for an empty size, or when memory is short.
HBITMAP CreateMaskBitmap(const CBitmap& bitmap, int32_t threshold);

}  // namespace Corv
