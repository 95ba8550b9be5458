// Reading the elements of numpy point, location and colour arrays: which element types each kind of
// array takes, and element (row, column) as a double through the array's strides, at the element's
// real size (the 32-bit integer type numbers are 8 bytes wide on this platform for long) and in the
// array's own byte order.
// Include after python/module/NumpyApi.h.
#pragma once

#include <cstdint>

#include "python/module/internal/ByteOrder.h"
#include "python/module/internal/HalfFloat.h"

namespace Corv {

// At least one of C-contiguous, aligned or writeable.
inline bool ArrayReadable(PyArrayObject* array) {
    return (PyArray_FLAGS(array) & (NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED | NPY_ARRAY_WRITEABLE)) != 0;
}

// Point and location arrays: the 32-bit integer type numbers (5..8), float32, float64.
inline bool IsLocationType(int type) {
    return (type >= NPY_INT && type <= NPY_ULONG) || type == NPY_FLOAT || type == NPY_DOUBLE;
}

// Colour arrays: every integer and floating type.
inline bool IsColorType(int type) {
    return PyTypeNum_ISINTEGER(type) || PyTypeNum_ISFLOAT(type);
}

inline bool IsFloatType(int type) {
    return type == NPY_FLOAT || type == NPY_DOUBLE;
}

// Element (row, column) of a two-or-more-dimensional array of one of the types above (the first
// element of any further dimensions). Bytes and 16-bit integers are read unsigned.
class ArrayColumns {
public:
    explicit ArrayColumns(PyArrayObject* array)
        : m_data(static_cast<const char*>(PyArray_DATA(array))),
          m_rowStride(PyArray_STRIDE(array, 0)),
          m_columnStride(PyArray_STRIDE(array, 1)),
          m_type(PyArray_TYPE(array)),
          m_size(static_cast<int>(PyArray_ITEMSIZE(array))),
          m_swapped(PyArray_ISBYTESWAPPED(array)) {}

    double At(int64_t row, int64_t column) const {
        const char* at = m_data + row * m_rowStride + column * m_columnStride;
        switch (m_type) {
            case NPY_BYTE:
            case NPY_UBYTE:
                return Load<uint8_t>(at);
            case NPY_SHORT:
            case NPY_USHORT:
                return Load<uint16_t>(at);
            case NPY_INT:
            case NPY_LONG:
                return m_size == 8 ? static_cast<double>(Load<int64_t>(at)) : Load<int32_t>(at);
            case NPY_UINT:
            case NPY_ULONG:
                return m_size == 8 ? static_cast<double>(Load<uint64_t>(at)) : Load<uint32_t>(at);
            case NPY_LONGLONG:
                return static_cast<double>(Load<int64_t>(at));
            case NPY_ULONGLONG:
                return static_cast<double>(Load<uint64_t>(at));
            case NPY_HALF:
                return HalfToFloat(Load<uint16_t>(at));
            case NPY_FLOAT:
                return Load<float>(at);
            case NPY_DOUBLE:
                return Load<double>(at);
            case NPY_LONGDOUBLE:
                return m_size == static_cast<int>(sizeof(long double))
                           ? static_cast<double>(Load<long double>(at))
                           : 0;
            default:
                return 0;
        }
    }

private:
    template <class T>
    T Load(const char* at) const {
        return LoadElement<T>(at, m_swapped);
    }

    const char* m_data;
    int64_t m_rowStride;
    int64_t m_columnStride;
    int m_type;
    int m_size;
    bool m_swapped;
};

}  // namespace Corv
