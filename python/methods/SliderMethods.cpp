// Sliders from Python (kind Slider, whose registry object is a stSliderClass_t record). The three
// integer functions find the slider themselves and never raise; the float ones go through the
// dispatch and raise on bad input.
#include "python/module/PythonApi.h"

#include "controls/kinds/Slider.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/SliderRecord.h"
#include "python/module/ControlCalls.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"
#include "window/Window.h"

namespace Corv {

namespace {

using CorvPycorv::stSliderClass_t;

// The record of a live slider id; null for anything else (never raises).
stSliderClass_t* FindSlider(PyObject* id) {
    if (id == nullptr || !IsPyInt(id)) return nullptr;
    return static_cast<stSliderClass_t*>(
        Utils::GetScriptControl(id, static_cast<int>(ObjectKind::Slider), nullptr));
}

// A slider bound to a Python list: the next event pass writes the new position into it, and the
// main window's event wait is woken so that the pass happens now.
void MarkPending(stSliderClass_t& record) {
    if (record.execCount == 0) return;
    record.pending = true;
    if (CWindow* main = CCorvane::GetMainWindow()) main->WakeEventLoop(nullptr);
}

PyObject* SliderGetPos(PyObject*, PyObject* id) {
    stSliderClass_t* record = FindSlider(id);
    return PyLong_FromLong(record != nullptr && record->slider != nullptr ? record->slider->GetPos() : 0);
}

PyObject* SliderMoved(PyObject*, PyObject* id) {
    stSliderClass_t* record = FindSlider(id);
    return PyBool_FromLong(record != nullptr && record->slider != nullptr &&
                           record->slider->Moved(false).has_value());
}

// Silent: anything but (int id, whole-number position) gives False. Fewer than one or more than two
// arguments raise the unpacking's TypeError (never False with an exception pending).
PyObject* SliderSetPos(PyObject*, PyObject* args) {
    PyObject* slots[2] = {};
    if (!PyArg_UnpackTuple(args, "kelfibonacci_init", 1, 2, &slots[0], &slots[1])) return nullptr;
    const PyNumberArg position = ReadNumber(slots[1]);
    if (!IsPyInt(slots[0]) || !position.IsWhole()) Py_RETURN_FALSE;
    stSliderClass_t* record = FindSlider(slots[0]);
    if (record == nullptr) Py_RETURN_FALSE;
    // A slider that refuses (its window was closed) was not set: False, as for no slider at all.
    if (record->slider != nullptr && !record->slider->SetPos(position.whole)) Py_RETURN_FALSE;
    MarkPending(*record);
    Py_RETURN_TRUE;
}

PyObject* SliderGetPosf(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::SliderGetPosf, stSliderClass_t>(
        args, [](stSliderClass_t& record, PyObject**) -> PyObject* {
            return PyFloat_FromDouble(record.slider != nullptr ? record.slider->GetPosf() : 0.0);
        });
}

PyObject* SliderSetPosf(PyObject*, PyObject* args) {
    return DispatchControlCall<ControlCalls::SliderSetPosf, stSliderClass_t>(
        args, [](stSliderClass_t& record, PyObject** slots) -> PyObject* {
            // A whole number's own value: a huge one becomes infinity and is clamped.
            const PyNumberArg number = ReadNumber(slots[1]);
            if (!number.IsNumber())
                FailCall(PyExc_AttributeError, kDebugFatal,
                         "Set Pos value must be a valid integer or floating-point value.");
            const double position = number.value;
            double readBack = 0;
            if (record.slider != nullptr) {
                record.slider->SetPosf(position);
                readBack = record.slider->GetPosf();
            }
            MarkPending(record);
            return PyFloat_FromDouble(readBack);
        });
}

}  // namespace

std::span<const PyMethodDef> SliderRows() {
    static constexpr const char* kPosDoc = "Returns the position of the slider";
    static const PyMethodDef rows[] = {
        {"SliderGetPos", SliderGetPos, METH_O, kPosDoc},
        {"SliderSetPos", SliderSetPos, METH_VARARGS, nullptr},
        {"SliderMoved", SliderMoved, METH_O, "Returns true if the slider has been moved since last checked."},
        {"SliderGetPosf", SliderGetPosf, METH_VARARGS, kPosDoc},
        {"SliderSetPosf", SliderSetPosf, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
