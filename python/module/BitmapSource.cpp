/*
 * Turns a Python picture argument into a description of its pixels, and that description into a
 * 24-bit bitmap. GetBitmapSource first looks for a registered bitmap and otherwise falls back to
 * GetBitmapArray, which matches a numpy array to a layout, checks its row strides and sizes, and
 * fills the descriptor last. An early return therefore leaves valid false, and CopyCreateBitmap
 * tests that flag before it looks at anything else. The pixel conversion itself is left to
 * FillFromSource, which relies on the layout, strides and item size settled here.
 */
#include "python/module/NumpyApi.h"

#include "python/module/BitmapSource.h"

#include <climits>

#include "core/Bitmap.h"
#include "python/module/DebugOutput.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/PythonReads.h"
#include "python/module/internal/PixelRows.h"

namespace Corv {

namespace {

using L = BitmapLayout;

// The trace texts of a layout: found (width, height), found (stride, expected) and processing.
struct LayoutTexts {
    const char* found;
    const char* strides;
    const char* processing;
};

// The found and strides texts are used directly as format strings with two int arguments, so each
// must keep exactly two %d. The processing text is printed through "%s" and takes no arguments.
LayoutTexts TextsOf(L layout) {
    switch (layout) {
        case L::PlanarFloat64:
            return {"Found Possible Split Float64 RGB Bitmap: Width = %d, Height = %d",
                    "Found Possible Split Float64 RGB Bitmap: Strides[0] = %d -- expecting at least %d",
                    "Processing Split Float64 RGB bitmap"};
        case L::RgbFloat64:
            return {"Found Possible Float64 RGB Bitmap: Width = %d, Height = %d",
                    "Found Possible Float64 RGB Bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Float64 RGB bitmap"};
        case L::MonoFloat64:
            return {"Found Possible Monochrome Float bitmap: Width = %d, Height = %d",
                    "Found Possible Monochrome Float bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Monochrome Float64/double bitmap"};
        case L::RgbInt32:
            return {"Found Possible Int32 RGB Bitmap: Width = %d, Height = %d",
                    "Found Possible Int32 RGB Bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Int32 bitmap"};
        case L::RgbFloat32:
            return {"Found Possible Float32 RGB Bitmap: Width = %d, Height = %d",
                    "Found Possible Float32 RGB Bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Float64 RGB bitmap"};
        case L::MonoHalf:
            return {"Found Possible Half-Float bitmap: Width = %d, Height = %d",
                    "Found Possible Half-Float bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Half-Float bitmap"};
        case L::Mono8:
            return {"Found Possible Monochrome BYTE/UBYTE bitmap: Width = %d, Height = %d",
                    "Found Possible Monochrome BYTE/UBYTE bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Monochrome 8-bit mono bitmap"};
        case L::MonoInt32:
            return {"Found Possible 32-bit Monochrome bitmap: Width = %d, Height = %d",
                    "Found Possible 32-bitMonochrome bitmap: Strides[0] = %d -- expecting %d",
                    "Processing Monochrome 32-bit mono bitmap"};
        // Serves Rgb24, since None has already returned before the texts are fetched. Its strides
        // text is not printed, because the row check is skipped for Rgb24.
        default:
            return {"Width = %d, Height = %d", "Width = %d, Height = %d", "Processing RGB24 bitmap"};
    }
}

bool IsInt32Type(int type) {
    return type >= NPY_INT && type <= NPY_ULONG;  // 5..8, read at their real size (4 or 8)
}

// The shape facts one classification step looks at.
struct ArrayShape {
    int dims;
    int type;
    int64_t item;
    // d and s point at the array's own dimension and stride tables, which have dims entries each.
    // Index 2 may be read only once three dimensions are established.
    const npy_intp* d;
    const npy_intp* s;
};

// Step 2: the first layout whose type, dimensions and element strides match. The colour layouts
// also need at least three samples per pixel, and Rgb24 one-byte elements three bytes apart, so
// that no layout reads a sample outside the array's shape.
L Classify(const ArrayShape& a, bool allowUnpaddedRows) {
    const bool three = a.dims == 3;
    // Tested before RgbFloat64 because an array can match both. A packed float64 array of shape
    // (3, 100, 3) has strides 2400, 24, 8 and is taken as three planes of 100 rows by 3 columns,
    // not as 3 rows of 100 pixels.
    if (a.type == NPY_DOUBLE && three && a.d[0] == 3 && a.s[2] == 8) return L::PlanarFloat64;
    if (a.type == NPY_DOUBLE && three && a.s[1] == 24 && a.s[2] == 8 && a.d[2] >= 3) return L::RgbFloat64;
    if (a.type == NPY_DOUBLE && a.dims == 2 && a.s[1] == 8) return L::MonoFloat64;
    // Strides are compared with the real element size: 4 and 12 bytes for 4-byte elements, 8 and
    // 24 for 8-byte ones.
    if (IsInt32Type(a.type) && three && a.s[2] == a.item && a.s[1] == 3 * a.item && a.d[2] >= 3)
        return L::RgbInt32;
    if (a.type == NPY_FLOAT && three && a.s[1] == 12 && a.s[2] == 4 && a.d[2] >= 3) return L::RgbFloat32;
    if (a.type == NPY_HALF && a.dims == 2 && a.s[1] == 2) return L::MonoHalf;
    if ((a.type == NPY_BYTE || a.type == NPY_UBYTE) && a.dims == 2 && a.s[1] == 1) return L::Mono8;
    if (IsInt32Type(a.type) && a.dims == 2 && a.s[1] == a.item) return L::MonoInt32;
    if (three && a.item == 1 && a.s[2] == 1 && a.s[1] == 3 && a.d[2] >= 3) {
        const int64_t row = int64_t{a.d[1]} * 3;
        // The row length is rounded up to a multiple of 4. For width 5 a row is 15 bytes, so
        // stride 16 matches, and stride 15 only with allowUnpaddedRows. For width 4 both lengths
        // are 12.
        if (a.s[0] == ((row + 3) & ~int64_t{3}) || (allowUnpaddedRows && a.s[0] == row)) return L::Rgb24;
    }
    return L::None;
}

// Counts the samples one row holds per pixel. A planar array gives 1, because a row of one plane
// carries a single colour.
int64_t SamplesPerPixel(L layout) {
    return layout == L::RgbInt32 || layout == L::RgbFloat64 || layout == L::RgbFloat32 ? 3 : 1;
}

bool FitsInt(int64_t value) {
    return value >= 0 && value <= INT32_MAX;
}

}  // namespace

// A result that is not valid comes in two forms. rejected is set for a three-dimensional array
// without a layout, and for a matched array with an unusable size, data pointer or flags. Other
// values, unmatched two-dimensional arrays and rows that do not fit their stride leave the
// descriptor at its defaults.
BitmapSource GetBitmapArray(PyObject* value, bool allowUnpaddedRows) {
    BitmapSource source;
    // The order matters: PyArray_Check goes through numpy's imported API table, so it may run only
    // after NumpyReadyFor has answered true.
    if (value == nullptr || !NumpyReadyFor(value) || !PyArray_Check(value)) return source;
    auto* array = reinterpret_cast<PyArrayObject*>(value);
    const ArrayShape a{PyArray_NDIM(array), PyArray_TYPE(array), PyArray_ITEMSIZE(array), PyArray_DIMS(array),
                       PyArray_STRIDES(array)};
    if (a.dims != 2 && a.dims != 3) return source;
    const L layout = Classify(a, allowUnpaddedRows);
    if (layout == L::None) {
        source.rejected = a.dims == 3;
        return source;
    }
    const bool planar = layout == L::PlanarFloat64;
    // A planar array puts the colour first, which moves height and width one index up. A packed
    // float64 array (3, 480, 640) gives width 640, height 480, row stride 5120 and plane stride
    // 2457600.
    const int64_t width = planar ? a.d[2] : a.d[1];
    const int64_t height = planar ? a.d[1] : a.d[0];
    const int64_t stride = planar ? a.s[1] : a.s[0];
    const LayoutTexts texts = TextsOf(layout);
    Report(kDebugTrace, texts.found, static_cast<int>(width), static_cast<int>(height));
    if (a.type == NPY_HALF && WouldReport(kDebugTrace))
        ReportLine(kDebugTrace, FuncSubMessage("GetBitmapArray", "Type is NPY_HALF"));
    Report(kDebugInfo, "%s", texts.processing);

    // Step 3: the row stride holds a whole row (a reversed view's negative stride never does).
    if (layout != L::Rgb24) {
        const int64_t rowBytes = width * a.item * SamplesPerPixel(layout);
        // For planes, the distance between two planes must also cover all rows of one, or the
        // planes would overlap.
        const bool rowsFit = stride >= rowBytes && (!planar || a.s[0] >= rowBytes * height);
        if (!rowsFit) {
            Report(kDebugTrace, texts.strides, static_cast<int>(stride), static_cast<int>(rowBytes));
            Report(kDebugTrace, "Width Strides less than the width itself.");
            return source;
        }
    }

    // Step 4: something to read, with sizes the conversion can count in.
    const int flags = PyArray_FLAGS(array);
    // One of the three flags is enough.
    const bool readable = (flags & (NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED | NPY_ARRAY_WRITEABLE)) != 0;
    // Empty arrays get this far, since a width of 0 needs 0 row bytes. FitsInt keeps the int32_t
    // casts below from changing the value.
    if (width <= 0 || height <= 0 || PyArray_DATA(array) == nullptr || !readable || !FitsInt(width) ||
        !FitsInt(height)) {
        source.rejected = true;
        return source;
    }
    source.layout = layout;
    source.width = static_cast<int32_t>(width);
    source.height = static_cast<int32_t>(height);
    source.stride = stride;
    source.planeStride = planar ? a.s[0] : 0;
    source.data = PyArray_DATA(array);
    source.itemSize = static_cast<int32_t>(a.item);
    source.swapped = PyArray_ISBYTESWAPPED(array);
    // Rgb24 rows may have been accepted unpadded: width 5 with stride 15 gives false, with stride
    // 16 true. The other layouts just report true.
    source.rowsPadded = layout != L::Rgb24 || stride == ((width * 3 + 3) & ~int64_t{3});
    source.valid = true;
    source.fromArray = true;
    return source;
}

// A failed attribute read ends the lookup without trying the array path. A missing id, or one that
// names no registered bitmap, goes on to GetBitmapArray.
BitmapSource GetBitmapSource(PyObject* value, bool allowUnpaddedRows) {
    BitmapSource source;
    if (value == nullptr) return source;
    bool failed = false;
    const CHeldRef id = ReadAttribute(value, "_Bitmap__id", failed);
    if (failed) return source;
    void* found =
        id ? Utils::GetScriptControl(id.Get(), static_cast<int>(ObjectKind::Bitmap), nullptr) : nullptr;
    if (found == nullptr) return GetBitmapArray(value, allowUnpaddedRows);
    auto* bitmap = static_cast<CBitmap*>(found);
    // Set even when the bitmap has no usable pixels. valid then stays false, so CopyCreateBitmap
    // answers with the empty bitmap, not this one.
    source.bitmap = bitmap;
    if (bitmap->pixels != nullptr && !bitmap->isInvalid()) {
        source.layout = L::Rgb24;
        source.width = bitmap->width;
        source.height = bitmap->height;
        source.stride = bitmap->stride;
        source.data = bitmap->pixels;
        source.itemSize = 1;
        source.rowsPadded = true;
        source.valid = true;
    }
    return source;
}

// The result is not necessarily out, so callers must use the returned pointer.
const CBitmap* CopyCreateBitmap(const BitmapSource& source, CBitmap& out, bool normalized) {
    static const CBitmap empty;
    if (!source.valid) return &empty;
    if (source.bitmap != nullptr) return source.bitmap;
    // Every pixel is written below: a bitmap of the size is kept, another gets uncleared memory.
    if (out.pixels == nullptr || out.isInvalid() || out.width != source.width || out.height != source.height)
        CBitmap::AllocForWriting(source.width, source.height, out);
    // The level is tested first so that the message is not formatted when tracing is off.
    if (WouldReport(kDebugTrace))
        ReportLine(kDebugTrace,
                   FuncSubMessage("CopyCreateBitmap", "Created %dx%d bitmap\n", source.width, source.height));
    // Checks out again because the allocation above may have failed.
    if (out.pixels == nullptr || out.isInvalid() || source.data == nullptr) {
        Report(kDebugTrace, "One bitmap memory was nullptr");
        return &out;
    }
    // With normalized, a sample of 0.5 becomes 127.5 and is stored as 127.
    FillFromSource(source, out, normalized ? 255.0 : 1.0);
    return &out;
}

}  // namespace Corv
