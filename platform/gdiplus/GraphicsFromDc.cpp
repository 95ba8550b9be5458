#include "platform/base/HandleTable.h"
#include "platform/gdi/DcPixels.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpGraphics.h"

namespace Corv::Platform {
namespace {

// Every call draws into what the DC draws into at that time: it may have a different bitmap
// selected, or be gone. The pixels for direct drawing keep what they found while the DC keeps it.
class CDcGpTarget : public CGpTarget {
public:
    explicit CDcGpTarget(HDC dc) : m_dc(dc), m_pixels(dc) {}
    bool Acquire(CDcTarget* target) override { return AcquireDcTarget(m_dc, target); }
    void Release(CDcTarget* target) override { ReleaseDcTarget(m_dc, target, nullptr); }
    bool LockPixels(CGpPixels* pixels) override {
        if (!m_pixels.Lock()) return false;
        if (!m_pixels.ClipRect(&pixels->clip)) {
            m_pixels.Unlock(nullptr);
            return false;
        }
        pixels->firstRow = m_pixels.FirstRow();
        pixels->rowStep = m_pixels.RowStep();
        pixels->width = m_pixels.Width();
        pixels->height = m_pixels.Height();
        return true;
    }
    void UnlockPixels(const RECT* drawn) override { m_pixels.Unlock(drawn); }

private:
    HDC m_dc;
    CDcPixels m_pixels;
};

}  // namespace

std::unique_ptr<CGpTarget> MakeDcGpTarget(HDC dc) {
    return std::make_unique<CDcGpTarget>(dc);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
    if (!graphics) return Gdiplus::InvalidParameter;
    *graphics = nullptr;
    if (!CHandleTable::Find(CHandleTable::ToValue(hdc), HandleKind::DC)) return Gdiplus::InvalidParameter;
    if (!GpIsStarted()) return Gdiplus::GdiplusNotInitialized;
    return GpRegister(std::make_shared<CGpGraphics>(MakeDcGpTarget(hdc)), graphics);
}
