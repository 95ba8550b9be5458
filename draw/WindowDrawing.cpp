// The window side of the drawing frame: the window's GDI+ holder and the DrawTarget every shape
// method gathers from its window.
#include "draw/DrawTarget.h"
#include "draw/ShapePainter.h"
#include "engine/extras/Vsync.h"
#include "engine/windows/EngineWindow.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Supplies the GDI+ context that shapes are drawn with. The window's graphics holder is made on
// first use, published through an atomic pointer and reused until the slot is destroyed.
// GetDrawTarget copies the current pen, colour, opacity, size and gradient settings next to that
// holder, while PlainShapeGraphics hands out the holder alone when no such setting needs applying.
GradientArea AreaOf(const UnsetRect& rect, int32_t angle) {
    GradientArea area;
    area.x = rect.x;
    area.y = rect.y;
    area.width = rect.width;
    area.height = rect.height;
    area.angleDeg = static_cast<float>(angle);
    return area;
}

}  // namespace

CWindow::CGraphicsSlot::~CGraphicsSlot() {
    // The exchange leaves null behind, so the holder cannot be picked up from the slot again while
    // it is being deleted.
    DeleteGraphicsHolder(holder.exchange(nullptr));
}

GraphicsHolder* CWindow::GetGdiPlusGraphics() {
    if (!Usable()) return EmptyGraphicsHolder();
    // The acquire pairs with the release store below, so a thread that sees the pointer also sees
    // the finished holder.
    if (GraphicsHolder* made = m_graphics.holder.load(std::memory_order_acquire)) return made;
    // Made once under the drawing lock, so two threads drawing the window's first shapes make one.
    GraphicsHolder* holder = nullptr;
    {
        CDrawLock lock(*m_data, kLockGdiPlusGraphics);
        if (!lock) return EmptyGraphicsHolder();
        // Looked up again under the lock, because another thread may have stored a holder while
        // this one waited.
        holder = m_graphics.holder.load(std::memory_order_acquire);
        // If GDI+ does not start, nothing is stored, and the next call tries again.
        if (holder == nullptr && CVsync::StartGdiplus()) {
            holder = CreateGraphicsHolder(m_data->GetDrawingDc());
            m_graphics.holder.store(holder, std::memory_order_release);
        }
    }
    return holder != nullptr ? holder : EmptyGraphicsHolder();
}

bool CWindow::GetDrawTarget(DrawTarget& target) {
    // Reset first, so a failed call leaves a blank target and not values from an earlier shape.
    target = DrawTarget{};
    if (!Usable()) return false;
    GraphicsHolder* holder = m_graphics.holder.load(std::memory_order_acquire);
    if (holder == nullptr) holder = GetGdiPlusGraphics();
    if (holder == nullptr || holder->graphics == nullptr) return false;
    target.usable = true;
    target.graphics = holder;
    target.data = m_data;
    target.penWidth = CEngineWindow::GetPenSize(m_data);
    target.drawColor = CEngineWindow::GetDrawColor(m_data);
    target.drawOpacity = GetDrawOpacity();
    target.clientWidth = m_data->Size().ClientWidth();
    target.clientHeight = m_data->Size().ClientHeight();
    if (const WindowExtras* extras = m_extras.get()) {
        target.fillGradient = AreaOf(extras->fillGradient, extras->fillGradientAngle);
        target.penGradient = AreaOf(extras->penGradient, extras->penGradientAngle);
    }
    return true;
}

GraphicsHolder* CWindow::PlainShapeGraphics() {
    // Null here means the caller cannot use the short way: the window is unusable, translucent
    // drawing is set, or a gradient area is.
    if (!Usable() || m_drawOpacity < 255) return nullptr;
    if (const WindowExtras* extras = m_extras.get())
        if (extras->fillGradient.x != kUnsetCoordinate || extras->penGradient.x != kUnsetCoordinate) return nullptr;
    GraphicsHolder* holder = m_graphics.holder.load(std::memory_order_acquire);
    if (holder == nullptr) holder = GetGdiPlusGraphics();
    return holder != nullptr && holder->graphics != nullptr ? holder : nullptr;
}

}  // namespace Corv
