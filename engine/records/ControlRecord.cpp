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

void UnshareNarrow(CTextBuffer& buffer) {
    buffer.Unshare();
}

void UnshareWide(CTextBuffer& buffer) {
    if (buffer.text == nullptr) return;
    const wchar_t* shared = buffer.GetWideText();
    buffer.Clear();
    buffer.AssignWide(shared);
}

}  // namespace

void ControlRecord::UnshareTexts() {
    UnshareNarrow(name);
    UnshareNarrow(win.title);
    UnshareNarrow(win.options);
    UnshareNarrow(win.fontText);
    UnshareNarrow(hover.text);
    UnshareWide(ctl.text);
    UnshareNarrow(ctl.narrowText);
    UnshareNarrow(ctl.groupName);
}

}  // namespace Corv
