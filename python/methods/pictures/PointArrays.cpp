#include "python/module/NumpyApi.h"

#include "python/methods/pictures/PointArrays.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "python/methods/pictures/ArrayElements.h"
#include "python/module/Convert.h"
#include "python/module/PythonReads.h"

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
template class PyItemBuffer<CWindow::DoublePoint>;
template class PyItemBuffer<PyRect>;

namespace {

CTextString Text(const std::string& text) {
    return CTextString(text.c_str());
}

// A list item's coordinate: a number as an int (a real one truncated, NaN 0, saturating), or
// another integer-like object by its index (ReadIndex: a raising index method ends the call);
// nothing for anything else.
bool ItemInt(PyObject* item, int32_t& out) {
    if (const PyNumberArg number = ReadNumber(item); number.IsNumber()) {
        out = number.AsInt();
        return true;
    }
    const std::optional<int32_t> index = ReadIndex(item);
    if (!index) return false;
    out = *index;
    return true;
}

// A list item's coordinate as a point takes it: a whole number, as ItemInt reads it, except that a
// number past the int range keeps its value (a real one cut toward zero), so that a far point
// keeps the direction of its edges.
bool ItemWhole(PyObject* item, double& out) {
    if (const PyNumberArg number = ReadNumber(item); number.IsNumber()) {
        out = std::isfinite(number.value) ? std::trunc(number.value) : number.AsInt();
        return true;
    }
    int32_t whole = 0;
    if (!ItemInt(item, whole)) return false;
    out = whole;
    return true;
}

// The first `need` members of a list or tuple item, each through read(member, index); false for
// anything else or a member read refuses.
template <class Read>
bool ItemMembers(PyObject* item, int need, Read&& read) {
    if (!PyList_Check(item) && !PyTuple_Check(item)) return false;
    // Members are fetched one at a time, and the item is held: an index method may change the
    // list the item came from, or shrink a list item.
    const CHeldRef held(Py_NewRef(item));
    bool ok = true;
    for (int i = 0; ok && i < need; ++i)
        ok = i < PySequence_Fast_GET_SIZE(item) && read(PySequence_Fast_GET_ITEM(item, i), i);
    return ok;
}

}  // namespace

bool ItemInts(PyObject* item, int need, int32_t* out) {
    return ItemMembers(item, need, [&](PyObject* member, int i) { return ItemInt(member, out[i]); });
}

namespace {

// The array checks both readers share, in order; the empty text when the array can be read.
// columns: the columns an item needs; narrow: the text for too few dimensions or columns, or a
// further axis without elements (rows are read at the first element of each further axis).
CTextString CheckArray(PyArrayObject* array, int columns, const std::string& narrow,
                       const std::string& name) {
    if (PyArray_NDIM(array) < 2 || PyArray_DIM(array, 1) < columns || !AxesHoldFrom(array, 2))
        return Text(narrow);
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

// What the two readers differ in: the columns of an item, how it is read from a list item and from
// an array row, and their texts.
struct PointItems {
    using Element = CWindow::DoublePoint;
    static constexpr int kColumns = 2;
    static std::string Narrow(const std::string& n) {
        return n + " location array must have at least two entries (X and Y values) for each member.";
    }
    static std::string BadItem(const std::string& n) {
        return n + " location value inside of a list must be an (x,y) location list or tuple.";
    }
    static std::string NoSource(const std::string& n) {
        return "Location values for " + n + "must be an (x,y) list or array of integer or float values.";
    }
    static bool FromList(PyObject* item, CWindow::DoublePoint& out) {
        double xy[2] = {0, 0};
        const bool ok =
            ItemMembers(item, 2, [&](PyObject* member, int i) { return ItemWhole(member, xy[i]); });
        out = {xy[0], xy[1]};
        return ok;
    }
    static CWindow::DoublePoint FromRow(const ArrayColumns& columns, npy_intp i) {
        return {columns.At(i, 0), columns.At(i, 1)};
    }
};

struct RectItems {
    using Element = PyRect;
    static constexpr int kColumns = 4;
    static std::string Narrow(const std::string& n) {
        return n + " location array must have at least four entries (x,y,w,h) for each member.";
    }
    static std::string BadItem(const std::string& n) {
        return n + " size rect value inside of a list must be a size rect (x,y,w,h) location list or tuple.";
    }
    static std::string NoSource(const std::string& n) {
        return " size rect location values for " + n +
               "must be an (x,y,w,h) list or array of integer or float values.";
    }
    static bool FromList(PyObject* item, PyRect& out) {
        const PyRectValue rect = GetPyRect(item);
        out = PyRect{rect.x, rect.y, rect.w, rect.h};
        return rect.valid;
    }
    static PyRect FromRow(const ArrayColumns& columns, npy_intp i) {
        return PyRect{TruncateToInt(columns.At(i, 0)), TruncateToInt(columns.At(i, 1)),
                      TruncateToInt(columns.At(i, 2)), TruncateToInt(columns.At(i, 3))};
    }
};

template <class Items>
CTextString ReadArrayRows(PyItemBuffer<typename Items::Element>& buffer, PyArrayObject* array,
                          const std::string& n, int& count) {
    CTextString problem = CheckArray(array, Items::kColumns, Items::Narrow(n), n);
    if (!problem.IsEmpty()) return problem;
    const npy_intp rows = PyArray_DIM(array, 0);
    if (rows > INT32_MAX) return Text(Items::Narrow(n));
    buffer.Reserve(static_cast<int>(rows));
    if (rows == 0) return CTextString();
    problem = CheckArrayKind(array, n);
    if (!problem.IsEmpty()) return problem;
    if (!buffer.Usable()) return CTextString();  // no room: the caller's count rule reports it
    const ArrayColumns columns(array);
    for (npy_intp i = 0; i < rows; ++i) buffer.data[i] = Items::FromRow(columns, i);
    count = static_cast<int>(rows);
    return CTextString();
}

// Reading an item may run Python code (an index method) that shrinks the list: its size is looked
// at again before each item.
template <class Items>
CTextString ReadListItems(PyItemBuffer<typename Items::Element>& buffer, PyObject* list, const std::string& n,
                          int& count) {
    const int size = ListSize(list);
    if (size == 0) return CTextString();
    buffer.Reserve(size);
    if (!buffer.Usable())
        return Text("Could not draw " + n + "due to memory allocation failure for " + std::to_string(size) +
                    " location items.");
    for (int i = 0; i < size; ++i)
        if (i >= PyList_GET_SIZE(list) || !Items::FromList(PyList_GET_ITEM(list, i), buffer.data[i]))
            return Text(Items::BadItem(n));
    count = size;
    return CTextString();
}

template <class Items>
CTextString ReadItems(PyItemBuffer<typename Items::Element>& buffer, PyObject* source, const char* name,
                      int& count) {
    count = 0;
    const std::string n = name;
    if (source != nullptr && ArraySource(source))
        return ReadArrayRows<Items>(buffer, reinterpret_cast<PyArrayObject*>(source), n, count);
    if (source != nullptr && PyList_Check(source)) return ReadListItems<Items>(buffer, source, n, count);
    return Text(Items::NoSource(n));
}

}  // namespace

CTextString ReadPointArray(PyPointBuffer& buffer, PyObject* source, const char* name, int& count) {
    return ReadItems<PointItems>(buffer, source, name, count);
}

CTextString ReadRectArray(PyRectBuffer& buffer, PyObject* source, const char* name, int& count) {
    return ReadItems<RectItems>(buffer, source, name, count);
}

}  // namespace Corv
