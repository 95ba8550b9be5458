// Registration of what the dev-controls functions make: each control, window, button group and
// panel is registered under the toolkit's main window with the live token of the object (or of the
// window that owns it), so that its id stops resolving once the engine frees it. Nothing made (the
// static empty control a panel without a window hands out) gives 0: no id stands for a control that
// is not there. Python thread only.
#pragma once

#include "python/module/PythonApi.h"

#include "python/methods/SliderRecord.h"
#include "python/module/ObjectRegistry.h"
#include "toolkit/Corvane.h"

namespace Corv {

class ButtonGroup;
class CDevControls;
class CTextWidget;

// Buttons and check boxes, combo boxes, input boxes (handles with an engine binding).
template <class Control>
int RegisterDevControl(ObjectKind kind, Control* control) {
    if (control == nullptr || !control->Binding().Attached()) return 0;
    return RegisterScriptControl(static_cast<int>(kind), control, CCorvane::GetMainWindow(), true,
                                 control->GetLiveToken());
}

// A child window or text row (kind Window).
int RegisterDevWindow(CWindow* window);
int RegisterDevTextWidget(CTextWidget* widget);
// A heap copy of the group (never freed), alive as long as the panel window that holds it.
int RegisterDevButtonGroup(const ButtonGroup& group);
// A panel (kind DevControls) made by NewDevWindow.
int RegisterDevPanel(CDevControls* panel);

// A new cleared slider record for the slider (never freed, as the registry keeps it); null for a
// slider that was not made.
CorvPycorv::stSliderClass_t* NewDevSliderRecord(CSlider* slider);
int RegisterDevSlider(CorvPycorv::stSliderClass_t* record);

// The dev-window slider's list binding: the keys posvalue, eventfunc, movefunc, eventvalue and
// movevalue of the keyword dictionary, applied to the record (null: the slider was not made, and
// every key is warned about). posvalue takes a list of at least one item, which item 0 then follows
// (it is given the slider's position at once, not a marker value), or None, which unbinds; the
// other keys are accepted and change nothing.
void BindSliderKeywords(CorvPycorv::stSliderClass_t* record, PyObject* kwargs);

}  // namespace Corv
