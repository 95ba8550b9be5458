/*
 * Creates and destroys the GDI+ drawing target of a window and decides how much of the back buffer
 * a shape needs. The holder lives in GDI+ memory, so creation and deletion pair placement new with
 * an explicit destructor call. One static empty holder is shared and is exempt from deletion.
 */
#include "window/GraphicsHolder.h"

#include <new>

#include "engine/windows/EngineWindow.h"
#include "options/StaticObjects.h"
#include "platform/gdiplus/GdiPlusFlat.h"

namespace Corv {

namespace {
// The empty holder is one of the load-time objects.
[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::NullGraphics, [] { EmptyGraphicsHolder(); }), true);
}  // namespace

void CoverReach(CEngineWindow& window, const GraphicsHolder& holder, const RECT& reach) {
    if (holder.worldMoved)
        window.CoverCanvas();
    else
        window.CoverDrawing(reach);
}

GraphicsHolder* CreateGraphicsHolder(HDC dc) {
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok || graphics == nullptr) return nullptr;
    void* memory = GdipAlloc(sizeof(GraphicsHolder));
    if (memory == nullptr) {
        GdipDeleteGraphics(graphics);
        return nullptr;
    }
    // GdipAlloc gives raw memory; the constructor must run to set the defaults and the atomic
    // status.
    auto* holder = new (memory) GraphicsHolder;
    holder->graphics = graphics;
    holder->Note(GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias));
    return holder;
}

void DeleteGraphicsHolder(GraphicsHolder* holder) {
    if (holder == nullptr || holder == EmptyGraphicsHolder()) return;
    if (holder->solidPen != nullptr) GdipDeletePen(holder->solidPen);
    if (holder->solidBrush != nullptr) GdipDeleteBrush(holder->solidBrush);
    if (holder->graphics != nullptr) GdipDeleteGraphics(holder->graphics);
    holder->~GraphicsHolder();
    GdipFree(holder);
}

GraphicsHolder* EmptyGraphicsHolder() {
    // Built on the first call and kept until the process ends.
    static GraphicsHolder empty;
    return &empty;
}

}  // namespace Corv
