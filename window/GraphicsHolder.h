// GraphicsHolder: a window's GDI+ drawing target, and the last GDI+ failure seen on it.
//
// Made by the first drawing call on a window (CWindow::GetGdiPlusGraphics, on the back buffer's
// memory DC), kept by the CWindow and freed with it through DeleteGraphicsHolder. The status is
// kept for diagnosis only: nothing reads it to change what is drawn. A process-wide empty holder
// (null graphics) stands in for a window that is not usable.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

struct GraphicsHolder {
    GpGraphics* graphics = nullptr;
    // A solid pen the window's shapes share instead of making one per shape (ShapePainter), with
    // the colour, width, join and caps it was last given (nothing else changes it). Used only
    // under the window's drawing lock; deleted with the holder, so it never outlives the window.
    GpPen* solidPen = nullptr;
    Gdiplus::ARGB solidPenColor = 0;
    float solidPenWidth = 0;
    GpLineJoin solidPenJoin = Gdiplus::LineJoinMiter;
    GpLineCap solidPenStartCap = Gdiplus::LineCapFlat;
    GpLineCap solidPenEndCap = Gdiplus::LineCapFlat;
    // The same for the solid fill brush, remade when a shape asks for another colour.
    GpSolidFill* solidBrush = nullptr;
    Gdiplus::ARGB solidBrushColor = 0;
    // The program turned or moved the world (CWindow::RotateTransform, TranslateTransform): a
    // shape may then land anywhere on the canvas. Under the window's drawing lock.
    bool worldMoved = false;
    // Written by whichever thread draws; a status of 0 leaves it as it was.
    std::atomic<int32_t> lastStatus{0};

    GpStatus Note(GpStatus status) {
        if (status != Gdiplus::Ok) lastStatus.store(status, std::memory_order_relaxed);
        return status;
    }
    int32_t LastStatus() const { return lastStatus.load(std::memory_order_relaxed); }
};

class CEngineWindow;

// Under the window's drawing lock, right before GDI+ draws on it: gives the back buffer pixels for
// `reach` (canvas pixels), or for the whole canvas when the program moved the holder's world.
void CoverReach(CEngineWindow& window, const GraphicsHolder& holder, const RECT& reach);

// A holder with a graphics on the DC, anti-aliased, allocated with GdipAlloc; null when GDI+ is
// not started, the DC is not usable or memory is short.
GraphicsHolder* CreateGraphicsHolder(HDC dc);
// Deletes the graphics and frees the holder; null and the empty holder are ignored.
void DeleteGraphicsHolder(GraphicsHolder* holder);
// The shared empty holder.
GraphicsHolder* EmptyGraphicsHolder();

}  // namespace Corv
