// The call forms of the Window* functions besides DispatchCall: the direct form, which performs
// the dispatch steps itself with texts of its own, and the single-argument direct form, whose one
// argument is the window id.
//
// Direct steps: name the call (a null name keeps the previous call's, as the functions that record
// none do), unpack (LookupError with the parse text, reported Fatal), check the minimum
// (AttributeError with the not-enough text, reported Fatal), look the window up (the registry's
// IndexError or MemoryError; "Input object was not a valid window." reported as Error), run the
// body. The body fails by storing an exception type and throwing its text; a text thrown without a
// type gives the body's zero result (False).
#pragma once

#include "python/module/PythonApi.h"

#include "python/module/CallFrame.h"
#include "python/module/DispatchCall.h"
#include "window/Window.h"

namespace Corv {

struct WindowDirectSpec {
    const char* records;  // the current function name; null: the previous call's stays
    int minimum;
    const char* parseText;
    const char* notEnoughText;
};

// body(CWindow&, PyObject** slots[, PyObject*& exceptionType]) -> bool or PyObject* (new reference).
template <class Body>
PyObject* RunWindowDirect(const WindowDirectSpec& spec, const CallArgs& args, Body&& body) {
    CCallFrame frame(spec.records, t_callThread);
    PyObject* slots[kArgumentSlots];
    const int count = FillSlots(args, slots);
    if (count < 0) return frame.ParseFailureText(spec.parseText);
    if (count < spec.minimum) return frame.TooFewArgumentsText(spec.notEnoughText);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        CWindow& window = DispatchDetail::LookUp<CWindow>(slots[0], kWindowLookup, slot, frame.Thread());
        return DispatchDetail::Invoke(body, slots, slot, window);
    });
}

template <class Body>
PyObject* RunWindowDirect(const WindowDirectSpec& spec, PyObject* args, Body&& body) {
    return RunWindowDirect(spec, CallArgs::FromTuple(args, nullptr), static_cast<Body&&>(body));
}

// body(CWindow&) -> bool. The call records no name of its own.
template <class Body>
PyObject* RunWindowSingle(PyObject* id, Body&& body) {
    CCallFrame frame(nullptr, t_callThread);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        return body(DispatchDetail::LookUp<CWindow>(id, kWindowLookup, slot, frame.Thread()));
    });
}

// A packed pair (size, position, centre) as the two-int list the Python functions return.
inline PyObject* PairList(PackedPair pair) {
    return Py_BuildValue("[ii]", PackedLow(pair), PackedHigh(pair));
}

template <class F>
PyCFunction KeywordEntry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace Corv
