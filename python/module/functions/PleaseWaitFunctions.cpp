// The module functions of the toolkit's please-wait window: opening it (with an optional progress
// bar and Cancel button, by keyword), closing it, setting its progress and reading its Cancel
// button. The window is not modal: each call returns at once.
#include "python/module/PythonApi.h"

#include <algorithm>
#include <cstdint>

#include "python/module/Convert.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/functions/ModuleFunctions.h"
#include "python/module/functions/internal/DialogCall.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

constexpr const char* kComment = "--comment--";

PyObject* PleaseWaitWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "PleaseWaitWindow",
        "PleaseWaitWindow() - Parse returned fail. --> Need PleaseWaitWindow(text string, [optional] Pycorv "
        "Options)",
        "", 0};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            const OptionalText text = GetPyText(slots[0]);
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            CDialogOptionScope optionScope(keywords.optText);
            if (text.text.IsEmpty())
                CCorvane::PleaseWaitWindow(keywords.Chain());
            else
                CCorvane::PleaseWaitWindow(text.text.GetText(), keywords.Chain());
            Py_RETURN_TRUE;
        },
        [] { Py_RETURN_TRUE; });
}

PyObject* ClosePleaseWait(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "ClosePleaseWait", "ClosePleaseWait() - Parse returned fail. --> Need ClosePleaseWait()", "", 0};
    return RunDirect(
        kSpec, args,
        [](PyObject**, PyObject*&) -> PyObject* {
            CCorvane::ClosePleaseWait();
            Py_RETURN_TRUE;
        },
        [] { Py_RETURN_TRUE; });
}

// A percent from 0 to 100: an int, or a float truncated toward zero, held inside the range (an int
// of any size, so 2**40 is 100, not a wrapped value); anything else is 0.
int32_t ProgressPercent(PyObject* value) {
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return 0;
    return std::clamp(TruncateToInt(number.value), 0, 100);
}

PyObject* PleaseWaitSetProgress(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "PleaseWaitSetProgress",
        "PleaseWaitSetProgress() - Parse returned fail. --> Need PleaseWaitSetProgress(percent)", "(percent)",
        1};
    return RunDirect(
        kSpec, args,
        [](PyObject** slots, PyObject*&) -> PyObject* {
            CCorvane::PleaseWaitSetProgress(ProgressPercent(slots[0]));
            Py_RETURN_FALSE;
        },
        [] { Py_RETURN_FALSE; });
}

// Whether the Cancel button was pressed since the last read (the read clears it); also the
// cancelled flag.
PyObject* PleaseWaitCanceled(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "PleaseWaitCanceled", "PleaseWaitCanceled() - Parse returned fail. --> Need PleaseWaitCanceled()", "",
        0};
    return RunDirect(
        kSpec, args,
        [](PyObject**, PyObject*&) -> PyObject* {
            const bool cancelled = CCorvane::PleaseWaitCanceled(false);
            CanceledFlag.store(cancelled);
            return PyBool_FromLong(cancelled ? 1 : 0);
        },
        [] { Py_RETURN_FALSE; });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

std::span<const PyMethodDef> PleaseWaitRows() {
    static const PyMethodDef rows[] = {
        {"PleaseWaitWindow", Entry(PleaseWaitWindow), METH_VARARGS | METH_KEYWORDS, kComment},
        {"ClosePleaseWait", ClosePleaseWait, METH_VARARGS, kComment},
        {"PleaseWaitSetProgress", PleaseWaitSetProgress, METH_VARARGS, kComment},
        {"PleaseWaitCanceled", PleaseWaitCanceled, METH_VARARGS, kComment},
    };
    return rows;
}

}  // namespace Corv
