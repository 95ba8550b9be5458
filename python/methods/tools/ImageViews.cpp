// The module functions that open image views and before/after views of bitmaps, arrays and image
// files. Each view gets a handle of its own on the heap, registered for the rest of the process;
// the views themselves belong to the toolkit and close when the user (or a close call) closes them.
#include "core/Bitmap.h"
#include "python/methods/WindowCall.h"
#include "python/module/BitmapSource.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/FilePath.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/OptionTextSource.h"
#include "python/module/functions/ModuleFunctions.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"

#include <memory>
#include <new>
#include <utility>

namespace Corv {

namespace {

// Pixels reach a window in steps: ReadPath or GetBitmapSource with ConvertSource yields a bitmap
// this code owns, a toolkit call opens the view on it, and registration turns the handle into the
// id Python gets. OpenRegistered does the last two steps for image views and before/after views;
// OpenBitmapWindow registers the window itself and needs no handle. A failed check leaves through
// FailCall, which does not return, so later lines may rely on what was checked. KeywordForm and
// BitmapWindowForm fix the reversed flag at compile time, so each plain and R pair shares one
// opener.
constexpr const char* kNotABitmapText =
    "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap.";

// Option words Normalized, normal or normalize: floating-point samples 0..1 are scaled by 255.
bool ReadNormalized(const KeywordArgs& keywords) {
    // ProcessKeywords must have filled keywords before this runs, since the option text comes from
    // there. Without option text the answer is false and no trace line is written.
    if (keywords.optText.IsEmpty()) return false;
    const CCallOptions options(keywords.optText);
    const bool normalized = options.Reader().GetBool(";Normalized;normal;normalize", false);
    if (normalized) Report(kDebugInfo, "Image is Normalized.");
    Report(kDebugTrace, "opts = %s", keywords.optText.GetText());
    return normalized;
}

// Both tests count: a bitmap with no pixel memory and one flagged invalid are refused alike.
// ConvertSource asks before it copies and again on the copy.
bool Usable(const CBitmap& bitmap) {
    return bitmap.GetData() != nullptr && !bitmap.isInvalid();
}

// The bitmap a source describes, copied into out; false when there is none.
bool ConvertSource(const BitmapSource& source, bool normalized, CBitmap& out) {
    CBitmap converted;
    // The returned pointer tells where the pixels are: it is &converted when they were built into
    // that local, and otherwise it points at a bitmap that exists elsewhere. It is dereferenced at
    // once, so this code counts on it not being null.
    const CBitmap* bitmap = CopyCreateBitmap(source, converted, normalized);
    if (!Usable(*bitmap)) return false;
    // The pixels were made for this call, so they can be moved out without a second copy.
    if (bitmap == &converted) {
        out = std::move(converted);
        return true;
    }
    // This bitmap belongs to someone else, so it is copied and never moved: OpenImageView later
    // moves out into the view, which must not empty the original. The && chain stops at the first
    // step that fails, so nothing is copied unless the allocation worked.
    return CBitmap::Alloc(bitmap->width, bitmap->height, out) && out.CopyFrom(*bitmap) && Usable(out);
}

// The image file at path, flipped when reversed.
CBitmap ReadPath(PyObject* value, bool reversed) {
    const OptionalText path = GetPyPath(value);
    CBitmap bitmap;
    // An empty path skips the read and leaves bitmap as constructed; the Usable test below then
    // decides, with the same error text as for a file that could not be read.
    if (!path.text.IsEmpty()) {
        int error = 0;
        bitmap = ReadImageFileUnlocked(path.text.GetText(), &error);
    }
    if (!Usable(bitmap)) {
        char text[1200];
        // The limit of 1100 keeps the closing quote and full stop: 25 characters of fixed text,
        // 1100 of path and the terminator make 1126, which fits in 1200. A longer path is cut, not
        // the sentence around it.
        snprintf(text, sizeof text, "Could open image file \"%.1100s\".", path.text.GetText());
        FailCall(PyExc_AttributeError, kDebugError, text);
    }
    // The flip works on the bitmap in place and comes after the check, so it runs only on one that
    // has pixels.
    if (reversed) bitmap.FlipVertical();
    return bitmap;
}

// Makes a handle, lets open fill it with a view and registers it under kind. A view the toolkit
// refused (no window, too many open views) is an error, not an id whose waits return at once.
template <class Handle, class Open>
PyObject* OpenRegistered(ObjectKind kind, const char* memoryText, const char* refusedText, Open&& open) {
    // The nothrow form gives null instead of throwing bad_alloc, so the caller's own memoryText
    // can be reported. Until release() below, the unique_ptr owns the handle and frees it if open
    // refuses or throws.
    std::unique_ptr<Handle> handle(new (std::nothrow) Handle);
    if (handle == nullptr) FailCall(PyExc_MemoryError, kDebugError, memoryText);
    // Opening comes before registering, so a refused view never gets an id that a script could
    // hold.
    if (!open(*handle)) FailCall(PyExc_RuntimeError, kDebugError, refusedText);
    // release() gives the handle up to the registry in the same call; from here on nothing in this
    // function frees it.
    return PyLong_FromLong(
        RegisterScriptControl(static_cast<int>(kind), handle.release(), CCorvane::GetMainWindow(), false));
}

// The type of the first argument picks the source: a Python string is read as a file path, and
// anything else is taken as a bitmap id or an array. kwargs is null when the script passes no
// keywords.
PyObject* OpenImageView(PyObject* args, PyObject* kwargs, bool reversed) {
    static constexpr DirectSpec kSpec{
        .name = "Global::ImgView_Local",
        .parseText =
            "Global::ImgView_Local() - Parse returned fail. --> Global::ImgView_Local(bitmapID/Bitmap "
            "Memory,[optional] options)",
        .minimum = 1,
        .notEnoughText = "Error: need Global::ImgView_Local(bitmapID/Bitmap Memory,[optional] options)."};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            // Read before the branch, so the option's report lines appear for a path too, though
            // ReadPath has no use for the value.
            const bool normalized = ReadNormalized(keywords);
            CBitmap bitmap;
            if (PyUnicode_Check(slots[0])) {
                bitmap = ReadPath(slots[0], reversed);
            } else {
                const BitmapSource source = GetBitmapSource(slots[0], true);
                Report(kDebugTrace, "stBitmap Width & Height = %d,%d", source.width, source.height);
                if (!ConvertSource(source, normalized, bitmap))
                    FailCall(PyExc_AttributeError, kDebugError, kNotABitmapText);
            }
            return OpenRegistered<CImageWin>(
                ObjectKind::ImageView, "Could not allocate memory for image view object.",
                "Could not open the image view window.", [&](CImageWin& handle) {
                    // Only the chosen side of the conditional is evaluated, so bitmap is moved
                    // exactly once, and it must not be used afterwards. That also means open may
                    // be called only once, as OpenRegistered does. The option chain comes from
                    // keywords, which lives until this body returns.
                    return reversed ? CCorvane::ImgViewR(handle, std::move(bitmap), keywords.Chain())
                                    : CCorvane::ImgView(handle, std::move(bitmap), keywords.Chain());
                });
        },
        [] { return nullptr; });
}

