// What the module-level functions share: the direct call form and Canceled, the reader of the
// cancelled flag. (Text arguments are read with GetPyText; the objects they make are registered
// with RegisterScriptControl under the toolkit's main window.)
//
// Dispatched module functions use DispatchCall without an object kind (DispatchCall.h). A direct
// function performs the same steps itself with texts of its own (RunDirect): it names the call,
// unpacks at most 19 arguments (more: LookupError with its parse text), checks its minimum (too
// few: AttributeError "Not Enough Parameters. Pycorv::<name><usage>.", or its own whole text where
// it has one) and runs its body. A body
// fails by throwing a CCallFailure (CallFailure.h); a failure without a kind (and no stored type)
// is swallowed and the function returns its default result.
#pragma once

#include "python/module/PythonApi.h"

#include <type_traits>

#include "python/module/CallFailure.h"
#include "python/module/CallFrame.h"

namespace Corv {

struct DirectSpec {
    const char* name;
    const char* parseText;                // the LookupError text for more than 19 arguments
    const char* usage = "";               // the form in the too-few text, without notEnoughText
    int minimum;                          // 0: no minimum
    const char* notEnoughText = nullptr;  // the whole too-few text in place of the usage form
};

// body(PyObject** slots[, PyObject*& exceptionType]) -> PyObject* (new reference);
// makeDefault() -> PyObject*, the result after a text thrown without a type.
template <class Body, class Default>
PyObject* RunDirect(const DirectSpec& spec, PyObject* args, Body&& body, Default&& makeDefault) {
    CCallFrame frame(spec.name);
    PyObject* slots[kArgumentSlots] = {};
    const int count = UnpackArgs(args, slots);
    if (count < 0) return frame.ParseFailureText(spec.parseText);
    if (count < spec.minimum)
        return spec.notEnoughText != nullptr ? frame.TooFewArgumentsText(spec.notEnoughText)
                                             : frame.TooFewArguments(spec.usage);
    PyObject* result = nullptr;
    bool swallowed = false;
    try {
        const CCallFrame::CBodyScope inBody(frame);
        if constexpr (std::is_invocable_v<Body&, PyObject**, PyObject*&>)
            result = body(slots, frame.ExceptionType());
        else
            result = body(slots);
    } catch (const CCallFailure& failure) {
        frame.Thrown(failure);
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

// Canceled(...): the cancelled flag as a bool; its arguments are ignored.
PyObject* Canceled(PyObject* self, PyObject* args);

}  // namespace Corv
