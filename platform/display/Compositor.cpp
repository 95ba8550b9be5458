#include "platform/display/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Text.h"
#include "platform/display/WindowSurface.h"
#include "platform/user/internal/UserState.h"

namespace Corv::Platform {
namespace {

constexpr uint32_t kDesktopColour = 0x3A6EA5;
constexpr uint32_t kFrameColour = 0xF0F0F0;
constexpr uint32_t kCaptionColour = 0x99B4D1;
constexpr uint32_t kBorderColour = 0x646464;

void FillRect(CPixelImage* image, RECT r, uint32_t colour, const RECT& clip) {
    r.left = std::max({r.left, clip.left, LONG{0}});
    r.top = std::max({r.top, clip.top, LONG{0}});
    r.right = std::min({r.right, clip.right, static_cast<LONG>(image->width)});
    r.bottom = std::min({r.bottom, clip.bottom, static_cast<LONG>(image->height)});
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill_n(&image->pixels[static_cast<size_t>(y) * image->width + r.left],
                    std::max(0L, long{r.right - r.left}), colour);
    }
}

// User lock held. Draws the client area of `w` with (ox, oy) as its origin in the image, clipped.
void DrawClient(CPixelImage* image, CWindowObject& w, int ox, int oy, RECT clip) {
    int width = ClientWidth(w), height = ClientHeight(w);
    clip.left = std::max<LONG>(clip.left, ox);
    clip.top = std::max<LONG>(clip.top, oy);
    clip.right = std::min<LONG>(clip.right, ox + width);
    clip.bottom = std::min<LONG>(clip.bottom, oy + height);
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, image->width);
    clip.bottom = std::min<LONG>(clip.bottom, image->height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    if (w.surface) {
        std::lock_guard guard(w.surface->Lock());
        CWindowSurface& s = *w.surface;
        cairo_surface_flush(s.Surface());
        int sw = std::min(s.Width(), width), sh = std::min(s.Height(), height);
        for (int y = clip.top; y < clip.bottom; ++y) {
            int sy = y - oy;
            if (sy >= sh) break;
            auto* row = reinterpret_cast<const uint32_t*>(s.Bits() + static_cast<size_t>(sy) * s.Stride());
            for (int x = clip.left; x < clip.right; ++x) {
                int sx = x - ox;
                if (sx >= sw) break;
                image->pixels[static_cast<size_t>(y) * image->width + x] = row[sx] & 0xFFFFFF;
            }
        }
    }
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        CWindowObject& child = **it;
        if (!(child.style & WS_VISIBLE)) continue;
        RECT frame{ox + child.rect.left, oy + child.rect.top, ox + child.rect.right, oy + child.rect.bottom};
        RECT client = ClientRectInParent(child);
        if (client.left != child.rect.left || client.top != child.rect.top ||
            client.right != child.rect.right || client.bottom != child.rect.bottom) {
            FillRect(image, frame, kBorderColour, clip);
        }
        DrawClient(image, child, ox + client.left, oy + client.top, clip);
    }
}

void DrawTopLevel(CPixelImage* image, CWindowObject& w, const RECT& area) {
    RECT clip{0, 0, image->width, image->height};
    RECT frame{w.rect.left - area.left, w.rect.top - area.top, w.rect.right - area.left,
               w.rect.bottom - area.top};
    RECT client = ClientRectInParent(w);
    RECT insets = FrameInsetsOf(w);
    if (insets.left || insets.top || insets.right || insets.bottom) {
        FillRect(image, frame, kBorderColour, clip);
        RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
        FillRect(image, inner, kFrameColour, clip);
        if ((w.style & WS_CAPTION) == WS_CAPTION) {
            FillRect(image, RECT{inner.left, inner.top, inner.right, client.top - area.top}, kCaptionColour,
                     clip);
        }
    }
    DrawClient(image, w, client.left - area.left, client.top - area.top, clip);
}

void Allocate(CPixelImage* image, int width, int height, uint32_t colour) {
    image->width = std::max(width, 0);
    image->height = std::max(height, 0);
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, colour);
}

std::string SafeName(const std::wstring& title) {
    std::string name;
    for (char c : WideToUtf8(title)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        name += ok ? c : '_';
        if (name.size() >= 40) break;
    }
    return name.empty() ? "window" : name;
}

}  // namespace

bool ComposeWindow(HWND hwnd, CPixelImage* image) {
    auto w = FindWindowObject(hwnd);
    if (!w || !image) return false;
    std::lock_guard guard(UserLock());
    Allocate(image, ClientWidth(*w), ClientHeight(*w), 0xFFFFFF);
    DrawClient(image, *w, 0, 0, RECT{0, 0, image->width, image->height});
    return true;
}

void ComposeScreen(const RECT& area, CPixelImage* image) {
    Allocate(image, area.right - area.left, area.bottom - area.top, kDesktopColour);
    std::lock_guard guard(UserLock());
    auto& list = UserState().topLevels;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->style & WS_VISIBLE && !((*it)->style & WS_MINIMIZE)) DrawTopLevel(image, **it, area);
    }
}

bool SavePng(const CPixelImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, image.width);
    std::vector<uint8_t> data(static_cast<size_t>(stride) * image.height);
    for (int y = 0; y < image.height; ++y) {
        memcpy(data.data() + static_cast<size_t>(y) * stride,
               &image.pixels[static_cast<size_t>(y) * image.width], static_cast<size_t>(image.width) * 4);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_RGB24,
                                                                   image.width, image.height, stride);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

int WriteSnapshots(const std::string& directory) {
    std::vector<std::pair<HWND, std::wstring>> windows;
    {
        std::lock_guard guard(UserLock());
        auto& list = UserState().topLevels;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->style & WS_VISIBLE && !((*it)->style & WS_MINIMIZE))
                windows.emplace_back((*it)->hwnd, (*it)->text);
        }
    }
    int written = 0;
    for (auto& [hwnd, title] : windows) {
        CPixelImage image;
        if (!ComposeWindow(hwnd, &image)) continue;
        char prefix[16];
        snprintf(prefix, sizeof(prefix), "%02d-", written + 1);
        if (SavePng(image, directory + "/" + prefix + SafeName(title) + ".png")) ++written;
    }
    return written;
}

}  // namespace Corv::Platform