// Works like OpenImageView but with two required sources and no branch for paths, so a string gets
// no treatment as a file name here.
PyObject* OpenBeforeAfter(PyObject* args, PyObject* kwargs, bool reversed) {
    static constexpr DirectSpec kSpec{.name = "Global::ImgBeforeAfter_Local",
                                      .parseText =
                                          "Global::ImgBeforeAfter_Local() - Parse returned fail. --> "
                                          "Global::ImgBeforeAfter_Local(bitmap1ID/Bitmap1 "
                                          "Memory,,bitmap1ID/Bitmap1 Memory,[optional] options)",
                                      .minimum = 2,
                                      .notEnoughText =
                                          "Error: need Global::ImgBeforeAfter_Local(bitmap1ID/Bitmap1 "
                                          "Memory,,bitmap1ID/Bitmap1 Memory,[optional] "
                                          "options)."};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            const bool normalized = ReadNormalized(keywords);
            // Both sources are described first and converted only after the layout and size
            // checks, so a mismatch costs no pixel copy.
            const BitmapSource first = GetBitmapSource(slots[0], true);
            const BitmapSource second = GetBitmapSource(slots[1], true);
            Report(kDebugInfo, "stBitmap1 Width & Height = %d,%d", first.width, first.height);
            Report(kDebugInfo, "stBitmap2 Width & Height = %d,%d", second.width, second.height);
            // The layouts are checked before the sizes, so a source that is no bitmap at all is
            // reported as such, by number, and not as a size mismatch.
            if (first.layout == BitmapLayout::None)
                FailCall(PyExc_AttributeError, kDebugFatal, "Bitmap 1 is not a valid bitmap/memory array.");
            if (second.layout == BitmapLayout::None)
                FailCall(PyExc_AttributeError, kDebugFatal, "Bitmap 2 is not a valid bitmap/memory array.");
            // Width and height must both agree: 640 by 480 against 640 by 400 fails on the height
            // alone.
            if (first.width != second.width || first.height != second.height)
                FailCall(PyExc_AttributeError, kDebugFatal,
                         "Before and After Bitmaps must be of the same width and height.");
            CBitmap before, after;
            // If the first conversion fails the second is not tried, and one text covers both
            // cases.
            if (!ConvertSource(first, normalized, before) || !ConvertSource(second, normalized, after))
                FailCall(PyExc_AttributeError, kDebugError,
                         "Could not find Bitmap: Bitmap #1 or #2 is not a pycorv Bitmap, or supported Array "
                         "that can "
                         "be converted to a bitmap.");
            return OpenRegistered<ImgBeforeAfterHandle>(
                ObjectKind::BeforeAfterView,
                "Could not allocate memory for Image View Before & After object.",
                "Could not open the before & after window.", [&](ImgBeforeAfterHandle& handle) {
                    // Unlike in OpenImageView, the bitmaps are passed without std::move; they are
                    // locals of this body and are destroyed when it returns.
                    return reversed ? CCorvane::ImgBeforeAfterR(handle, before, after, keywords.Chain())
                                    : CCorvane::ImgBeforeAfter(handle, before, after, keywords.Chain());
                });
        },
        [] { return nullptr; });
}

