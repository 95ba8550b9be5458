// Push buttons, check boxes and radio buttons (kind Button) and button groups (kind ButtonGroup)
// from Python: presses and releases (true once each unless peeked), check states, captions,
// visibility and position.
#include "python/module/PythonApi.h"

#include <string>

#include "controls/kinds/Button.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/WindowCall.h"
#include "python/module/ControlCalls.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

// Exposes push buttons and button groups to Python as plain functions gathered in one method
// table. Each function takes a control id, has the control looked up with its expected kind, calls
// it and turns the answer into a Python object. Most go through the shared dispatch helpers with a
// small lambda; ButtonShow and the two caption readers for groups unpack or check their arguments
// themselves, as their failure answers differ. The functions keep no state of their own between
// calls.
constexpr LookupSpec kButtonLookup{ObjectKind::Button, kNoButtonObjectText};

template <class Body>
PyObject* ButtonSingle(const char* name, PyObject* id, Body&& body) {
    return DispatchSingle<CButton>(name, kButtonLookup, id, [&](CButton& button) { return body(button); });
}

PyObject* ButtonChecked(PyObject*, PyObject* id) {
    return ButtonSingle("Checked", id, [](CButton& button) { return button.Checked(); });
}

// The false means no peek, so a press that has been reported is used up and the next call gives
// false.
PyObject* ButtonPressed(PyObject*, PyObject* id) {
    return ButtonSingle("Pressed", id, [](CButton& button) { return button.Pressed(false); });
}

PyObject* ButtonUnpressed(PyObject*, PyObject* id) {
    return ButtonSingle("Unpressed", id, [](CButton& button) { return button.Unpressed(false); });
}

// Only a bool second argument can hide the button.
PyObject* ButtonShow(PyObject*, PyObject* args) {
    CCallFrame frame("Show");
    PyObject* slots[kArgumentSlots] = {};
    const int count = UnpackArgs(args, slots);
    if (count < 0)
        return frame.ParseFailureText(
            "Button::Show() - Parse returned fail. --> Need Button::Show(ButtonID,[optional] bShow)");
    if (count < 1)
        return frame.TooFewArgumentsText(
            "Not Enough Parameters. Pycorv::Button::Show(ButtonID,[optional] bShow).");
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        CButton& button = DispatchDetail::LookUp<CButton>(slots[0], kButtonLookup, slot);
        // Show(id) and Show(id, True) show the button, and so does Show(id, 0), since an int is
        // not a bool; Show(id, False) is the one form that hides it.
        return button.Show(!IsPyBool(slots[1]) || IsPyTrue(slots[1]));
    });
}

PyObject* ButtonSetText(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetText", "(ButtonID,Text)", 2};
    return DispatchCall<CButton>(kSpec, kButtonLookup, args, [](CButton& button, PyObject** slots) {
        // An empty caption is never set: an empty string from the caller and TextOr's fallback
        // both end as the placeholder.
        const char* text = TextOr(slots[1], "");
        return button.SetText(*text != 0 ? text : "<invalid string>");
    });
}

PyObject* ButtonSetLocation(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetLocation", "(ButtonID,X,Y)", 2};
    return DispatchCall<CButton>(kSpec, kButtonLookup, args, [](CButton& button, PyObject** slots) {
        return MoveControl(button, slots);
    });
}

// ---- Button groups ----

// Peek: True, or an instance of the peek type the companion package submitted.
PyObject* ButtonGroupPressed(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::_ButtonGroupPressed, ButtonGroup>(
        args, [](ButtonGroup& group, PyObject** slots) {
            // Only whether the optional holds something is returned, so a held value of zero still
            // gives True; the value itself is dropped.
            return group.Pressed(IsPyTrue(slots[1]) || IsSubmittedPeek(slots[1])).has_value();
        });
}

PyObject* ButtonGroupGetChecked(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::_ButtonGroupGetChecked, ButtonGroup>(
        args, [](ButtonGroup& group, PyObject**) { return group.GetChecked(); });
}

