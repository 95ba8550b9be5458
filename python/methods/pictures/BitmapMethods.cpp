// Registered bitmaps from Python: their size, their validity, and their pixel memory as a numpy
// array that shares it; and writing text into a text widget.
//
// The array of BitmapGetMemory is a view: writes through it change the bitmap. Its base object
// holds a reference to the bitmap's pixel block, so the array stays readable (the pixels it last
// saw) after the bitmap is resized or released, and never touches freed memory.
#include "python/module/NumpyApi.h"

#include "core/Bitmap.h"
#include "python/methods/WindowCall.h"
#include "python/module/ControlCalls.h"
#include "python/module/Convert.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "window/TextWidget.h"

namespace Corv {

namespace {

constexpr LookupSpec kBitmapLookup{ObjectKind::Bitmap, "Bad Bitmap ID (Bitmap probably doesn't exist)."};

PyObject* SizeList(const char* name, PyObject* id) {
    return DispatchSingle<CBitmap>(name, kBitmapLookup, id, [](CBitmap& bitmap) -> PyObject* {
        return Py_BuildValue("[ii]", bitmap.width, bitmap.height);
    });
}

PyObject* BitmapGetSize(PyObject*, PyObject* id) {
    return SizeList("BitmapGetSize", id);
}
PyObject* BitmapWidth(PyObject*, PyObject* id) {
    return SizeList("BitmapWidth", id);
}
PyObject* BitmapHeight(PyObject*, PyObject* id) {
    return SizeList("BitmapHeight", id);
}

constexpr const char* kPixelBlockName = "pycorv bitmap pixels";

void ReleasePixelBlock(PyObject* capsule) {
    CBitmap::ReleasePixels(static_cast<uint8_t*>(PyCapsule_GetPointer(capsule, kPixelBlockName)));
}

// The (height, width, 3) unsigned-byte view of a usable bitmap's memory, rows in memory order.
PyObject* PixelView(CBitmap& bitmap) {
    if (!NumpyReady() && !ImportNumpy()) return nullptr;
    npy_intp dims[3] = {bitmap.height, bitmap.width, 3};
    npy_intp strides[3] = {bitmap.stride, 3, 1};
    PyObject* array = PyArray_New(&PyArray_Type, 3, dims, NPY_UBYTE, strides, bitmap.pixels, 0,
                                  NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED | NPY_ARRAY_WRITEABLE, nullptr);
    if (array == nullptr) return nullptr;
    PyObject* base = PyCapsule_New(CBitmap::RetainPixels(bitmap.pixels), kPixelBlockName, ReleasePixelBlock);
    if (base == nullptr) {
        CBitmap::ReleasePixels(bitmap.pixels);
        Py_DECREF(array);
        return nullptr;
    }
    if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(array), base) < 0) {  // takes base
        Py_DECREF(array);
        return nullptr;
    }
    return array;
}

// None for a bitmap without usable pixels.
PyObject* BitmapGetMemory(PyObject*, PyObject* id) {
    return DispatchSingle<CBitmap>("BitmapGetMemory", kBitmapLookup, id,
                                   [](CBitmap& bitmap, PyObject**, PyObject*& slot) -> PyObject* {
                                       if (bitmap.pixels == nullptr || bitmap.isInvalid()) Py_RETURN_NONE;
                                       PyObject* array = PixelView(bitmap);
                                       if (array == nullptr) slot = PyExc_MemoryError;
                                       return array;
                                   });
}

bool Usable(const CBitmap& bitmap) {
    return bitmap.pixels != nullptr && !bitmap.isInvalid();
}

PyObject* isEmpty(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::isEmpty, CBitmap>(
        args, [](CBitmap& bitmap, PyObject**) -> PyObject* { return PyBool_FromLong(!Usable(bitmap)); });
}

PyObject* isValid(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::isValid, CBitmap>(
        args, [](CBitmap& bitmap, PyObject**) -> PyObject* { return PyBool_FromLong(Usable(bitmap)); });
}

// Only the text reaches the widget; the options are converted (unknown ones warn) and dropped.
PyObject* TextWidgetWrite(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<ControlCalls::TextWidgetWrite, CTextWidget>(
        args, [&](CTextWidget& widget, PyObject** slots) -> PyObject* {
            const char* text = PyTextUtf8(slots[1]);
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            widget.Write(text != nullptr && *text != 0 ? text : "<invalid text>");
            Py_RETURN_TRUE;
        });
}

}  // namespace

std::span<const PyMethodDef> BitmapMethodRows() {
    static const PyMethodDef rows[] = {
        {"BitmapGetSize", BitmapGetSize, METH_O, nullptr},
        {"BitmapWidth", BitmapWidth, METH_O, nullptr},
        {"BitmapHeight", BitmapHeight, METH_O, nullptr},
        {"BitmapGetMemory", BitmapGetMemory, METH_O, nullptr},
        {"isEmpty", isEmpty, METH_VARARGS, nullptr},
        {"isValid", isValid, METH_VARARGS, nullptr},
        {"TextWidgetWrite", KeywordEntry(TextWidgetWrite), METH_VARARGS | METH_KEYWORDS,
         "Returns true of the checkbox is checked"},
    };
    return rows;
}

}  // namespace Corv