// There is no kwargs parameter, so ProcessKeywords gets null for it and options can come only from
// the positional slots.
PyObject* OpenBitmapWindow(PyObject* args, bool reversed) {
    static constexpr DirectSpec kSpec{
        .name = "Global::BitmapWindow",
        .parseText =
            "Global::BitmapWindow() - Parse returned fail. --> Global::BitmapWindow(BitmapID/Bitmap "
            "Memory,[optional] "
            "options)",
        .minimum = 1,
        .notEnoughText = "Error: need Global::BitmapWindow(BitmapID/Bitmap Memory,[optional] options)."};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, nullptr);
            CBitmap bitmap;
            // The normalized flag is fixed at false here, so a Normalized option does not reach
            // the conversion as it does for the two view functions.
            if (!ConvertSource(GetBitmapSource(slots[0], true), false, bitmap))
                FailCall(PyExc_AttributeError, kDebugError, kNotABitmapText);
            // The reversed window shows the rows bottom first: the same pixels, flipped.
            CWindow* window = reversed ? CCorvane::BitmapWindowFlipped(bitmap, keywords.Chain())
                                       : CCorvane::BitmapWindow(bitmap, keywords.Chain());
            // What is registered is the CWindow itself, through RegisterWindow, so this id stands
            // for a window and not for a view handle.
            return PyLong_FromLong(RegisterWindow(window, CCorvane::GetMainWindow(), false));
        },
        [] { return nullptr; });
}

// The plain and the reversed (R) form of each function.
template <PyObject* (*Open)(PyObject*, PyObject*, bool), bool reversed>
PyObject* KeywordForm(PyObject*, PyObject* args, PyObject* kwargs) {
    // The opener and the flag are template arguments, so each instantiation is an ordinary
    // function with the signature Python expects for keyword calls, and its address can go
    // straight into the table.
    return Open(args, kwargs, reversed);
}
template <bool reversed>
PyObject* BitmapWindowForm(PyObject*, PyObject* args) {
    return OpenBitmapWindow(args, reversed);
}

}  // namespace

std::span<const PyMethodDef> ImageViewRows() {
    // The span points at this array, so it must be static. Rows whose functions take kwargs need
    // METH_KEYWORDS as well as METH_VARARGS; BitmapWindow and BitmapWindowR lack it, so the
    // interpreter rejects keyword arguments to them with a TypeError.
    static const PyMethodDef rows[] = {
        {"BitmapWindow", BitmapWindowForm<false>, METH_VARARGS, nullptr},
        {"BitmapWindowR", BitmapWindowForm<true>, METH_VARARGS, nullptr},
        {"ImgView", KeywordEntry(KeywordForm<OpenImageView, false>), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ImgViewR", KeywordEntry(KeywordForm<OpenImageView, true>), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ImgBeforeAfter", KeywordEntry(KeywordForm<OpenBeforeAfter, false>), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"ImgBeforeAfterR", KeywordEntry(KeywordForm<OpenBeforeAfter, true>), METH_VARARGS | METH_KEYWORDS,
         nullptr},
    };
    return rows;
}

}  // namespace Corv
