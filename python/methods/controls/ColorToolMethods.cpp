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

// Missing or not an int: true; an int (bool included) gives its truth value.
bool IntFlag(PyObject* value) {
    return value == nullptr || !IsPyInt(value) || PyIntValue(value) != 0;
}

PyObject* ColourList(const RgbColor& colour) {
    return Py_BuildValue("[iii]", colour.r, colour.g, colour.b);
}

// The colour of slot 1 through the validating reader: a malformed tuple, list, array or colour
// object raises that reader's own error; any other value the "Could not find color" error.
RgbColor ColourArgument(PyObject* value, PyObject*& slot) {
    // A missing argument is no colour at all rather than a malformed one.
    const PyColorValue colour = value != nullptr ? GetCorvPyColor(value, &slot) : PyColorValue{};
    if (!colour.valid) {
        slot = PyExc_AttributeError;
        const char* text =
            "Could not find color (color must be RGB, list, tuple, etc. in RGB format, i.e. (255,0,0) for "
            "red).";
        Report(kDebugError, "%s", text);
        throw text;
    }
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

// ---- Colour selector ----

PyObject* ColorSelector_ValueChanged(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorSelector_ValueChanged, ColorSelector>(
        args, [&](ColorSelector& tool, PyObject** s) {
            return PyBool_FromLong(tool.ValueChanged(PeekOption(s, kwargs)));
        });
}

PyObject* ColorSelector_GetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_GetRGBValue, ColorSelector>(
        args, [](ColorSelector& tool, PyObject**) { return ColourList(tool.GetRGBValue()); });
}

PyObject* ColorSelector_SetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_SetRGBValue, ColorSelector>(
        args, [](ColorSelector& tool, PyObject** s, PyObject*& slot) -> PyObject* {
            tool.SetRGBValue(ColourArgument(s[1], slot));
            Py_RETURN_TRUE;
        });
}

PyObject* ColorSelector_SetLocation(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorSelector_SetLocation, ColorSelector>(
        args, [&](ColorSelector& tool, PyObject** s, PyObject*&) -> PyObject* {
            const POINT at = LocationOption(s, kwargs);
            tool.SetLocation(at.x, at.y);
            Py_RETURN_TRUE;
        });
}

PyObject* ColorSelector_Show(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_Show, ColorSelector>(
        args, [](ColorSelector& tool, PyObject** s, PyObject*&) -> PyObject* {
            tool.Show(IntFlag(s[1]));
            Py_RETURN_TRUE;
        });
}

PyObject* ColorSelector_Hide(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_Hide, ColorSelector>(
        args, [](ColorSelector& tool, PyObject** s, PyObject*&) -> PyObject* {
            tool.Hide(IntFlag(s[1]));
            Py_RETURN_TRUE;
        });
}

PyObject* ColorSelector_OkPressed(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorSelector_OkPressed, ColorSelector>(
        args, [&](ColorSelector& tool, PyObject** s, PyObject*&) {
            return PyBool_FromLong(tool.OkPressed(PeekOption(s, kwargs)));
        });
}

PyObject* ColorSelector_CancelPressed(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorSelector_CancelPressed, ColorSelector>(
        args, [&](ColorSelector& tool, PyObject** s, PyObject*&) {
            return PyBool_FromLong(tool.CancelPressed(PeekOption(s, kwargs)));
        });
}

PyObject* ColorSelector_WindowClosed(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorSelector_WindowClosed, ColorSelector>(
        args, [&](ColorSelector& tool, PyObject** s, PyObject*&) {
            return PyBool_FromLong(tool.WindowClosed(PeekOption(s, kwargs)));
        });
}

PyObject* ColorSelector_DisableClose(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorSelector_DisableClose, ColorSelector>(
        args, [](ColorSelector& tool, PyObject** s, PyObject*&) {
            return PyBool_FromLong(tool.DisableClose(IntFlag(s[1])));
        });
}

