// DevBackgroundRows: a band of the panel's background (gradient and bitmap) kept as read back from
// the panel's canvas, so repainting the rows below a new control is a copy, not a fresh gradient fill.
//
// The band is taken right after a real fill and stays right while the look and the canvas it was
// read from stay the same: the panel clears it whenever it draws its look anew.
#pragma once

#include <cstdint>

#include "core/Bitmap.h"
#include "core/PackedPair.h"

namespace Corv {

class CWindow;

class DevBackgroundRows {
public:
    // Reads rows [top, bottom) of the window's canvas, `width` wide, painted for the look `key`
    // names (the gradient's geometry depends on it).
    void Capture(CWindow& window, int32_t top, int32_t bottom, int32_t width, int32_t key);
    // Draws rows [top, bottom) from the band; false (nothing drawn) when the band does not hold them,
    // was painted for another key or the window's canvas changed since the capture.
    bool Copy(CWindow& window, int32_t top, int32_t bottom, int32_t key);
    void Clear();

private:
    CBitmap m_rows;  // bottom-up, as every CBitmap
    int32_t m_top = 0;
    int32_t m_key = 0;
    PackedPair m_canvas;
};

}  // namespace Corv
