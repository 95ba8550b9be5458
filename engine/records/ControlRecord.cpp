/*
 * Treats the record's owned parts as sets: FreeTexts and UnshareTexts walk the same eight text
 * buffers, so a new buffer belongs in both, and FitKindPart matches the kind blocks to the type.
 */
#include "engine/records/ControlRecord.h"

namespace Corv {

void ControlRecord::FreeTexts() {
    name.Free();
    win.title.Free();
    win.options.Free();
    win.fontText.Free();
    hover.text.Free();
    ctl.text.Free();
    ctl.narrowText.Free();
    ctl.groupName.Free();
}

namespace {

template <typename Part>
void FitPart(CKindPart<Part>& part, bool wanted) {
    if (wanted)
        part.Make();
    else
        part.Reset();
}

}  // namespace

// A type with no block here, such as a list box, ends with all three reset.
void ControlRecord::FitKindPart() {
    FitPart(button, type == kControlButton);
    FitPart(edit, type == kControlEditBox);
    FitPart(slider, type == kControlSlider);
}

void ControlRecord::UnshareTexts() {
    name.Unshare();
    win.title.Unshare();
    win.options.Unshare();
    win.fontText.Unshare();
    hover.text.Unshare();
    ctl.text.UnshareWide();
    ctl.narrowText.Unshare();
    ctl.groupName.Unshare();
}

}  // namespace Corv
