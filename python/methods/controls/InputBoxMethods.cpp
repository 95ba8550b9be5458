// Input boxes from Python (kind InputBox, whose registry object is a CEditBox): text, numbers,
// the Return and wheel flags, visibility, and the integer or floating-point range and wheel
// stepping, whose mode follows the Python types of the values given.
#include "engine/controls/EngineControls.h"
#include "python/module/PythonApi.h"

#include <cstring>
#include <limits>

#include "controls/kinds/EditBox.h"
#include "python/methods/WindowCall.h"
#include "python/methods/controls/ControlFlags.h"
#include "python/module/ControlCalls.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"

namespace Corv {

namespace {

using namespace ControlFlags;
namespace Calls = ControlCalls;

// Peek from either of the two arguments after the id: exactly True, or (where peek objects count)
// the companion package's peek object.
bool PeekIn(PyObject** s, bool peekObjects) {
    // Either position is enough: (id, False, True) peeks, since a False in the first does not
    // overrule a True in the second.
    for (PyObject* value : {s[1], s[2]})
        if (IsPyTrue(value) || (peekObjects && IsPeekObject(value))) return true;
    return false;
}

// Peek objects count here as well as True, whereas the wheel query below reads a peek object as no
// peek.
PyObject* InputBoxReturnPressed(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxReturnPressed, CEditBox>(
        args, [](CEditBox& box, PyObject** s) { return box.ReturnPressed(PeekIn(s, true)); });
}

PyObject* InputBoxMouseWheelMoved(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxMouseWheelMoved, CEditBox>(
        args, [](CEditBox& box, PyObject** s) { return box.MouseWheelMoved(PeekIn(s, false)); });
}

PyObject* InputBoxGetText(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxGetText, CEditBox>(args, [](CEditBox& box, PyObject**) {
        const char* text = box.GetText();
        // Bytes that are not valid UTF-8 become the replacement character U+FFFD, so an odd byte
        // in the box does not make the read raise UnicodeDecodeError.
        return PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(std::strlen(text)), "replace");
    });
}

// An empty text leaves the box as it is (InputBoxClearText empties it).
PyObject* InputBoxSetText(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxSetText, CEditBox>(args, [](CEditBox& box, PyObject** s) {
        const char* text = PyTextUtf8(s[1]);
        // The result of SetText is not looked at, and the call answers true even when nothing was
        // set.
        if (text != nullptr && *text != 0) box.SetText(text);
        return true;
    });
}

PyObject* InputBoxClearText(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxClearText, CEditBox>(
        args, [](CEditBox& box, PyObject**) { return box.ClearText(); });
}

PyObject* InputBoxGetMouseWheelValue(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxGetMouseWheelValue, CEditBox>(
        args, [](CEditBox& box, PyObject**) -> int32_t {
            // The binding is checked before its engine and record id are used; an unusable one
            // answers 0.
            if (!box.Binding().Usable()) return 0;
            return box.Binding().Engine()->Controls().EditBoxGetWheelValue(box.Binding().RecordIdOf());
        });
}

PyObject* InputBoxAddArrowBox(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxAddArrowBox, CEditBox>(
        args, [](CEditBox& box, PyObject**) { return box.AddArrowBox(); });
}

// ---- Visibility and enabling: a bool flag gives its value, anything else true ----

template <const ControlCall& Row, bool (CEditBox::*Set)(bool)>
PyObject* FlagCall(PyObject*, PyObject* args) {
    // One body serves Show, Hide, Enable and Disable, with the setter chosen by the template
    // argument. Only a real bool can pass false: InputBoxHide(id, False) calls Hide(false), but
    // InputBoxHide(id, 0) calls Hide(true), because 0 is an int.
    return DispatchControlCall<Row, CEditBox>(
        args, [](CEditBox& box, PyObject** s) { return (box.*Set)(FlagOrTrue(s[1])); });
}

PyObject* InputBoxGetFloat(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxGetFloat, CEditBox>(
        args, [](CEditBox& box, PyObject**) { return box.GetFloat(); });
}

PyObject* InputBoxGetInteger(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxGetInteger, CEditBox>(
        args, [](CEditBox& box, PyObject**) { return box.GetInteger(); });
}

// ---- Range ----

void SetBound(CEditBox& box, const ModeNumber& value, bool floatMode, bool isMax) {
    if (!value.given) return;
    // The mode comes from the caller, so a whole number may take the float path: ReadModeNumber
    // fills f for it too (5 gives 5.0). The reverse does not hold: i stays 0 for a floating-point
    // value, so a float must not arrive here in integer mode.
    if (floatMode) {
        Report(kDebugTrace, isMax ? "Setting float max = %f" : "Setting float min = %f", value.f);
        isMax ? box.SetMaxf(value.f) : box.SetMinf(value.f);
    } else {
        Report(kDebugTrace, isMax ? "Setting int max = %d" : "Setting int min = %d", value.i);
        isMax ? box.SetMax(value.i) : box.SetMin(value.i);
    }
}

PyObject* InputBoxSetRange(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxSetRange, CEditBox>(args, [](CEditBox& box, PyObject** s) {
        const ModeNumber min = ReadModeNumber(s[1]), max = ReadModeNumber(s[2]);
        // One missing bound is allowed, two are an error. NaN counts as missing, so a range of two
        // NaNs fails here too.
        if (!min.given && !max.given)
            FailCall(PyExc_AttributeError, kDebugFatal, "No Parameters. Min or Max must be set.");
        // Both values are read before either is set, because one float puts both bounds in float
        // mode: (0, 2.5) calls SetMinf(0.0) and SetMaxf(2.5).
        const bool floatMode = min.isFloat || max.isFloat;
        SetBound(box, min, floatMode, false);
        SetBound(box, max, floatMode, true);
        return true;
    });
}

// One bound alone; SetMin and SetMax warn with the same text.
bool SetOneBound(CEditBox& box, PyObject* value, bool isMax) {
    const ModeNumber number = ReadModeNumber(value);
    // A missing, NaN or non-numeric value warns and answers false with the box unchanged, where
    // InputBoxSetRange raises an error.
    if (!number.given) {
        const char* text = "Min value not set.  Input was not an integer or float value.";
        Report(kDebugWarning, "%s", text);
        FuncWarning(PyExc_AttributeError, "%s", text);
        return false;
    }
    // The mode follows this one value, without asking which mode the other bound was set in: 1
    // goes to the integer setter and 1.0 to the float setter.
    SetBound(box, number, number.isFloat, isMax);
    return true;
}

PyObject* InputBoxSetMin(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxSetMin, CEditBox>(
        args, [](CEditBox& box, PyObject** s) { return SetOneBound(box, s[1], false); });
}

PyObject* InputBoxSetMax(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxSetMax, CEditBox>(
        args, [](CEditBox& box, PyObject** s) { return SetOneBound(box, s[1], true); });
}

// ---- Wheel stepping: add, [sub], [min], [max] ----

template <class T>
struct WheelSteps {
    T add, sub, min, max;
};

// The steps in one number type (the member of ModeNumber that holds it): the step down defaults to
// -add, and the bounds, when either is given, to the type's whole range (0, 0: none).
template <class T>
WheelSteps<T> ReadWheelSteps(const ModeNumber (&v)[4], T ModeNumber::*number) {
    // This uses lowest() and not min(): for double, min() is the smallest positive normal number,
    // which would shut out zero and negative values.
    constexpr T kLowest = std::numeric_limits<T>::lowest();
    constexpr T kHighest = std::numeric_limits<T>::max();
    // The array holds add, sub, min and max in that order. The caller must have checked that add
    // was given, as it is taken here unconditionally and would otherwise be 0.
    WheelSteps<T> steps{v[0].*number, 0, 0, 0};
    // -add of the lowest int does not fit: the step down is then the highest.
    steps.sub = v[1].given ? v[1].*number : (steps.add == kLowest ? kHighest : -steps.add);
    // With one bound given the other opens fully: integer steps with min 0 and no max get 0 to
    // 2147483647. With neither, both stay 0; an explicit 0, 0 therefore reads the same as no
    // bounds.
    if (v[2].given || v[3].given) {
        steps.min = v[2].given ? v[2].*number : kLowest;
        steps.max = v[3].given ? v[3].*number : kHighest;
    }
    return steps;
}

// The flag must be true when any given value is a float, since the integer path reads i, which is
// 0 for those.
void SetWheel(CEditBox& box, const ModeNumber (&v)[4], bool floats) {
    if (floats) {
        Report(kDebugTrace, "type is float.");
        const WheelSteps<double> s = ReadWheelSteps(v, &ModeNumber::f);
        Report(kDebugTrace, "fAdd = %f, fSub = %f, fMin = %f, fMax = %f", s.add, s.sub, s.min, s.max);
        box.SetMouseWheelf(s.add, s.sub, s.min, s.max);
    } else {
        Report(kDebugTrace, "type is int.");
        const WheelSteps<int32_t> s = ReadWheelSteps(v, &ModeNumber::i);
        Report(kDebugTrace, "iAdd = %d, iSub = %d, iMin = %d, iMax = %d", s.add, s.sub, s.min, s.max);
        box.SetMouseWheel(s.add, s.sub, s.min, s.max);
    }
}

PyObject* InputBoxSetMouseWheel(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::InputBoxSetMouseWheel, CEditBox>(
        args, [](CEditBox& box, PyObject** s, PyObject*&) -> int32_t {
            const ModeNumber values[4] = {ReadModeNumber(s[1]), ReadModeNumber(s[2]), ReadModeNumber(s[3]),
                                          ReadModeNumber(s[4])};
            // The step up is the one required value, since the default step down is derived from
            // it. Without it the call answers 0 and only the debug output says why.
            if (!values[0].given) {
                Report(kDebugWarning,
                       "Add (first value) not found - must exist as an integer or float value.");
                return 0;
            }
            bool anyFloat = false, anyInt = false;
            // Missing values are skipped: their isFloat is false, so without the given test a lone
            // add of 0.5 would count as mixed with integers.
            for (const ModeNumber& value : values) {
                anyFloat = anyFloat || (value.given && value.isFloat);
                anyInt = anyInt || (value.given && !value.isFloat);
            }
            // Mixing only warns and the call goes on: an add of 1 with a step down of -0.5 reaches
            // the box as 1.0 and -0.5.
            if (anyFloat && anyInt) {
                const char* text = "Integer and Float values are mixed.  Setting Input Box to float type.";
                Report(kDebugWarning, "%s", text);
                FuncWarning(PyExc_AttributeError, "%s", text);
            }
            SetWheel(box, values, anyFloat);
            return 1;
        });
}

}  // namespace

