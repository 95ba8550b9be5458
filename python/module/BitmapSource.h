// Pictures handed to the module: a bitmap object of the companion package (an object whose
// "_Bitmap__id" names a registered CBitmap) or a numpy array of pixels. GetBitmapSource describes
// where the pixels are and how they are laid out; CopyCreateBitmap turns the description into a
// 24-bit CBitmap (the registered bitmap itself, or the caller's bitmap filled from the array).
//
// Arrays are classified by element type, dimensions, shape and strides into one of nine layouts;
// every layout reads only elements inside the array's own shape, so no array (slice, reversed
// view, odd strides) makes the conversion read past its memory. Python thread only.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>

namespace Corv {

class CBitmap;

enum class BitmapLayout : int32_t {
    None = 0,
    MonoFloat64 = 1,    // float64 (h, w)
    Mono8 = 2,          // int8 or uint8 (h, w)
    MonoInt32 = 3,      // the 32-bit integer types (h, w), also at 8 bytes per element
    MonoHalf = 4,       // float16 (h, w)
    Rgb24 = 5,          // bytes (h, w, 3+): red, green, blue; also a toolkit bitmap (blue, green, red)
    RgbInt32 = 6,       // the 32-bit integer types (h, w, 3), also at 8 bytes per element
    RgbFloat64 = 7,     // float64 (h, w, 3)
    RgbFloat32 = 8,     // float32 (h, w, 3)
    PlanarFloat64 = 9,  // float64 (3, h, w): planes red, green, blue
};

// Borrows: data points into the array or the registered bitmap, which the caller keeps alive (the
// Python argument) until CopyCreateBitmap returns. A zeroed descriptor means nothing usable.
struct BitmapSource {
    CBitmap* bitmap = nullptr;  // the registered bitmap of a bitmap object
    BitmapLayout layout = BitmapLayout::None;
    int32_t width = 0;
    int32_t height = 0;
    int64_t stride = 0;       // bytes from one row to the next
    int64_t planeStride = 0;  // PlanarFloat64 only: bytes from one colour plane to the next
    const void* data = nullptr;
    int32_t itemSize = 0;     // bytes per array element (the integer layouts read 4 or 8)
    bool swapped = false;     // array elements stored in the other byte order than the machine's
    bool rowsPadded = false;  // rows laid out like a toolkit bitmap's ((width*3+3) & ~3)
    bool valid = false;       // can be converted
    bool fromArray = false;
    bool rejected = false;  // a numpy array of a recognised kind that cannot be used
};

// The descriptor of a bitmap object or array; zeroed for null and anything else. A getter of
// "_Bitmap__id" that raises (anything but AttributeError) ends the call (PythonReads.h). An id that is
// not a registered bitmap gives a zeroed descriptor and no Python error. Every Python function of
// the module passes allowUnpaddedRows true.
BitmapSource GetBitmapSource(PyObject* value, bool allowUnpaddedRows);
// The numpy part of GetBitmapSource.
BitmapSource GetBitmapArray(PyObject* value, bool allowUnpaddedRows);

// The bitmap to use: the module's empty bitmap (no pixels, never freed) when source is not valid;
// the registered bitmap itself when source names one; otherwise out, resized to the source's size
// and filled from it (rows in order, blue, green, red; samples truncated and their low 8 bits kept;
// normalized: floating-point samples 0..1 are scaled by 255). Unfilled when the resize failed.
const CBitmap* CopyCreateBitmap(const BitmapSource& source, CBitmap& out, bool normalized);

}  // namespace Corv
