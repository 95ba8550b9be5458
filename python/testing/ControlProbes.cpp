// Probes of controls created from Python: the window handle of a control id (to aim input at it),
// the slider record behind a slider id, and a radio-button group registered for the group
// functions (no Python creator makes groups yet). Also the driver's finer input: mouse steps,
// drags, typed text and the wheel.
#include "python/module/PythonApi.h"

#include <cstring>
#include <string>
#include <vector>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "options/KeywordConstructors.h"
#include "platform/base/Text.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "python/methods/SliderRecord.h"
#include "python/module/BoundSliders.h"
#include "python/module/ObjectRegistry.h"
#include "python/testing/CorvTest.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/GroupFacet.h"
#include "window/TextWidget.h"
#include "window/Window.h"

namespace Corv::Testing {

namespace {

using Platform::CTestDriver;

PyObject* Handle(HWND hwnd) {
    if (hwnd == nullptr) Py_RETURN_NONE;
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(hwnd));
}

HWND HandleArg(PyObject* value) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(PyLong_AsUnsignedLongLong(value)));
}

template <class T>
T* Find(PyObject* id, ObjectKind kind) {
    return static_cast<T*>(Utils::GetScriptControl(id, static_cast<int>(kind), nullptr));
}

// ControlHandle(id): the HWND of a button, slider, input box, list box or combo box id, or None.
PyObject* ControlHandle(PyObject*, PyObject* id) {
    if (auto* button = Find<CButton>(id, ObjectKind::Button)) return Handle(button->GetWindowHandle());
    if (auto* record = Find<CorvPycorv::stSliderClass_t>(id, ObjectKind::Slider))
        return Handle(record->slider != nullptr ? record->slider->GetWindowHandle() : nullptr);
    if (auto* box = Find<CEditBox>(id, ObjectKind::InputBox)) return Handle(box->GetWindowHandle());
    if (auto* list = Find<CListBox>(id, ObjectKind::ListBox)) return Handle(list->GetWindowHandle());
    if (auto* combo = Find<CComboBox>(id, ObjectKind::ComboBox)) return Handle(combo->GetWindowHandle());
    if (auto* window = Find<CWindow>(id, ObjectKind::TextWidget)) return Handle(window->GetWindowHandle());
    Py_RETURN_NONE;
}

// DevPanelHandle(id): the HWND of a dev-controls panel id's window, or None.
PyObject* DevPanelHandle(PyObject*, PyObject* id) {
    auto* panel = Find<CDevControls>(id, ObjectKind::DevControls);
    return Handle(panel != nullptr && panel->GetWindow() != nullptr ? panel->GetWindow()->GetWindowHandle()
                                                                    : nullptr);
}

// DestroyDevPanel(id): destroys a dev-controls panel's window (the panel goes with it), as when the
// engine frees it; False when the id names no panel with a window.
PyObject* DestroyDevPanel(PyObject*, PyObject* id) {
    auto* panel = Find<CDevControls>(id, ObjectKind::DevControls);
    if (panel == nullptr || panel->GetWindow() == nullptr) Py_RETURN_FALSE;
    CWindow* window = panel->GetWindow();
    bool closed = false;
    Py_BEGIN_ALLOW_THREADS closed = window->CloseWindow();
    CTestDriver::WaitIdle(5000);
    Py_END_ALLOW_THREADS return PyBool_FromLong(closed ? 1 : 0);
}

// SliderRecord(id): (execCount, posValue is bound, pending), or None.
PyObject* SliderRecord(PyObject*, PyObject* id) {
    auto* record = Find<CorvPycorv::stSliderClass_t>(id, ObjectKind::Slider);
    if (record == nullptr) Py_RETURN_NONE;
    return Py_BuildValue("(iOO)", record->execCount, record->posValue != nullptr ? Py_True : Py_False,
                         record->pending ? Py_True : Py_False);
}

// BindSliderList(id, list): binds the list to the slider as a dev-window binding does (item 0
// receives the position at the next event pass) and counts the binding; False for no slider.
PyObject* BindSliderList(PyObject*, PyObject* args) {
    PyObject* id = nullptr;
    PyObject* list = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &id, &list)) return nullptr;
    auto* record = Find<CorvPycorv::stSliderClass_t>(id, ObjectKind::Slider);
    if (record == nullptr) Py_RETURN_FALSE;
    Py_INCREF(list);
    Py_XSETREF(record->posValue, list);
    SetSliderBound(*record, true);
    Py_RETURN_TRUE;
}

