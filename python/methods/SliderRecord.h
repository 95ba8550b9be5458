// stSliderClass_t: what the registry holds for a slider (kind Slider). Python code holds the id of
// this record, not of the toolkit slider, because a dev-window slider may also bind a Python list
// that receives its position; the record carries that binding next to the slider.
//
// Records are allocated cleared by the slider creators and never freed (registry entries are
// never removed). The registry entry carries the slider's live token, so once the engine has freed
// the slider the id no longer resolves to the record and `slider` is never followed.
#pragma once

#include "python/module/PythonApi.h"

namespace Corv {

class CSlider;

namespace CorvPycorv {

struct stSliderClass_t {
    int execCount = 0;             // 1 while posValue is bound
    PyObject* posValue = nullptr;  // the bound list (strong reference); item 0 gets the position
    bool pending = false;          // write the position at the next event pass even if unmoved
    CSlider* slider = nullptr;
};

}  // namespace CorvPycorv

// Registers a record for slider (a new, cleared record) under the toolkit's main window and
// returns its id; 0 for a null slider.
int RegisterSlider(CSlider* slider);

}  // namespace Corv
