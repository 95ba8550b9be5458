// The drawing state of a window from Python: draw opacity, the world transform of its anti-aliased
// drawing (rotation, translation, reset), the clip rectangle, the pen size and the text colours.
// Each worker converts its arguments and makes one CWindow call; a value that is not a number
// raises AttributeError and leaves the window as it was.
#include "python/module/PythonApi.h"

#include <optional>

#include "python/methods/ControlArgs.h"
#include "python/methods/ShapeArgs.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

using ShapeArgs::BadValue;

// The number of value handed to set as Python gave it, a float as a float and an int as an int;
// anything else raises AttributeError with text and leaves the window as it was.
template <class Set>
bool SetNumber(PyObject* value, const char* text, Set&& set) {
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok) BadValue(text);
    if (number.hasFloat)
        set(number.fvalue);
    else
        set(number.ivalue);
    return true;
}

// A float is on the same 0..255 scale; a negative value keeps the opacity.
PyObject* DrawSetDrawOpacity(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawSetDrawOpacity", "(id,opacity,byValue)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        return SetNumber(s[1], "Opacity value must be an integer or floating point value.",
                         [&](auto opacity) { window.SetDrawOpacity(opacity); });
    });
}

PyObject* DrawGetDrawOpacity(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawGetDrawOpacity", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args,
                                 [](CWindow& window, PyObject**) { return window.GetDrawOpacity(); });
}

PyObject* DrawRotateTransform(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawRotateTransform", "(id,angle)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        return SetNumber(s[1], "Angle value must be an integer or floating point value.",
                         [&](auto angle) { window.RotateTransform(angle); });
    });
}

PyObject* DrawResetTransform(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawResetTransform", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args,
                                 [](CWindow& window, PyObject**) { return window.ResetTransform(); });
}

PyObject* DrawTranslateTransform(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawTranslateTransform", "(id,x,y)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]);
        if (!ShapeArgs::AllOk({x, y})) BadValue("X and Y values must be integer or float values.");
        if (ShapeArgs::AnyFloat({x, y}))
            window.TranslateTransform(ShapeArgs::AsFloat(x), ShapeArgs::AsFloat(y));
        else
            window.TranslateTransform(x.ivalue, y.ivalue);
        return true;
    });
}

PyObject* WindowClipWindow(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ClipWindow", "(id,x,y,width,height)", 5};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const std::optional<int32_t> x = NumberArgument(s[1]), y = NumberArgument(s[2]);
        const std::optional<int32_t> width = NumberArgument(s[3]), height = NumberArgument(s[4]);
        if (!x || !y) BadValue("X or Y value was not a valid integer or float value.");
        if (!width || !height) BadValue("Width or Height value was not a valid integer or float value.");
        return window.ClipWindow(*x, *y, *width, *height);
    });
}

PyObject* WindowResetClip(PyObject*, PyObject* id) {
    return DispatchSingle<CWindow>("ResetClip", kWindowLookup, id,
                                   [](CWindow& window) { return window.ResetClip(); });
}

PyObject* WindowSetPenSize(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetPenSize", "(id,PenSize)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const int32_t size = GetPyInt(s[1], 0);
        return window.SetPenSize(size > 0 ? size : 0) != 0;
    });
}

PyObject* WindowSetFgColor(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetFgColor", "(id,color)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        window.SetFgColor(GetPyRgbColor(s[1], RgbColor{255, 255, 255}));
        return true;
    });
}

PyObject* WindowSetBgColor(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetBgColor", "(id,color)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        window.SetBgColor(GetPyRgbColor(s[1], RgbColor{255, 255, 255}));
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> DrawingStateRows() {
    static const PyMethodDef rows[] = {
        {"DrawSetDrawOpacity", DrawSetDrawOpacity, METH_VARARGS, nullptr},
        {"DrawGetDrawOpacity", DrawGetDrawOpacity, METH_VARARGS, nullptr},
        {"DrawRotateTransform", DrawRotateTransform, METH_VARARGS, nullptr},
        {"DrawResetTransform", DrawResetTransform, METH_VARARGS, nullptr},
        {"DrawTranslateTransform", DrawTranslateTransform, METH_VARARGS, nullptr},
        {"WindowClipWindow", WindowClipWindow, METH_VARARGS, nullptr},
        {"WindowResetClip", WindowResetClip, METH_O, nullptr},
        {"WindowSetPenSize", WindowSetPenSize, METH_VARARGS, nullptr},
        {"WindowSetFgColor", WindowSetFgColor, METH_VARARGS, nullptr},
        {"WindowSetBgColor", WindowSetBgColor, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
