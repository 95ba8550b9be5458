/*
 * Turns a Python path argument into checked UTF-8 text, and reads an image from a C path while
 * other Python threads run.
 */
#include "python/module/FilePath.h"

#include <cstring>

#include "core/Bitmap.h"
#include "python/module/CallFailure.h"
#include "python/module/DebugOutput.h"
#include "python/module/InterpreterLock.h"
#include "toolkit/Corvane.h"

namespace Corv {

OptionalText GetPyPath(PyObject* value) {
    OptionalText result;
    if (value == nullptr || !PyUnicode_Check(value)) return result;
    Py_ssize_t size = 0;
    // The buffer belongs to the str object, so nothing here frees it.
    const char* text = PyUnicode_AsUTF8AndSize(value, &size);
    if (text == nullptr) {
        PyErr_Clear();  // not encodable (a lone surrogate): no path, as for any other text
        return result;
    }
    // The size counts bytes beyond an inner NUL, so "a\0b" gives size 3 and a match at index 1.
    if (std::memchr(text, 0, static_cast<size_t>(size)) != nullptr)
        FailCall(PyExc_ValueError, kDebugError, "embedded null byte");
    result.text = text;
    result.present = true;
    return result;
}

CBitmap ReadImageFileUnlocked(const char* path, int* error) {
    // The read uses path and error without the lock, so both must stay valid until it returns.
    return Unlocked([&] { return CCorvane::ReadImageFile(path, error); });
}

}  // namespace Corv