PyObject* Text(const std::string& text) {
    // Bytes that are not valid UTF-8 become replacement characters instead of raising an error.
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

ButtonGroup* FindGroup(PyObject* id) {
    return static_cast<ButtonGroup*>(
        Utils::GetScriptControl(id, static_cast<int>(ObjectKind::ButtonGroup), nullptr));
}

// Never raises: every failure gives the empty-caption text.
PyObject* ButtonGroupGetCheckedText(PyObject*, PyObject* id) {
    constexpr const char* kEmpty = "<empty button text>";
    ButtonGroup* group = IsPyInt(id) ? FindGroup(id) : nullptr;
    if (group == nullptr) return Text(kEmpty);
    const int32_t checked = group->GetChecked();
    // A negative index means nothing is checked and must not reach GetButton; the null then falls
    // through to the placeholder text.
    CButton* member = checked >= 0 ? group->GetButton(checked) : nullptr;
    const char* caption = member != nullptr ? member->GetText() : nullptr;
    return Text(caption != nullptr && *caption != 0 ? caption : kEmpty);
}

PyObject* ButtonGroupGetText(PyObject*, PyObject* args) {
    constexpr const char* kBadIndex = "<ButtonGroupGetText() : bad type index>";
    PyObject* slots[2] = {};
    // The name only appears in the TypeError raised for a wrong argument count. One argument is
    // accepted here and leaves slots[1] null for ReadNumber.
    if (!PyArg_UnpackTuple(args, "kelfibonacci_init", 1, 2, &slots[0], &slots[1])) return nullptr;
    const PyNumberArg position = ReadNumber(slots[1]);
    if (!IsPyInt(slots[0]) || !position.IsWhole()) {
        Report(kDebugFatal, "<bad format.  See function description>");
        PyErr_SetString(PyExc_AttributeError, "<bad format.  See function description>");
        return nullptr;
    }
    PyObject* slot = nullptr;
    auto* group = static_cast<ButtonGroup*>(
        Utils::GetScriptControl(slots[0], static_cast<int>(ObjectKind::ButtonGroup), &slot));
    // The slot tells the failures apart: this one is answered with a text, the others raise
    // IndexError. The pending error has to be cleared, as Python rejects a result returned with an
    // exception set.
    if (group == nullptr && slot == PyExc_MemoryError) {
        PyErr_Clear();
        return Text(kBadIndex);
    }
    if (group == nullptr) {
        constexpr const char* kBadType = "Bad Control Type.  Should be a ButtonGroup, but is something else.";
        PyErr_Clear();
        Report(kDebugFatal, "%s", kBadType);
        PyErr_SetString(PyExc_IndexError, kBadType);
        return nullptr;
    }
    CButton* member = group->GetButton(position.whole);
    // Index 7 without a valid widget gives "<invalid button value '7' received>", a normal result
    // and not an exception.
    if (member == nullptr || !member->GetWidget() || !member->GetWidget()->isValid())
        return Text("<invalid button value '" + std::to_string(position.whole) + "' received>");
    const char* caption = member->GetText();
    return Text(caption != nullptr && *caption != 0 ? caption : kBadIndex);
}

}  // namespace

std::span<const PyMethodDef> ButtonRows() {
    static constexpr const char* kPressedDoc =
        "Returns true of the button is pressed (returns false afterwards until pressed again)";
    static constexpr const char* kCheckedDoc = "Returns true of the checkbox is checked";
    // The array is static because the span, and Python's function objects after it, point into it.
    // Each flag must match its function: METH_O passes the one argument itself, METH_VARARGS a
    // tuple. There is no closing null row; the length is in the span.
    static const PyMethodDef rows[] = {
        {"ButtonChecked", ButtonChecked, METH_O, kCheckedDoc},
        {"ButtonPressed", ButtonPressed, METH_O, kPressedDoc},
        {"ButtonUnpressed", ButtonUnpressed, METH_O, kPressedDoc},
        {"ButtonShow", ButtonShow, METH_VARARGS, nullptr},
        {"ButtonSetText", ButtonSetText, METH_VARARGS, nullptr},
        {"ButtonSetLocation", ButtonSetLocation, METH_VARARGS, nullptr},
        {"_ButtonGroupPressed", ButtonGroupPressed, METH_VARARGS, kCheckedDoc},
        {"_ButtonGroupGetChecked", ButtonGroupGetChecked, METH_VARARGS, kCheckedDoc},
        {"_ButtonGroupGetCheckedText", ButtonGroupGetCheckedText, METH_O, kCheckedDoc},
        {"_ButtonGroupGetText", ButtonGroupGetText, METH_VARARGS, kCheckedDoc},
    };
    return rows;
}

}  // namespace Corv
