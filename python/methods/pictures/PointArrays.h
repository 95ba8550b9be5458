// Point and rectangle sources from Python (a list of (x, y) or (x, y, w, h) items, or a numpy array
// with a row per item) read into flat buffers for the drawing calls.
//
// The buffers live on their user's stack for one call: up to 200 items fit inline, more take one
// heap block, which the buffer frees when it ends. Python thread only.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>

#include "core/Point.h"
#include "core/TextString.h"
#include "window/Window.h"

namespace Corv {

// A growable array of elements; Reserve(n) makes room for n. Users check data (not null) and ok
// before writing n elements through data.
template <class Element>
class PyItemBuffer {
public:
    static constexpr int kInline = 200;

    PyItemBuffer() = default;
    ~PyItemBuffer() { Free(); }
    PyItemBuffer(const PyItemBuffer&) = delete;
    PyItemBuffer& operator=(const PyItemBuffer&) = delete;

    // n of 0 or less changes nothing. Without a heap block, 200 or more elements take one (a failed
    // or overflowing allocation leaves data null), fewer use the inline storage. With a heap block,
    // more than 200 enlarge it (on failure ok is false and the block stays), 200 or fewer free it.
    void Reserve(int n);
    void Free();
    bool Usable() const { return data != nullptr && ok; }

    Element inlineItems[kInline] = {};
    void* heap = nullptr;
    bool ok = true;
    Element* data = inlineItems;
};

struct PyRect {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

using PyPointBuffer = PyItemBuffer<CWindow::DoublePoint>;
using PyFloatPointBuffer = PyItemBuffer<CfPointf>;
using PyRectBuffer = PyItemBuffer<PyRect>;

// The first `need` members of a list or tuple as ints (numbers by the number rule, reals truncated,
// NaN 0, saturating; other integer-like objects by their index, whose failure ends the call); false
// for anything else or a member that is not a number.
bool ItemInts(PyObject* item, int need, int32_t* out);

// Fills buffer and count from a point source; the empty text on success (count 0 for an empty
// list or array), else the message, which names the figure (name). List items are whole numbers
// (floats cut toward zero, NaN 0, an infinity the nearest end of the int range, ints by the int32
// rule); array rows are read as doubles through the strides.
CTextString ReadPointArray(PyPointBuffer& buffer, PyObject* source, const char* name, int& count);
// The same for rectangles; name is the caller's tag in the messages.
CTextString ReadRectArray(PyRectBuffer& buffer, PyObject* source, const char* name, int& count);

}  // namespace Corv
