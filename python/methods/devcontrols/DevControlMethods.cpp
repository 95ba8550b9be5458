// The functions on a dev-controls panel object (kind DevControls: a panel made by NewDevWindow or a
// quick form): adding controls, which are registered for the control functions, and its settings.
// Bad colours, bitmaps and positions are warnings of category AttributeError with a False or
// ignored result; no function raises on its own.
#include "python/module/PythonApi.h"

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "core/Bitmap.h"
#include "options/KeywordConstructors.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/WindowCall.h"
#include "python/methods/devcontrols/DevArguments.h"
#include "python/methods/devcontrols/DevPanelAccess.h"
#include "python/methods/devcontrols/DevRegistration.h"
#include "python/module/ControlCalls.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionTextSource.h"
#include "tools/devpanel/DevControls.h"
#include "window/TextWidget.h"

namespace Corv {

namespace {

namespace Calls = ControlCalls;

// Runs add(panel) on the GUI thread.
template <class Add>
auto AddTo(CDevControls& panel, Add&& add) {
    // The panel is held as a reference to be looked up, and Get runs inside the GUI thread's turn.
    // If the window closes between the Python call and that turn, add works on the empty panel
    // instead of freed memory.
    const CDevPanelRef ref(panel);
    // The lambda captures locals by reference, which holds because the call waits for add and
    // hands back its result.
    return OnPanelThread([&] { return add(ref.Get()); });
}

// Makes the Python result of the creators from the id that registration gave; scripts use that int
// to name the control afterwards.
PyObject* NewId(int id) {
    return PyLong_FromLong(id);
}

PyObject* DevControlButton(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlButton, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // The creators share this order: read label and options on the Python thread, add the
            // control on the GUI thread, then register what came back. Slot 0 is the panel, slot 1
            // the label, and true turns an empty label into "<invalid text>".
            const DevArgs::Creator call(slots, 1, true, kwargs);
            return NewId(RegisterDevControl(ObjectKind::Button, AddTo(panel, [&](CDevControls& to) {
                                                return to.AddButton(call.Label(), call.Options());
                                            })));
        });
}

PyObject* DevControlTextWidget(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlTextWidget, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // With false an empty text stays empty, so a blank widget can be made.
            const DevArgs::Creator call(slots, 1, false, kwargs);
            // Text widgets have a registration of their own, so no ObjectKind is given here.
            return NewId(RegisterDevTextWidget(AddTo(panel, [&](CDevControls& to) {
                return to.AddTextWidgetEx(call.Label(), 0, call.Options());
            })));
        });
}

PyObject* DevControlInputBox(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlInputBox, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            const DevArgs::Creator call(slots, 1, false, kwargs);
            // Traced after the Creator is built, since its constructor is what fills optText.
            Report(kDebugTrace, "opts = %s", call.keywords.optText.GetText());
            return NewId(RegisterDevControl(ObjectKind::InputBox, AddTo(panel, [&](CDevControls& to) {
                                                return to.AddInputBox(call.Label(), call.Options());
                                            })));
        });
}

PyObject* DevControlWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlWindow, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // A line count that is not a number becomes 0 without a warning, and the window is
            // still added.
            const int32_t lines = NumberArgument(slots[2]).value_or(0);
            const DevArgs::Creator call(slots, 1, false, kwargs);
            Report(kDebugTrace, "opts = %s", call.keywords.optText.GetText());
            // Registered as a window, not as a control, so the id belongs with the window
            // functions.
            return NewId(RegisterDevWindow(AddTo(
                panel, [&](CDevControls& to) { return to.AddWindow(call.Label(), lines, call.Options()); })));
        });
}

PyObject* DevControlRadioButtons(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlRadioButtons, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            const DevArgs::Creator call(slots, 1, true, kwargs);
            // The whole group gets one id; the label slot carries the text for all its buttons.
            return NewId(RegisterDevButtonGroup(AddTo(
                panel, [&](CDevControls& to) { return to.AddRadioButtons(call.Label(), call.Options()); })));
        });
}

PyObject* DevControlSlider(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlSlider, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            const DevArgs::Creator call(slots, 1, false, kwargs);
            // Kept in a variable because the slider is not registered directly: a record is made
            // around it first, and the id stands for that record.
            CSlider* slider =
                AddTo(panel, [&](CDevControls& to) { return to.AddSlider(call.Label(), call.Options()); });
            return NewId(RegisterDevSlider(NewDevSliderRecord(slider)));
        });
}

PyObject* DevControlCombobox(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlCombobox, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            const DevArgs::Creator call(slots, 1, false, kwargs);
            // Registered under its own kind, ComboBox, so the id is told apart from those of
            // buttons and input boxes.
            return NewId(RegisterDevControl(ObjectKind::ComboBox, AddTo(panel, [&](CDevControls& to) {
                                                return to.AddComboBox(call.Label(), call.Options());
                                            })));
        });
}

// The option Default in the call's options starts the box checked.
PyObject* DevControlCheckbox(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlCheckbox, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // Not const, unlike in the other creators, because a keyword may still be added to its
            // list.
            DevArgs::Creator call(slots, 1, true, kwargs);
            KeywordArgs& keywords = call.keywords;
            // The tests run from cheap to costly: the options text is parsed only if there is any
            // and the list has room for one more node. With a full list Default is passed over and
            // the box is made without it. This must come before call.Options() is handed to the
            // panel.
            if (!keywords.optText.IsEmpty() && keywords.list.count < kKeywordNodeCapacity &&
                CCallOptions(keywords.optText).Reader().GetBool("Default", false))
                keywords.list.Add(kw::Checked(true));
            // A checkbox is registered under the Button kind, the same as DevControlButton uses.
            return NewId(RegisterDevControl(ObjectKind::Button, AddTo(panel, [&](CDevControls& to) {
                                                return to.AddCheckbox(call.Label(), call.Options());
                                            })));
        });
}

