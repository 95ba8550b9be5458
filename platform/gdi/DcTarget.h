// What a device context draws into, for drawing code of the platform layer outside GDI itself
// (GDI+, the theme renderer, the compositor's screen reads). Internal to the platform layer.
//
// AcquireDcTarget pins the DC's current target (the selected bitmap of a memory DC, or a window's
// surface) and takes that target's lock; ReleaseDcTarget marks what was drawn and unlocks. Keep the
// pair short: no sends, no waits, no other DC acquired in between (lock order).
#pragma once

#include <memory>

#include "platform/base/Types.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace Corv::Platform {

struct CDcTarget {
    cairo_surface_t* surface = nullptr;  // BGRA/BGRX image surface whose memory the target owns
    int originX = 0;                     // where the DC's (0, 0) lies on the surface
    int originY = 0;
    bool flipY = false;                  // bottom-up DIB: logical row y is surface row height-1-y
    cairo_region_t* clip = nullptr;      // surface coordinates; null means the whole surface
    std::shared_ptr<void> pin;           // keeps the target (and its lock) alive while acquired
    void* lockToken = nullptr;           // owned by the GDI implementation
};

// False (and nothing held) for a null, deleted or non-DC handle, or a DC with nothing to draw on.
bool AcquireDcTarget(HDC dc, CDcTarget* target);
// `drawn` (surface coordinates, may be null = unknown/everything) is marked changed.
void ReleaseDcTarget(HDC dc, CDcTarget* target, const RECT* drawn);

// Device contexts on a window's client surface for the window manager's painting: BeginPaint
// makes one clipped to the update rectangle (client coordinates; null = whole client area) and
// EndPaint deletes it. Implemented by GDI; GetDC/ReleaseDC are GDI's too.
HDC CreateWindowPaintDC(HWND hwnd, const RECT* clip);
void DeleteWindowPaintDC(HDC dc);

}  // namespace Corv::Platform
