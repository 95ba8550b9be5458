// The namespace-level dev-control functions: each makes sure the singleton's own dev-controls panel
// exists (on the hidden main window) and forwards to it. When the toolkit is not ready or the panel
// cannot be made, the call goes to the static empty panel, which has no window: its operations give
// false, the shared empty controls and an empty button group, which are these functions' not-ready
// results. They run on the caller's thread; the panel hands its window work to the GUI thread. The
// main window's own panels (CCorvane::NewDevWindow) are made here too.
#include "controls/kinds/Button.h"
#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "toolkit/Corvane.h"
#include "toolkit/internal/ReadyMainWindow.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The singleton's panel, made on first use; the static empty panel when it cannot be.
CDevControls& Panel() {
    if (!CCorvane::EnsureDevWindow()) return EmptyDevControls();
    CDevControls* panel = CCorvane::GetStaticCorvane()->devControls;
    return panel != nullptr ? *panel : EmptyDevControls();
}

}  // namespace

bool CCorvane::DevAllowAutoClose(bool allow) {
    return Panel().AllowAutoClose(allow);
}

bool CCorvane::DevShowCloseButton(bool show, bool create) {
    return Panel().ShowCloseButton(show, create);
}

bool CCorvane::DevAutoClose(bool on) {
    return Panel().SetAutoClose(on);
}

bool CCorvane::DevBitmap(const CBitmap& bitmap, const char* title, const ckw& options) {
    return Panel().AddBitmap(bitmap, title, options);
}

CButton* CCorvane::DevButton(const char* label, const ckw& options) {
    return Panel().AddButton(label, options);
}

CButton* CCorvane::DevCheckbox(const char* label, const ckw& options) {
    return Panel().AddCheckbox(label, options);
}

CComboBox* CCorvane::DevComboBox(const char* items, const ckw& options) {
    return Panel().AddComboBox(items, options);
}

CEditBox* CCorvane::DevInputBox(const char* label, const ckw& options) {
    return Panel().AddInputBox(label, options);
}

ButtonGroup CCorvane::DevRadioButtons(const char* items, const ckw& options) {
    return Panel().AddRadioButtons(items, options);
}

CSlider* CCorvane::DevSlider(const char* label, const ckw& options) {
    return Panel().AddSlider(label, options);
}

CWindow* CCorvane::DevText(int32_t mode, const char* text, const ckw& options) {
    return Panel().AddText(mode, text, options);
}

CTextWidget* CCorvane::DevTextWidget(const char* text, int32_t mode, const ckw& options) {
    return Panel().AddTextWidgetEx(text, mode, options);
}

CWindow* CCorvane::DevWindow(const char* title, int32_t mode, const ckw& options) {
    return Panel().AddWindow(title, mode, options);
}

bool CCorvane::DevSetBgBitmap(const CBitmap& bitmap, bool flag, const ckw& options) {
    return Panel().SetBgBitmap(bitmap, flag, options);
}

bool CCorvane::DevSetBgColorText(const char* colour, const char* secondColour, bool flag) {
    return Panel().SetBgColorByName(colour, secondColour, flag);
}

bool CCorvane::DevSetBgColor(const RgbColor& colour, bool flag) {
    return Panel().SetBgColor(colour, flag);
}

bool CCorvane::DevSetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool flag) {
    return Panel().SetBgGradient(colour1, colour2, flag);
}

bool CCorvane::DevSetLocation(int32_t x, int32_t y) {
    return Panel().SetLocation(x, y);
}

bool CCorvane::DevSetNextY(int32_t y) {
    return Panel().SetNextY(y);
}

bool CCorvane::DevShowWindow(bool on) {
    return Panel().SetTopmost(on);
}

// Asks about the panel without making one: a program that never added a dev control has no panel
// to have closed.
bool CCorvane::DevWindowClosed(bool showCloseButton) {
    CCorvane* corvane = Current();
    if (corvane == nullptr || !IsReady() || corvane->devControls == nullptr) return false;
    if (showCloseButton)
        DevShowCloseButton(true, true);
    else if (!corvane->devControls->CloseShown())
        DevShowCloseButton(true, false);
    return corvane->devControls->WindowClosed(false);
}

CDevControls* CCorvane::NewDevWindow(const ckw& options) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->NewDevWindow(-1, -1, options) : &EmptyDevControls();
}

CDevControls* CCorvane::NewDevWindow(PackedPair position, const ckw& options) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->NewDevWindow(PackedLow(position), PackedHigh(position), options)
                           : &EmptyDevControls();
}

}  // namespace Corv