PyObject* DevControlSetBgColor(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::DevControlSetBgColor, CDevControls>(args, [](CDevControls& panel,
                                                                                   PyObject** slots) {
        // Slot 1 may hold a pair such as "red,blue" or one colour, with slot 2 as the second; the
        // warnings are given inside.
        const DevArgs::BgColours colours = DevArgs::ReadBgColours(
            slots[1], slots[2], "Dev bgColor was set because the first color was not recognized as a color.");
        const bool showBar = DevArgs::BoolOr(slots[3], true);
        // The first colour decides whether anything is set. The second may be invalid and is
        // passed on as it is, and the result is True in either case, so a script learns of a bad
        // colour from the warning.
        if (colours.first.isValid())
            AddTo(panel,
                  [&](CDevControls& to) { return to.SetBgGradient(colours.first, colours.second, showBar); });
        Py_RETURN_TRUE;
    });
}

PyObject* DevControlSetBgBitmap(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlSetBgBitmap, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // The bar is hidden unless asked for, the opposite of the default in
            // DevControlSetBgColor.
            const bool showBar = DevArgs::BoolOr(slots[2], false);
            // Must outlive the panel call, because the chain passed there points into it.
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            CBitmap bitmap;
            // Leaves before the GUI thread is involved, so a bad image keeps the present
            // background.
            if (!DevArgs::ReadBitmapOrWarn(slots[1], bitmap)) Py_RETURN_FALSE;
            AddTo(panel, [&](CDevControls& to) { return to.SetBgBitmap(bitmap, showBar, keywords.Chain()); });
            Py_RETURN_TRUE;
        });
}

PyObject* DevControlBitmap(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlBitmap, CDevControls>(
        args, [&](CDevControls& panel, PyObject** slots) {
            // Remembers whether a title was given at all: without one the panel gets null, while
            // an empty str is passed on as empty text.
            const OptionalText title = GetPyText(slots[2]);
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            CBitmap bitmap;
            if (!DevArgs::ReadBitmapOrWarn(slots[1], bitmap)) Py_RETURN_FALSE;
            // The picture is not registered, so the script gets True instead of an id and cannot
            // address it later through one.
            AddTo(panel, [&](CDevControls& to) {
                return to.AddBitmap(bitmap, title.present ? title.text.GetText() : nullptr, keywords.Chain());
            });
            Py_RETURN_TRUE;
        });
}

PyObject* DevControlSetNextY(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::DevControlSetNextY, CDevControls>(
        args, [](CDevControls& panel, PyObject** slots) {
            const std::optional<int32_t> y = DevArgs::ReadNextY(slots[1]);
            // The warning has already been given by ReadNextY, and the position stays as it was.
            if (!y) Py_RETURN_FALSE;
            AddTo(panel, [&](CDevControls& to) { return to.SetNextY(*y); });
            Py_RETURN_TRUE;
        });
}

PyObject* DevControlWindowClosed(PyObject*, PyObject* args) {
    return DispatchControlCall<Calls::DevControlWindowClosed, CDevControls>(args, [](CDevControls& panel,
                                                                                     PyObject** slots) {
        // Just a true bool asks for the button; a missing argument or a 1 counts as no.
        const bool addButton = DevArgs::IsTrue(slots[1]);
        // The panel's answer comes from AddTo like the rest, so for a panel already destroyed it
        // is the empty panel that replies.
        return PyBool_FromLong(AddTo(panel, [&](CDevControls& to) { return to.WindowClosed(addButton); }));
    });
}

PyObject* DevControlSetConfig(PyObject*, PyObject* args, PyObject* kwargs) {
    return DispatchControlCall<Calls::DevControlSetConfig, CDevControls>(
        args, [&](CDevControls& panel, PyObject**) {
            // Each setting makes its own trip to the GUI thread and looks the panel up again
            // there, so a window closed midway merely sends the remaining ones to the empty panel.
            // Bad values are warned about one by one, and the result stays True.
            DevArgs::ApplyConfigKeywords(CDevPanelRef(panel), kwargs);
            Py_RETURN_TRUE;
        });
}

}  // namespace

// Functions that take a third kwargs parameter need both KeywordEntry and METH_KEYWORDS; the three
// without it are listed with METH_VARARGS alone. Flag and signature must change together, or
// Python calls the function with the wrong number of arguments.
std::span<const PyMethodDef> DevControlMethodRows() {
    static const PyMethodDef rows[] = {
        {"DevControlButton", KeywordEntry(DevControlButton), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlTextWidget", KeywordEntry(DevControlTextWidget), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlInputBox", KeywordEntry(DevControlInputBox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlWindow", KeywordEntry(DevControlWindow), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlRadioButtons", KeywordEntry(DevControlRadioButtons), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"DevControlSlider", KeywordEntry(DevControlSlider), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlCombobox", KeywordEntry(DevControlCombobox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlCheckbox", KeywordEntry(DevControlCheckbox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlSetBgColor", DevControlSetBgColor, METH_VARARGS, nullptr},
        {"DevControlSetBgBitmap", KeywordEntry(DevControlSetBgBitmap), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlBitmap", KeywordEntry(DevControlBitmap), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevControlSetNextY", DevControlSetNextY, METH_VARARGS, nullptr},
        {"DevControlWindowClosed", DevControlWindowClosed, METH_VARARGS, nullptr},
        {"DevControlSetConfig", KeywordEntry(DevControlSetConfig), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv
