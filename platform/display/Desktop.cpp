/*
 * Holds the process-wide size of the virtual screen and works out window frames from style bits
 * and a menu flag. The size is one shared atomic value, initialised on first use and replaceable
 * afterwards. FrameLayout takes its border from FrameInsets, so the parts it places fill exactly
 * the space the insets reserve.
 */
#include "platform/display/Desktop.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/user/Messages.h"

namespace Corv::Platform {
namespace {

// Width sits in the high 32 bits and height in the low 32, so one load or store moves both and a
// reader never pairs an old width with a new height.
std::atomic<uint64_t>& Packed() {
    static std::atomic<uint64_t> packed = [] {
        int width = 1920, height = 1080;
        if (const char* value = getenv("CORV_SCREEN")) {
            int w = 0, h = 0;
            // Both numbers must pass, or both defaults stay: "800x0" gives 1920 x 1080.
            if (sscanf(value, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 32767 && h <= 32767) {
                width = w;
                height = h;
            }
        }
        return (static_cast<uint64_t>(width) << 32) | static_cast<uint32_t>(height);
    }();
    return packed;
}

}  // namespace

SIZE ScreenSize() {
    uint64_t packed = Packed().load(std::memory_order_relaxed);
    return SIZE{static_cast<LONG>(packed >> 32), static_cast<LONG>(packed & 0xffffffff)};
}

void SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Packed().store((static_cast<uint64_t>(width) << 32) | static_cast<uint32_t>(height),
                   std::memory_order_relaxed);
}

RECT FrameInsets(DWORD style, bool menu, DWORD exStyle) {
    int border = 0;
    // The widest frame wins, since styles combine; the edge styles below then add to it.
    if (style & WS_THICKFRAME) {
        border = CFrameMetrics::kSizingFrame;
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        border = CFrameMetrics::kFixedFrame;
    } else if (style & WS_BORDER) {
        border = CFrameMetrics::kBorder;
    }
    if (exStyle & WS_EX_CLIENTEDGE) border += CFrameMetrics::kClientEdge;
    if (exStyle & WS_EX_STATICEDGE) border += CFrameMetrics::kStaticEdge;
    int top = border;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a plain nonzero test would give
    // bordered windows a caption. Sizing frame, caption and menu make top 8 + 23 + 20 = 51.
    if ((style & WS_CAPTION) == WS_CAPTION) top += CFrameMetrics::kCaption;
    if (menu) top += CFrameMetrics::kMenu;
    return RECT{border, top, border, border};
}

CFrameLayout FrameLayout(DWORD style, bool menu, DWORD exStyle, const RECT& window) {
    CFrameLayout layout;
    RECT insets = FrameInsets(style, menu, exStyle);
    LONG width = window.right - window.left;
    LONG border = insets.left;
    LONG below = border;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        layout.caption = RECT{border, border, width - border, border + CFrameMetrics::kCaption};
        layout.title = layout.caption;
        below = layout.caption.bottom;
        if (style & WS_SYSMENU) {
            const RECT& c = layout.caption;
            const LONG button = CFrameMetrics::kCaptionButton;
            layout.closeBox = RECT{c.right - button, c.top, c.right, c.bottom};
            layout.title.right = layout.closeBox.left;
            bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
            // Either style reserves both slots. At width 800 with a sizing frame, close starts at
            // 764, maximise at 736, minimise at 708.
            if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
                layout.maximizeBox = RECT{c.right - 2 * button, c.top, c.right - button, c.bottom};
                layout.minimizeBox = RECT{c.right - 3 * button, c.top, c.right - 2 * button, c.bottom};
                layout.title.right = layout.minimizeBox.left;
            }
            if (!tool && !(exStyle & WS_EX_DLGMODALFRAME)) {
                layout.icon = RECT{c.left, c.top, c.left + CFrameMetrics::kCaption, c.bottom};
                layout.title.left = layout.icon.right;
            }
        }
    }
    if (menu) layout.menuBar = RECT{border, below, width - border, below + CFrameMetrics::kMenu};
    return layout;
}

}  // namespace Corv::Platform
