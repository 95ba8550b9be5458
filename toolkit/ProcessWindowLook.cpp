// The process window's look: its bitmaps, places, colours and sizes out of the built-in containers
// "ProcessWindow" and "ProcessOverlay", read once per process and shared by every process window,
// and its help picture, read when help opens.
#include <algorithm>
#include <new>
#include <string>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

const char* const kButtonKeys[] = {"Terminate",       "ShowDebugTop", "ShowDebugBottom", "ShowLinesTop",
                                   "ShowLinesBottom", "HelpTop",      "HelpBottom"};

// Opens a built-in container; false when it is missing or unreadable.
bool OpenContainer(PgrHandle& handle, const char* name) {
    const BuiltinContainer* container = FindBuiltinContainer(name);
    return container != nullptr &&
           handle.Open(container->data, container->hasHeader ? 0 : container->size) == 0;
}

}  // namespace

void CProcessWindow::PrepareLook() {
    try {
        SharedLook();
    } catch (const std::bad_alloc&) {
        // Not read: the first Start tries again.
    }
}

// Read by the first caller while later ones wait; never freed: the toolkit's window thread may
// still paint while the process ends.
const CProcessWindow::Look& CProcessWindow::SharedLook() {
    static const Look kNoLook;
    static const Look* const look = ReadLook();
    return look != nullptr ? *look : kNoLook;
}

CProcessWindow::Look* CProcessWindow::ReadLook() {
    auto* read = new (std::nothrow) Look();
    if (read == nullptr) return nullptr;
    Look& look = *read;
    PgrHandle pgr;
    OpenContainer(pgr, "ProcessWindow");
    look.backdrop = pgr.GetBitmapAlt("Bitmaps:Backdrop");
    look.debugWindow = pgr.GetBitmapAlt("Bitmaps:DebugWindow:Bitmap");
    for (int i = 0; i < kButtonCount; ++i) {
        std::string key = std::string("Buttons:") + kButtonKeys[i];
        ProcessButton& button = look.buttons[i];
        button.normal = pgr.GetBitmapAlt((key + ":Normal").c_str());
        button.pressed = pgr.GetBitmapAlt((key + ":Pressed").c_str());
        PgrPoint at = pgr.GetPoint((key + ":Location").c_str());
        button.location = POINT{at.x, at.y};
        button.show = pgr.GetFlag(false, (key + ":Show").c_str());
    }
    PgrPoint closeBox = pgr.GetPoint("CloseButtonSize");
    look.closeBox = POINT{closeBox.x, closeBox.y};
    look.debugText = pgr.GetColor("Colors:DebugText");
    look.debugBackground = pgr.GetColor("Colors:DebugBg");
    PgrPoint at = pgr.GetPoint("Bitmaps:DebugWindow:WinLoc");
    look.debugWindowAt = POINT{at.x, at.y};
    at = pgr.GetPoint("Bitmaps:DebugWindow:RegionLoc");
    look.regionAt = POINT{at.x, at.y};
    at = pgr.GetPoint("Bitmaps:DebugWindow:RegionSize");
    look.regionSize = POINT{std::max(at.x, 0), std::max(at.y, 0)};
    look.normalHeight = pgr.GetInt("WinSizeNormal");
    look.titleBarHeight = pgr.GetInt("TitleBarHeight");
    look.linePostSpace = pgr.GetInt("LinePostSpace");
    look.lineNumberBackground = pgr.GetColor("Colors:LineNumBg");
    look.lineNumberText = pgr.GetColor("Colors:LineNumFg");
    // The toolkit's mark, drawn over the backdrop's title bar.
    PgrHandle overlay;
    if (OpenContainer(overlay, "ProcessOverlay")) look.overlay = overlay.GetBitmapAlt("Bitmap");

    int width = look.backdrop.width;
    look.collapsed = SIZE{width, look.normalHeight};
    look.expanded = SIZE{width, look.backdrop.height};
    look.titleBar = SIZE{width, look.titleBarHeight};
    return read;
}

bool CProcessWindow::ReadHelpBitmap() {
    if (m_help.pixels == nullptr) {
        PgrHandle pgr;
        if (OpenContainer(pgr, "ProcessWindow")) m_help = pgr.GetBitmapAlt("Bitmaps:Help");
    }
    return m_help.pixels != nullptr && !m_help.isInvalid();
}

}  // namespace Corv
