// What Python tests need of the toolkit's dialogs and the debug window: answers scripted for the
// ready-made dialogs and the file dialogs, the record of what each showed, dialogs held up for
// injected input, and the debug window's state and text.
#include "python/module/PythonApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "python/testing/CorvTest.h"
#include "toolkit/Corvane.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/DialogResponder.h"
#include "toolkit/ProcessWindow.h"
#include "window/Window.h"

namespace Corv::Testing {

namespace {

using Platform::CTestDriver;

PyObject* Text(const std::string& text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

// Wide strings pass through UTF-8 first, so they follow the same replacement rule as Text.
PyObject* WideText(const std::wstring& text) {
    return Text(Platform::WideToUtf8(text));
}

// A null handle becomes None, so a test can tell an absent window with a plain None check. Any
// other handle becomes the unsigned integer of its address, the form SaveHandlePng takes back.
PyObject* Handle(const void* handle) {
    if (handle == nullptr) Py_RETURN_NONE;
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(handle));
}

// One answer: an int presses that button (DialogButtonId), a str is typed and Enter pressed,
// (str, int) types the str and presses the button, None closes the dialog.
bool ReadAnswer(PyObject* item, CDialogAnswer& answer) {
    // The kinds are tested in turn and the first match wins. A Python bool is also an int, so True
    // counts as a button answer and presses button 1.
    if (item == Py_None) {
        answer = CDialogAnswer::Close();
    } else if (PyLong_Check(item)) {
        // An int too large for a C long makes PyLong_AsLong return -1 with OverflowError set. The
        // answer is still filled in here, and the check at the end of the function rejects it.
        answer = CDialogAnswer::Button(static_cast<int32_t>(PyLong_AsLong(item)));
    } else if (PyUnicode_Check(item)) {
        const char* text = PyUnicode_AsUTF8(item);
        if (text == nullptr) return false;
        answer = CDialogAnswer::Enter(text);
    } else {
        // What remains must be a (str, int) tuple: ("abc", 1) types abc and presses button 1. The
        // text pointer is borrowed from the str object, so it holds only while that object lives.
        const char* text = nullptr;
        int button = 0;
        if (!PyArg_ParseTuple(item, "si", &text, &button)) return false;
        answer = CDialogAnswer::TypeAndPress(text, button);
    }
    return !PyErr_Occurred();
}

// Reads the whole sequence before it scripts anything. One bad item raises and Script is not
// called, so a list is taken either whole or not at all.
PyObject* ScriptDialogAnswers(PyObject*, PyObject* answers) {
    // PySequence_Fast accepts any iterable and gives a new reference to a list or tuple, whose
    // items are then borrowed. A str is iterable too: "ab" gives two answers, a and then b, each
    // typed and entered.
    PyObject* sequence = PySequence_Fast(answers, "a sequence of answers");
    if (sequence == nullptr) return nullptr;
    std::vector<CDialogAnswer> values;
    bool ok = true;
    for (Py_ssize_t i = 0; ok && i < PySequence_Fast_GET_SIZE(sequence); ++i)
        ok = ReadAnswer(PySequence_Fast_GET_ITEM(sequence, i), values.emplace_back());
    Py_DECREF(sequence);
    // PyErr_Format returns null, so both branches raise. An exception already set by ReadAnswer is
    // kept, since it says more than the general TypeError.
    if (!ok) return PyErr_Occurred() ? nullptr : PyErr_Format(PyExc_TypeError, "not an answer");
    CDialogResponder::Script(values);
    Py_RETURN_NONE;
}

PyObject* DialogItems(const CDialogRecord& record) {
    PyObject* items = PyList_New(0);
    for (const CDialogItemRecord& item : record.items) {
        // The N units take over the new references that Text and Handle return, so these need no
        // release here. The rectangle becomes the tuple (left, top, right, bottom).
        PyObject* entry =
            Py_BuildValue("{s:i,s:N,s:i,s:N,s:(iiii)}", "kind", item.kind, "text", Text(item.text), "button",
                          item.buttonId, "control", Handle(item.control), "rect", item.rect.left,
                          item.rect.top, item.rect.right, item.rect.bottom);
        PyList_Append(items, entry);
        // PyList_Append takes a reference of its own, so the one from Py_BuildValue has to be
        // dropped or each entry would leak.
        Py_DECREF(entry);
    }
    return items;
}

PyObject* DialogRecord(const CDialogRecord& record) {
    PyObject* texts = PyList_New(0);
    for (const std::string& text : record.texts) {
        PyObject* item = Text(text);
        PyList_Append(texts, item);
        Py_DECREF(item);
    }
    // N hands over the freshly built objects, among them the texts and items lists. O adds a
    // reference instead, which the shared Py_True and Py_False need because this function does not
    // own them.
    return Py_BuildValue("{s:N,s:N,s:N,s:N,s:i,s:O,s:O,s:i,s:O,s:N,s:O}", "window", Handle(record.window),
                         "caption", Text(record.caption), "texts", texts, "items", DialogItems(record),
                         "runs", record.runs, "scripted", record.scripted ? Py_True : Py_False, "defaulted",
                         record.defaulted ? Py_True : Py_False, "result", record.result, "closed",
                         record.closed ? Py_True : Py_False, "entry", Text(record.entry), "open",
                         record.open ? Py_True : Py_False);
}

// Each call builds new dicts, so one taken while a dialog was open keeps the values of that
// moment. Call again to see its result.
PyObject* Dialogs(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const CDialogRecord& record : CDialogResponder::Records()) {
        PyObject* item = DialogRecord(record);
        PyList_Append(list, item);
        Py_DECREF(item);
    }
    return list;
}

PyObject* ResetDialogs(PyObject*, PyObject*) {
    CDialogResponder::Reset();
    Py_RETURN_NONE;
}

PyObject* SetDialogHold(PyObject*, PyObject* hold) {
    CDialogResponder::SetHold(PyObject_IsTrue(hold) == 1);
    Py_RETURN_NONE;
}

// The newest dialog up and waiting for input, or None when none came within the time.
PyObject* WaitForDialog(PyObject*, PyObject* args) {
    int timeout = 5000;
    if (!PyArg_ParseTuple(args, "|i", &timeout)) return nullptr;
    CDialogRecord record;
    bool found = false;
    // The interpreter lock is released during the wait so that Python code on other threads, such
    // as an event callback, can run. The macros open and close a block, which is why found is
    // declared before them, and the record becomes Python objects only once the lock is held
    // again.
    Py_BEGIN_ALLOW_THREADS found = CDialogResponder::WaitForWaitingDialog(&record, timeout);
    Py_END_ALLOW_THREADS if (!found) Py_RETURN_NONE;
    return DialogRecord(record);
}

// ---- File dialogs ----

PyObject* ScriptFileDialogAnswers(PyObject*, PyObject* answers) {
    PyObject* sequence = PySequence_Fast(answers, "a sequence of paths or None");
    if (sequence == nullptr) return nullptr;
    std::vector<Platform::CFileDialogAnswer> values;
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(sequence); ++i) {
        PyObject* item = PySequence_Fast_GET_ITEM(sequence, i);
        if (item == Py_None) {
            values.push_back(Platform::CFileDialogAnswer::Cancel());
            continue;
        }
        // Two failures end in a null path. An item that is not a str leaves no exception, so the
        // TypeError below is raised. A str with no UTF-8 form, such as a lone surrogate, has
        // already set its own exception, which is passed on.
        const char* path = PyUnicode_Check(item) ? PyUnicode_AsUTF8(item) : nullptr;
        if (path == nullptr) {
            Py_DECREF(sequence);
            return PyErr_Occurred() ? nullptr : PyErr_Format(PyExc_TypeError, "a path or None");
        }
        values.push_back(Platform::CFileDialogAnswer::Path(Platform::Utf8ToWide(path)));
    }
    Py_DECREF(sequence);
    // Reached only when every item was read, so a bad path in the list leaves the scripted answers
    // as they were.
    CTestDriver::ScriptFileDialogAnswers(values);
    Py_RETURN_NONE;
}

