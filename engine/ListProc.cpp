/*
 * Passes a list box's messages through a shared step: the hook stage may settle the result;
 * otherwise WM_DESTROY detaches the control before the closing stage.
 */
#include "engine/ListProc.h"

#include "engine/ControlEventPaths.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

LRESULT ListBoxProc(ControlContext& context, ControlRecord&, HWND, UINT message, WPARAM, LPARAM) {
    if (context.BeginStep(&ControlRecord::CallListBoxMessageHook, kStandardListBox)) return context.result;
    if (message == WM_DESTROY) DetachDestroyedControl(context);
    return context.EndStep(kStandardListBox);
}

}  // namespace Corv
