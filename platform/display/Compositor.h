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
// A rectangle of the screen: the desktop colour and the visible top-level windows.
void ComposeScreen(const RECT& area, CPixelImage* image);
bool SavePng(const CPixelImage& image, const std::string& path);
// One PNG per visible top-level window ("NN-title.png"); returns how many were written.
int WriteSnapshots(const std::string& directory);

}  // namespace Corv::Platform
