// The module functions that add controls to the toolkit's own dev-controls panel (made on first
// use), show a bitmap on it and make further panels. Each creator converts its label and options,
// adds the control on the GUI thread, keeps the panel on top and returns the new control's id (0 when
// nothing was made). A slider can bind a Python list to its position (DevRegistration.h).
#include "python/module/PythonApi.h"

#include <cstdio>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "options/KeywordValues.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/WindowCall.h"
#include "python/methods/devcontrols/DevArguments.h"
#include "python/methods/devcontrols/DevPanelAccess.h"
#include "python/methods/devcontrols/DevRegistration.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"
#include "python/module/functions/ModuleFunctions.h"
#include "tools/devpanel/DevControls.h"
#include "window/TextWidget.h"

namespace Corv {

namespace {

// Adds to the toolkit's panel on the GUI thread and brings the panel to the top.
template <class Add>
auto AddShown(Add&& add) {
    // Adding and showing are one job on the GUI thread, so no other panel operation can come
    // between them. When the job cannot run, the caller gets a default result, such as a null
    // pointer, which the Register functions turn into id 0.
    return OnPanelThread([&] {
        // Plain auto holds the result by value, so what is returned does not refer to anything
        // local to the job.
        auto made = add();
        CCorvane::DevShowWindow(true);
        return made;
    });
}

// The value goes to printf unchanged, so the format must match its type: %d for an int32_t, %g for
// a double.
void PrintHeight(const char* format, auto value) {
    std::printf(format, value);
    std::fflush(stdout);
}

// The height of a text row: a whole number as it is, a real one as a single-precision value
// truncated; a negative height or anything else is 0 (the default height).
int32_t TextRowHeight(PyObject* value) {
    int32_t height = 0;
    const PyNumberArg number = ReadNumber(value);
    if (number.IsWhole()) {
        height = number.whole;
        PrintHeight("opHeight = %d\n", height);
    } else if (number.IsReal()) {
        // The printed value is the one before truncation: 20.5 prints as 20.5 and gives a height
        // of 20.
        const float given = NarrowToFloat(number.value);
        PrintHeight("opHeight = %g\n", static_cast<double>(given));
        height = TruncateToInt(given);
    } else {
        std::fputs("no Height found.\n", stdout);
        std::fflush(stdout);
    }
    // Applied after printing, so a height of -5 is printed as -5 and used as 0.
    return height < 0 ? 0 : height;
}

// The pattern the other creators follow: DispatchCall splits the arguments into slots, Creator
// converts them while the interpreter lock is held, AddShown adds the control on the GUI thread,
// and a Register function turns the result into the id that is returned. Creator has to finish its
// conversion before AddShown, because the job runs without the interpreter lock and may not touch
// Python objects.
PyObject* DevButton(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevButton", "([optional] ButtonName,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, true, kwargs);
        // The inner AddShown completes first; registration then runs back on the calling thread
        // with the interpreter lock held, as the registry functions need. The job may use call by
        // reference because this thread waits for it to end.
        return RegisterDevControl(
            ObjectKind::Button, AddShown([&] { return CCorvane::DevButton(call.Label(), call.Options()); }));
    });
}

PyObject* DevCheckbox(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevCheckbox", "([optional] CheckboxName,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, true, kwargs);
        // A check box is registered under the same kind as a button, so its id is looked up in the
        // same way.
        return RegisterDevControl(ObjectKind::Button, AddShown([&] {
                                      return CCorvane::DevCheckbox(call.Label(), call.Options());
                                  }));
    });
}

PyObject* DevCombobox(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevCombobox", "([optional] Text Items,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        // The items text comes from slot 0 and travels through Label(), just as a button's name
        // does.
        const DevArgs::Creator call(slots, 0, false, kwargs);
        return RegisterDevControl(ObjectKind::ComboBox, AddShown([&] {
                                      return CCorvane::DevComboBox(call.Label(), call.Options());
                                  }));
    });
}

PyObject* DevInputBox(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevInputBox", "([optional] title,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, false, kwargs);
        // Traced before the add, so the options text appears even when no input box comes of it.
        Report(kDebugTrace, "opts = %s", call.keywords.optText.GetText());
        return RegisterDevControl(ObjectKind::InputBox, AddShown([&] {
                                      return CCorvane::DevInputBox(call.Label(), call.Options());
                                  }));
    });
}

PyObject* DevRadioButtons(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevRadioButtons", "([optional] RadioButtonNames,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, true, kwargs);
        // The group comes back by value and lives only until the end of this statement, which is
        // why RegisterDevButtonGroup stores a heap copy. A group with no id or no window gives 0.
        return RegisterDevButtonGroup(
            AddShown([&] { return CCorvane::DevRadioButtons(call.Label(), call.Options()); }));
    });
}

// The slider's own keys (posvalue and the event keys) also reach the keyword conversion, which
// does not know them and warns about each; the binding acts on them all the same.
PyObject* DevSlider(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevSlider", "([optional] CheckboxName,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, true, kwargs);
        // The slider must exist before its list is bound, because binding reads its position. With
        // posvalue=[0] and a slider that starts at 5, the list already holds 5.0 when DevSlider
        // returns.
        CSlider* slider = AddShown([&] { return CCorvane::DevSlider(call.Label(), call.Options()); });
        // Null when no slider was made. The two calls below accept that: the first warns about
        // each slider key given, the second returns 0.
        CorvPycorv::stSliderClass_t* record = NewDevSliderRecord(slider);
        // Kept out of the AddShown job because it reads and changes Python objects, which needs
        // the interpreter lock.
        BindSliderKeywords(record, kwargs);
        return RegisterDevSlider(record);
    });
}

