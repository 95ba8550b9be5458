// Bitmaps into windows: shown at a place (optionally scaled to a size or a percentage, the R forms
// with their rows in the opposite vertical order), turned and zoomed about a centre, or made the
// window's clear-screen background. The bitmap is a registered bitmap object or a numpy array
// (BitmapSource.h); WindowSetClsBitmap also takes an image-file path.
//
// A registered bitmap is drawn from directly (the registry keeps it for the process), and so is an
// array of red, green, blue bytes whose rows are laid out like a bitmap's when it is shown at its
// own size: its rows are widened into the window's pixels with the colour order turned in the same
// pass. Other arrays are converted into a bitmap kept for the thread (CConversionBitmap).
#include "python/module/PythonApi.h"

#include <cstdint>

#include "core/Bitmap.h"
#include "options/KeywordIds.h"
#include "python/methods/WindowCall.h"
#include "python/module/BitmapSource.h"
#include "python/module/Convert.h"
#include "python/module/FilePath.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionTextSource.h"

namespace Corv {

namespace {

bool Usable(const CBitmap& bitmap) {
    return bitmap.pixels != nullptr && !bitmap.isInvalid();
}

// The bitmap an array is converted into. Each thread keeps the last one: a program showing frame
// after frame of one size converts into the same memory every time, with no allocation and no
// first touch of fresh pages per frame. A call made while the thread's bitmap is taken (a nested
// call) converts into one of its own, freed when it ends.
class CConversionBitmap {
public:
    CConversionBitmap() : m_bitmap(t_taken ? &m_own : &t_kept) { t_taken = true; }
    ~CConversionBitmap() {
        if (m_bitmap == &t_kept) t_taken = false;
    }
    CConversionBitmap(const CConversionBitmap&) = delete;
    CConversionBitmap& operator=(const CConversionBitmap&) = delete;

    CBitmap& Get() { return *m_bitmap; }

private:
    static thread_local CBitmap t_kept;
    static thread_local bool t_taken;
    CBitmap m_own;
    CBitmap* m_bitmap;
};

thread_local CBitmap CConversionBitmap::t_kept;
thread_local bool CConversionBitmap::t_taken = false;

// The bitmap of a bitmap argument: the registered one, or the array's pixels converted into
// owned; null when neither is usable.
const CBitmap* BitmapArgument(PyObject* value, CConversionBitmap& owned) {
    const CBitmap* bitmap = CopyCreateBitmap(GetBitmapSource(value, true), owned.Get(), false);
    return Usable(*bitmap) ? bitmap : nullptr;
}

struct DisplayPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;  // a display size scales the bitmap when both sides are above 0
    int32_t height = 0;
    bool reversed = false;

    bool Scaled() const { return width > 0 && height > 0; }
};

// The picture's own size, which the display size options scale from.
struct PictureSize {
    int32_t width;
    int32_t height;
};

// "SizeX", "SizeY", "LocX", "LocY" (the location only when "LocY" is given) and "Reversed".
void ReadPlaceWords(const OptionReader& reader, PictureSize bitmap, DisplayPlace& place) {
    const int32_t sizeX = reader.GetIntEx("SizeX");
    const int32_t sizeY = reader.GetIntEx("SizeY");
    bool locationGiven = false;
    const int32_t locX = reader.GetIntEx("LocX");
    const int32_t locY = reader.GetIntEx("LocY", locationGiven);
    if (locationGiven) {
        place.x = locX;
        place.y = locY;
    }
    if (reader.GetBool("Reversed", false)) place.reversed = true;
    const double w = bitmap.width, h = bitmap.height;
    if (sizeX != 0 && sizeY != 0) {
        place.width = sizeX;
        place.height = sizeY;
    } else if (sizeX > 0) {
        place.width = sizeX;
        place.height = TruncateToInt(sizeX * h / w);
    } else if (sizeX == 0 && sizeY > 0) {
        place.width = TruncateToInt(sizeY * w / h);
        place.height = sizeY;
    }
    Report(kDebugTrace, "Size    = %d,%d", place.width, place.height);
    Report(kDebugTrace, "Loc     = %d,%d", place.x, place.y);
    Report(kDebugTrace, "SetLoc  = %s", locationGiven ? "True" : "False");
}

// kw::Percent scales the display size (or the bitmap's own) when both sides stay in 1..19999.
void ApplyPercent(const KeywordArgs& keywords, PictureSize bitmap, DisplayPlace& place) {
    kwTable table;
    kwTable::Fill(keywords.Chain(), table);
    const int32_t* percent = table.Get<int32_t>(kwId::Percent);
    if (percent == nullptr || *percent <= 0) return;
    const float scale = static_cast<float>(*percent) / 100.0f;
    const float w = static_cast<float>(place.Scaled() ? place.width : bitmap.width) * scale;
    const float h = static_cast<float>(place.Scaled() ? place.height : bitmap.height) * scale;
    if (w > 0 && w < 20000 && h > 0 && h < 20000) {
        place.width = static_cast<int32_t>(w);
        place.height = static_cast<int32_t>(h);
    }
}

// An array of red, green, blue bytes with bitmap-shaped rows, shown unscaled, goes to the window as
// it is (one pass, no conversion bitmap).
bool ShownFromArrayRows(const BitmapSource& source, const DisplayPlace& place) {
    return source.fromArray && source.layout == BitmapLayout::Rgb24 && source.rowsPadded && !place.Scaled();
}

PyObject* DisplayBitmapWorker(PyObject* args, PyObject* kwargs, bool reversed) {
    static constexpr WindowDirectSpec kSpec{
        "WindowDisplayBitmap", 2,
        "WindowDisplayBitmap() - Parse returned fail. --> WindowDisplayBitmap(id,Bitmap,[optional] Size, "
        "[optional] At, [optional] pycorv options)",
        "Error: need WindowDisplayBitmap(id,Bitmap,[optional] Size, [optional] At, [optional] pycorv "
        "options)."};
    static constexpr const char* kNotFound =
        "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap.";
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) -> bool {
        const BitmapSource source = GetBitmapSource(slots[1], true);
        if (!source.valid) FailCall(PyExc_AttributeError, kDebugError, kNotFound);
        DisplayPlace place;
        place.reversed = reversed;
        KeywordArgs keywords;
        const PictureSize own{source.width, source.height};
        if (ProcessKeywords(slots, keywords, kwargs) != nullptr) {
            const CCallOptions options(keywords.optText);
            ReadPlaceWords(options.Reader(), own, place);
            ApplyPercent(keywords, own, place);
        }
        // Rows a bitmap cannot hold (past its size limit) take the conversion, which refuses them.
        if (ShownFromArrayRows(source, place) &&
            window.DisplayRedFirstRows(place.x, place.y, source.width,
                                       place.reversed ? -source.height : source.height, source.data))
            return true;
        CConversionBitmap owned;
        const CBitmap* bitmap = CopyCreateBitmap(source, owned.Get(), false);
        if (!Usable(*bitmap)) FailCall(PyExc_AttributeError, kDebugError, kNotFound);
        const PackedPair at = PackPair(place.x, place.y);
        if (place.Scaled()) {
            const PackedPair size = PackPair(place.width, place.height);
            return place.reversed ? window.StretchBitmapR(*bitmap, at, size)
                                  : window.StretchBitmap(*bitmap, at, size);
        }
        return place.reversed ? window.DisplayBitmapR(at, *bitmap) : window.DisplayBitmap(at, *bitmap);
    });
}

PyObject* WindowDisplayBitmap(PyObject*, PyObject* args, PyObject* kwargs) {
    return DisplayBitmapWorker(args, kwargs, false);
}

PyObject* WindowDisplayBitmapR(PyObject*, PyObject* args, PyObject* kwargs) {
    return DisplayBitmapWorker(args, kwargs, true);
}

PyObject* WindowTransformBitmap(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"TransformBitmap", "(id,iX,iY,Bitmap,Angle,Zoom,bReverse)", 7};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const int32_t x = GetPyInt(s[1], 0), y = GetPyInt(s[2], 0);
        const double angle = GetPyDouble(s[4], 0), zoom = GetPyDouble(s[5], 1);
        const int32_t mode = IsPyTrue(s[6]) ? 2 : 0;
        CConversionBitmap owned;
        const CBitmap* bitmap = BitmapArgument(s[3], owned);
        if (bitmap == nullptr)
            FailCall(PyExc_AttributeError, kDebugFatal,
                     "Bitmap was not a recognized Corvane or array-based 24-bit bitmap.");
        window.TransformBitmap(x, y, *bitmap, angle, zoom, mode);
        return true;
    });
}

// A warning (category AttributeError), reported as Error; the background stays as it was.
void ClsWarning(const char* text) {
    ReportLine(kDebugError, FuncWarning(PyExc_AttributeError, "%s", text));
}

PyObject* WindowSetClsBitmap(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetClsBitmap", "(id,bitmap,bClsNow)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const bool clearNow = IsPyTrue(s[2]);
        CConversionBitmap owned;
        const CBitmap* bitmap = nullptr;
        if (s[1] != nullptr && PyUnicode_Check(s[1])) {
            const OptionalText path = GetPyPath(s[1]);
            if (path.text.IsEmpty()) {
                ClsWarning("Bitmap path was an empty string.");
            } else {
                int error = 0;
                owned.Get() = ReadImageFileUnlocked(path.text.GetText(), &error);
                if (Usable(owned.Get()))
                    bitmap = &owned.Get();
                else
                    ReportLine(kDebugError, FuncWarning(PyExc_AttributeError,
                                                        "Bitmap \"%s\" was not found or could not be loaded.",
                                                        path.text.GetText()));
            }
        } else {
            bitmap = BitmapArgument(s[1], owned);
            if (bitmap == nullptr)
                ClsWarning(
                    "Could not find Bitmap: Not a pycorv Bitmap, valid text string path, or supported Array "
                    "that can be converted to a bitmap.");
        }
        if (bitmap != nullptr) window.SetClsBitmap(*bitmap, clearNow);  // the window keeps its own copy
        return true;
    });
}

PyObject* WindowUseWinasCls(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"WindowUseWinasCls", "(id,bool)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        return window.UseWinAsCls(IsPyTrue(s[1]));
    });
}

}  // namespace

std::span<const PyMethodDef> BitmapDisplayRows() {
    static const PyMethodDef rows[] = {
        {"WindowDisplayBitmap", KeywordEntry(WindowDisplayBitmap), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDisplayBitmapR", KeywordEntry(WindowDisplayBitmapR), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowTransformBitmap", WindowTransformBitmap, METH_VARARGS, nullptr},
        {"WindowSetClsBitmap", WindowSetClsBitmap, METH_VARARGS, nullptr},
        {"WindowUseWinasCls", WindowUseWinasCls, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
