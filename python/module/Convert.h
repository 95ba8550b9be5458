// Argument conversion: Python values to the plain numbers, points, rectangles, colours and texts
// workers need. The converters never raise (GetCorvPyColor reports through an exception-type slot
// when given one): they return a record with a validity flag, or a default, and leave the decision
// to the worker.
//
// Common rules:
//   - an int is a Python int or subclass (True and False count as 1 and 0), taken as a 32-bit
//     value: one outside the int32 range reads as -1, with nothing left pending;
//   - a float is a Python float or subclass; where an int is wanted it is truncated toward zero
//     (NaN gives 0, values beyond the int32 range saturate);
//   - a numpy array is classified by its element type number (1 int8 and 2 uint8 read as unsigned
//     bytes, 3 int16 and 4 uint16 as unsigned 16-bit values, 5..8 as signed ints at their real size,
//     9 and 10 as 64-bit ints, 11 float32, 12 float64), read along the first axis with its stride;
//     the first numpy object met imports numpy's C interface, and when that import fails the
//     call raises its ImportError (NumpyApi.h);
//   - a colour object is one whose type is named exactly "RgbColor", with attributes red, green
//     and blue.
// Python thread only, under the interpreter lock.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <optional>

#include "core/Point.h"
#include "core/RgbColor.h"
#include "core/TextString.h"

namespace Corv {

struct PyNumberValue {
    bool ok = false;
    float fvalue = 0;
    bool hasFloat = false;
    int32_t ivalue = 0;
    bool hasInt = false;
};
struct PyPointfValue {
    CfPointf point;
    bool valid = false;
};
struct PyPointValue {
    int32_t x = 0;
    int32_t y = 0;
    bool valid = false;
};
struct PyRectValue {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool valid = false;
};
struct PyRectExValue {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t extra = 0;
    bool valid = false;
};
struct PyNumberPairValue {
    bool valid = false;
    double dx = 0;
    double dy = 0;
    bool hasDouble = false;
    int32_t ix = 0;
    int32_t iy = 0;
    bool hasInt = false;
};
struct PyColorValue {
    RgbColor color;
    bool valid = false;
};

// ---- The common rules, for the converters of other Parts ----
// Inline: every number argument of every drawing call goes through these.
inline bool IsPyInt(PyObject* value) {
    return value != nullptr && PyLong_Check(value);
}
inline bool IsPyFloat(PyObject* value) {
    // An exact int answers at once: the subtype walk is for other types only.
    return value != nullptr &&
           (PyFloat_CheckExact(value) || (!PyLong_CheckExact(value) && PyFloat_Check(value)));
}
// The int32 rule for an int of any size (PyIntValue's general path).
int32_t PyIntValueOfAnySize(PyObject* value);
// The value of an int (PyLong_Check holds) by the int32 rule. An int of one digit (every
// coordinate, size and colour part) is read straight from the object.
inline int32_t KnownIntValue(PyObject* value) {
#if PY_VERSION_HEX >= 0x030C0000
    auto* number = reinterpret_cast<PyLongObject*>(value);
    if (PyUnstable_Long_IsCompact(number)) return static_cast<int32_t>(PyUnstable_Long_CompactValue(number));
#else
    const Py_ssize_t digits = Py_SIZE(value);
    if (digits == 0) return 0;
    if (digits == 1 || digits == -1)
        return static_cast<int32_t>(digits) *
               static_cast<int32_t>(reinterpret_cast<PyLongObject*>(value)->ob_digit[0]);
#endif
    return PyIntValueOfAnySize(value);
}
// An int's value by the int32 rule (call only for IsPyInt values).
inline int32_t PyIntValue(PyObject* value) {
    return PyLong_Check(value) ? KnownIntValue(value) : PyIntValueOfAnySize(value);
}
// A double truncated toward zero into int32 (NaN 0, saturating).
int32_t TruncateToInt(double value);
// A sample truncated toward zero with its low 8 bits kept (NaN 0, beyond int64: saturated first),
// as array samples and colour components become bytes.
inline uint8_t TruncateToLowByte(double value) {
    if (!(value == value)) return 0;
    if (value >= 9.2e18) return 0xFF;
    if (value <= -9.2e18) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(value));
}
// A double narrowed to float (beyond float's range: infinity of the sign; NaN stays NaN).
float NarrowToFloat(double value);
// Exactly True or False.
inline bool IsPyBool(PyObject* value) {
    return value == Py_True || value == Py_False;
}
// A colour object of the companion package.
bool IsRgbColorObject(PyObject* value);
// The text of a str as UTF-8; null for anything else or a text that cannot be encoded (the
// encoding error is cleared).
const char* PyTextUtf8(PyObject* value);

