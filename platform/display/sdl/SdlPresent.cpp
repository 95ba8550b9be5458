// Presenting: the pixels of a display window that changed since it was last presented go to the
// display, and nothing else. Display thread.
#include "platform/display/sdl/SdlBackend.h"

#include <algorithm>

#include "platform/display/Compositor.h"
#include "platform/display/WindowSurface.h"
#include "platform/display/sdl/ChangedRects.h"
#include "platform/shared/MenuTracking.h"

namespace Corv::Platform {
namespace {

// When the two don't meet, the result has its edges crossed (left beyond right or top beyond
// bottom), so callers must test it with Empty before using its width or height.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// The smallest box around both. An empty side is left out, or the zero rectangle PresentOne starts
// from would pull the box to the origin: {} with {50,40,80,60} gives {50,40,80,60}, not
// {0,0,80,60}.
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The rows are packed, so the stride is the width. The view only points into the image, which must
// outlive it.
CPixelView ViewOf(CPixelImage& image) {
    return CPixelView{image.pixels.data(), image.width, image.width, image.height};
}

}  // namespace

// Two passes, because a window composed from the screen must know whether another window changed
// in this round. PresentOne leaves that answer in lastPresent.rects.
void CSdlBackend::Present() {
    // Software-composed layered windows show what lies below them: they follow any change.
    bool changed = false;
    for (const CWantedWindow& wanted : m_wanted) {
        auto it = m_shown.find(wanted.hwnd);
        if (it == m_shown.end() || it->second.from == ComposeFrom::Screen) continue;
        PresentOne(it->second, wanted, false);
        changed = changed || it->second.lastPresent.rects > 0;
    }
    for (const CWantedWindow& wanted : m_wanted) {
        auto it = m_shown.find(wanted.hwnd);
        if (it != m_shown.end() && it->second.from == ComposeFrom::Screen)
            PresentOne(it->second, wanted, changed);
    }
    m_popups.Present();
}

void CSdlBackend::PresentOne(CShownWindow& shown, const CWantedWindow& wanted, bool screenChanged) {
    // Cleared ahead of the early returns: Present reads it after the call, and a minimized window
    // must not report its previous change again.
    shown.lastPresent = CPresentStats{};
    if (shown.minimized) return;
    int64_t start = SdlNowUs();
    SDL_Surface* target = SDL_GetWindowSurface(shown.window);
    if (!target) return;
    // SDL replaces the surface after a resize, and the new one doesn't hold the pixels last
    // presented, so there is nothing to compare with.
    if (target != shown.target) {
        shown.target = target;
        shown.copyAll = true;
    }
    bool xrgb = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                target->format->Gmask == 0xFF00 && target->format->Bmask == 0xFF;
    if (!xrgb) shown.copyAll = true;  // compared in no other layout: converted whole
    CPixelView view{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
    std::vector<uint8_t> converted;
    if (!xrgb) {
        // This buffer starts out zeroed on each call and is converted as a whole below, so a
        // partial copy would blank the rest of the window.
        converted.resize(static_cast<size_t>(target->w) * target->h * 4);
        view = CPixelView{reinterpret_cast<uint32_t*>(converted.data()), target->w, target->w, target->h};
    }
    // A child moved or hidden uncovers pixels that no surface marks, so a new layout digest has
    // the whole area composed again. Unlike copyAll, it is not passed on to CopyChanged.
    bool layoutChanged = shown.layout != wanted.layout;
    shown.layout = wanted.layout;
    bool all = shown.copyAll || layoutChanged;
    // What was marked: the window's surface and its children's, in client coordinates.
    RECT marked{};
    bool own = wanted.surface && wanted.surface->TakeDirty(&marked);
    for (const CChildLayer& child : wanted.children) {
        RECT r;
        if (!child.surface->TakeDirty(&r)) continue;
        // Marks are cut to the child's client size, then moved to its place. In a child spanning
        // 50 to 250, a mark from 20 to 300 becomes 70 to 250; one from 220 to 300 becomes 250 to
        // 250, which Union drops.
        RECT moved{child.client.left + std::min(r.left, child.client.right - child.client.left),
                   child.client.top + std::min(r.top, child.client.bottom - child.client.top),
                   child.client.left + std::min(r.right, child.client.right - child.client.left),
                   child.client.top + std::min(r.bottom, child.client.bottom - child.client.top)};
        marked = Union(marked, moved);
    }
    std::vector<CChangedRect> changed;
    RECT client{0, 0, shown.size.cx, shown.size.cy - shown.strip};
    // The mode is read from the shown window, not the wanted one: Create may have turned Screen
    // into Whole.
    switch (shown.from) {
        case ComposeFrom::Client: {
            // The strip lights the bar item whose menu is open: it follows the open menus too.
            const uint64_t menus = shown.strip > 0 ? OpenMenus().version : 0;
            if (shown.strip > 0 && (own || all || menus != shown.stripMenus)) {
                shown.stripMenus = menus;
                CPixelImage strip;
                // This also refreshes stripItems, by which StripHitAt finds the item pressed and
                // FollowMenus places the menus.
                if (ComposeMenuStrip(shown.hwnd, shown.size.cx, shown.button, &strip, &shown.stripItems))
                    CopyChanged(ViewOf(strip), view, 0, 0, shown.copyAll, &changed);
            }
            RECT area = all ? client : Intersect(marked, client);
            if (Empty(area)) break;
            if (wanted.children.empty() && wanted.surface) {
                // Without children the surface is copied straight from its own memory, so the lock
                // is held until CopyChanged is done.
                std::lock_guard guard(wanted.surface->Lock());
                CWindowSurface& s = *wanted.surface;
                // The surface may be smaller than the client area; cutting to it keeps the copy
                // inside its pixels.
                area = Intersect(area, RECT{0, 0, s.Width(), s.Height()});
                if (Empty(area)) break;
                // The stride is in bytes, the pointer in pixels: with a stride of 3200, top 10 and
                // left 5 start at pixel 10 * 800 + 5 = 8005.
                auto* bits = reinterpret_cast<uint32_t*>(s.Bits()) +
                             static_cast<size_t>(area.top) * (s.Stride() / 4) + area.left;
                CPixelView from{bits, s.Stride() / 4, area.right - area.left, area.bottom - area.top};
                CopyChanged(from, view, area.left, area.top + shown.strip, shown.copyAll, &changed);
            } else {
                CPixelImage image;
                if (ComposeWindowArea(shown.hwnd, area, &image))
                    CopyChanged(ViewOf(image), view, area.left, area.top + shown.strip, shown.copyAll,
                                &changed);
            }
            break;
        }
        case ComposeFrom::Whole: {
            if (!all && !own && Empty(marked)) break;
            CPixelImage image;
            if (ComposeWholeWindow(shown.hwnd, &image))
                CopyChanged(ViewOf(image), view, 0, 0, shown.copyAll, &changed);
            break;
        }
        case ComposeFrom::Screen: {
            if (!all && !own && Empty(marked) && !screenChanged) break;
            CPixelImage image;
            RECT area{shown.origin.x, shown.origin.y, shown.origin.x + shown.size.cx,
                      shown.origin.y + shown.size.cy};
            ComposeScreen(area, &image);
            CopyChanged(ViewOf(image), view, 0, 0, shown.copyAll, &changed);
            break;
        }
    }
    if (!xrgb && !changed.empty()) {
        SDL_ConvertPixels(target->w, target->h, SDL_PIXELFORMAT_RGB888, converted.data(), target->w * 4,
                          target->format->format, target->pixels, target->pitch);
    }
    // Cleared only here, so a window that returned early, minimized or without a surface, keeps
    // its request for a full copy.
    shown.copyAll = false;
    // Replaces the list rather than adding to it: one rectangle covers the window, even when no
    // pixel differed.
    if (shown.sendAll) {
        changed.assign(1, CChangedRect{0, 0, target->w, target->h});
        shown.sendAll = false;
    }
    if (changed.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const CChangedRect& r : changed) {
        rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        shown.lastPresent.pixels += static_cast<int64_t>(r.width) * r.height;
    }
    SDL_UpdateWindowSurfaceRects(shown.window, rects.data(), static_cast<int>(rects.size()));
    shown.lastPresent.rects = static_cast<int>(rects.size());
    // At least 1, so a present that sent something never counts as taking no time.
    shown.lastPresent.microseconds = std::max<int64_t>(1, SdlNowUs() - start);
    shown.sinceFlush.rects += shown.lastPresent.rects;
    shown.sinceFlush.pixels += shown.lastPresent.pixels;
    shown.sinceFlush.microseconds += shown.lastPresent.microseconds;
}

}  // namespace Corv::Platform
