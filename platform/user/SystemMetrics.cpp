// System metrics and colours: fixed values of the layer, the screen from the desktop model.
#include "platform/display/Desktop.h"
#include "platform/user/User.h"

using namespace Corv::Platform;

namespace {

// Answers metric, colour and double-click queries from constants; only the screen size is looked
// up, through ScreenSize on each GetSystemMetrics call. Nothing here is writable, so the functions
// share no state and need no order of calls.
constexpr UINT kDoubleClickTime = 500;

// The default colours of a current desktop, indexed by COLOR_*.
constexpr COLORREF kColours[] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240),
};

}  // namespace

int GetSystemMetrics(int index) {
    SIZE screen = ScreenSize();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXMAXIMIZED:
            return screen.cx;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CYMAXIMIZED:
            return screen.cy;
        // Only the caption comes off the height, while the full-screen width above is the plain
        // screen width.
        case SM_CYFULLSCREEN:
            return screen.cy - CFrameMetrics::kCaption;
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
        case SM_SWAPBUTTON:
            return 0;
        // One monitor agrees with the virtual screen above, which starts at 0,0 and has the size
        // of the screen; these answers have to change together.
        case SM_CMONITORS:
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return CFrameMetrics::kBorder;
        case SM_CXFIXEDFRAME:
        case SM_CYFIXEDFRAME:
            return CFrameMetrics::kFixedFrame;
        case SM_CXSIZEFRAME:
        case SM_CYSIZEFRAME:
            // The sizing frame is reported in two parts: the 4 taken off here is what
            // SM_CXPADDEDBORDER returns, so a caller adding both gets kSizingFrame back. Change
            // both numbers together.
            return CFrameMetrics::kSizingFrame - 4;
        case SM_CXPADDEDBORDER:
            return 4;
        case SM_CYCAPTION:
        case SM_CYSMCAPTION:
            return CFrameMetrics::kCaption;
        case SM_CYMENU:
            return CFrameMetrics::kMenu;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return CFrameMetrics::kClientEdge;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 17;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 15;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return CFrameMetrics::kCaption;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            // Room for the caption and the frame above and below it, with no client height left.
            return CFrameMetrics::kCaption + 2 * CFrameMetrics::kSizingFrame;
        default:
            // An unknown index gives 0, which is also a real answer for some metrics such as
            // SM_SWAPBUTTON, so a caller can't tell the two apart.
            return 0;
    }
}

DWORD GetSysColor(int index) {
    // The table has 31 entries, so 0 to 30 are valid. Index 31 or -1 gives 0, the same value as
    // black, and sets no error. The bound follows the table's size, but entries must keep their
    // positions.
    if (index < 0 || index >= static_cast<int>(sizeof(kColours) / sizeof(kColours[0]))) return 0;
    return kColours[index];
}

UINT GetDoubleClickTime() {
    // In milliseconds.
    return kDoubleClickTime;
}
