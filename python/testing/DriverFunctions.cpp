// The platform's test driver for Python tests: input as a user gives it, what a user would see,
// scripted message boxes, and the GUI thread running Python while the caller waits for it.
#include "engine/windows/EngineWindows.h"
#include "python/module/PythonApi.h"

#include <csignal>
#include <string>
#include <vector>

#include "engine/host/EngineGlobals.h"
#include "platform/base/Text.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "python/testing/CorvTest.h"

namespace Corv::Testing {

namespace {

using Platform::CTestDriver;

// Text that is not valid UTF-8 after the conversion gets replacement characters instead of
// raising, so one odd title cannot make a whole listing fail.
PyObject* Utf8(const std::wstring& text) {
    const std::string utf8 = Platform::WideToUtf8(text);
    return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
}

// A value that is not an int, or is negative or too large, leaves a Python exception set, and the
// handle returned then means nothing. Click tests for the exception before it uses the handle.
HWND HandleArg(PyObject* value) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(PyLong_AsUnsignedLongLong(value)));
}

// 1 is right and 2 is middle; every other number, 0 and 7 alike, is left. Click starts from 0, so
// leaving the button out gives a left click.
Platform::MouseButton ButtonArg(int button) {
    return button == 1   ? Platform::MouseButton::Right
           : button == 2 ? Platform::MouseButton::Middle
                         : Platform::MouseButton::Left;
}

PyObject* ListWindows(PyObject*, PyObject*) {
    const std::vector<Platform::CWindowInfo> windows = CTestDriver::ListWindows();
    PyObject* list = PyList_New(0);
    for (const Platform::CWindowInfo& window : windows) {
        PyObject* className = Utf8(window.className);
        PyObject* title = Utf8(window.title);
        // Handles are given as plain integers, so a window without a parent has 0 there, not None.
        // The N units take over className and title, which are therefore not released here.
        PyObject* item = Py_BuildValue(
            "{s:K,s:N,s:N,s:O,s:i,s:k,s:K}", "hwnd",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window.hwnd)), "className", className,
            "title", title, "visible", window.visible ? Py_True : Py_False, "depth", window.depth, "threadId",
            static_cast<unsigned long>(window.threadId), "parent",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window.parent)));
        PyList_Append(list, item);
        Py_DECREF(item);
    }
    return list;
}

PyObject* WaitIdle(PyObject*, PyObject* args) {
    int timeout = 5000;
    if (!PyArg_ParseTuple(args, "|i", &timeout)) return nullptr;
    // Without the interpreter lock: the queues drain only once a Python event callback has run.
    bool idle = false;
    Py_BEGIN_ALLOW_THREADS idle = CTestDriver::WaitIdle(timeout);
    Py_END_ALLOW_THREADS return PyBool_FromLong(idle ? 1 : 0);
}

PyObject* Click(PyObject*, PyObject* args) {
    PyObject* hwnd = nullptr;
    int x = 0;
    int y = 0;
    int button = 0;
    if (!PyArg_ParseTuple(args, "Oii|i", &hwnd, &x, &y, &button)) return nullptr;
    // The handle is read and checked while the interpreter lock is still held, because no Python
    // object may be touched once it is released below.
    const HWND target = HandleArg(hwnd);
    if (PyErr_Occurred()) return nullptr;
    // Without the interpreter lock: an event callback the click raises runs while it is waited for.
    Py_BEGIN_ALLOW_THREADS CTestDriver::Click(target, x, y, ButtonArg(button));
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyObject* PressKey(PyObject*, PyObject* args) {
    unsigned int key = 0;
    if (!PyArg_ParseTuple(args, "I", &key)) return nullptr;
    // The lock is released for the same reason as in Click: a callback raised by the key must be
    // able to take it.
    Py_BEGIN_ALLOW_THREADS CTestDriver::PressKey(key);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyObject* RaiseSigint(PyObject*, PyObject*) {
    CTestDriver::RaiseSigint();
    Py_RETURN_NONE;
}

PyObject* WindowPixel(PyObject*, PyObject* args) {
    PyObject* hwnd = nullptr;
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "Oii", &hwnd, &x, &y)) return nullptr;
    const COLORREF pixel = CTestDriver::WindowPixel(HandleArg(hwnd), x, y);
    // CLR_INVALID means that no colour could be read. It is tested before the split, since its
    // bytes would otherwise pass for a colour.
    if (pixel == CLR_INVALID) Py_RETURN_NONE;
    // A COLORREF holds red in its lowest byte: 0x00332211 gives (17, 34, 51).
    return Py_BuildValue("(iii)", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
}

PyObject* ScriptMessageBoxAnswers(PyObject*, PyObject* answers) {
    std::vector<int> values;
    PyObject* sequence = PySequence_Fast(answers, "a sequence of answers");
    if (sequence == nullptr) return nullptr;
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(sequence); ++i)
        values.push_back(static_cast<int>(PyLong_AsLong(PySequence_Fast_GET_ITEM(sequence, i))));
    Py_DECREF(sequence);
    // One check serves the whole loop: an item that fails to convert adds -1 and leaves its
    // exception set, and the values are then dropped before they reach the driver.
    if (PyErr_Occurred()) return nullptr;
    CTestDriver::ScriptMessageBoxAnswers(values);
    Py_RETURN_NONE;
}

