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
#include "python/module/Numbers.h"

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
    if (IsPyBool(value)) return IsPyTrue(value);
    return ControlFlags::IsPeekObject(value);
}

int32_t SelectionArgument(PyObject* value) {
    if (const std::optional<int32_t> index = NumberArgument(value)) return *index;
    Report(kDebugWarning, "Input value is not integer or float.  Setting to 0.");
    return 0;
}

// ---- What both kinds answer alike (the box is a CComboBox or a CListBox) ----

template <const ControlCall& Row, class Box>
PyObject* AddItem(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Box>(args, [](Box& box, PyObject** s) { return AddItems(box, s[1]); });
}

template <const ControlCall& Row, class Box>
PyObject* GetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Box>(args, [](Box& box, PyObject**) { return box.GetSelection(); });
}

// A list box selects the item in the box; its stored selection stays the user's last choice.
template <const ControlCall& Row, class Box>
PyObject* SetSelection(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Box>(
        args, [](Box& box, PyObject** s) { return box.SetSelection(SelectionArgument(s[1])); });
}

template <const ControlCall& Row, class Box>
PyObject* GetNumItems(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Box>(args, [](Box& box, PyObject**) { return box.GetNumItems(); });
}

template <const ControlCall& Row, class Box>
PyObject* SetLocation(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Box>(args, [](Box& box, PyObject** s) { return MoveControl(box, s); });
}

// ---- Each kind's own ----

// With peek the selection event stays pending, for both kinds.
PyObject* ComboboxItemSelected(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxItemSelected, CComboBox>(
        args, [](CComboBox& box, PyObject** s) { return box.ItemSelected(PeekArgument(s[1])).has_value(); });
}

PyObject* ComboboxClearList(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ComboboxClearList, CComboBox>(
        args, [](CComboBox& box, PyObject**) { return box.ClearList(); });
}

PyObject* ListboxItemSelected(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxItemSelected, CListBox>(
        args, [](CListBox& box, PyObject** s) { return box.ItemSelected(PeekArgument(s[1])); });
}

PyObject* ListboxClearList(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ListboxClearList, CListBox>(args, [](CListBox&, PyObject**) {
        Report(kDebugInfo, "Oops.  Listbox::ClearList is not currently implemented.");
        return false;
    });
}

}  // namespace

std::span<const PyMethodDef> ListBoxRows() {
    using Combo = CComboBox;
    using List = CListBox;
    static const PyMethodDef rows[] = {
        {"ComboboxAddItem", AddItem<Calls::ComboboxAddItem, Combo>, METH_VARARGS, nullptr},
        {"ComboboxItemSelected", ComboboxItemSelected, METH_VARARGS, nullptr},
        {"ComboboxGetSelection", GetSelection<Calls::ComboboxGetSelection, Combo>, METH_VARARGS, nullptr},
        {"ComboboxSetSelection", SetSelection<Calls::ComboboxSetSelection, Combo>, METH_VARARGS, nullptr},
        {"ComboboxGetNumItems", GetNumItems<Calls::ComboboxGetNumItems, Combo>, METH_VARARGS, nullptr},
        {"ComboboxClearList", ComboboxClearList, METH_VARARGS, nullptr},
        {"ComboboxSetLocation", SetLocation<Calls::ComboboxSetLocation, Combo>, METH_VARARGS, nullptr},
        {"ListboxAddItem", AddItem<Calls::ListboxAddItem, List>, METH_VARARGS, nullptr},
        {"ListboxItemSelected", ListboxItemSelected, METH_VARARGS, nullptr},
        {"ListboxGetSelection", GetSelection<Calls::ListboxGetSelection, List>, METH_VARARGS, nullptr},
        {"ListboxSetSelection", SetSelection<Calls::ListboxSetSelection, List>, METH_VARARGS, nullptr},
        {"ListboxGetNumItems", GetNumItems<Calls::ListboxGetNumItems, List>, METH_VARARGS, nullptr},
        {"ListboxClearList", ListboxClearList, METH_VARARGS, nullptr},
        {"ListboxSetLocation", SetLocation<Calls::ListboxSetLocation, List>, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
