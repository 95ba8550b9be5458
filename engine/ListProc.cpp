#include "engine/ListProc.h"

#include "engine/ControlEventPaths.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

LRESULT ListBoxProc(ControlContext& context, ControlRecord& record, HWND, UINT message, WPARAM wParam,
                    LPARAM lParam) {
    record.PrepareControlHandler();
    int hook = 0;
    if (!context.internalCall) {
        LRESULT hookResult = 0;
        hook = record.CallListBoxMessageHook(message, wParam, lParam, &hookResult);
        if (hook == 2) return context.CallStandard(kStandardListBox);
        if (hook == 1) return hookResult;
    }
    if (message == WM_DESTROY) DetachDestroyedControl(context);
    if (!context.internalCall && hook == kHandlerCallAgain && message != WM_DESTROY &&
        message != WM_NCDESTROY) {
        LRESULT ignored = 0;
        record.CallListBoxMessageHook(message, wParam, lParam, &ignored);
    }
    context.internalCall = false;
    return context.CallStandard(kStandardListBox);
}

}  // namespace Corv
