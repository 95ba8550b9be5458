// The direct call form of the module functions that open tool windows and make bitmaps: name the
// call, unpack (LookupError with the function's parse text, reported Fatal), check the minimum
// (AttributeError with the function's "Error: need" text, reported Fatal) and run the body. A body
// fails by storing an exception type and throwing its text; a text thrown without a type gives the
// function's default result.
#pragma once

#include "python/module/PythonApi.h"

#include "python/module/CallFrame.h"

namespace Corv {

struct ToolCallSpec {
    const char* name;
    const char* parseText;
    const char* needText;
    int minimum;
};

// body(PyObject** slots, int count, PyObject*& exceptionType) -> PyObject* (new reference);
// makeDefault() -> PyObject*.
template <class Body, class Default>
PyObject* RunToolCall(const ToolCallSpec& spec, PyObject* args, Body&& body, Default&& makeDefault) {
    CCallFrame frame(spec.name);
    PyObject* slots[kArgumentSlots] = {};
    const int count = UnpackArgs(args, slots);
    if (count < 0) return frame.ParseFailureText(spec.parseText);
    if (count < spec.minimum) return frame.TooFewArgumentsText(spec.needText);
    PyObject* result = nullptr;
    bool swallowed = false;
    try {
        result = body(slots, count, frame.ExceptionType());
    } catch (const char* text) {
        frame.Thrown(text);
        swallowed = !frame.Failed();
    } catch (...) {
        frame.CaughtException();
    }
    if (frame.Failed()) {
        Py_XDECREF(result);
        return frame.Finish(nullptr);
    }
    return frame.Finish(swallowed ? makeDefault() : result);
}

}  // namespace Corv
