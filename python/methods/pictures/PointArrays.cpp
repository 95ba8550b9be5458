#include "python/module/NumpyApi.h"

#include "python/methods/pictures/PointArrays.h"

#include <cstdlib>
#include <string>

#include "python/methods/pictures/ArrayElements.h"
#include "python/module/Convert.h"

namespace Corv {

template <class Element>
void PyItemBuffer<Element>::Reserve(int n) {
    if (n <= 0) return;
    const size_t count = static_cast<size_t>(n);
    if (heap == nullptr) {
        if (n < kInline) {
            data = inlineItems;
            return;
        }
        heap = count > SIZE_MAX / sizeof(Element) ? nullptr : std::malloc(count * sizeof(Element));
        data = static_cast<Element*>(heap);
        return;
    }
    if (n <= kInline) {
        Free();
        data = inlineItems;
        ok = true;
        return;
    }
    void* grown = count > SIZE_MAX / sizeof(Element) ? nullptr : std::realloc(heap, count * sizeof(Element));
    if (grown == nullptr) {
        ok = false;
        return;
    }
    heap = grown;
    data = static_cast<Element*>(grown);
    ok = true;
}

template <class Element>
void PyItemBuffer<Element>::Free() {
    std::free(heap);
    heap = nullptr;
    data = inlineItems;
}

template class PyItemBuffer<CfPointf>;
template class PyItemBuffer<PyRect>;

namespace {

CTextString Text(const std::string& text) {
    return CTextString(text.c_str());
}

// A list item's coordinate: an int by the int32 rule, a float truncated (NaN 0, saturating), an
// integer-like object (a numpy integer) by its index; nothing for anything else.
bool ItemInt(PyObject* item, int32_t& out) {
    if (IsPyInt(item)) {
        out = PyIntValue(item);
    } else if (IsPyFloat(item)) {
        out = TruncateToInt(PyFloat_AsDouble(item));
    } else if (PyIndex_Check(item)) {
        PyObject* index = PyNumber_Index(item);
        if (index == nullptr) {
            PyErr_Clear();
            return false;
        }
        out = PyIntValue(index);
        Py_DECREF(index);
    } else {
        return false;
    }
    return true;
}

// The first `need` members of a list or tuple item as ints; false when it is not such an item.
bool ItemInts(PyObject* item, int need, int32_t* out) {
    if (!PyList_Check(item) && !PyTuple_Check(item)) return false;
    if (PySequence_Fast_GET_SIZE(item) < need) return false;
    PyObject** members = PySequence_Fast_ITEMS(item);
    for (int i = 0; i < need; ++i)
        if (!ItemInt(members[i], out[i])) return false;
    return true;
}

// The array checks both readers share, in order; the empty text when the array can be read.
// columns: the columns an item needs; narrow: the text for too few dimensions or columns.
CTextString CheckArray(PyArrayObject* array, int columns, const std::string& narrow,
                       const std::string& name) {
    if (PyArray_NDIM(array) < 2 || PyArray_DIM(array, 1) < columns) return Text(narrow);
    if (PyArray_DATA(array) == nullptr) return Text("Input Location for " + name + " array was empty.");
    return CTextString();
}

CTextString CheckArrayKind(PyArrayObject* array, const std::string& name) {
    if (!ArrayReadable(array))
        return Text("Non-Standard " + name +
                    " Type: Location Array must be ganeral C-type array of float or integer values.");
    if (!IsLocationType(PyArray_TYPE(array)))
        return Text(
            name +
            " Location array must be of type integer or float (specifically one of float32,float64,int,"
            "unsigned int, long, or unsigned long).");
    return CTextString();
}

bool ArraySource(PyObject* source) {
    return NumpyReadyFor(source) && PyArray_Check(source);
}

int ListSize(PyObject* source) {
    const Py_ssize_t size = PyList_GET_SIZE(source);
    return size > INT32_MAX ? INT32_MAX : static_cast<int>(size);
}

}  // namespace

CTextString ReadPointArray(PyPointBuffer& buffer, PyObject* source, const char* name, int& count) {
    count = 0;
    const std::string n = name;
    if (source != nullptr && ArraySource(source)) {
        auto* array = reinterpret_cast<PyArrayObject*>(source);
        CTextString problem = CheckArray(
            array, 2, n + " location array must have at least two entries (X and Y values) for each member.",
            n);
        if (!problem.IsEmpty()) return problem;
        const npy_intp rows = PyArray_DIM(array, 0);
        if (rows > INT32_MAX)
            return Text(n +
                        " location array must have at least two entries (X and Y values) for each member.");
        buffer.Reserve(static_cast<int>(rows));
        if (rows == 0) return CTextString();
        problem = CheckArrayKind(array, n);
        if (!problem.IsEmpty()) return problem;
        if (!buffer.Usable()) return CTextString();  // no room: the count rule reports it
        const ArrayColumns columns(array);
        for (npy_intp i = 0; i < rows; ++i)
            buffer.data[i] =
                CfPointf{static_cast<float>(columns.At(i, 0)), static_cast<float>(columns.At(i, 1))};
        count = static_cast<int>(rows);
        return CTextString();
    }
    if (source != nullptr && PyList_Check(source)) {
        const int size = ListSize(source);
        if (size == 0) return CTextString();
        buffer.Reserve(size);
        if (!buffer.Usable())
            return Text("Could not draw " + n + "due to memory allocation failure for " +
                        std::to_string(size) + " location items.");
        for (int i = 0; i < size; ++i) {
            int32_t xy[2];
            if (!ItemInts(PyList_GET_ITEM(source, i), 2, xy))
                return Text(n + " location value inside of a list must be an (x,y) location list or tuple.");
            buffer.data[i] = CfPointf{static_cast<float>(xy[0]), static_cast<float>(xy[1])};
        }
        count = size;
        return CTextString();
    }
    return Text("Location values for " + n + "must be an (x,y) list or array of integer or float values.");
}

CTextString ReadRectArray(PyRectBuffer& buffer, PyObject* source, const char* name, int& count) {
    count = 0;
    const std::string n = name;
    if (source != nullptr && ArraySource(source)) {
        auto* array = reinterpret_cast<PyArrayObject*>(source);
        const std::string narrow =
            n + " location array must have at least four entries (x,y,w,h) for each member.";
        CTextString problem = CheckArray(array, 4, narrow, n);
        if (!problem.IsEmpty()) return problem;
        const npy_intp rows = PyArray_DIM(array, 0);
        if (rows > INT32_MAX) return Text(narrow);
        buffer.Reserve(static_cast<int>(rows));
        if (rows == 0) return CTextString();
        problem = CheckArrayKind(array, n);
        if (!problem.IsEmpty()) return problem;
        if (!buffer.Usable()) return CTextString();
        const ArrayColumns columns(array);
        for (npy_intp i = 0; i < rows; ++i)
            buffer.data[i] = PyRect{TruncateToInt(columns.At(i, 0)), TruncateToInt(columns.At(i, 1)),
                                    TruncateToInt(columns.At(i, 2)), TruncateToInt(columns.At(i, 3))};
        count = static_cast<int>(rows);
        return CTextString();
    }
    if (source != nullptr && PyList_Check(source)) {
        const int size = ListSize(source);
        if (size == 0) return CTextString();
        buffer.Reserve(size);
        if (!buffer.Usable())
            return Text("Could not draw " + n + "due to memory allocation failure for " +
                        std::to_string(size) + " location items.");
        for (int i = 0; i < size; ++i) {
            const PyRectValue rect = GetPyRect(PyList_GET_ITEM(source, i));
            if (!rect.valid)
                return Text(n +
                            " size rect value inside of a list must be a size rect (x,y,w,h) location list "
                            "or tuple.");
            buffer.data[i] = PyRect{rect.x, rect.y, rect.w, rect.h};
        }
        count = size;
        return CTextString();
    }
    return Text(" size rect location values for " + n +
                "must be an (x,y,w,h) list or array of integer or float values.");
}

}  // namespace Corv