// ---- Colour wheel ----

PyObject* ColorWheel_ValueChanged(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorWheel_ValueChanged, CColorWheelWidget>(
        args, [&](CColorWheelWidget& wheel, PyObject** s) {
            return PyBool_FromLong(wheel.ValueChanged(PeekOption(s, kwargs)));
        });
}

PyObject* ColorWheel_GetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorWheel_GetRGBValue, CColorWheelWidget>(
        args, [](CColorWheelWidget& wheel, PyObject**) { return ColourList(wheel.GetRGBValue()); });
}

PyObject* ColorWheel_SetRGBValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorWheel_SetRGBValue, CColorWheelWidget>(
        args, [](CColorWheelWidget& wheel, PyObject** s, PyObject*& slot) -> PyObject* {
            RgbColor colour = ColourArgument(s[1], slot);
            wheel.SetRGBValue(colour);
            Py_RETURN_TRUE;
        });
}

PyObject* ColorWheel_SetLocation(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::ColorWheel_SetLocation, CColorWheelWidget>(
        args, [&](CColorWheelWidget& wheel, PyObject** s, PyObject*&) -> PyObject* {
            const POINT at = LocationOption(s, kwargs);
            wheel.SetLocation(at.x, at.y);
            Py_RETURN_TRUE;
        });
}

PyObject* ColorWheel_Show(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorWheel_Show, CColorWheelWidget>(
        args, [](CColorWheelWidget& wheel, PyObject** s, PyObject*&) -> PyObject* {
            wheel.Show(IntFlag(s[1]));
            Py_RETURN_TRUE;
        });
}

PyObject* ColorWheel_Hide(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::ColorWheel_Hide, CColorWheelWidget>(
        args, [](CColorWheelWidget& wheel, PyObject** s, PyObject*&) -> PyObject* {
            wheel.Hide(IntFlag(s[1]));
            Py_RETURN_TRUE;
        });
}

}  // namespace

std::span<const PyMethodDef> ColorToolRows() {
    static const PyMethodDef rows[] = {
        {"ColorSelector_ValueChanged", KeywordEntry(ColorSelector_ValueChanged), METH_VARARGS | METH_KEYWORDS,
         "Returns true of the color selector value has changed since last check."},
        {"ColorSelector_GetRGBValue", ColorSelector_GetRGBValue, METH_VARARGS, nullptr},
        {"ColorSelector_SetRGBValue", ColorSelector_SetRGBValue, METH_VARARGS, nullptr},
        {"ColorSelector_SetLocation", KeywordEntry(ColorSelector_SetLocation), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"ColorSelector_Show", ColorSelector_Show, METH_VARARGS, nullptr},
        {"ColorSelector_Hide", ColorSelector_Hide, METH_VARARGS, nullptr},
        {"ColorSelector_OkPressed", KeywordEntry(ColorSelector_OkPressed), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"ColorSelector_CancelPressed", KeywordEntry(ColorSelector_CancelPressed),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ColorSelector_WindowClosed", KeywordEntry(ColorSelector_WindowClosed), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"ColorSelector_DisableClose", ColorSelector_DisableClose, METH_VARARGS, nullptr},
        {"ColorWheel_ValueChanged", KeywordEntry(ColorWheel_ValueChanged), METH_VARARGS | METH_KEYWORDS,
         "Returns true of the color wheel value has changed since last check."},
        {"ColorWheel_GetRGBValue", ColorWheel_GetRGBValue, METH_VARARGS, nullptr},
        {"ColorWheel_SetRGBValue", ColorWheel_SetRGBValue, METH_VARARGS, nullptr},
        {"ColorWheel_SetLocation", KeywordEntry(ColorWheel_SetLocation), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"ColorWheel_Show", ColorWheel_Show, METH_VARARGS, nullptr},
        {"ColorWheel_Hide", ColorWheel_Hide, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