PyObject* DevText(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevText", "([optional] RadioButtonNames,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, false, kwargs);
        // Read before the job, since slots[1] is a Python object. Each call prints one line to
        // stdout, either the height or the notice that none was found.
        const int32_t height = TextRowHeight(slots[1]);
        return RegisterDevWindow(
            AddShown([&] { return CCorvane::DevText(height, call.Label(), call.Options()); }));
    });
}

PyObject* DevTextWidget(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevTextWidget", "([optional] RadioButtonNames,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, false, kwargs);
        // Unlike DevText, this takes no height, and the result is registered as a text widget, not
        // as a window.
        return RegisterDevTextWidget(
            AddShown([&] { return CCorvane::DevTextWidget(call.Label(), call.Options()); }));
    });
}

PyObject* DevWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevWindow", "([optional] title,[optional] numlines,[optional] options)",
                                    0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) {
        const DevArgs::Creator call(slots, 0, false, kwargs);
        Report(kDebugTrace, "opts = %s", call.keywords.optText.GetText());
        // A line count that is left out or is not a number becomes 0, and the window is still
        // made.
        const int32_t lines = NumberArgument(slots[1]).value_or(0);
        return RegisterDevWindow(
            AddShown([&] { return CCorvane::DevWindow(call.Label(), lines, call.Options()); }));
    });
}

// A bad bitmap is a warning and False, never an exception.
PyObject* DevBitmap(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevBitmap", "(bitmap,displaybar,opts = None,*args)", 1};
    return DispatchCall(kSpec, args, [&](PyObject** slots, PyObject*&) {
        // Slot 1 is read as the title text. The present flag is kept so that the call below can
        // pass null for no title, which is different from an empty one.
        const OptionalText title = GetPyText(slots[1]);
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        CBitmap bitmap;
        // The warning has been given by the time this returns false, and the panel has not been
        // touched.
        if (!DevArgs::ReadBitmapOrWarn(slots[0], bitmap, DevArgs::WarnLine::Bare)) return false;
        // The job borrows the bitmap, title and keyword chain from this frame, which stays in
        // place while the caller waits. The result of the add is not used: True means that the
        // bitmap could be read.
        OnPanelThread([&] {
            return CCorvane::DevBitmap(bitmap, title.present ? title.text.GetText() : nullptr,
                                       keywords.Chain());
        });
        return true;
    });
}

// Makes a separate panel, so it does not use AddShown, which would bring the toolkit's own panel
// to the top. It shows the new panel itself and registers it as a panel object.
PyObject* NewDevWindow(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "Global::NewDevWindow",
        "Global::NewDevWindow() - Parse returned fail. --> Global::NewDevWindow([optional] options])",
        "([optional] options])", 0};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            // The table is filled from the keyword chain only to find an At position here; the
            // chain itself still goes to the toolkit whole.
            kwTable table;
            kwTable::Fill(keywords.Chain(), table);
            // Null when no At was given, and that selects the call made below. keywords and table
            // must outlive the job that reads through this pointer, which they do because the
            // caller waits for it.
            const auto* at = table.Get<kwValue::IntPair>(kwId::At);
            if (at != nullptr) Report(kDebugTrace, "pLoc = %d,%d", at->x, at->y);
            Report(kDebugTrace, "csOpt = %s", keywords.optText.GetText());
            Report(kDebugTrace, "pLoc = %s", at != nullptr ? "True" : "False");
            CDevControls* panel = OnPanelThread([&] {
                // With At of 100,50 the pair is packed into one value and passed ahead of the
                // chain; without At the toolkit is given no position argument.
                CDevControls* made = at != nullptr
                                         ? CCorvane::NewDevWindow(PackPair(at->x, at->y), keywords.Chain())
                                         : CCorvane::NewDevWindow(keywords.Chain());
                // The toolkit may return no panel. Showing it and its close button belongs to the
                // same job as making it, so the panel is fully set up before a script can get its
                // id.
                if (made != nullptr) {
                    made->Show(true);
                    made->ShowCloseButton(true, false);
                }
                return made;
            });
            // A null panel gives id 0. The Python integer is built here, after the job, because
            // that needs the interpreter lock.
            return PyLong_FromLong(RegisterDevPanel(panel));
        },
        [] { return PyLong_FromLong(0); });
}

}  // namespace

std::span<const PyMethodDef> DevWindowControlRows() {
    // Static because the returned span only points at the rows, and Python keeps using a
    // PyMethodDef for as long as the function made from it exists. The span carries the length, so
    // there is no null row at the end. The functions take three parameters, so each row needs both
    // KeywordEntry and METH_KEYWORDS.
    static const PyMethodDef rows[] = {
        {"DevButton", KeywordEntry(DevButton), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevCheckbox", KeywordEntry(DevCheckbox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevCombobox", KeywordEntry(DevCombobox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevInputBox", KeywordEntry(DevInputBox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevRadioButtons", KeywordEntry(DevRadioButtons), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevSlider", KeywordEntry(DevSlider), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevText", KeywordEntry(DevText), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevTextWidget", KeywordEntry(DevTextWidget), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevWindow", KeywordEntry(DevWindow), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevBitmap", KeywordEntry(DevBitmap), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"NewDevWindow", KeywordEntry(NewDevWindow), METH_VARARGS | METH_KEYWORDS, "--comment--"},
    };
    return rows;
}

}  // namespace Corv
