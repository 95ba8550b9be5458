// The module functions of the process's console and the toolkit's debug (process) window: coloured
// text and framed lines on the console, number input from it, its text colour, and writing to or
// showing the debug window. Each converts its arguments and calls one toolkit function.
#include "python/module/PythonApi.h"

#include <cstdint>

#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/InterpreterLock.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/functions/ModuleFunctions.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

constexpr const char* kComment = "--comment--";

// ConsoleWrite(text): registered as taking one object, which is the text itself. No name is
// recorded and nothing is reported.
PyObject* ConsoleWrite(PyObject*, PyObject* text) {
    const char* utf8 = PyTextUtf8(text);
    if (utf8 == nullptr) Py_RETURN_FALSE;
    if (utf8[0] != 0) CCorvane::ConsoleWrite(utf8);
    Py_RETURN_TRUE;
}

PyObject* ConsoleBox(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ConsoleBox", "(text,[optional] fg string, [optional] bg string)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const OptionalText text = GetPyText(slots[0]);
        const OptionalText foreground = GetPyText(slots[1]);
        const OptionalText background = GetPyText(slots[2]);
        if (text.text.IsEmpty()) {
            FailCall(PyExc_AttributeError, kDebugFatal, "'text' parameter was not a valid string.");
        }
        CCorvane::ConsoleBox(text.text.GetText(), foreground.text.GetText(), background.text.GetText());
        Py_RETURN_TRUE;
    });
}

// The body both number readers share: the prompt, the gathered options, and the read itself with
// the interpreter lock released. The keywords count with an empty prompt too (default=, range=),
// and nothing is printed for it.
template <class Reader>
auto ReadConsoleNumber(PyObject** slots, PyObject* kwargs, Reader read) {
    const OptionalText prompt = GetPyText(slots[0]);
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, kwargs);
    // The read blocks in the C runtime, which no wait of the platform layer sees.
    CUnlocked unlocked;
    return read(prompt.text.GetText(), keywords.Chain());
}

PyObject* ConsoleGetNumber(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "ConsoleGetNumber",
        "ConsoleGetNumber() - Parse returned fail. --> Need ConsoleGetNumber([optional] string, [optional] "
        "opts, [optional] pycorv options)",
        "", 0};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            // The whole 64-bit value: a number typed beyond the 32-bit range comes back as typed,
            // not wrapped into another number.
            const int64_t value =
                ReadConsoleNumber(slots, kwargs, [](const char* prompt, const ckw& options) {
                    return CCorvane::ConsoleGetNumber(prompt, options);
                });
            return PyLong_FromLongLong(static_cast<long long>(value));
        },
        [] { return PyLong_FromLong(0); });
}

PyObject* ConsoleGetFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{"ConsoleGetFloat",
                                      "ConsoleGetFloat() - Parse returned fail. --> Need "
                                      "ConsoleGetFloat([optional] string, [optional] opts, "
                                      "[optional] pycorv options)",
                                      "", 0};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            const double value = ReadConsoleNumber(slots, kwargs, [](const char* prompt, const ckw& options) {
                return CCorvane::ConsoleGetFloat(prompt, options);
            });
            return PyFloat_FromDouble(value);
        },
        [] { return PyFloat_FromDouble(0); });
}

PyObject* ConsoleSetFgColor(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "ConsoleSetFgColor", "ConsoleSetFgColor() - Parse returned fail. --> Need ConsoleSetFgColor(string)",
        "(string)", 1};
    return RunDirect(
        kSpec, args,
        [](PyObject** slots) -> PyObject* {
            const OptionalText name = GetPyText(slots[0]);
            if (!name.present) {
                FailCall(PyExc_AttributeError, kDebugError, "Did not find text string as color.");
            }
            // An unknown name leaves the console's colour as it was; the call still succeeds.
            CCorvane::ConsoleSetFgColor(name.text.GetText());
            Py_RETURN_TRUE;
        },
        [] { Py_RETURN_TRUE; });
}

// A str with text goes to the debug window (started when needed); anything else writes nothing.
void WriteToDebugWindow(PyObject* value) {
    const OptionalText text = GetPyText(value);
    if (!text.text.IsEmpty()) CCorvane::DebugWrite(text.text.GetText());
}

PyObject* DebugWrite(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DebugWrite", "()", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        WriteToDebugWindow(slots[0]);
        Py_RETURN_TRUE;
    });
}

// debugwrite(text): DebugWrite registered as taking one object (the text).
PyObject* DebugWriteOne(PyObject*, PyObject* text) {
    CCallFrame frame("DebugWrite");
    WriteToDebugWindow(text);
    return frame.Finish(Py_NewRef(Py_True));
}

PyObject* DebugShow(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DebugShow", "(bShow)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        // Only the value True shows the window; 1 or any other true value hides it.
        CCorvane::DebugShow(IsPyTrue(slots[0]), true);
        Py_RETURN_TRUE;
    });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

std::span<const PyMethodDef> ConsoleFunctionRows() {
    static const PyMethodDef rows[] = {
        {"ConsoleWrite", ConsoleWrite, METH_O, nullptr},
        {"ConsoleBox", ConsoleBox, METH_VARARGS, nullptr},
        {"ConsoleGetNumber", Entry(ConsoleGetNumber), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ConsoleGetFloat", Entry(ConsoleGetFloat), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ConsoleSetFgColor", ConsoleSetFgColor, METH_VARARGS, nullptr},
        {"DebugWrite", DebugWrite, METH_VARARGS, kComment},
        {"debugwrite", DebugWriteOne, METH_O, nullptr},
        {"DebugShow", DebugShow, METH_VARARGS, kComment},
    };
    return rows;
}

}  // namespace Corv
