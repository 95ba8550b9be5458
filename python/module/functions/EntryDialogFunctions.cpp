// The module functions of the toolkit's entry dialogs (an integer, a float, a text) and of the file
// open and save dialogs. Each records in the cancelled flag whether the user cancelled.
//
// The entry dialogs and the save dialog run their modal loop on the caller's thread; the open
// dialog runs on the GUI thread while the caller waits for it. Either wait releases the
// interpreter lock (InterpreterLock.h).
#include "python/module/PythonApi.h"

#include <cstdint>

#include "python/module/Convert.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/functions/internal/DialogCall.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr const char* kEntryUsage = "([optional] msg,[optional] pycorv.Opt options)";
constexpr const char* kFileUsage = "([optional] filetypes)";
constexpr const char* kTextPrompt = "Enter a text string";

// The steps the entry dialogs share: the message, the gathered options made the dialog's, the
// cancelled flag cleared and handed to the dialog, which sets it when the user cancels.
// show(message, cancelled, keywords) gives the dialog's value.
template <class Show>
auto RunEntryDialog(PyObject** slots, PyObject* kwargs, Show&& show) {
    const OptionalText message = GetPyText(slots[0]);
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, kwargs);
    CDialogOptionScope optionScope(keywords.optText);
    CanceledFlag.store(false);
    bool cancelled = false;
    auto value = show(message.text.GetText(), &cancelled, keywords.Chain());
    CanceledFlag.store(cancelled);
    return value;
}

PyObject* GetInteger(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetInteger", kEntryUsage, 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        return PyLong_FromLong(
            RunEntryDialog(slots, kwargs, [](const char* message, bool* cancelled, const ckw& options) {
                return CCorvane::GetInteger(message, cancelled, options);
            }));
    });
}

PyObject* GetFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetFloat", kEntryUsage, 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        return PyFloat_FromDouble(
            RunEntryDialog(slots, kwargs, [](const char* message, bool* cancelled, const ckw& options) {
                return CCorvane::GetFloat(message, cancelled, options);
            }));
    });
}

// The text as typed; the empty str when cancelled. An empty message asks for "a text string".
PyObject* GetString(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetString", kEntryUsage, 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        const CTextString text =
            RunEntryDialog(slots, kwargs, [](const char* message, bool* cancelled, const ckw& options) {
                return CCorvane::GetString(message[0] != 0 ? message : kTextPrompt, cancelled, options);
            });
        return DialogTextToPython(text);
    });
}

// The path chosen, or the empty str (and the cancelled flag set) when there was none.
PyObject* FilePathResult(const CTextString& path) {
    CanceledFlag.store(path.IsEmpty());
    return DialogTextToPython(path);
}

// The types text is both the description and the pattern of the dialog's one filter.
PyObject* GetOpenFile(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetOpenFile", kFileUsage, 0};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const OptionalText types = GetPyText(slots[0]);
        return FilePathResult(CCorvane::GetOpenFile(types.text.GetText()));
    });
}

// The save dialog of the toolkit's main window; without one, the empty str and no dialog.
PyObject* GetSaveFile(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetSaveFile", kFileUsage, 0};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const OptionalText types = GetPyText(slots[0]);
        CWindow* main = CCorvane::GetMainWindow();
        return FilePathResult(main != nullptr ? main->GetSaveFile(types.text.GetText()) : CTextString());
    });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

std::span<const PyMethodDef> EntryDialogRows() {
    static const PyMethodDef rows[] = {
        {"GetInteger", Entry(GetInteger), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"GetFloat", Entry(GetFloat), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"GetString", Entry(GetString), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"GetOpenFile", GetOpenFile, METH_VARARGS, nullptr},
        {"GetSaveFile", GetSaveFile, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
