// CCallFrame: one Python call through the module, from its entry to the value it hands back.
//
// It names the call (the current function name every message is prefixed with), unpacks the
// positional arguments, holds the exception-type slot that lookups and workers store a Python
// exception type in, keeps the text of a worker's failure (CallFailure.h), turns C++ exceptions
// into Python ones, and
// applies the exit rules every entry obeys:
//   - a NULL result always carries an exception: the stored type (else AttributeError) with the
//     thrown text, when nothing else was raised;
//   - a value never leaves an exception pending (a failed conversion's error is cleared);
//   - an exception kept during the call (a warning the warning filters turned into an exception,
//     a failed import of numpy's interface) is raised when the call returns, in place of its value.
//
// A frame lives on the stack of the thread that holds the interpreter lock. Frames nest (a Python
// callback run while a call waits may call the module again); each thread knows its innermost one.
#pragma once

#include "python/module/PythonApi.h"

#include <string>

#include "python/module/CallArgs.h"

namespace Corv {

class CCallFailure;

inline constexpr int kArgumentSlots = 20;  // slots 0..18 take arguments, slot 19 stays null
inline constexpr int kMaxPositional = 19;

// Copies the positional arguments of the call into slots 0..18 (the others stay null). Returns the
// number of non-null slots, which is the number of arguments given (None counts), or -1 when the
// call has more than 19 (or its arguments were not a tuple).
inline int UnpackArgs(const CallArgs& call, PyObject* (&slots)[kArgumentSlots]) {
    if (!call.valid || call.count > kMaxPositional) return -1;
    for (Py_ssize_t i = 0; i < call.count; ++i) slots[i] = call.items[i];
    return static_cast<int>(call.count);
}
inline int UnpackArgs(PyObject* args, PyObject* (&slots)[kArgumentSlots]) {
    return UnpackArgs(CallArgs::FromTuple(args, nullptr), slots);
}

class CCallFrame {
public:
    // Stores name as the current function name and becomes this thread's innermost frame. A null
    // name keeps the current one (calls that record no name of their own).
    explicit CCallFrame(const char* name);
    ~CCallFrame();
    CCallFrame(const CCallFrame&) = delete;
    CCallFrame& operator=(const CCallFrame&) = delete;

    const char* Name() const { return m_name; }
    // The exception-type slot (a borrowed built-in exception type), null at the start.
    PyObject*& ExceptionType() { return m_exceptionType; }
    bool Failed() const { return m_exceptionType != nullptr; }

    // "<name>() - Parse returned fail. --> Need <name><usage>" as LookupError, reported Fatal;
    // returns NULL.
    PyObject* ParseFailure(const char* usage);
    // As ParseFailure with a text of the caller's own (the direct form's parse texts).
    PyObject* ParseFailureText(const char* text);
    // "Not Enough Parameters. Pycorv::<name><usage>." as AttributeError, reported Fatal; NULL.
    PyObject* TooFewArguments(const char* usage);
    // As TooFewArguments with a whole text of the caller's own.
    PyObject* TooFewArgumentsText(const char* text);

    // A worker's failure: its kind (when it has one) becomes the stored exception type, its text
    // the error text, raised at once when a type is stored and no exception is pending.
    void Thrown(const CCallFailure& failure);
    // Called inside a catch (...) block: a forced unwind (thread exit) goes on; bad_alloc becomes
    // MemoryError; anything else the stored type, or RuntimeError.
    void CaughtException();

    // The exit rules (above). Takes the reference result holds.
    PyObject* Finish(PyObject* result);

    // Keeps the pending exception (a warning turned into an exception by FuncWarning, a failed
    // numpy import) in this thread's innermost frame (the first one wins), so the rest of the call
    // runs with no exception pending. Without a frame the exception stays pending.
    static void KeepPendingError();

private:
    void Fail(PyObject* type, const char* text);

    const char* m_name;
    PyObject* m_exceptionType = nullptr;
    std::string m_errorText;
    bool m_thrown = false;
    // The kept exception (owned references), raised by Finish.
    PyObject* m_keptType = nullptr;
    PyObject* m_keptValue = nullptr;
    PyObject* m_keptTrace = nullptr;
    CCallFrame* m_outer;
};

}  // namespace Corv
