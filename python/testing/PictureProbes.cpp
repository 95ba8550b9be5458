// What Python tests need to see of pictures: registered bitmaps made and released as the toolkit
// does, their memory read back, and the module's array classification and conversion run alone.
#include "python/module/PythonApi.h"

#include <cstdint>

#include "core/Bitmap.h"
#include "python/module/BitmapSource.h"
#include "python/module/ObjectRegistry.h"
#include "python/testing/CorvTest.h"

namespace Corv::Testing {

namespace {

CBitmap* BitmapOf(PyObject* id) {
    return static_cast<CBitmap*>(Utils::GetScriptControl(id, static_cast<int>(ObjectKind::Bitmap), nullptr));
}

// NewBitmap(width, height[, (r, g, b)]): a registered bitmap (kind 9) filled with the colour; a
// size of 0 registers an empty bitmap.
PyObject* NewBitmap(PyObject*, PyObject* args) {
    int width = 0, height = 0, r = 0, g = 0, b = 0;
    if (!PyArg_ParseTuple(args, "ii|(iii)", &width, &height, &r, &g, &b)) return nullptr;
    auto* bitmap = new CBitmap(CBitmap::Create(width, height));
    bitmap->Fill(RgbColor{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
    return PyLong_FromLong(
        RegisterScriptControl(static_cast<int>(ObjectKind::Bitmap), bitmap, nullptr, false));
}

// (width, height, stride, bytes in memory order), or None for a bitmap without pixels.
PyObject* MemoryTuple(const CBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->pixels == nullptr) Py_RETURN_NONE;
    return Py_BuildValue("(iiiy#)", bitmap->width, bitmap->height, bitmap->stride,
                         reinterpret_cast<const char*>(bitmap->pixels),
                         static_cast<Py_ssize_t>(bitmap->size));
}

// BitmapMemory(id): the registered bitmap's memory tuple, or None.
PyObject* BitmapMemory(PyObject*, PyObject* id) {
    return MemoryTuple(BitmapOf(id));
}

// FreeBitmap(id): the registered bitmap lets go of its memory, as when the toolkit releases it.
PyObject* FreeBitmap(PyObject*, PyObject* id) {
    CBitmap* bitmap = BitmapOf(id);
    if (bitmap == nullptr) Py_RETURN_FALSE;
    bitmap->Free();
    Py_RETURN_TRUE;
}

// BitmapSource(value[, allowUnpadded]): the descriptor as a dict.
PyObject* BitmapSourceProbe(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    int allowUnpadded = 1;
    if (!PyArg_ParseTuple(args, "O|p", &value, &allowUnpadded)) return nullptr;
    const BitmapSource s = GetBitmapSource(value, allowUnpadded != 0);
    if (PyErr_Occurred()) return nullptr;
    return Py_BuildValue("{s:i,s:i,s:i,s:L,s:L,s:O,s:O,s:O,s:O,s:O}", "layout", static_cast<int>(s.layout),
                         "width", s.width, "height", s.height, "stride", static_cast<long long>(s.stride),
                         "planeStride", static_cast<long long>(s.planeStride), "rowsPadded",
                         s.rowsPadded ? Py_True : Py_False, "valid", s.valid ? Py_True : Py_False,
                         "fromArray", s.fromArray ? Py_True : Py_False, "rejected",
                         s.rejected ? Py_True : Py_False, "bitmap", s.bitmap != nullptr ? Py_True : Py_False);
}

// ConvertBitmap(value[, normalized]): (width, height, stride, bytes in memory order) of the bitmap
// CopyCreateBitmap gives, or None when it has no pixels.
PyObject* ConvertBitmap(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    int normalized = 0;
    if (!PyArg_ParseTuple(args, "O|p", &value, &normalized)) return nullptr;
    CBitmap out;
    const CBitmap* bitmap = CopyCreateBitmap(GetBitmapSource(value, true), out, normalized != 0);
    if (PyErr_Occurred()) return nullptr;
    return MemoryTuple(bitmap);
}

PyMethodDef methods[] = {
    {"NewBitmap", NewBitmap, METH_VARARGS, "NewBitmap(w, h[, (r, g, b)]): a registered bitmap id"},
    {"BitmapMemory", BitmapMemory, METH_O, "BitmapMemory(id): (w, h, stride, bytes) or None"},
    {"FreeBitmap", FreeBitmap, METH_O, "FreeBitmap(id): the bitmap releases its memory"},
    {"BitmapSource", BitmapSourceProbe, METH_VARARGS, "BitmapSource(value[, allowUnpadded]): dict"},
    {"ConvertBitmap", ConvertBitmap, METH_VARARGS,
     "ConvertBitmap(value[, normalized]): (w, h, stride, bytes)"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* PictureProbeMethods() {
    return methods;
}

}  // namespace Corv::Testing
