// The module functions that open image views and before/after views of bitmaps, arrays and image
// files. Each view gets a handle of its own on the heap, registered for the rest of the process;
// the views themselves belong to the toolkit and close when the user (or a close call) closes them.
#include "core/Bitmap.h"
#include "python/methods/WindowCall.h"
#include "python/methods/tools/ToolCall.h"
#include "python/module/BitmapSource.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/OptionTextSource.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"

#include <memory>
#include <new>

namespace Corv {

namespace {

constexpr const char* kNotABitmapText =
    "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap.";

// Option words Normalized, normal or normalize: floating-point samples 0..1 are scaled by 255.
bool ReadNormalized(const KeywordArgs& keywords) {
    if (keywords.optText.IsEmpty()) return false;
    const CCallOptions options(keywords.optText);
    const bool normalized = options.Reader().GetBool(";Normalized;normal;normalize", false);
    if (normalized) Report(kDebugInfo, "Image is Normalized.");
    Report(kDebugTrace, "opts = %s", keywords.optText.GetText());
    return normalized;
}

bool Usable(const CBitmap& bitmap) {
    return bitmap.GetData() != nullptr && !bitmap.isInvalid();
}

// The bitmap a source describes, copied into out; false when there is none.
bool ConvertSource(const BitmapSource& source, bool normalized, CBitmap& out) {
    CBitmap converted;
    const CBitmap* bitmap = CopyCreateBitmap(source, converted, normalized);
    if (!Usable(*bitmap)) return false;
    if (bitmap == &converted) {
        out = std::move(converted);
        return true;
    }
    return CBitmap::Alloc(bitmap->width, bitmap->height, out) && out.CopyFrom(*bitmap) && Usable(out);
}

// The image file at path, flipped when reversed.
CBitmap ReadPath(PyObject* value, bool reversed, PyObject*& slot) {
    const OptionalText path = GetPyText(value);
    CBitmap bitmap;
    if (!path.text.IsEmpty()) {
        int error = 0;
        bitmap = CCorvane::ReadImageFile(path.text.GetText(), &error);
    }
    if (!Usable(bitmap)) {
        static thread_local char text[1200];
        snprintf(text, sizeof text, "Could open image file \"%.1100s\".", path.text.GetText());
        FailCall(slot, PyExc_AttributeError, kDebugError, text);
    }
    if (reversed) bitmap.FlipVertical();
    return bitmap;
}

int RegisterView(ObjectKind kind, void* handle) {
    return RegisterScriptControl(static_cast<int>(kind), handle, CCorvane::GetMainWindow(), false);
}

PyObject* OpenImageView(PyObject* args, PyObject* kwargs, bool reversed) {
    static constexpr ToolCallSpec kSpec{
        "Global::ImgView_Local",
        "Global::ImgView_Local() - Parse returned fail. --> Global::ImgView_Local(bitmapID/Bitmap "
        "Memory,[optional] options)",
        "Error: need Global::ImgView_Local(bitmapID/Bitmap Memory,[optional] options).", 1};
    return RunToolCall(
        kSpec, args,
        [&](PyObject** slots, int, PyObject*& slot) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            const bool normalized = ReadNormalized(keywords);
            CBitmap bitmap;
            if (PyUnicode_Check(slots[0])) {
                bitmap = ReadPath(slots[0], reversed, slot);
            } else {
                const BitmapSource source = GetBitmapSource(slots[0], true);
                Report(kDebugTrace, "stBitmap Width & Height = %d,%d", source.width, source.height);
                if (!ConvertSource(source, normalized, bitmap))
                    FailCall(slot, PyExc_AttributeError, kDebugError, kNotABitmapText);
            }
            std::unique_ptr<CImageWin> handle(new (std::nothrow) CImageWin);
            if (handle == nullptr)
                FailCall(slot, PyExc_MemoryError, kDebugError,
                         "Could not allocate memory for image view object.");
            const bool made = reversed ? CCorvane::ImgViewR(*handle, bitmap, keywords.Chain())
                                       : CCorvane::ImgView(*handle, bitmap, keywords.Chain());
            // A view the toolkit refused (no window, too many open views) is an error, not an id
            // whose waits return at once.
            if (!made)
                FailCall(slot, PyExc_RuntimeError, kDebugError, "Could not open the image view window.");
            return PyLong_FromLong(RegisterView(ObjectKind::ImageView, handle.release()));
        },
        [] { return nullptr; });
}

PyObject* ImgViewEntry(PyObject*, PyObject* args, PyObject* kwargs) {
    return OpenImageView(args, kwargs, false);
}
PyObject* ImgViewREntry(PyObject*, PyObject* args, PyObject* kwargs) {
    return OpenImageView(args, kwargs, true);
}

PyObject* OpenBeforeAfter(PyObject* args, PyObject* kwargs, bool reversed) {
    static constexpr ToolCallSpec kSpec{"Global::ImgBeforeAfter_Local",
                                        "Global::ImgBeforeAfter_Local() - Parse returned fail. --> "
                                        "Global::ImgBeforeAfter_Local(bitmap1ID/Bitmap1 "
                                        "Memory,,bitmap1ID/Bitmap1 Memory,[optional] options)",
                                        "Error: need Global::ImgBeforeAfter_Local(bitmap1ID/Bitmap1 "
                                        "Memory,,bitmap1ID/Bitmap1 Memory,[optional] "
                                        "options).",
                                        2};
    return RunToolCall(
        kSpec, args,
        [&](PyObject** slots, int, PyObject*& slot) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            const bool normalized = ReadNormalized(keywords);
            const BitmapSource first = GetBitmapSource(slots[0], true);
            const BitmapSource second = GetBitmapSource(slots[1], true);
            Report(kDebugInfo, "stBitmap1 Width & Height = %d,%d", first.width, first.height);
            Report(kDebugInfo, "stBitmap2 Width & Height = %d,%d", second.width, second.height);
            if (first.layout == BitmapLayout::None)
                FailCall(slot, PyExc_AttributeError, kDebugFatal,
                         "Bitmap 1 is not a valid bitmap/memory array.");
            if (second.layout == BitmapLayout::None)
                FailCall(slot, PyExc_AttributeError, kDebugFatal,
                         "Bitmap 2 is not a valid bitmap/memory array.");
            if (first.width != second.width || first.height != second.height)
                FailCall(slot, PyExc_AttributeError, kDebugFatal,
                         "Before and After Bitmaps must be of the same width and height.");
            CBitmap before, after;
            if (!ConvertSource(first, normalized, before) || !ConvertSource(second, normalized, after))
                FailCall(slot, PyExc_AttributeError, kDebugError,
                         "Could not find Bitmap: Bitmap #1 or #2 is not a pycorv Bitmap, or supported Array "
                         "that can "
                         "be converted to a bitmap.");
            std::unique_ptr<ImgBeforeAfterHandle> handle(new (std::nothrow) ImgBeforeAfterHandle);
            if (handle == nullptr)
                FailCall(slot, PyExc_MemoryError, kDebugError,
                         "Could not allocate memory for Image View Before & After object.");
            const bool made = reversed ? CCorvane::ImgBeforeAfterR(*handle, before, after, keywords.Chain())
                                       : CCorvane::ImgBeforeAfter(*handle, before, after, keywords.Chain());
            if (!made)
                FailCall(slot, PyExc_RuntimeError, kDebugError, "Could not open the before & after window.");
            return PyLong_FromLong(RegisterView(ObjectKind::BeforeAfterView, handle.release()));
        },
        [] { return nullptr; });
}

