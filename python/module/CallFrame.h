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
// Making and ending a frame, and finishing a call that succeeded, are inline and do no more than
// that: the texts of a failure are built only when a call fails.
#pragma once

#include "python/module/PythonApi.h"

#include <cstring>
#include <optional>
#include <string>

#include "python/module/CallArgs.h"
#include "python/module/CallThread.h"
#include "python/module/ModuleState.h"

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
// UnpackArgs into slots not cleared yet: every slot is written. The clear is two halves because
// the compiler clears each with a few vector stores, where one clear of all twenty becomes a string
// instruction that is slow to start; the copy stops at the count without becoming a copy call.
inline int FillSlots(const CallArgs& call, PyObject* (&slots)[kArgumentSlots]) {
    std::memset(slots, 0, sizeof slots / 2);
    std::memset(slots + kArgumentSlots / 2, 0, sizeof slots / 2);
    if (!call.valid || call.count > kMaxPositional) return -1;
    for (int i = 0; i < kMaxPositional; ++i) {
        if (i == call.count) break;
        slots[i] = call.items[i];
    }
    return static_cast<int>(call.count);
}

class CCallFrame {
public:
    // Stores name as the current function name and becomes this thread's innermost frame. A null
    // name keeps the current one (calls that record no name of their own).
    explicit CCallFrame(const char* name) : CCallFrame(name, t_callThread) {}
    // As above, on the calling thread's state the caller already holds.
    CCallFrame(const char* name, CallThread& thread)
        : m_name(name != nullptr ? name : CurrentFunctionNameText()),
          m_thread(thread),
          m_outer(thread.innermost) {
        if (name != nullptr) SetCurrentFunctionName(name);
        thread.innermost = this;
    }
    ~CCallFrame() {
        m_thread.innermost = m_outer;
        if (m_keptType != nullptr) ReleaseKept();
    }
    CCallFrame(const CCallFrame&) = delete;
    CCallFrame& operator=(const CCallFrame&) = delete;

    const char* Name() const { return m_name; }
    // The calling thread's state (read from the frame: cheaper than the thread-local address).
    CallThread& Thread() const { return m_thread; }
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
    PyObject* Finish(PyObject* result) {
        if (result == nullptr || m_keptType != nullptr) return FinishFailed(result);
        if (PyErr_Occurred()) PyErr_Clear();
        return result;
    }

    // Keeps the pending exception (a warning turned into an exception by FuncWarning, a failed
    // numpy import) in this thread's innermost frame (the first one wins), so the rest of the call
    // runs with no exception pending. Without a frame the exception stays pending.
    static void KeepPendingError();

    // ---- Reads that run Python code ----
    // A reader that runs Python code (the submitted number converter, an item's index method, an
    // object's attribute getter) ends the whole call when that code raises: no later read may run
    // Python code with the exception pending, and the caller gets that exception itself.
    // StopAtFailedRead keeps the pending exception in the innermost frame (the first one kept
    // wins); while that frame's body runs under its entry's handler (CBodyScope) it then throws a
    // CCallFailure without a kind, so nothing after the read runs and the call raises the kept
    // exception. Elsewhere it returns and the reader answers "no value": with a frame the
    // exception is raised when the call returns; without one (the package's C code calling a
    // reader, the test probes) it stays pending for the caller.
    static void StopAtFailedRead();
    // Whether a reader may run Python code now: not while an exception is pending.
    static bool MayRunPython() { return PyErr_Occurred() == nullptr; }

    // Marks the frame's body as running under its entry's handler (DispatchCall.h, RunDirect) for
    // the scope's life: only there may a failed read throw.
    class CBodyScope {
    public:
        explicit CBodyScope(CCallFrame& frame) : m_frame(frame) { m_frame.m_inBody = true; }
        ~CBodyScope() { m_frame.m_inBody = false; }
        CBodyScope(const CBodyScope&) = delete;
        CBodyScope& operator=(const CBodyScope&) = delete;

    private:
        CCallFrame& m_frame;
    };

    // Hides the thread's frames while code reached from outside the module's entries runs (the
    // companion package calling a reader through the package block, maybe from Python code a call
    // of the module ran): a failed read there leaves its exception pending for that caller instead
    // of unwinding through the caller's own frames.
    class CNoFrames {
    public:
        CNoFrames() : m_hidden(t_callThread.innermost) { t_callThread.innermost = nullptr; }
        ~CNoFrames() { t_callThread.innermost = m_hidden; }
        CNoFrames(const CNoFrames&) = delete;
        CNoFrames& operator=(const CNoFrames&) = delete;

    private:
        CCallFrame* m_hidden;
    };

private:
    void Fail(PyObject* type, const char* text);
    // Finish for a null result or a kept exception.
    PyObject* FinishFailed(PyObject* result);
    void ReleaseKept();

    const char* m_name;
    PyObject* m_exceptionType = nullptr;
    std::optional<std::string> m_errorText;  // made when the call fails
    bool m_thrown = false;
    bool m_inBody = false;  // the body runs under the entry's handler (CBodyScope)
    // The kept exception (owned references; all null when the type is), raised by Finish.
    PyObject* m_keptType = nullptr;
    PyObject* m_keptValue = nullptr;
    PyObject* m_keptTrace = nullptr;
    CallThread& m_thread;
    CCallFrame* m_outer;
};

}  // namespace Corv
