/*
 * Gives script ids to what the dev panel functions made, and ties a Python list to a slider's
 * position. Each Register function first refuses an object that was not made, with 0, and only
 * then hands it to the registry under the main window. A slider goes through three calls in order:
 * NewDevSliderRecord, BindSliderKeywords, RegisterDevSlider; the last two accept the null record
 * that the first returns for a slider that was not made. The binding lives in the record: posValue
 * owns a reference to the list, and SetSliderBound is called only when the record changes between
 * unbound and bound.
 */
#include "python/methods/devcontrols/DevRegistration.h"

#include <cstdio>
#include <new>

#include "controls/kinds/Button.h"
#include "controls/kinds/Slider.h"
#include "python/methods/devcontrols/DevArguments.h"
#include "python/module/BoundSliders.h"
#include "python/module/DebugOutput.h"
#include "python/module/InterpreterLock.h"
#include "python/module/OptionText.h"
#include "tools/devpanel/DevControls.h"
#include "window/TextWidget.h"
#include "window/Window.h"

namespace Corv {

using CorvPycorv::stSliderClass_t;

namespace {

CWindow* MainWindow() {
    return CCorvane::GetMainWindow();
}

// The static empty window is a real object, so a null test alone would let it through; it is told
// apart by its address. The null test comes first because GetWindowData is called through the
// pointer.
bool Made(const CWindow* window) {
    return window != nullptr && window != &EmptyWindow() && window->GetWindowData() != nullptr;
}

// The order is fixed: PosValue receives a key's index here, binds for 0 and looks up 1 to 4 in
// kFound. A key added or moved here needs the same change there.
const char* const kSliderKeys[] = {"posvalue", "eventfunc", "movefunc", "eventvalue", "movevalue", nullptr};

void PrintLine(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The format must hold exactly one %s, for the key. snprintf cuts the finished text at 599
// characters, so a very long key cannot overrun the buffer.
void WarnKey(const char* format, const char* key) {
    char text[600];
    std::snprintf(text, sizeof text, format, key);
    DevArgs::Warn(kDebugError, text);
}

// posvalue: a list of at least one item binds it, None unbinds; anything else leaves the binding.
void BindPosValue(stSliderClass_t& record, const char* key, PyObject* value) {
    const bool unbind = value == Py_None;
    if (unbind) {
        PrintLine("Found none type\n");
    } else if (!PyList_Check(value)) {
        WarnKey("Keyword \"%s\" requires a list with at least one value. or NoneType to disable reference.",
                key);
        return;
    } else if (PyList_GET_SIZE(value) == 0) {
        WarnKey("Keyword \"%s\": list was found but it does not contain any items.  One item is required.",
                key);
        return;
    }
    // Remembered before Py_CLEAR empties the field, since the steps below need to know whether
    // this is a first binding, a replacement or an unbinding.
    const bool held = record.posValue != nullptr;
    if (held) {
        Report(kDebugTrace, "PosValue: Found previous exec value");
        // Py_CLEAR nulls the field before it drops the reference, so code that runs as the old
        // list dies does not find it in the record.
        Py_CLEAR(record.posValue);
    }
    if (unbind) {
        Report(kDebugTrace, "PosValue: None Type Found");
        // None on a slider with no list changes nothing; SetSliderBound(false) is called only to
        // undo an earlier SetSliderBound(true).
        if (held) SetSliderBound(record, false);
        return;
    }
    Report(kDebugTrace, "PosValue: Value Found");
    // Item 0 holds the slider's position from the start, not a marker value: the next event pass
    // writes it only once the slider moves, and a program that reads (or draws with) the list
    // before that gets the position the slider starts at.
    const int32_t position = Unlocked([&] { return record.slider->GetPos(); });
    // PyList_SetItem takes over the reference to the new float and releases the old item, so
    // nothing is left to release here. A slider at 5 puts 5.0 in item 0.
    if (PyObject* start = PyFloat_FromDouble(position)) PyList_SetItem(value, 0, start);
    // The keyword dictionary only lends the list for the length of the call, while the record
    // outlives it, so the record takes a reference of its own.
    Py_INCREF(value);
    record.posValue = value;
    // Replacing one list with another skips this: the slider already counts as bound. For a first
    // list the call comes after posValue is set, so a record is never announced as bound without
    // its list.
    if (!held) {
        Report(kDebugTrace, "PosValue: increasing exec count");
        SetSliderBound(record, true);
    }
}

void PosValue(stSliderClass_t* record, int index, const char* key, PyObject* value) {
    if (record == nullptr) {
        WarnKey("Keyword \"%s\": Control Block not found.  Internal Pycorv error.", key);
        return;
    }
    static const char* const kFound[] = {nullptr, "Found Event Func", "Found Move Func", "Found Event Value",
                                         "Found Move Value"};
    if (index >= 1 && index <= 4) {
        Report(kDebugTrace, "%s", kFound[index]);
        return;
    }
    BindPosValue(*record, key, value);
    Report(kDebugTrace, "Found Pos Value -- type = %s", Py_TYPE(value)->tp_name);
}

}  // namespace

int RegisterDevWindow(CWindow* window) {
    return Made(window) ? RegisterWindow(window, MainWindow(), true) : 0;
}

int RegisterDevTextWidget(CTextWidget* widget) {
    if (widget == nullptr || !widget->IsBound() || !Made(widget)) return 0;
    return RegisterScriptControl(static_cast<int>(ObjectKind::TextWidget), widget, MainWindow(), true,
                                 widget->GetLiveToken());
}

int RegisterDevButtonGroup(const ButtonGroup& group) {
    if (group.GetGroupId() == 0 || !Made(group.GetWindow())) return 0;
    // Copied only after the checks, so a refused group allocates nothing. The caller's group may
    // be a temporary, as it is in DevRadioButtons, and its address could not be registered.
    auto* copy = new ButtonGroup(group);
    return RegisterScriptControl(static_cast<int>(ObjectKind::ButtonGroup), copy, MainWindow(), true,
                                 group.GetWindow()->GetLiveToken());
}

int RegisterDevPanel(CDevControls* panel) {
    CWindow* window = panel != nullptr ? panel->GetWindow() : nullptr;
    // Covers a null panel too, since window is then null; past this line both pointers can be
    // used.
    if (!Made(window)) return 0;
    // The panel is deleted with its window: the window's token says whether it still exists.
    return RegisterScriptControl(static_cast<int>(ObjectKind::DevControls), panel, MainWindow(), false,
                                 window->GetLiveToken());
}

stSliderClass_t* NewDevSliderRecord(CSlider* slider) {
    if (slider == nullptr || !slider->IsAttached()) return nullptr;
    // The empty braces zero the record. BindPosValue depends on that: a null posValue is how it
    // knows that no list is held yet.
    auto* record = new stSliderClass_t{};
    record->slider = slider;
    return record;
}

int RegisterDevSlider(stSliderClass_t* record) {
    if (record == nullptr) return 0;
    return RegisterScriptControl(static_cast<int>(ObjectKind::Slider), record, MainWindow(), true,
                                 record->slider->GetLiveToken());
}

void BindSliderKeywords(stSliderClass_t* record, PyObject* kwargs) {
    ForEachKeyword(kwargs, kSliderKeys, [record](int index, const char* key, PyObject* value) {
        PosValue(record, index, key, value);
    });
}

}  // namespace Corv