// ---- Numbers ----
// Not ok for null and anything that is not a number. A numpy integer scalar gives its value by
// the int32 rule; so does an object of the submitted number sample's type, through the submitted
// converter callable (none set: not ok).
PyNumberValue GetPyNumberOfAnyType(PyObject* value);
int32_t GetPyIntOfAnyType(PyObject* value, int32_t defaultValue);
// The submitted number sample's type (null until the package submits one): its objects go through
// the converter even where they are exact ints or floats.
extern PyObject* NumberSampleType;
// Inline: exact ints and floats, the arguments of nearly every call, are read here.
inline PyNumberValue GetPyNumber(PyObject* value) {
    if (value != nullptr && reinterpret_cast<PyObject*>(Py_TYPE(value)) != NumberSampleType) {
        PyNumberValue number;
        if (PyLong_CheckExact(value)) {
            number.ok = number.hasInt = true;
            number.ivalue = KnownIntValue(value);
            return number;
        }
        if (PyFloat_CheckExact(value)) {
            number.ok = number.hasFloat = true;
            number.fvalue = NarrowToFloat(PyFloat_AS_DOUBLE(value));
            return number;
        }
    }
    return GetPyNumberOfAnyType(value);
}
inline int32_t GetPyInt(PyObject* value, int32_t defaultValue) {
    if (value != nullptr && PyLong_CheckExact(value)) return KnownIntValue(value);
    return GetPyIntOfAnyType(value, defaultValue);
}
double GetPyDouble(PyObject* value, double defaultValue);
// The readers of the anti-aliased shapes' floating-point numbers: an int (by the int32 rule), a
// float, or a numpy integer or floating scalar (np.int64, np.float32, ...); nothing for anything
// else.
std::optional<double> GetPyReal(PyObject* value);
std::optional<float> GetPyFloat(PyObject* value);

// ---- Points and rectangles ----
PyPointfValue GetPyPointf(PyObject* value);
PyPointValue GetPyPoint(PyObject* value);
PyRectValue GetPyRect(PyObject* value);
PyRectExValue GetPyRectEx(PyObject* value, bool& extraGiven);
PyNumberPairValue GetPyNumberPair(PyObject* value);

// ---- Colours ----
RgbColor GetPyRgbColor(PyObject* value, const RgbColor& defaultColor);
RgbColor2 GetPyDrawColor(PyObject* value, const RgbColor2& defaultColor, CTextString* colorName);
// The validating reader of the colour tools: with a slot, a value of a recognised form that is not
// a colour sets AttributeError (MemoryError for an array without memory) and stores its type.
PyColorValue GetCorvPyColor(PyObject* value, PyObject** exceptionType);
bool GetPyRgbTriple(PyObject* red, PyObject* green, PyObject* blue, RgbColor& out);
// A str "name1,name2": both looked up by name; false (outputs unchanged) when not split.
bool GetColorPair(PyObject* value, RgbColor& color1, RgbColor& color2);
// A colour of the engine's named-colour table; (-1,-1,-1) for an unknown name or before the
// toolkit is ready.
RgbColor LookupColorName(const char* name);

// ---- Texts ----
OptionalText GetPyText(PyObject* value);

// ---- The number converter of the companion package ----
// The type of the submitted number sample and the callable that converts such numbers to ints;
// both held references, null until the package submits them.
void SetNumberConverter(PyObject* sampleType, PyObject* converter);

// ---- The peek sample of the companion package ----
// The type of the submitted peek sample (a held reference, null until the package submits one).
void SetPeekSampleType(PyObject* sampleType);
// Whether the value's type is exactly that type: the package's way of asking a query to peek.
bool IsSubmittedPeek(PyObject* value);

}  // namespace Corv
