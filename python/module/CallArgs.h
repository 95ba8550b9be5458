// A Python call's arguments as either calling convention of the method table hands them over, so an
// entry is written once and its table row alone picks the convention:
//   - the tuple form (METH_VARARGS | METH_KEYWORDS): an argument tuple and a keyword dictionary;
//   - the vector form (METH_FASTCALL | METH_KEYWORDS): the interpreter's own argument vector, the
//     keyword values following the positional ones, their names in a tuple. No tuple and no
//     dictionary are built for the call, which saves the interpreter's packing on every call.
//
// An entry is `PyObject* Entry(PyObject* self, const CallArgs& call)`; its row is
// VectorRow<Entry>("Name"), or PositionalRow<Entry>("Name") for a vector-form entry that takes no
// keywords. Entries of the tuple form build their CallArgs with FromTuple.
#pragma once

#include "python/module/PythonApi.h"

namespace Corv {

// The keywords of a call: a dictionary (tuple form), or names with their values (vector form).
// Either may be absent: a call without keywords has neither.
struct CallKeywords {
    CallKeywords() = default;
    // The dictionary of a tuple-form call (or null); implicit, so a dictionary passes for it.
    CallKeywords(PyObject* kwargs) : dict(kwargs) {}  // NOLINT(google-explicit-constructor)
    CallKeywords(PyObject* kwnames, PyObject* const* kwvalues) : names(kwnames), values(kwvalues) {}

    Py_ssize_t Count() const {
        if (names != nullptr) return PyTuple_GET_SIZE(names);
        if (dict != nullptr && PyDict_Check(dict)) return PyDict_GET_SIZE(dict);
        return 0;
    }
    bool Empty() const { return Count() == 0; }

    // The first keyword (borrowed references); the call must have one.
    void First(PyObject*& key, PyObject*& value) const {
        if (names != nullptr) {
            key = PyTuple_GET_ITEM(names, 0);
            value = values[0];
            return;
        }
        Py_ssize_t position = 0;
        PyDict_Next(dict, &position, &key, &value);
    }

    // visit(key, value) for each keyword in the order given (borrowed references).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        if (names != nullptr) {
            const Py_ssize_t count = PyTuple_GET_SIZE(names);
            for (Py_ssize_t i = 0; i < count; ++i) visit(PyTuple_GET_ITEM(names, i), values[i]);
        } else if (dict != nullptr && PyDict_Check(dict)) {
            Py_ssize_t position = 0;
            PyObject* key = nullptr;
            PyObject* value = nullptr;
            while (PyDict_Next(dict, &position, &key, &value)) visit(key, value);
        }
    }

    PyObject* dict = nullptr;
    PyObject* names = nullptr;
    PyObject* const* values = nullptr;
};

// The positional arguments (borrowed) and the keywords of one call.
struct CallArgs {
    // args: the argument tuple (null: none); a value that is not a tuple gives an invalid call.
    static CallArgs FromTuple(PyObject* args, PyObject* kwargs) {
        CallArgs call;
        call.keywords = CallKeywords(kwargs);
        if (args == nullptr) return call;
        if (!PyTuple_Check(args)) {
            call.valid = false;
            return call;
        }
        call.items = reinterpret_cast<PyTupleObject*>(args)->ob_item;
        call.count = PyTuple_GET_SIZE(args);
        return call;
    }
    static CallArgs FromVector(PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
        CallArgs call;
        call.items = args;
        call.count = PyVectorcall_NARGS(nargsf);
        if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0)
            call.keywords = CallKeywords(kwnames, args + call.count);
        return call;
    }

    PyObject* const* items = nullptr;
    Py_ssize_t count = 0;
    CallKeywords keywords;
    bool valid = true;
};

using CallEntry = PyObject* (*)(PyObject* self, const CallArgs& call);

namespace CallEntryDetail {

template <CallEntry Entry>
PyObject* Vector(PyObject* self, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    return Entry(self, CallArgs::FromVector(args, nargsf, kwnames));
}

template <CallEntry Entry>
PyObject* Positional(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
    return Entry(self, CallArgs::FromVector(args, nargs, nullptr));
}

template <class F>
PyCFunction AsTableFunction(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace CallEntryDetail

// The method-table row of an entry called through the interpreter's argument vector (the hot calls).
template <CallEntry Entry>
PyMethodDef VectorRow(const char* name) {
    return {name, CallEntryDetail::AsTableFunction(&CallEntryDetail::Vector<Entry>),
            METH_FASTCALL | METH_KEYWORDS, nullptr};
}

// The vector row of an entry that takes no keywords: the interpreter refuses them itself, as it does
// for a plain positional (METH_VARARGS) entry.
template <CallEntry Entry>
PyMethodDef PositionalRow(const char* name) {
    return {name, CallEntryDetail::AsTableFunction(&CallEntryDetail::Positional<Entry>), METH_FASTCALL,
            nullptr};
}

}  // namespace Corv
