// The desktop model: the size of the virtual screen and the fixed metrics of window frames.
//
// The screen is 1920 x 1080 unless CORV_SCREEN=WxH says otherwise (read once); the test driver may
// change it. Frames are drawn by the layer (or the display), so their sizes are constants of the
// layer, and for every window: window rect - client rect == the insets of FrameInsets.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CFrameMetrics {
    static constexpr int kBorder = 1;          // WS_BORDER alone
    static constexpr int kFixedFrame = 3;      // WS_DLGFRAME / WS_CAPTION without WS_THICKFRAME
    static constexpr int kSizingFrame = 8;     // WS_THICKFRAME (sizing border with its padding)
    static constexpr int kCaption = 23;        // caption bar height
    static constexpr int kMenu = 20;           // one menu bar line
    static constexpr int kClientEdge = 2;      // WS_EX_CLIENTEDGE
    static constexpr int kStaticEdge = 1;      // WS_EX_STATICEDGE
    static constexpr int kCaptionButton = 28;  // width of a caption button (close, maximise, minimise)
};

// Where the parts of a window's frame lie, in the coordinates of its window rectangle. Empty
// rectangles for the parts a window does not have. Hit testing and drawing both use it.
struct CFrameLayout {
    RECT caption{};   // the caption bar, buttons and icon included
    RECT title{};     // the caption between the icon and the buttons
    RECT icon{};      // the system-menu button at the caption's left
    RECT closeBox{};  // at the caption's right, then the maximise and minimise boxes
    RECT maximizeBox{};
    RECT minimizeBox{};
    RECT menuBar{};
};

SIZE ScreenSize();
void SetScreenSize(int width, int height);

// The frame around a window's client area: left, top, right and bottom widths.
RECT FrameInsets(DWORD style, bool menu, DWORD exStyle);
CFrameLayout FrameLayout(DWORD style, bool menu, DWORD exStyle, const RECT& window);

}  // namespace Corv::Platform