PyObject* MessageBoxes(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const Platform::CMessageBoxRecord& box : CTestDriver::MessageBoxes()) {
        // The tuple takes over both new strings through N; the answer is a plain int.
        PyObject* item = Py_BuildValue("(NNi)", Utf8(box.caption), Utf8(box.text), box.answer);
        PyList_Append(list, item);
        Py_DECREF(item);
    }
    return list;
}

PyObject* ResetMessageBoxes(PyObject*, PyObject*) {
    CTestDriver::ResetMessageBoxes();
    Py_RETURN_NONE;
}

PyObject* SetMessageBoxHold(PyObject*, PyObject* hold) {
    const int on = PyObject_IsTrue(hold);
    // PyObject_IsTrue gives -1 when the object's own truth test raises. The exception is passed on
    // and the hold stays as it was.
    if (on < 0) return nullptr;
    CTestDriver::SetMessageBoxHold(on == 1);
    Py_RETURN_NONE;
}

// The oldest box held up for its user as (caption, text), or None when none came within the time.
PyObject* WaitForMessageBox(PyObject*, PyObject* args) {
    int timeout = 5000;
    if (!PyArg_ParseTuple(args, "|i", &timeout)) return nullptr;
    bool held = false;
    Py_BEGIN_ALLOW_THREADS held = CTestDriver::WaitForHeldMessageBox(timeout);
    Py_END_ALLOW_THREADS if (!held) Py_RETURN_NONE;
    // The wait reports only that some box is held, so the open boxes are searched for the first
    // one with the held mark. If that box has gone by now, the loop finds nothing and the result
    // is None, as after a timeout.
    for (const Platform::CMessageBoxRecord& box : CTestDriver::OpenMessageBoxes())
        if (box.held) return Py_BuildValue("(NN)", Utf8(box.caption), Utf8(box.text));
    Py_RETURN_NONE;
}

// ---- Waiting in the toolkit ----

// Sleeps in the platform layer on the calling thread.
PyObject* Sleep(PyObject*, PyObject* milliseconds) {
    const long ms = PyLong_AsLong(milliseconds);
    if (ms < 0 || PyErr_Occurred()) return nullptr;
    ::Sleep(static_cast<DWORD>(ms));
    Py_RETURN_NONE;
}

// Loads the pointer anew on each call. It is null while no engine runs, so both callers test it
// and raise RuntimeError.
CEngineCore* Engine() {
    return GetEngineGlobals().engine.load();
}

void SleepOnGuiThread(void* data) {
    ::Sleep(*static_cast<DWORD*>(data));
}

// The engine runs a function on its GUI thread while the caller waits (suspended) for it.
PyObject* GuiSleep(PyObject*, PyObject* milliseconds) {
    DWORD ms = static_cast<DWORD>(PyLong_AsLong(milliseconds));
    if (PyErr_Occurred()) return nullptr;
    CEngineCore* engine = Engine();
    if (engine == nullptr) return PyErr_Format(PyExc_RuntimeError, "the engine is not running");
    // The GUI thread reads ms from this function's stack through the pointer, which is sound only
    // because the call does not return before the function has run.
    engine->Windows().RunFunctionOnGuiThread(SleepOnGuiThread, &ms);
    Py_RETURN_NONE;
}

// Carries one call to the GUI thread and its outcome back. It lives on the stack of
// RunOnGuiThread, and callable is borrowed from that function's argument. The error array owns the
// type, value and traceback of an exception.
struct GuiCall {
    PyObject* callable;
    PyObject* result;  // owned; null when the call raised
    PyObject* error[3];
};

