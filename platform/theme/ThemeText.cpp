/*
 * Draws theme text through the ordinary GDI text calls. Both entry points check the handle and the
 * part, choose a colour and pass it to DrawInColor, which sets it on the device context for one
 * DrawTextW call and then puts the old settings back.
 */
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"
#include "platform/theme/ThemeLook.h"
#include "platform/theme/UxTheme.h"

namespace Corv::Platform {
namespace {

HRESULT DrawInColor(HDC dc, LPCWSTR text, int count, DWORD flags, const RECT& rect, COLORREF color) {
    // Doubles as the check of the device context: on failure nothing has been changed yet.
    COLORREF oldColor = SetTextColor(dc, color);
    if (oldColor == CLR_INVALID) return E_HANDLE;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // DrawTextW takes a writable rectangle, so it works on a copy.
    RECT r = rect;
    DrawTextW(dc, text, count, &r, flags);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    return S_OK;
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD,
                      const RECT* rect) {
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CPartLook look;
    if (!text || !rect || !LookUpPart(part, state, &look)) return E_INVALIDARG;
    return DrawInColor(dc, text, count, flags, *rect, look.text);
}

HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                        LPRECT rect, const DTTOPTS* options) {
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CPartLook look;
    if (!text || !rect || !LookUpPart(part, state, &look)) return E_INVALIDARG;
    // Options may be null, but a structure of another size is refused before its other fields are
    // read.
    if (options && options->dwSize != sizeof(DTTOPTS)) return E_INVALIDARG;
    COLORREF color = (options && (options->dwFlags & DTT_TEXTCOLOR)) ? options->crText : look.text;
    return DrawInColor(dc, text, count, flags, *rect, color);
}
