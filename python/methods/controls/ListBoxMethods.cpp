// List boxes (kind ListBox, a CListBox) and combo boxes (kind ComboBox, a CComboBox) from Python:
// items added from one text (a line per item), the user's selection with its event flag, the
// selection set from the program, the item count and the control's place.
#include "python/module/PythonApi.h"

#include <optional>

#include "controls/kinds/ListBoxes.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/controls/ControlFlags.h"
#include "python/module/ControlCalls.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

namespace Calls = ControlCalls;

// Items from a str (one per line); anything else, or an empty text, adds nothing. True always.
template <class Box>
bool AddItems(Box& box, PyObject* value) {
    const char* items = PyTextUtf8(value);
    if (items != nullptr && *items != 0) box.AddItem(items);
    return true;
}

// A bool gives its value; otherwise only the companion package's peek object peeks.
bool PeekArgument(PyObject* value) {
    if (value != nullptr && PyBool_Check(value)) return value == Py_True;
    return ControlFlags::IsPeekObject(value);
}

int32_t SelectionArgument(PyObject* value) {
    if (const std::optional<int32_t> index = NumberArgument(value)) return *index;
    Report(kDebugWarning, "Input value is not integer or float.  Setting to 0.");
    return 0;
}

// ---- Combo boxes ----

PyObject* ComboboxAddItem(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxAddItem, CComboBox>(
        args, [](CComboBox& box, PyObject** s) { return AddItems(box, s[1]); });
}

// With peek the selection event stays pending.
PyObject* ComboboxItemSelected(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxItemSelected, CComboBox>(
        args, [](CComboBox& box, PyObject** s) { return box.ItemSelected(PeekArgument(s[1])).has_value(); });
}

PyObject* ComboboxGetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxGetSelection, CComboBox>(
        args, [](CComboBox& box, PyObject**) { return box.GetSelection(); });
}

PyObject* ComboboxSetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxSetSelection, CComboBox>(
        args, [](CComboBox& box, PyObject** s) { return box.SetSelection(SelectionArgument(s[1])); });
}

PyObject* ComboboxGetNumItems(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxGetNumItems, CComboBox>(
        args, [](CComboBox& box, PyObject**) { return box.GetNumItems(); });
}

PyObject* ComboboxClearList(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxClearList, CComboBox>(
        args, [](CComboBox& box, PyObject**) { return box.ClearList(); });
}

PyObject* ComboboxSetLocation(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxSetLocation, CComboBox>(
        args, [](CComboBox& box, PyObject** s, PyObject*& slot) { return MoveControl(box, s, slot); });
}

// ---- List boxes ----

PyObject* ListboxAddItem(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxAddItem, CListBox>(
        args, [](CListBox& box, PyObject** s) { return AddItems(box, s[1]); });
}

// Peek is honoured as for combo boxes: the event stays for the next read without peek.
PyObject* ListboxItemSelected(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxItemSelected, CListBox>(
        args, [](CListBox& box, PyObject** s) { return box.ItemSelected(PeekArgument(s[1])); });
}

PyObject* ListboxGetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxGetSelection, CListBox>(
        args, [](CListBox& box, PyObject**) { return box.GetSelection(); });
}

// Selects the item in the box; the stored selection stays the user's last choice.
PyObject* ListboxSetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxSetSelection, CListBox>(
        args, [](CListBox& box, PyObject** s) { return box.SetSelection(SelectionArgument(s[1])); });
}

PyObject* ListboxGetNumItems(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxGetNumItems, CListBox>(
        args, [](CListBox& box, PyObject**) { return box.GetNumItems(); });
}

PyObject* ListboxClearList(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxClearList, CListBox>(args, [](CListBox&, PyObject**) {
        Report(kDebugInfo, "Oops.  Listbox::ClearList is not currently implemented.");
        return false;
    });
}

PyObject* ListboxSetLocation(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxSetLocation, CListBox>(
        args, [](CListBox& box, PyObject** s, PyObject*& slot) { return MoveControl(box, s, slot); });
}

}  // namespace

std::span<const PyMethodDef> ListBoxRows() {
    static const PyMethodDef rows[] = {
        {"ComboboxAddItem", ComboboxAddItem, METH_VARARGS, nullptr},
        {"ComboboxItemSelected", ComboboxItemSelected, METH_VARARGS, nullptr},
        {"ComboboxGetSelection", ComboboxGetSelection, METH_VARARGS, nullptr},
        {"ComboboxSetSelection", ComboboxSetSelection, METH_VARARGS, nullptr},
        {"ComboboxGetNumItems", ComboboxGetNumItems, METH_VARARGS, nullptr},
        {"ComboboxClearList", ComboboxClearList, METH_VARARGS, nullptr},
        {"ComboboxSetLocation", ComboboxSetLocation, METH_VARARGS, nullptr},
        {"ListboxAddItem", ListboxAddItem, METH_VARARGS, nullptr},
        {"ListboxItemSelected", ListboxItemSelected, METH_VARARGS, nullptr},
        {"ListboxGetSelection", ListboxGetSelection, METH_VARARGS, nullptr},
        {"ListboxSetSelection", ListboxSetSelection, METH_VARARGS, nullptr},
        {"ListboxGetNumItems", ListboxGetNumItems, METH_VARARGS, nullptr},
        {"ListboxClearList", ListboxClearList, METH_VARARGS, nullptr},
        {"ListboxSetLocation", ListboxSetLocation, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