// On the GUI thread: takes the interpreter lock for the call, as the event callback does.
void CallOnGuiThread(void* data) {
    auto* call = static_cast<GuiCall*>(data);
    PyGILState_STATE state = PyGILState_Ensure();
    call->result = PyObject_CallNoArgs(call->callable);
    // A pending exception belongs to the thread state it was raised in. It is taken out here,
    // before the lock is released, so that the waiting thread can raise it as its own.
    if (call->result == nullptr) PyErr_Fetch(&call->error[0], &call->error[1], &call->error[2]);
    PyGILState_Release(state);
}

PyObject* RunOnGuiThread(PyObject*, PyObject* callable) {
    CEngineCore* engine = Engine();
    if (engine == nullptr) return PyErr_Format(PyExc_RuntimeError, "the engine is not running");
    // Everything starts null, so that afterwards a call that never ran can be told from one that
    // raised: the first leaves both result and error[0] null, the second sets error[0].
    GuiCall call{callable, nullptr, {nullptr, nullptr, nullptr}};
    engine->Windows().RunFunctionOnGuiThread(CallOnGuiThread, &call);
    if (call.result == nullptr) {
        if (call.error[0] == nullptr)
            return PyErr_Format(PyExc_RuntimeError, "the GUI thread did not run the call");
        // PyErr_Restore takes over the three references and raises in the calling thread. If f
        // raises ValueError on the GUI thread, the test sees that ValueError from
        // RunOnGuiThread(f), since the null result is returned below.
        PyErr_Restore(call.error[0], call.error[1], call.error[2]);
    }
    // On success the reference obtained on the GUI thread passes straight to the caller, so it is
    // not released here.
    return call.result;
}

PyObject* FailObjectRegistration(PyObject*, PyObject* count) {
    const long n = PyLong_AsLong(count);
    // -1 is a valid count, meaning all registrations, and also what PyLong_AsLong returns on
    // failure. Only the exception state tells the two apart.
    if (PyErr_Occurred()) return nullptr;
    CTestDriver::FailObjectRegistration(static_cast<int>(n));
    Py_RETURN_NONE;
}

// The row with the null name ends the table for the loop that gathers the methods, so it must
// remain the last one.
PyMethodDef kDriverMethods[] = {
    {"ListWindows", ListWindows, METH_NOARGS, "every window: dicts of hwnd, className, title, visible, ..."},
    {"WaitIdle", WaitIdle, METH_VARARGS, "WaitIdle([timeoutMs]): until the queues are idle"},
    {"Click", Click, METH_VARARGS, "Click(hwnd, x, y[, button]): press and release at a client point"},
    {"PressKey", PressKey, METH_VARARGS, "PressKey(vk): to the focus window"},
    {"RaiseSigint", RaiseSigint, METH_NOARGS, "SIGINT to this process, as Ctrl+C in a terminal"},
    {"WindowPixel", WindowPixel, METH_VARARGS, "WindowPixel(hwnd, x, y): (r, g, b) or None"},
    {"ScriptMessageBoxAnswers", ScriptMessageBoxAnswers, METH_O, "answers for the next message boxes"},
    {"MessageBoxes", MessageBoxes, METH_NOARGS, "the boxes shown: (caption, text, answer)"},
    {"ResetMessageBoxes", ResetMessageBoxes, METH_NOARGS, "forget shown boxes and pending answers"},
    {"SetMessageBoxHold", SetMessageBoxHold, METH_O,
     "SetMessageBoxHold(on): boxes without a scripted answer stay up for their user"},
    {"WaitForMessageBox", WaitForMessageBox, METH_VARARGS,
     "WaitForMessageBox([timeoutMs]): the held box's (caption, text), or None"},
    {"Sleep", Sleep, METH_O, "Sleep(ms) in the platform layer on this thread"},
    {"GuiSleep", GuiSleep, METH_O, "GuiSleep(ms): the GUI thread sleeps while this thread waits for it"},
    {"RunOnGuiThread", RunOnGuiThread, METH_O, "RunOnGuiThread(f): f() on the GUI thread; its result"},
    {"FailObjectRegistration", FailObjectRegistration, METH_O,
     "FailObjectRegistration(n): the next n registrations of new objects raise MemoryError (-1 all, 0 none)"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* DriverMethods() {
    return kDriverMethods;
}

}  // namespace Corv::Testing
