// The table of the standard control classes and their registration.
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/Registration.h"
#include "platform/shared/StandardControls.h"

namespace Corv::Platform {

void RegisterStandardControlClasses() {
    struct Entry {
        LPCWSTR name;
        UINT style;
        WNDPROC proc;
    };
    // Double clicks for the classes that have them on the original platform; the trackbar has
    // none (a superclass adds CS_DBLCLKS when it wants them).
    const Entry classes[] = {
        {L"Button", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ButtonProc},
        {L"Static", CS_DBLCLKS, StaticProc},
        {L"Edit", CS_DBLCLKS, EditProc},
        {L"ListBox", CS_DBLCLKS, ListBoxProc},
        {L"ComboLBox", CS_DBLCLKS | CS_SAVEBITS, ListBoxProc},
        {L"ComboBox", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ComboBoxProc},
        {L"ScrollBar", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ScrollBarProc},
        {L"msctls_trackbar32", CS_HREDRAW | CS_VREDRAW, TrackbarProc},
    };
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    for (const Entry& e : classes) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = e.style;
        wc.lpfnWndProc = e.proc;
        wc.cbWndExtra = kControlExtraBytes;
        wc.hCursor = arrow;
        wc.lpszClassName = e.name;
        RegisterClassExW(&wc);
    }
}

}  // namespace Corv::Platform