PyObject* FileDialogRecord(const Platform::CFileDialogRecord& record) {
    PyObject* filters = PyList_New(0);
    for (const Platform::CFileFilter& filter : record.filters) {
        // Each filter becomes a (description, pattern) pair, in the order of the record.
        PyObject* item = Py_BuildValue("(NN)", WideText(filter.description), WideText(filter.pattern));
        PyList_Append(filters, item);
        Py_DECREF(item);
    }
    return Py_BuildValue("{s:O,s:N,s:N,s:O,s:O,s:N}", "save", record.save ? Py_True : Py_False, "title",
                         WideText(record.title), "filters", filters, "scripted",
                         record.scripted ? Py_True : Py_False, "chosen", record.chosen ? Py_True : Py_False,
                         "path", WideText(record.path));
}

PyObject* FileDialogs(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const Platform::CFileDialogRecord& record : CTestDriver::FileDialogs()) {
        PyObject* item = FileDialogRecord(record);
        PyList_Append(list, item);
        Py_DECREF(item);
    }
    return list;
}

PyObject* ResetFileDialogs(PyObject*, PyObject*) {
    CTestDriver::ResetFileDialogs();
    Py_RETURN_NONE;
}

// ---- The debug window and the please-wait window ----

// A line of the debug window as plain text: its colour, font, column and tab-stop items left out,
// a tab item as a tab.
std::string PlainLine(const ProcessLine& line) {
    std::string text;
    // Stops at the end mark or at the budget, whichever comes first, so a full line without an end
    // mark is not read past its array.
    for (int i = 0; i < ProcessLine::kBudget && line.items[i] != kLineEnd; ++i) {
        // An item starts with its code, and its operand bytes must be skipped or they would be
        // read as text. With the loop's own step, a colour item takes 4 bytes and a column or
        // tab-stop item 3: a colour code at index 0 puts the next code at index 4. Other codes
        // below 32 are dropped as single bytes.
        const uint8_t code = line.items[i];
        if (code == kLineColor)
            i += 3;
        else if (code == kLineColumn || code == kLineTabStop)
            i += 2;
        else if (code == kLineTab)
            text += '\t';
        else if (code >= 32)
            text += static_cast<char>(code);
    }
    return text;
}

