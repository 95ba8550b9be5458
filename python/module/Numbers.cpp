/*
 * Turns Python and numpy values into one PyNumberArg, which holds a 32-bit reading beside the full
 * value as a double. ReadNumberOfAnyType tries Python ints, then floats, then numpy scalars, whose
 * bytes are copied out and decoded by kind and size. Errors raised by the Python conversions are
 * cleared here, so a value that can't be read comes back as Kind::None or -1.
 */
#include "python/module/NumpyApi.h"

#include "python/module/Numbers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "python/module/internal/HalfFloat.h"

namespace Corv {

// The helpers live in a namespace of their own: the unity build compiles this file with others.
namespace NumberRule {
namespace {

constexpr long long kInt32Max = std::numeric_limits<int32_t>::max();
constexpr long long kInt32Min = std::numeric_limits<int32_t>::min();

PyNumberArg Whole(long long value) {
    // Out of range, only the 32-bit reading is lost: 3000000000 gives whole -1 and value
    // 3000000000.0.
    const int32_t whole = value > kInt32Max || value < kInt32Min ? -1 : static_cast<int32_t>(value);
    return {PyNumberArg::Kind::Whole, whole, static_cast<double>(value)};
}
PyNumberArg Real(double value) {
    return {PyNumberArg::Kind::Real, 0, value};
}

// An int (or subclass) of any size.
PyNumberArg PythonInt(PyObject* value) {
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (overflow == 0) {
        if (number == -1 && PyErr_Occurred()) PyErr_Clear();  // not expected for an int: -1 as overflow
        return Whole(number);
    }
    // Beyond 64 bits the double still carries the size: 2**70 gives about 1.18e21. 10**400 doesn't
    // fit a double either, so its OverflowError is cleared and the sign in overflow picks the
    // infinity.
    double full = PyLong_AsDouble(value);
    if (full == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        full = overflow > 0 ? HUGE_VAL : -HUGE_VAL;
    }
    return {PyNumberArg::Kind::Whole, -1, full};
}

template <class T>
T Load(const unsigned char* data) {
    T value;
    // Copying the bytes avoids any alignment or aliasing demand on data.
    std::memcpy(&value, data, sizeof value);
    return value;
}

PyNumberArg SignedOfSize(const unsigned char* data, int size) {
    switch (size) {
        case 1:
            return Whole(Load<int8_t>(data));
        case 2:
            return Whole(Load<int16_t>(data));
        case 4:
            return Whole(Load<int32_t>(data));
        case 8:
            return Whole(Load<int64_t>(data));
        default:
            return {};
    }
}

PyNumberArg UnsignedOfSize(const unsigned char* data, int size) {
    switch (size) {
        case 1:
            return Whole(Load<uint8_t>(data));
        case 2:
            return Whole(Load<uint16_t>(data));
        case 4:
            return Whole(Load<uint32_t>(data));
        case 8: {
            const uint64_t number = Load<uint64_t>(data);
            // Whole takes a signed value, so 2**63 would turn negative on the way in. Such numbers
            // are built here directly, with -1 as the 32-bit reading.
            if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return {PyNumberArg::Kind::Whole, -1, static_cast<double>(number)};
            return Whole(static_cast<long long>(number));
        }
        default:
            return {};
    }
}

PyNumberArg RealOfSize(const unsigned char* data, int size) {
    switch (size) {
        case 2:
            return Real(HalfToFloat(Load<uint16_t>(data)));
        case 4:
            return Real(Load<float>(data));
        case 8:
            return Real(Load<double>(data));
        default:
            // Tested outside the switch because long double's size depends on the platform; where
            // it is 8, the case above has already taken it.
            if (size == static_cast<int>(sizeof(long double)))
                return Real(static_cast<double>(Load<long double>(data)));
            return {};
    }
}

// A numpy bool, integer or floating scalar (or an instance of a subclass of one), read from the
// scalar's own value by its type's kind and size.
PyNumberArg NumpyScalar(PyObject* value) {
    // The readiness test must come first: PyArray_IsScalar takes the scalar type from numpy's
    // table, which is null until the import.
    if (!NumpyReadyFor(value) || !PyArray_IsScalar(value, Generic)) return {};
    PyArray_Descr* type = PyArray_DescrFromScalar(value);
    if (type == nullptr) {
        PyErr_Clear();
        return {};
    }
    // Kind and size are copied out before the reference to the descriptor is released.
    const char kind = type->kind;
    const int size = static_cast<int>(type->elsize);
    Py_DECREF(type);
    alignas(16) unsigned char data[16] = {};
    const bool numeric = kind == 'b' || kind == 'i' || kind == 'u' || kind == 'f';
    // This has to precede the copy below, which writes as many bytes as the type has into a
    // 16-byte buffer. Complex and string scalars end here as no number.
    if (!numeric || size <= 0 || size > static_cast<int>(sizeof data)) return {};
    PyArray_ScalarAsCtype(value, data);
    switch (kind) {
        case 'b':
            return Whole(data[0] != 0 ? 1 : 0);
        case 'i':
            return SignedOfSize(data, size);
        case 'u':
            return UnsignedOfSize(data, size);
        default:
            return RealOfSize(data, size);
    }
}

}  // namespace
}  // namespace NumberRule

using NumberRule::kInt32Max;
using NumberRule::kInt32Min;

int32_t PyIntValueOfAnySize(PyObject* value) {
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    // -1 is also a valid value, so only a pending error marks a failed conversion.
    if (number == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return -1;
    }
    if (overflow != 0 || number > kInt32Max || number < kInt32Min) return -1;
    return static_cast<int32_t>(number);
}

int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, since casting a double outside int32 is undefined. In
    // between, the cast drops the fraction: -2.7 gives -2.
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

PyNumberArg ReadNumberOfAnyType(PyObject* value) {
    if (value == nullptr) return {};
    if (PyLong_Check(value)) return NumberRule::PythonInt(value);
    // np.float64 derives from Python's float, so it is read here without needing numpy's table.
    if (PyFloat_Check(value)) return NumberRule::Real(PyFloat_AS_DOUBLE(value));
    return NumberRule::NumpyScalar(value);
}

int NumpyBoolValue(PyObject* value) {
    // A failed numpy import also gives -1, the same answer as for a value of another type.
    if (value == nullptr || !NumpyReadyFor(value) || !PyArray_IsScalar(value, Bool)) return -1;
    return PyArrayScalar_VAL(value, Bool) != 0 ? 1 : 0;
}

}  // namespace Corv
