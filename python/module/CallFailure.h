// CCallFailure: how a worker fails its Python call. It carries the Python exception kind to raise
// (a built-in exception type such as PyExc_AttributeError, borrowed) and the message; the method
// boundary (DispatchCall.h, the direct call form) catches it once and hands it to the call's frame.
//
// A failure without a kind raises nothing of its own: an exception already stored or pending (a
// failed registry lookup) stays, otherwise the call returns its default result (False, 0, 0.0).
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Corv {

class CCallFailure {
public:
    CCallFailure(PyObject* kind, std::string text) : m_kind(kind), m_text(std::move(text)) {}

    PyObject* Kind() const { return m_kind; }
    const char* Text() const { return m_text.c_str(); }

private:
    PyObject* m_kind;
    std::string m_text;
};

// Reports the text on the debug output at the level, then fails the call with kind and text.
[[noreturn]] void FailCall(PyObject* kind, int32_t level, const char* text);

}  // namespace Corv
