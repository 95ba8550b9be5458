// Argument readings the control methods share: the peek object of the companion package, the
// show/enable flags and the numbers that choose between integer and floating-point modes.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <cstring>

#include "python/module/Convert.h"

namespace Corv::ControlFlags {

// An object of the companion package's peek type ("__typePeekEvent").
inline bool IsPeekObject(PyObject* value) {
    return value != nullptr && std::strcmp(Py_TYPE(value)->tp_name, "__typePeekEvent") == 0;
}

// A bool gives its value; anything else (a missing argument included) true.
inline bool FlagOrTrue(PyObject* value) {
    return !IsPyBool(value) || IsPyTrue(value);
}

// A number of the range and wheel setters: a real number as a double, a whole number by the int32
// rule. NaN is no number: a range or step of NaN would compare false with everything and freeze the
// box.
struct ModeNumber {
    bool given = false;
    bool isFloat = false;
    double f = 0;
    int32_t i = 0;
};

inline ModeNumber ReadModeNumber(PyObject* value) {
    ModeNumber number;
    const PyNumberArg read = ReadNumber(value);
    if (read.IsReal() && read.value == read.value) {
        number = {true, true, read.value, 0};
    } else if (read.IsWhole()) {
        number = {true, false, 0, read.whole};
        number.f = number.i;
    }
    return number;
}

}  // namespace Corv::ControlFlags
