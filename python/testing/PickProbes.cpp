// Choosing as a person does: Ctrl+letter chords, the menu bar of a window id (its items: text, id, enabled,
// checked, submenus) and picking an item by its path of texts or by its id; list items found by index and
// double-clicked.
#include "python/module/PythonApi.h"

#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "python/module/ObjectRegistry.h"
#include "python/testing/CorvTest.h"
#include "window/Window.h"

namespace Corv::Testing {

namespace {

using Platform::CMenuItemState;
using Platform::CTestDriver;

HWND WindowHandleOf(PyObject* id) {
    auto* window =
        static_cast<CWindow*>(Utils::GetScriptControl(id, static_cast<int>(ObjectKind::Window), nullptr));
    return window != nullptr && window->isValid() ? window->GetWindowHandle() : nullptr;
}

PyObject* Items(const std::vector<CMenuItemState>& items) {
    PyObject* list = PyList_New(0);
    for (const CMenuItemState& item : items) {
        const std::string text = Platform::WideToUtf8(item.text);
        PyObject* entry =
            Py_BuildValue("{s:s,s:K,s:O,s:O,s:O,s:N}", "text", text.c_str(), "id",
                          item.popup ? 0ULL : static_cast<unsigned long long>(item.id), "popup",
                          item.popup ? Py_True : Py_False, "enabled", item.enabled ? Py_True : Py_False,
                          "checked", item.checked ? Py_True : Py_False, "items", Items(item.items));
        PyList_Append(list, entry);
        Py_DECREF(entry);
    }
    return list;
}

// MenuBar(window id): the items of the window's menu bar; None without one.
PyObject* MenuBar(PyObject*, PyObject* id) {
    HWND hwnd = WindowHandleOf(id);
    HMENU menu = hwnd != nullptr ? GetMenu(hwnd) : nullptr;
    if (menu == nullptr) Py_RETURN_NONE;
    return Items(CTestDriver::ListMenu(menu));
}

// ChooseMenu(window id, "File:Save" or an id): as a person picks it; False when it cannot be picked.
PyObject* ChooseMenu(PyObject*, PyObject* args) {
    PyObject* id = nullptr;
    PyObject* item = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &id, &item)) return nullptr;
    HWND hwnd = WindowHandleOf(id);
    if (hwnd == nullptr) Py_RETURN_FALSE;
    bool chosen = false;
    if (PyUnicode_Check(item)) {
        const char* text = PyUnicode_AsUTF8(item);
        if (text == nullptr) return nullptr;
        std::vector<std::wstring> path;
        std::wstring wide = Platform::Utf8ToWide(text);
        for (size_t start = 0;;) {
            const size_t colon = wide.find(L':', start);
            path.push_back(
                wide.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start));
            if (colon == std::wstring::npos) break;
            start = colon + 1;
        }
        Py_BEGIN_ALLOW_THREADS chosen = CTestDriver::ChooseMenuPath(hwnd, path);
        Py_END_ALLOW_THREADS
    } else {
        const long value = PyLong_AsLong(item);
        if (PyErr_Occurred()) return nullptr;
        Py_BEGIN_ALLOW_THREADS chosen = CTestDriver::ChooseMenuItem(hwnd, static_cast<UINT>(value));
        Py_END_ALLOW_THREADS
    }
    return PyBool_FromLong(chosen);
}

// ListItemRect(hwnd, index): (left, top, right, bottom) of a list box item; None when there is none.
PyObject* ListItemRect(PyObject*, PyObject* args) {
    unsigned long long handle = 0;
    int index = 0;
    if (!PyArg_ParseTuple(args, "Ki", &handle, &index)) return nullptr;
    RECT rect{};
    LRESULT result = LB_ERR;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    Py_BEGIN_ALLOW_THREADS result =
        SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    Py_END_ALLOW_THREADS if (result == LB_ERR) Py_RETURN_NONE;
    return Py_BuildValue("(iiii)", rect.left, rect.top, rect.right, rect.bottom);
}

// DoubleClick(hwnd, x, y): two clicks at a client point, as a double click.
PyObject* DoubleClick(PyObject*, PyObject* args) {
    unsigned long long handle = 0;
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "Kii", &handle, &x, &y)) return nullptr;
    Py_BEGIN_ALLOW_THREADS CTestDriver::DoubleClick(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)), x,
                                                    y);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

// PressCtrl("V"): the letter's key pressed with Ctrl held, to the focus window (copy, paste ...).
PyObject* PressCtrl(PyObject*, PyObject* letter) {
    const char* text = PyUnicode_AsUTF8(letter);
    if (text == nullptr) return nullptr;
    if (text[0] < 'A' || text[0] > 'Z' || text[1] != 0)
        return PyErr_Format(PyExc_ValueError, "one letter A-Z");
    Py_BEGIN_ALLOW_THREADS CTestDriver::KeyDown(VK_CONTROL);
    CTestDriver::PressKey(static_cast<UINT>(text[0]));
    CTestDriver::KeyUp(VK_CONTROL);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"PressCtrl", PressCtrl, METH_O, "PressCtrl(letter): Ctrl+letter to the focus window"},
    {"ListItemRect", ListItemRect, METH_VARARGS,
     "ListItemRect(hwnd, index): a list box item's rectangle or None"},
    {"DoubleClick", DoubleClick, METH_VARARGS, "DoubleClick(hwnd, x, y): a double click at a client point"},
    {"MenuBar", MenuBar, METH_O,
     "MenuBar(id): the window's menu items: dicts of text, id, popup, enabled ..."},
    {"ChooseMenu", ChooseMenu, METH_VARARGS,
     "ChooseMenu(id, path or item id): picks the item as a person would"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* PickProbeMethods() {
    return methods;
}

}  // namespace Corv::Testing