PyObject* ImgBeforeAfterEntry(PyObject*, PyObject* args, PyObject* kwargs) {
    return OpenBeforeAfter(args, kwargs, false);
}
PyObject* ImgBeforeAfterREntry(PyObject*, PyObject* args, PyObject* kwargs) {
    return OpenBeforeAfter(args, kwargs, true);
}

PyObject* OpenBitmapWindow(PyObject* args, bool reversed) {
    static constexpr ToolCallSpec kSpec{
        "Global::BitmapWindow",
        "Global::BitmapWindow() - Parse returned fail. --> Global::BitmapWindow(BitmapID/Bitmap "
        "Memory,[optional] "
        "options)",
        "Error: need Global::BitmapWindow(BitmapID/Bitmap Memory,[optional] options).", 1};
    return RunToolCall(
        kSpec, args,
        [&](PyObject** slots, int, PyObject*& slot) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, nullptr);
            CBitmap bitmap;
            if (!ConvertSource(GetBitmapSource(slots[0], true), false, bitmap))
                FailCall(slot, PyExc_AttributeError, kDebugError, kNotABitmapText);
            // The reversed window shows the rows bottom first: the same pixels, flipped.
            if (reversed) bitmap.FlipVertical();
            CWindow* window = CCorvane::BitmapWindow(bitmap, keywords.Chain());
            return PyLong_FromLong(RegisterWindow(window, CCorvane::GetMainWindow(), false));
        },
        [] { return nullptr; });
}

PyObject* BitmapWindowEntry(PyObject*, PyObject* args) {
    return OpenBitmapWindow(args, false);
}
PyObject* BitmapWindowREntry(PyObject*, PyObject* args) {
    return OpenBitmapWindow(args, true);
}

}  // namespace

std::span<const PyMethodDef> ImageViewRows() {
    static const PyMethodDef rows[] = {
        {"BitmapWindow", BitmapWindowEntry, METH_VARARGS, nullptr},
        {"BitmapWindowR", BitmapWindowREntry, METH_VARARGS, nullptr},
        {"ImgView", KeywordEntry(ImgViewEntry), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ImgViewR", KeywordEntry(ImgViewREntry), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ImgBeforeAfter", KeywordEntry(ImgBeforeAfterEntry), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ImgBeforeAfterR", KeywordEntry(ImgBeforeAfterREntry), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv
