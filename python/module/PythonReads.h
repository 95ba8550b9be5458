// Reads of arguments that run Python code the argument brings along: an attribute an object may
// lack (its property or __getattr__) and an integer-like object's index. When that code raises,
// the read ends the call (CCallFrame::StopAtFailedRead) and the caller gets that code's exception;
// an attribute the object lacks is only absent. Python thread only, under the interpreter lock.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <optional>

namespace Corv {

// One owned reference, released when the holder ends: also when a failed read unwinds the call.
class CHeldRef {
public:
    explicit CHeldRef(PyObject* object = nullptr) : m_object(object) {}
    CHeldRef(CHeldRef&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    CHeldRef& operator=(CHeldRef&&) = delete;
    CHeldRef(const CHeldRef&) = delete;
    CHeldRef& operator=(const CHeldRef&) = delete;
    ~CHeldRef() { Py_XDECREF(m_object); }

    PyObject* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    PyObject* m_object;
};

// The attribute name of object as its getter gives it; null when the object has none (its
// AttributeError is cleared). A getter that raises anything else ends the call; where that
// returns (no call body to end), failed is set and the result is null. While an exception is
// pending no getter runs: failed, null.
CHeldRef ReadAttribute(PyObject* object, const char* name, bool& failed);
CHeldRef ReadAttribute(PyObject* object, PyObject* name, bool& failed);

// The index of an integer-like object that is no number (one with __index__) by the int32 rule;
// nothing for an object without one. An index method that raises ends the call; where that
// returns, nothing. The object is held while its method runs (which may drop every other
// reference to it).
std::optional<int32_t> ReadIndex(PyObject* object);

}  // namespace Corv