// These rows carry METH_VARARGS without METH_KEYWORDS, so the functions have the plain
// two-argument form and Python raises TypeError when a script passes keyword arguments. The table
// is static because the returned span points into it.
std::span<const PyMethodDef> InputBoxRows() {
    static const PyMethodDef rows[] = {
        {"InputBoxReturnPressed", InputBoxReturnPressed, METH_VARARGS, nullptr},
        {"InputBoxGetText", InputBoxGetText, METH_VARARGS, nullptr},
        {"InputBoxSetText", InputBoxSetText, METH_VARARGS, nullptr},
        {"InputBoxClearText", InputBoxClearText, METH_VARARGS, nullptr},
        {"InputBoxMouseWheelMoved", InputBoxMouseWheelMoved, METH_VARARGS, nullptr},
        {"InputBoxGetMouseWheelValue", InputBoxGetMouseWheelValue, METH_VARARGS, nullptr},
        {"InputBoxSetMouseWheel", InputBoxSetMouseWheel, METH_VARARGS, nullptr},
        {"InputBoxAddArrowBox", InputBoxAddArrowBox, METH_VARARGS, nullptr},
        {"InputBoxSetRange", InputBoxSetRange, METH_VARARGS, nullptr},
        {"InputBoxSetMin", InputBoxSetMin, METH_VARARGS, nullptr},
        {"InputBoxSetMax", InputBoxSetMax, METH_VARARGS, nullptr},
        {"InputBoxShow", FlagCall<Calls::InputBoxShow, &CEditBox::Show>, METH_VARARGS, nullptr},
        {"InputBoxHide", FlagCall<Calls::InputBoxHide, &CEditBox::Hide>, METH_VARARGS, nullptr},
        {"InputBoxEnable", FlagCall<Calls::InputBoxEnable, &CEditBox::Enable>, METH_VARARGS, nullptr},
        {"InputBoxDisable", FlagCall<Calls::InputBoxDisable, &CEditBox::Disable>, METH_VARARGS, nullptr},
        {"InputBoxGetFloat", InputBoxGetFloat, METH_VARARGS, nullptr},
        {"InputBoxGetInteger", InputBoxGetInteger, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
