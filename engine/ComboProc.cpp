/*
 * Runs one combo box message: the raw hook first, then on WM_DESTROY the detaching of the record,
 * and last the standard procedure.
 */
#include "engine/ComboProc.h"

#include "engine/ControlEventPaths.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

LRESULT ComboBoxProc(ControlContext& context, ControlRecord&, HWND, UINT message, WPARAM, LPARAM) {
    if (context.BeginStep(&ControlRecord::CallComboBoxMessageHook, kStandardComboBox)) return context.result;
    if (message == WM_DESTROY) DetachDestroyedControl(context);
    return context.EndStep(kStandardComboBox);
}

}  // namespace Corv
