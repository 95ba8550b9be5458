// The module functions of the toolkit's ready-made message dialogs: information, Yes/No,
// Yes/No/Cancel and OK/Cancel boxes, the one-button prompt and the end-of-program button. Each
// shows its dialog modally and maps the answer to a Python value; the cancellable ones record in
// the cancelled flag whether the user cancelled.
//
// The dialogs run their modal loop on the caller's thread; its waits release the interpreter lock
// (InterpreterLock.h), so the event callback and other Python threads run while the user answers.
#include "python/module/PythonApi.h"

#include <cstdint>

#include "options/KeywordConstructors.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/OptionText.h"
#include "python/module/functions/ModuleFunctions.h"
#include "python/module/functions/internal/DialogCall.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

constexpr const char* kComment = "--comment--";
constexpr const char* kBoxUsage = "(text string, [optional] Pycorv Options)";
constexpr const char* kNoTextText = "Did not find text string as first parameter.";

[[noreturn]] void FailWithoutText() {
    FailCall(PyExc_AttributeError, kDebugError, kNoTextText);
}

// The steps every message box shares once its arguments are unpacked: the text (empty: the call
// fails), the gathered options, for InfoWindow a str second argument as the title, and the
// toolkit's dialog: show(text, keywords) gives the call's result.
template <class Show>
PyObject* MessageBoxBody(PyObject** slots, PyObject* kwargs, bool secondIsTitle, Show&& show) {
    const OptionalText text = GetPyText(slots[0]);
    if (text.text.IsEmpty()) FailWithoutText();
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, kwargs);
    const OptionalText title = secondIsTitle ? GetPyText(slots[1]) : OptionalText{};
    if (!title.text.IsEmpty() && keywords.list.count < kKeywordNodeCapacity)
        keywords.list.Add(kw::Title(title.text.GetText()));
    CDialogOptionScope optionScope(keywords.optText);
    return show(text.text.GetText(), keywords.Chain());
}

PyObject* InfoWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "InfoWindow",
        "InfoWindow() - Parse returned fail. --> Need InfoWindow(text string, [optional] Pycorv Options)",
        kBoxUsage, 1};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) {
            return MessageBoxBody(slots, kwargs, true, [](const char* text, const ckw& options) {
                CCorvane::InfoWindow(text, options);
                Py_RETURN_TRUE;
            });
        },
        [] { Py_RETURN_TRUE; });
}

PyObject* YesNoWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "YesNoWindow",
        "YesNoWindow() - Parse returned fail. --> Need YesNoWindow(text string, [optional] Pycorv Options)",
        kBoxUsage, 1};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) {
            return MessageBoxBody(slots, kwargs, false, [](const char* text, const ckw& options) {
                return PyBool_FromLong(CCorvane::YesNoWindow(text, options) ? 1 : 0);
            });
        },
        [] { Py_RETURN_FALSE; });
}

PyObject* YesNoCancelWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{"YesNoCancelWindow",
                                      "YesNoCancelWindow() - Parse returned fail. --> Need "
                                      "YesNoCancelWindow(text string, [optional] Pycorv "
                                      "Options)",
                                      kBoxUsage, 1};
    CanceledFlag.store(false);
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) {
            return MessageBoxBody(slots, kwargs, false, [](const char* text, const ckw& options) {
                const int32_t answer = CCorvane::YesNoCancelWindow(text, options);
                Report(kDebugTrace, "returning %d", answer);
                if (answer == 2) CanceledFlag.store(true);
                return PyLong_FromLong(answer);
            });
        },
        [] { return PyLong_FromLong(2); });
}

PyObject* OkCancelWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{"OkCancelWindow",
                                      "OkCancelWindow() - Parse returned fail. --> Need OkCancelWindow(text "
                                      "string, [optional] Pycorv Options)",
                                      kBoxUsage, 1};
    CanceledFlag.store(false);
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots) {
            return MessageBoxBody(slots, kwargs, false, [](const char* text, const ckw& options) {
                const bool ok = CCorvane::OkCancelWindow(text, options);
                if (!ok) CanceledFlag.store(true);
                return PyBool_FromLong(ok ? 1 : 0);
            });
        },
        [] { Py_RETURN_FALSE; });
}

// The one-button prompt: titled by the option text of its option objects (one blank when there is
// none); a str second argument is not used. An empty text leaves the cancelled flag set.
PyObject* QuickButton(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "QuickButton",
        "QuickButton() - Parse returned fail. --> Need QuickButton(text string, [optional] Pycorv Options)",
        kBoxUsage, 1};
    CanceledFlag.store(false);
    return RunDirect(
        kSpec, args,
        [](PyObject** slots) -> PyObject* {
            const OptionalText text = GetPyText(slots[0]);
            if (text.text.IsEmpty()) {
                CanceledFlag.store(true);
                FailWithoutText();
            }
            const CTextString optionText = CollectOptText(slots, kArgumentSlots);
            CCorvane::QuickButton(text.text.GetText(), optionText.IsEmpty() ? " " : optionText.GetText());
            CanceledFlag.store(false);
            Py_RETURN_TRUE;
        },
        [] { Py_RETURN_TRUE; });
}

// The end-of-program button: the message, or the toolkit's own text for none. Always 0.
PyObject* ExitButton(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "Global::ExitButton",
        "Global::ExitButton() - Parse returned fail. --> Global::ExitButton([optional] msg)", "", 0};
    return RunDirect(
        kSpec, args,
        [](PyObject** slots, PyObject*&) -> PyObject* {
            const OptionalText message = GetPyText(slots[0]);
            CCorvane::ExitButton(message.text.IsEmpty() ? nullptr : message.text.GetText());
            return PyLong_FromLong(0);
        },
        [] { return PyLong_FromLong(0); });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

std::span<const PyMethodDef> DialogFunctionRows() {
    static const PyMethodDef rows[] = {
        {"InfoWindow", Entry(InfoWindow), METH_VARARGS | METH_KEYWORDS, kComment},
        {"YesNoWindow", Entry(YesNoWindow), METH_VARARGS | METH_KEYWORDS, kComment},
        {"YesNoCancelWindow", Entry(YesNoCancelWindow), METH_VARARGS | METH_KEYWORDS, kComment},
        {"OkCancelWindow", Entry(OkCancelWindow), METH_VARARGS | METH_KEYWORDS, kComment},
        {"QuickButton", QuickButton, METH_VARARGS, kComment},
        {"ExitButton", ExitButton, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
