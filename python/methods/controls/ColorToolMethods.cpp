// The colour selector (kind ColorSelector) and the bare colour wheel (kind ColorWheel) from
// Python: their colour read and set, their place and visibility, and the polling queries of their
// events (value changed, Ok, Cancel, window closed), whose peek comes from the "Peek" option of the
// call's option objects and keywords.
#include "python/module/PythonApi.h"

#include <climits>

#include "python/methods/WindowCall.h"
#include "python/module/ControlCalls.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionTextSource.h"
#include "tools/colour/ColorSelector.h"
#include "tools/colour/ColorWheel.h"

namespace Corv {

namespace {

namespace Calls = ControlCalls;

bool PeekOption(PyObject** s, PyObject* kwargs) {
    KeywordArgs keywords;
    ProcessKeywords(s, keywords, kwargs);
    if (keywords.optText.IsEmpty()) return false;
    const CCallOptions options(keywords.optText);
    return options.Reader().GetBool("Peek", false);
}

// Missing or not a whole number: true; a whole number (a bool included) gives its truth value.
bool IntFlag(PyObject* value) {
    const PyNumberArg number = ReadNumber(value);
    return !number.IsWhole() || number.whole != 0;
}

PyObject* ColourList(const RgbColor& colour) {
    return Py_BuildValue("[iii]", colour.r, colour.g, colour.b);
}

// The colour of slot 1 through the validating reader: a malformed tuple, list, array or colour
// object raises that reader's own error; any other value the "Could not find color" error.
RgbColor ColourArgument(PyObject* value, PyObject*& slot) {
    // A missing argument is no colour at all rather than a malformed one.
    const PyColorValue colour = value != nullptr ? GetCorvPyColor(value, &slot) : PyColorValue{};
    if (!colour.valid)
        FailCall(
            PyExc_AttributeError, kDebugError,
            "Could not find color (color must be RGB, list, tuple, etc. in RGB format, i.e. (255,0,0) for "
            "red).");
    Report(kDebugInfo, "RgbColor = %d,%d,%d", colour.color.r, colour.color.g, colour.color.b);
    return colour.color;
}

// LocX and LocY of the option text (a location keyword makes them); (0, 0) with a warning when
// either is missing.
POINT LocationOption(PyObject** s, PyObject* kwargs) {
    KeywordArgs keywords;
    ProcessKeywords(s, keywords, kwargs);
    int32_t x = INT32_MIN, y = INT32_MIN;
    if (!keywords.optText.IsEmpty()) {
        const CCallOptions options(keywords.optText);
        options.Reader().GetInt("LocX", x);
        options.Reader().GetInt("LocY", y);
        Report(kDebugTrace, "parameters x,y = %d,%d", x, y);
    }
    if (x == INT32_MIN || y == INT32_MIN) {
        const char* text = "Incoming Location is malformed. Setting to (0,0)";
        FuncWarning(PyExc_SyntaxWarning, "%s", text);
        Report(kDebugWarning, "%s", text);
        x = y = 0;
    }
    return {x, y};
}

// ---- What both tools answer alike (the tool is a ColorSelector or a CColorWheelWidget) ----

template <const ControlCall& Row, class Tool>
PyObject* ValueChanged(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Row, Tool>(args, [&](Tool& tool, PyObject** s) {
        return PyBool_FromLong(tool.ValueChanged(PeekOption(s, kwargs)));
    });
}

template <const ControlCall& Row, class Tool>
PyObject* GetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Tool>(
        args, [](Tool& tool, PyObject**) { return ColourList(tool.GetRGBValue()); });
}

template <const ControlCall& Row, class Tool>
PyObject* SetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Tool>(args, [](Tool& tool, PyObject** s, PyObject*& slot) -> PyObject* {
        RgbColor colour = ColourArgument(s[1], slot);
        tool.SetRGBValue(colour);
        Py_RETURN_TRUE;
    });
}

template <const ControlCall& Row, class Tool>
PyObject* SetLocation(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Row, Tool>(args, [&](Tool& tool, PyObject** s, PyObject*&) -> PyObject* {
        const POINT at = LocationOption(s, kwargs);
        tool.SetLocation(at.x, at.y);
        Py_RETURN_TRUE;
    });
}