// {started, visible, lines}: the lines the window holds, oldest first.
PyObject* DebugWindow(PyObject*, PyObject*) {
    CCorvane* corvane = CCorvane::Current();
    // None stands for no toolkit object or no debug window, while a window that holds no lines
    // gives a dict with an empty list.
    CProcessWindow* window = corvane != nullptr ? corvane->processWindow : nullptr;
    if (window == nullptr) Py_RETURN_NONE;
    PyObject* lines = PyList_New(0);
    const int32_t count = window->Lines().Count();
    for (int32_t number = std::max(1, count - CProcessLineRing::kLines + 1); number <= count; ++number) {
        ProcessLine line;
        // A number that CopyLine cannot supply is passed over, so the list may be shorter than the
        // range of numbers.
        if (!window->Lines().CopyLine(number, line)) continue;
        PyObject* item = Text(PlainLine(line));
        PyList_Append(lines, item);
        Py_DECREF(item);
    }
    return Py_BuildValue("{s:O,s:O,s:N}", "started", window->IsStarted() ? Py_True : Py_False, "visible",
                         window->IsVisible() ? Py_True : Py_False, "lines", lines);
}

// {window, visible, bar}: the please-wait window's and its progress bar's handles (None when
// absent).
PyObject* PleaseWait(PyObject*, PyObject*) {
    CCorvane* corvane = CCorvane::Current();
    if (corvane == nullptr) Py_RETURN_NONE;
    CWindow* window = corvane->dialogs.PleaseWaitWindow();
    CWindow* bar = corvane->dialogs.ProgressBarWindow();
    // The handle is asked for only when the window object exists and is valid; otherwise it stays
    // null, which gives None for window and False for visible.
    HWND hwnd = window != nullptr && window->isValid() ? window->GetWindowHandle() : nullptr;
    return Py_BuildValue("{s:N,s:O,s:N}", "window", Handle(hwnd), "visible",
                         hwnd != nullptr && IsWindowVisible(hwnd) ? Py_True : Py_False, "bar",
                         Handle(bar != nullptr && bar->isValid() ? bar->GetWindowHandle() : nullptr));
}

// Any window's pixels (a dialog's, the debug window's) as a PNG, to look at.
PyObject* SaveHandlePng(PyObject*, PyObject* args) {
    // The K unit does no overflow check, and the integer goes through uintptr_t to become a handle
    // again. It takes the numbers that Handle gives out, such as the window entry of a dialog's
    // dict.
    unsigned long long hwnd = 0;
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "Ks", &hwnd, &path)) return nullptr;
    // A picture that could not be saved is reported as False, not as an exception, so a test has
    // to look at the result.
    return PyBool_FromLong(
        CTestDriver::SaveWindowPng(reinterpret_cast<HWND>(static_cast<uintptr_t>(hwnd)), path));
}

// The module copies rows until it meets a null name, so the empty row must stay last and new rows
// go before it.
PyMethodDef methods[] = {
    {"ScriptDialogAnswers", ScriptDialogAnswers, METH_O,
     "answers for the next toolkit dialogs: button id, str (typed, Enter), (str, id), None (close)"},
    {"Dialogs", Dialogs, METH_NOARGS,
     "the toolkit dialogs shown: dicts of caption, texts, items, result ..."},
    {"ResetDialogs", ResetDialogs, METH_NOARGS, "forget closed dialogs and pending answers"},
    {"SetDialogHold", SetDialogHold, METH_O, "SetDialogHold(on): dialogs wait for injected input"},
    {"WaitForDialog", WaitForDialog, METH_VARARGS, "WaitForDialog([timeoutMs]): the held dialog, or None"},
    {"ScriptFileDialogAnswers", ScriptFileDialogAnswers, METH_O,
     "paths (None cancels) for the next file dialogs"},
    {"FileDialogs", FileDialogs, METH_NOARGS, "the file dialogs shown: dicts of save, title, filters, path"},
    {"ResetFileDialogs", ResetFileDialogs, METH_NOARGS, "forget shown file dialogs and pending answers"},
    {"DebugWindow", DebugWindow, METH_NOARGS, "the debug window: {started, visible, lines}"},
    {"PleaseWait", PleaseWait, METH_NOARGS, "the please-wait window: {window, visible, bar}"},
    {"SaveHandlePng", SaveHandlePng, METH_VARARGS, "SaveHandlePng(hwnd, path): a window's pixels as a PNG"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* DialogProbeMethods() {
    return methods;
}

}  // namespace Corv::Testing
