/*
 * Answers the compositor calls without keeping any state: only the flush does real work, blocking
 * on the process-wide frame clock, while the others check their arguments and report a fixed
 * result.
 */
#include "platform/dwm/Dwm.h"

#include <cstring>

#include "platform/base/BlockingScope.h"
#include "platform/dwm/FrameClock.h"
#include "platform/user/User.h"

using namespace Corv::Platform;

HRESULT DwmFlush() {
    // A wait like any other: the Python module lets other threads run meanwhile.
    CBlockingScope blocking;
    CFrameClock::Instance().WaitForNextFrame();
    return S_OK;
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
    if (!enabled) return E_INVALIDARG;
    *enabled = TRUE;
    return S_OK;
}

HRESULT DwmEnableComposition(UINT action) {
    return action == DWM_EC_DISABLECOMPOSITION || action == DWM_EC_ENABLECOMPOSITION ? S_OK : E_INVALIDARG;
}

HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD, LPCVOID value, DWORD size) {
    if (!IsWindow(hwnd)) return E_HANDLE;
    if (!value || size == 0) return E_INVALIDARG;
    return S_OK;
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD, PVOID value, DWORD size) {
    if (!IsWindow(hwnd)) return E_HANDLE;
    if (!value || size == 0) return E_INVALIDARG;
    // The whole buffer is cleared whatever the attribute, so a BOOL reads as FALSE and a RECT as
    // empty.
    std::memset(value, 0, size);
    return S_OK;
}
