// A bitmap drawn turned, scaled and mirrored about a centre point on a window, through the rotated
// blit of core/RotatedBlit.h.
//
// Runs on the caller's thread. The picture is prepared in a memory DC (the blit takes the window's
// drawing lock for that copy itself); the parallelogram blit into the window then runs under the
// drawing lock, and the window's auto-update step follows.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Bitmap.h"
#include "core/RotatedBlit.h"
#include "engine/windows/EngineWindow.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kLockRotatedBlit = kLockBlit;

// The engine window as the rotated blit's target: its current drawing DC and its drawing lock.
class WindowBlitTarget : public IBlitWindow {
public:
    WindowBlitTarget(CEngineWindow& data, HWND hwnd) : m_data(data), m_hwnd(hwnd) {}
    bool isValid() override { return !m_data.IsDestroyed() && m_data.GetDrawingDc() != nullptr; }
    HDC GetHDC() override { return m_data.GetDrawingDc(); }
    HWND GetWindowHandle() override { return m_hwnd; }
    void AcquireDrawLock() override { m_data.LockDraw(kLockRotatedBlit); }
    void ReleaseDrawLock() override { m_data.UnlockDraw(); }

private:
    CEngineWindow& m_data;
    HWND m_hwnd;
};

// Whether every corner of the turned picture lands inside int32 coordinates: the blit converts
// them without a range check, and non-finite angles or zooms give no corners at all. A negative
// zoom mirrors the picture and reaches as far as its size.
bool CornersFit(int32_t x, int32_t y, const CBitmap& bitmap, double angle, double zoom) {
    if (!std::isfinite(angle) || !std::isfinite(zoom)) return false;
    const double reach =
        std::hypot(static_cast<double>(bitmap.width), static_cast<double>(bitmap.height)) * std::fabs(zoom);
    const double limit = static_cast<double>(INT32_MAX) -
                         std::max(std::abs(static_cast<double>(x)), std::abs(static_cast<double>(y)));
    return reach < limit;
}

}  // namespace

bool CWindow::TransformBitmap(int32_t x, int32_t y, const CBitmap& bitmap, double angle, double zoom,
                              int32_t mode) {
    if (!Usable() || bitmap.isInvalid() || !CornersFit(x, y, bitmap, angle, zoom)) return false;
    WindowBlitTarget target(*m_data, m_hwnd);
    RotatedBlit blit;
    if (!blit.Prepare(&target, bitmap, 127)) return false;
    bool drawn = false;
    {
        CDrawLock lock(*m_data, kLockRotatedBlit);
        // However it is placed and turned, the picture stays within its diagonal of (x, y).
        const auto r = static_cast<int64_t>(
            std::ceil(std::hypot(double(bitmap.width), double(bitmap.height)) * std::fabs(zoom)) + 2);
        if (lock)
            m_data->CoverDrawing(CEngineWindow::ReachBetween(int64_t{x} - r, int64_t{y} - r, x + r, y + r));
        if (lock) drawn = blit.Draw(&target, x, y, angle, zoom, mode);
    }
    blit.Release();
    if (!drawn) return false;
    m_data->Updates().MarkDrawn();
    m_data->AutoUpdateTick();
    return true;
}

}  // namespace Corv