// UnbindSliderList(id): drops a slider's bound list and its count, so a test leaves no binding
// behind for the event passes of later tests; False for no slider.
PyObject* UnbindSliderList(PyObject*, PyObject* id) {
    auto* record = Find<CorvPycorv::stSliderClass_t>(id, ObjectKind::Slider);
    if (record == nullptr) Py_RETURN_FALSE;
    Py_CLEAR(record->posValue);
    SetSliderBound(*record, false);
    record->pending = false;
    Py_RETURN_TRUE;
}

// RadioGroup(window id, name, labels): a radio-button group on the window, registered as a
// ButtonGroup; its id.
PyObject* RadioGroup(PyObject*, PyObject* args) {
    PyObject* windowId = nullptr;
    const char* name = nullptr;
    PyObject* labels = nullptr;
    if (!PyArg_ParseTuple(args, "OsO!", &windowId, &name, &PyList_Type, &labels)) return nullptr;
    auto* window = Find<CWindow>(windowId, ObjectKind::Window);
    if (window == nullptr) return PyErr_Format(PyExc_ValueError, "not a window id");
    std::vector<std::string> texts;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(labels); ++i) {
        const char* text = PyUnicode_AsUTF8(PyList_GET_ITEM(labels, i));
        if (text == nullptr) return nullptr;
        texts.emplace_back(text);
    }
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    bool made = false;
    Py_BEGIN_ALLOW_THREADS made =
        window->NewButtonGroup(name, static_cast<int32_t>(pointers.size()), pointers.data(), PackPair(10, 10),
                               1, kw::RadioButton(true));
    Py_END_ALLOW_THREADS if (!made) return PyErr_Format(PyExc_RuntimeError, "no group made");
    auto* group = new ButtonGroup(window->GetButtonGroup(name));
    return PyLong_FromLong(RegisterScriptControl(static_cast<int>(ObjectKind::ButtonGroup), group,
                                                 CCorvane::GetMainWindow(), false));
}

// ControlText(id): the caption of a button id, the text of an input box id or the stored text of a
// text widget id, or None.
PyObject* ControlText(PyObject*, PyObject* id) {
    const char* text = nullptr;
    if (auto* button = Find<CButton>(id, ObjectKind::Button)) text = button->GetText();
    if (auto* box = Find<CEditBox>(id, ObjectKind::InputBox)) text = box->GetText();
    if (auto* widget = Find<CTextWidget>(id, ObjectKind::TextWidget)) text = widget->GetStoredText();
    if (text == nullptr) Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(std::strlen(text)), "replace");
}

// ComboboxCue(id): the text a combo box id shows while nothing is selected ("" for none), or None.
PyObject* ComboboxCue(PyObject*, PyObject* id) {
    auto* combo = Find<CComboBox>(id, ObjectKind::ComboBox);
    if (combo == nullptr) Py_RETURN_NONE;
    wchar_t cue[256] = {};
    LRESULT shown = 0;
    Py_BEGIN_ALLOW_THREADS shown =
        SendMessageW(combo->GetWindowHandle(), CB_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 256);
    Py_END_ALLOW_THREADS if (shown == CB_ERR) Py_RETURN_NONE;
    return PyUnicode_FromWideChar(cue, -1);
}

// Checkbox(window id, text, x, y): a check box on the window, registered as a Button; its id.
PyObject* Checkbox(PyObject*, PyObject* args) {
    PyObject* windowId = nullptr;
    const char* text = nullptr;
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "Osii", &windowId, &text, &x, &y)) return nullptr;
    auto* window = Find<CWindow>(windowId, ObjectKind::Window);
    if (window == nullptr) return PyErr_Format(PyExc_ValueError, "not a window id");
    CButton* box = nullptr;
    Py_BEGIN_ALLOW_THREADS box = window->NewCheckbox(x, y, 0, text);
    Py_END_ALLOW_THREADS if (box == nullptr) return PyErr_Format(PyExc_RuntimeError, "no check box made");
    return PyLong_FromLong(RegisterScriptControl(static_cast<int>(ObjectKind::Button), box,
                                                 CCorvane::GetMainWindow(), false, box->GetLiveToken()));
}

// ---- Finer input ----

