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
