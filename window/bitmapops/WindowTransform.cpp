// The world transform of a window's GDI+ graphics: every anti-aliased shape drawn on the window
// after these calls goes through it. The graphics is made on first use (GetGdiPlusGraphics).
//
// Runs on the caller's thread; the transform is changed under the drawing lock, as the shapes that
// read it are drawn. A failing GDI+ call is kept in the holder's status and the call still succeeds.
#include "engine/windows/EngineWindow.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kLockTransform = kLockShape;

// Runs step(graphics) on the window's graphics under the drawing lock and marks whether the world
// is still where it started; false without graphics.
template <typename Step>
bool OnGraphics(CEngineWindow* data, GraphicsHolder* holder, bool moved, Step step) {
    if (data == nullptr || holder == nullptr || holder->graphics == nullptr) return false;
    CDrawLock lock(*data, kLockTransform);
    if (lock) {
        holder->Note(step(holder->graphics));
        holder->worldMoved = moved;
    }
    return true;
}

}  // namespace

bool CWindow::RotateTransform(float degrees) {
    if (!Usable()) return false;
    return OnGraphics(m_data, GetGdiPlusGraphics(), true, [&](GpGraphics* graphics) {
        return GdipRotateWorldTransform(graphics, degrees, Gdiplus::MatrixOrderPrepend);
    });
}

bool CWindow::TranslateTransform(float dx, float dy) {
    if (!Usable()) return false;
    return OnGraphics(m_data, GetGdiPlusGraphics(), true, [&](GpGraphics* graphics) {
        return GdipTranslateWorldTransform(graphics, dx, dy, Gdiplus::MatrixOrderPrepend);
    });
}

bool CWindow::ResetTransform() {
    if (!Usable()) return false;
    return OnGraphics(m_data, GetGdiPlusGraphics(), false,
                      [](GpGraphics* graphics) { return GdipResetWorldTransform(graphics); });
}

}  // namespace Corv