PyObject* DragClient(PyObject*, PyObject* args) {
    PyObject* hwnd = nullptr;
    int x = 0, y = 0, dx = 0, dy = 0;
    if (!PyArg_ParseTuple(args, "Oiiii", &hwnd, &x, &y, &dx, &dy)) return nullptr;
    // The handle is read with the interpreter lock held (it reads a Python int).
    const HWND target = HandleArg(hwnd);
    if (PyErr_Occurred()) return nullptr;
    bool done = false;
    Py_BEGIN_ALLOW_THREADS done = CTestDriver::DragClient(target, x, y, dx, dy);
    Py_END_ALLOW_THREADS return PyBool_FromLong(done);
}

PyObject* MoveMouseTo(PyObject*, PyObject* args) {
    PyObject* hwnd = nullptr;
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "Oii", &hwnd, &x, &y)) return nullptr;
    const HWND target = HandleArg(hwnd);
    if (PyErr_Occurred()) return nullptr;
    Py_BEGIN_ALLOW_THREADS CTestDriver::MoveMouseTo(target, x, y);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

// The button: 0 left (default), 1 right.
Platform::MouseButton ButtonOf(PyObject* args) {
    int button = 0;
    if (!PyArg_ParseTuple(args, "|i", &button)) button = -1;
    return button == 1 ? Platform::MouseButton::Right : Platform::MouseButton::Left;
}

PyObject* MouseDown(PyObject*, PyObject* args) {
    const Platform::MouseButton button = ButtonOf(args);
    if (PyErr_Occurred()) return nullptr;
    CTestDriver::MouseDown(button);
    Py_RETURN_NONE;
}

PyObject* MouseUp(PyObject*, PyObject* args) {
    const Platform::MouseButton button = ButtonOf(args);
    if (PyErr_Occurred()) return nullptr;
    CTestDriver::MouseUp(button);
    Py_RETURN_NONE;
}

PyObject* TypeText(PyObject*, PyObject* text) {
    const char* utf8 = PyUnicode_AsUTF8(text);
    if (utf8 == nullptr) return nullptr;
    const std::wstring wide = Platform::Utf8ToWide(utf8);
    Py_BEGIN_ALLOW_THREADS CTestDriver::TypeText(wide);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyObject* Wheel(PyObject*, PyObject* delta) {
    const long value = PyLong_AsLong(delta);
    if (PyErr_Occurred()) return nullptr;
    Py_BEGIN_ALLOW_THREADS CTestDriver::Wheel(static_cast<int>(value));
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"ControlHandle", ControlHandle, METH_O, "ControlHandle(id): the HWND of a control id, or None"},
    {"DevPanelHandle", DevPanelHandle, METH_O, "DevPanelHandle(id): the HWND of a dev panel id, or None"},
    {"DestroyDevPanel", DestroyDevPanel, METH_O, "DestroyDevPanel(id): destroys a dev panel's window"},
    {"SliderRecord", SliderRecord, METH_O, "SliderRecord(id): (execCount, bound, pending) or None"},
    {"BindSliderList", BindSliderList, METH_VARARGS, "BindSliderList(id, list): bind as a dev-window slider"},
    {"UnbindSliderList", UnbindSliderList, METH_O, "UnbindSliderList(id): the binding and its count gone"},
    {"RadioGroup", RadioGroup, METH_VARARGS, "RadioGroup(window, name, labels): a registered group id"},
    {"ControlText", ControlText, METH_O, "ControlText(id): a button's caption or an input box's text"},
    {"ComboboxCue", ComboboxCue, METH_O, "ComboboxCue(id): what a combo box shows while nothing is picked"},
    {"Checkbox", Checkbox, METH_VARARGS, "Checkbox(window, text, x, y): a registered check box id"},
    {"DragClient", DragClient, METH_VARARGS, "DragClient(hwnd, x, y, dx, dy): press, move, release"},
    {"MoveMouseTo", MoveMouseTo, METH_VARARGS, "MoveMouseTo(hwnd, x, y): the mouse to a client point"},
    {"MouseDown", MouseDown, METH_VARARGS,
     "MouseDown([button]): a button down where the mouse is (1: right)"},
    {"MouseUp", MouseUp, METH_VARARGS, "MouseUp([button]): a button up where the mouse is (1: right)"},
    {"TypeText", TypeText, METH_O, "TypeText(text): characters to the focus window"},
    {"Wheel", Wheel, METH_O, "Wheel(delta): the mouse wheel where the mouse is"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* ControlProbeMethods() {
    return methods;
}

}  // namespace Corv::Testing
