// The compositor: images of windows as a person would see them, for snapshots, screen reads and
// the test driver. Children are drawn over their parents (clipped to the parent's client area),
// top-level windows bottom to top with flat frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CPixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// The client area of a window with its visible children; false for a bad handle.
bool ComposeWindow(HWND hwnd, CPixelImage* image);
// The same with the window's menu bar, when it has one, above the client area (snapshots).
bool ComposeSnapshot(HWND hwnd, CPixelImage* image);
// A rectangle of it (client coordinates; what lies outside the client area is white).
bool ComposeWindowArea(HWND hwnd, const RECT& area, CPixelImage* image);
// The whole window rectangle: frame, client area and children (no layered blending).
bool ComposeWholeWindow(HWND hwnd, CPixelImage* image);

// The strip a display shows over a top-level window's client area (a display draws no frame of
// ours): with `button`, the system-menu button at its left (a square of the strip's height), then
// the items of the window's menu bar, each of which `items` gets with its place along the strip.
struct CMenuStripItem {
    int index = 0;  // in the menu
    LONG left = 0;
    LONG right = 0;
};
constexpr int kMenuStripHeight = 20;  // one menu bar line (CFrameMetrics::kMenu)
bool ComposeMenuStrip(HWND hwnd, int width, bool button, CPixelImage* image,
                      std::vector<CMenuStripItem>* items);

// One item of an open menu (a drop-down of the menu bar or the system menu) as a display draws it.
struct CMenuPopupItem {
    std::wstring label;     // "&" marks dropped
    std::wstring shortcut;  // the text after a tab
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool popup = false;
    UINT_PTR id = 0;
    HMENU submenu = nullptr;
};
// Draws an open menu at its own size, `highlight` (an index, or -1) in the selection colour;
// `tops` gets each item's top followed by the menu's bottom.
void ComposeMenuPopup(const std::vector<CMenuPopupItem>& items, int highlight, CPixelImage* image,
                      std::vector<int>* tops);
// A rectangle of the screen: the desktop colour and the visible top-level windows.
void ComposeScreen(const RECT& area, CPixelImage* image);
bool SavePng(const CPixelImage& image, const std::string& path);

}  // namespace Corv::Platform
