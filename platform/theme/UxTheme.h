// Visual styles (uxTheme) for the standard button parts, drawn by the layer's own flat theme: push
// buttons, radio buttons and check boxes in their states, and text in the theme's colours.
//
// Only the "Button" class has a theme. Sizes are those of a 96-dpi screen: the check-box and
// radio glyphs are 13 x 13 pixels, drawn at the left of the given rectangle and centred
// vertically; a push button fills its rectangle.
#pragma once

#include "platform/base/Types.h"

#define BP_PUSHBUTTON 1
#define BP_RADIOBUTTON 2
#define BP_CHECKBOX 3

#define PBS_NORMAL 1
#define PBS_HOT 2
#define PBS_PRESSED 3
#define PBS_DISABLED 4
#define PBS_DEFAULTED 5

#define RBS_UNCHECKEDNORMAL 1
#define RBS_UNCHECKEDHOT 2
#define RBS_UNCHECKEDPRESSED 3
#define RBS_UNCHECKEDDISABLED 4
#define RBS_CHECKEDNORMAL 5
#define RBS_CHECKEDHOT 6
#define RBS_CHECKEDPRESSED 7
#define RBS_CHECKEDDISABLED 8

#define CBS_UNCHECKEDNORMAL 1
#define CBS_UNCHECKEDHOT 2
#define CBS_UNCHECKEDPRESSED 3
#define CBS_UNCHECKEDDISABLED 4
#define CBS_CHECKEDNORMAL 5
#define CBS_CHECKEDHOT 6
#define CBS_CHECKEDPRESSED 7
#define CBS_CHECKEDDISABLED 8

// Integer metrics answered by GetThemeMetric.
#define TMT_BORDERSIZE 2403
#define TMT_WIDTH 2416
#define TMT_HEIGHT 2417

#define E_PROP_ID_UNSUPPORTED (static_cast<HRESULT>(0x80070490u))

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

using DTT_CALLBACK_PROC = int (*)(HDC dc, LPWSTR text, int count, LPRECT rect, UINT flags, LPARAM param);

#define DTT_TEXTCOLOR (1u << 0)
#define DTT_BORDERCOLOR (1u << 1)
#define DTT_SHADOWCOLOR (1u << 2)
#define DTT_SHADOWTYPE (1u << 3)
#define DTT_SHADOWOFFSET (1u << 4)
#define DTT_BORDERSIZE (1u << 5)
#define DTT_FONTPROP (1u << 6)
#define DTT_COLORPROP (1u << 7)
#define DTT_STATEID (1u << 8)
#define DTT_CALCRECT (1u << 9)
#define DTT_APPLYOVERLAY (1u << 10)
#define DTT_GLOWSIZE (1u << 11)
#define DTT_CALLBACK (1u << 12)
#define DTT_COMPOSITED (1u << 13)

// Of the options only the text colour (DTT_TEXTCOLOR) is honoured; the rest are accepted.
struct DTTOPTS {
    DWORD dwSize;
    DWORD dwFlags;
    COLORREF crText;
    COLORREF crBorder;
    COLORREF crShadow;
    int iTextShadowType;
    POINT ptShadowOffset;
    int iBorderSize;
    int iFontPropId;
    int iColorPropId;
    int iStateId;
    BOOL fApplyOverlay;
    int iGlowSize;
    DTT_CALLBACK_PROC pfnDrawTextCallback;
    LPARAM lParam;
};

// Null (last error E_PROP_ID_UNSUPPORTED) unless the list (classes separated by ';') names
// "Button". `hwnd` may be null.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// Draws the part in the DC, through its clip region and the optional clip rectangle.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
// DrawTextW in the state's text colour (grey when disabled), with a transparent background; the
// DC's colours and background mode are left as they were.
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                      DWORD flags2, const RECT* rect);
HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                        LPRECT rect, const DTTOPTS* options);
HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int property, int* value);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, LPCRECT rect, THEMESIZE size, SIZE* out);
