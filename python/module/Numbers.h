// The number rule: how every number argument and every flag argument of the module is read, so
// that a value means the same in every call.
//
// A number is one of:
//   - an int (or subclass; True and False are 1 and 0): a whole number, taken as a 32-bit value
//     (one outside the int32 range reads as -1, with nothing left pending);
//   - a float (or subclass, np.float64 among them): a real number; where an int is wanted it is
//     truncated toward zero (NaN gives 0, values beyond the int32 range saturate);
//   - a numpy integer scalar (np.int8 .. np.uint64): the whole number of its value, exactly as the
//     int of that value; a numpy bool scalar as True or False;
//   - a numpy floating scalar (np.float16, float32, float64, longdouble): the real number of its
//     value.
// Anything else is no number. numpy scalars are read from the scalar object itself: no Python code
// runs and nothing is left pending. The first numpy object met imports numpy's C interface
// (NumpyApi.h); when that import fails the value is no number and the call raises its ImportError.
//
// A flag is True or False, or a numpy bool scalar read as those are.
//
// Python thread only, under the interpreter lock.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>

#include "core/FloatNarrowing.h"

namespace Corv {

// ---- The int32 rule and the casts ----

// A Python int or subclass only: ids and handles, which are no numbers. Numbers go through
// ReadNumber.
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
// An int held in one internal digit (every coordinate, size and colour part): its value, read
// straight from the object. False for a larger one.
inline bool CompactIntValue(PyObject* value, int32_t& out) {
#if PY_VERSION_HEX >= 0x030C0000
    auto* number = reinterpret_cast<PyLongObject*>(value);
    if (!PyUnstable_Long_IsCompact(number)) return false;
    out = static_cast<int32_t>(PyUnstable_Long_CompactValue(number));
    return true;
#else
    const Py_ssize_t digits = Py_SIZE(value);
    if (digits < -1 || digits > 1) return false;
    out = digits == 0 ? 0
                      : static_cast<int32_t>(digits) *
                            static_cast<int32_t>(reinterpret_cast<PyLongObject*>(value)->ob_digit[0]);
    return true;
#endif
}
// The value of an int (PyLong_Check holds) by the int32 rule.
inline int32_t KnownIntValue(PyObject* value) {
    int32_t compact = 0;
    return CompactIntValue(value, compact) ? compact : PyIntValueOfAnySize(value);
}
// An int's value by the int32 rule (call only for IsPyInt values).
inline int32_t PyIntValue(PyObject* value) {
    return PyLong_Check(value) ? KnownIntValue(value) : PyIntValueOfAnySize(value);
}
// A double truncated toward zero into int32 (NaN 0, saturating).
int32_t TruncateToInt(double value);
// NarrowToFloat (core/FloatNarrowing.h) narrows a real number to single precision.
// A sample truncated toward zero with its low 8 bits kept (NaN 0, beyond int64: saturated first),
// as array samples and colour components become bytes.
inline uint8_t TruncateToLowByte(double value) {
    if (!(value == value)) return 0;
    if (value >= 9.2e18) return 0xFF;
    if (value <= -9.2e18) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(value));
}

// ---- Numbers ----

// A number argument as the rule reads it.
struct PyNumberArg {
    enum class Kind : uint8_t { None, Whole, Real };

    bool IsNumber() const { return kind != Kind::None; }
    bool IsWhole() const { return kind == Kind::Whole; }
    bool IsReal() const { return kind == Kind::Real; }
    // A whole number by the int32 rule, a real one truncated.
    int32_t AsInt() const { return kind == Kind::Real ? TruncateToInt(value) : whole; }
    // A whole number by the int32 rule, a real one as it is.
    double AsDouble() const { return kind == Kind::Real ? value : whole; }

    Kind kind = Kind::None;
    int32_t whole = 0;  // a whole number by the int32 rule
    // The number's own value, a whole number's beyond the int32 range too (beyond a double's range:
    // infinity of its sign), for the few readers that clamp the whole value.
    double value = 0;
};

// ReadNumber's general path: subclasses, large ints and numpy scalars.
PyNumberArg ReadNumberOfAnyType(PyObject* value);
// The one reader of number arguments. Inline: exact small ints and floats, the arguments of nearly
// every call, are read here.
inline PyNumberArg ReadNumber(PyObject* value) {
    if (value != nullptr) {
        int32_t whole = 0;
        if (PyLong_CheckExact(value) && CompactIntValue(value, whole))
            return {PyNumberArg::Kind::Whole, whole, static_cast<double>(whole)};
        if (PyFloat_CheckExact(value)) return {PyNumberArg::Kind::Real, 0, PyFloat_AS_DOUBLE(value)};
    }
    return ReadNumberOfAnyType(value);
}

// ---- Flags ----

// A numpy bool scalar's truth: 1 or 0; -1 for anything else.
int NumpyBoolValue(PyObject* value);
// Whether a value may be a numpy bool scalar: not one of the values flag slots mostly hold (none,
// None, True, False, an exact int, float or str), which are answered without looking for numpy.
inline bool MayBeNumpyBool(PyObject* value) {
    return value != nullptr && value != Py_None && value != Py_True && value != Py_False &&
           !PyLong_CheckExact(value) && !PyFloat_CheckExact(value) && !PyUnicode_CheckExact(value);
}
// A bool: True, False or a numpy bool scalar.
inline bool IsPyBool(PyObject* value) {
    return value == Py_True || value == Py_False || (MayBeNumpyBool(value) && NumpyBoolValue(value) >= 0);
}
// A true bool: True, or a numpy bool scalar holding true.
inline bool IsPyTrue(PyObject* value) {
    return value == Py_True || (MayBeNumpyBool(value) && NumpyBoolValue(value) == 1);
}
// A false bool: False, or a numpy bool scalar holding false.
inline bool IsPyFalse(PyObject* value) {
    return value == Py_False || (MayBeNumpyBool(value) && NumpyBoolValue(value) == 0);
}

}  // namespace Corv
