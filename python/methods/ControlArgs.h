// Argument helpers the control creators and control methods share: positions that must be
// numbers, texts with a fallback, moving a control, and registration of a created control under
// the main window.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "python/methods/WindowCall.h"
#include "python/module/Convert.h"
#include "python/module/ObjectRegistry.h"
#include "toolkit/Corvane.h"

namespace Corv {

// An int, or a float truncated toward zero; nothing for anything else (or a missing argument).
inline std::optional<int32_t> NumberArgument(PyObject* value) {
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok) return std::nullopt;
    return number.hasInt ? number.ivalue : TruncateToInt(number.fvalue);
}

// The UTF-8 text of a str; fallback for anything else.
inline const char* TextOr(PyObject* value, const char* fallback) {
    const char* text = PyTextUtf8(value);
    return text != nullptr ? text : fallback;
}

// A closed window (its id then resolves to the shared empty window) takes no new controls: the
// creators give 0 rather than an id for an object that was never made.
inline bool TakesControls(CWindow& window) {
    return window.GetWindowData() != nullptr;
}

// The SetLocation body of the controls that move to (x, y) in slots 1 and 2: both must be numbers
// (an int, or a float truncated), else AttributeError and the control stays where it is.
template <class Control>
bool MoveControl(Control& control, PyObject** s) {
    const std::optional<int32_t> x = NumberArgument(s[1]), y = NumberArgument(s[2]);
    if (!x || !y)
        FailCall(PyExc_AttributeError, kDebugFatal, "X and/or Y values are not integer or float values.");
    return control.SetLocation(*x, *y);
}

// The id of a created control (registered under the toolkit's main window, with the control's
// live token so that the id stops resolving once the engine frees it); 0 for none. A handle the
// engine did not bind (the shared empty one a window hands out once it has gone) is none too.
template <class Control>
int RegisterControl(ObjectKind kind, Control* control) {
    if (control == nullptr) return 0;
    if constexpr (requires { control->Binding().Attached(); })
        if (!control->Binding().Attached()) return 0;
    return RegisterScriptControl(static_cast<int>(kind), control, CCorvane::GetMainWindow(), false,
                                 control->GetLiveToken());
}

}  // namespace Corv