// Show (or Hide) with the flag of slot 1; True whatever the tool answers.
template <const ControlCall& Row, class Tool, bool Show>
PyObject* Visibility(PyObject*, PyObject* args) {
    return DispatchControlCall<Row, Tool>(args, [](Tool& tool, PyObject** s, PyObject*&) -> PyObject* {
        if constexpr (Show)
            tool.Show(IntFlag(s[1]));
        else
            tool.Hide(IntFlag(s[1]));
        Py_RETURN_TRUE;
    });
}

// ---- The selector's own: its Ok and Cancel buttons, its window's close ----

// Whether the event came since the last read; peek leaves it for the next.
template <const ControlCall& Row, bool (ColorSelector::*Query)(bool)>
PyObject* SelectorEvent(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Row, ColorSelector>(args, [&](ColorSelector& tool, PyObject** s, PyObject*&) {
        return PyBool_FromLong((tool.*Query)(PeekOption(s, kwargs)));
    });
}

PyObject* ColorSelector_DisableClose(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_DisableClose, ColorSelector>(
        args, [](ColorSelector& tool, PyObject** s, PyObject*&) {
            return PyBool_FromLong(tool.DisableClose(IntFlag(s[1])));
        });
}

}  // namespace

std::span<const PyMethodDef> ColorToolRows() {
    using Selector = ColorSelector;
    using Wheel = CColorWheelWidget;
    static const PyMethodDef rows[] = {
        {"ColorSelector_ValueChanged",
         KeywordEntry(ValueChanged<Calls::ColorSelector_ValueChanged, Selector>),
         METH_VARARGS | METH_KEYWORDS,
         "Returns true of the color selector value has changed since last check."},
        {"ColorSelector_GetRGBValue", GetRGBValue<Calls::ColorSelector_GetRGBValue, Selector>, METH_VARARGS,
         nullptr},
        {"ColorSelector_SetRGBValue", SetRGBValue<Calls::ColorSelector_SetRGBValue, Selector>, METH_VARARGS,
         nullptr},
        {"ColorSelector_SetLocation", KeywordEntry(SetLocation<Calls::ColorSelector_SetLocation, Selector>),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorSelector_Show", Visibility<Calls::ColorSelector_Show, Selector, true>, METH_VARARGS, nullptr},
        {"ColorSelector_Hide", Visibility<Calls::ColorSelector_Hide, Selector, false>, METH_VARARGS, nullptr},
        {"ColorSelector_OkPressed",
         KeywordEntry(SelectorEvent<Calls::ColorSelector_OkPressed, &Selector::OkPressed>),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorSelector_CancelPressed",
         KeywordEntry(SelectorEvent<Calls::ColorSelector_CancelPressed, &Selector::CancelPressed>),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorSelector_WindowClosed",
         KeywordEntry(SelectorEvent<Calls::ColorSelector_WindowClosed, &Selector::WindowClosed>),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorSelector_DisableClose", ColorSelector_DisableClose, METH_VARARGS, nullptr},
        {"ColorWheel_ValueChanged", KeywordEntry(ValueChanged<Calls::ColorWheel_ValueChanged, Wheel>),
         METH_VARARGS | METH_KEYWORDS, "Returns true of the color wheel value has changed since last check."},
        {"ColorWheel_GetRGBValue", GetRGBValue<Calls::ColorWheel_GetRGBValue, Wheel>, METH_VARARGS, nullptr},
        {"ColorWheel_SetRGBValue", SetRGBValue<Calls::ColorWheel_SetRGBValue, Wheel>, METH_VARARGS, nullptr},
        {"ColorWheel_SetLocation", KeywordEntry(SetLocation<Calls::ColorWheel_SetLocation, Wheel>),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorWheel_Show", Visibility<Calls::ColorWheel_Show, Wheel, true>, METH_VARARGS, nullptr},
        {"ColorWheel_Hide", Visibility<Calls::ColorWheel_Hide, Wheel, false>, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
