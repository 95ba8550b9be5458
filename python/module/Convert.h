// Argument conversion: Python values to the plain numbers, points, rectangles, colours and texts
// workers need. The converters raise nothing of their own (GetCorvPyColor reports through an
// exception-type slot when given one): they return a record with a validity flag, or a default, and
// leave the decision to the worker. Python code a conversion runs (the submitted number converter,
// a colour object's attribute getters) that raises ends the call instead
// (CCallFrame::StopAtFailedRead).
//
// Common rules:
//   - numbers are read by the number rule (Numbers.h): ints, floats and numpy's integer, bool and
//     floating scalars, ints taken as 32-bit values and floats truncated where an int is wanted;
//   - a numpy array is classified by its element type number (1 int8 and 2 uint8 read as unsigned
//     bytes, 3 int16 and 4 uint16 as unsigned 16-bit values, 5..8 as signed ints at their real size,
//     9 and 10 as 64-bit ints, 11 float32, 12 float64, 13 long double, 23 float16), read along the
//     first axis with its stride (the first element of every other axis); an array that holds fewer
//     elements along it than the reader takes, whatever its shape, is no value; the first numpy
//     object met imports numpy's C interface, and when that import fails the call raises its
//     ImportError (NumpyApi.h);
//   - a colour array may hold any integer or floating element type;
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
#include "python/module/Numbers.h"

namespace Corv {

struct PyNumberValue {
    bool ok = false;
    float fvalue = 0;
    bool hasFloat = false;
    int32_t ivalue = 0;
    bool hasInt = false;
    // A whole number past the int32 range: ivalue holds -1 by the int32 rule.
    bool wide = false;
    // The number as given, in double precision (a wide one's too): for the readers that keep it
    // so (drawing coordinates).
    double value = 0;
};
struct PyPointfValue {
    CfPointf point;
    bool valid = false;
};
struct PyPointDValue {
    double xy[2] = {0, 0};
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

// ---- The common rules ----
// A colour object of the companion package.
bool IsRgbColorObject(PyObject* value);
// The text of a str as UTF-8; null for anything else or a text that cannot be encoded (the
// encoding error is cleared).
const char* PyTextUtf8(PyObject* value);

// ---- Numbers ----
// Every reader below reads its value by the number rule (ReadNumber, Numbers.h).
//
// Not ok for null and anything that is not a number. An object of the submitted number sample's
// type goes through the submitted converter callable when one is set (its int result, else not
// ok; a converter that raises ends the call).
PyNumberValue GetPyNumberOfAnyType(PyObject* value);
int32_t GetPyIntOfAnyType(PyObject* value, int32_t defaultValue);
// The submitted number sample's type (null until the package submits one): its objects go through
// the converter even where they are exact ints or floats.
extern PyObject* NumberSampleType;
// Inline: exact ints and floats, the arguments of nearly every call, are read here.
inline PyNumberValue GetPyNumber(PyObject* value) {
    if (value != nullptr && reinterpret_cast<PyObject*>(Py_TYPE(value)) != NumberSampleType) {
        PyNumberValue number;
        if (PyLong_CheckExact(value) && CompactIntValue(value, number.ivalue)) {
            number.ok = number.hasInt = true;
            number.value = number.ivalue;
            return number;
        }
        if (PyFloat_CheckExact(value)) {
            number.ok = number.hasFloat = true;
            number.value = PyFloat_AS_DOUBLE(value);
            number.fvalue = NarrowToFloat(number.value);
            return number;
        }
    }
    return GetPyNumberOfAnyType(value);
}
// A number as an int (a real one truncated); the default for anything else.
inline int32_t GetPyInt(PyObject* value, int32_t defaultValue) {
    if (value != nullptr && PyLong_CheckExact(value)) return KnownIntValue(value);
    return GetPyIntOfAnyType(value, defaultValue);
}
// A number as a double (a whole one by the int32 rule); the default for anything else.
double GetPyDouble(PyObject* value, double defaultValue);
// The same without a default: nothing for anything that is not a number.
std::optional<double> GetPyReal(PyObject* value);
std::optional<float> GetPyFloat(PyObject* value);

// ---- Points and rectangles ----
// A point: a list or tuple of two or more items (an item that is no number counts as 0), or a numpy
// array of two or more (ints saturated to the int32 range, reals kept); not valid otherwise.
PyPointDValue GetPyPointD(PyObject* value);
// The same narrowed to floats.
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
