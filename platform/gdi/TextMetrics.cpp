/*
 * Copies the metrics of the DC's selected font to the caller. The "A" call fetches the wide
 * structure and transfers it field by field, narrowing the character codes to bytes.
 */
#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextDc.h"

using namespace Corv::Platform;

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    if (!metrics) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    *metrics = tdc.font->Metrics();
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
    // Filled first as an intermediate, so the caller's structure stays untouched when the call
    // fails.
    TEXTMETRICW wide;
    if (!metrics || !GetTextMetricsW(dc, &wide)) {
        // Only the null pointer needs an error code here; otherwise GetTextMetricsW has already
        // set one, which must not be replaced.
        if (!metrics) SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    metrics->tmHeight = wide.tmHeight;
    metrics->tmAscent = wide.tmAscent;
    metrics->tmDescent = wide.tmDescent;
    metrics->tmInternalLeading = wide.tmInternalLeading;
    metrics->tmExternalLeading = wide.tmExternalLeading;
    metrics->tmAveCharWidth = wide.tmAveCharWidth;
    metrics->tmMaxCharWidth = wide.tmMaxCharWidth;
    metrics->tmWeight = wide.tmWeight;
    metrics->tmOverhang = wide.tmOverhang;
    metrics->tmDigitizedAspectX = wide.tmDigitizedAspectX;
    metrics->tmDigitizedAspectY = wide.tmDigitizedAspectY;
    // Codes above 255 are capped rather than truncated: 0x2022 becomes 0xFF, where a bare cast
    // would give 0x22, an unrelated character.
    metrics->tmFirstChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmFirstChar, 0xFF));
    // Fixed at the top of the byte range, whatever the wide value is.
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmDefaultChar, 0xFF));
    metrics->tmBreakChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmBreakChar, 0xFF));
    metrics->tmItalic = wide.tmItalic;
    metrics->tmUnderlined = wide.tmUnderlined;
    metrics->tmStruckOut = wide.tmStruckOut;
    metrics->tmPitchAndFamily = wide.tmPitchAndFamily;
    metrics->tmCharSet = wide.tmCharSet;
    return TRUE;
}
