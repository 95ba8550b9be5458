#include "platform/base/HandleTable.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpGraphics.h"

namespace Corv::Platform {
namespace {

// The DC is looked up anew for every call: it may have a different bitmap selected, or be gone.
class CDcGpTarget : public CGpTarget {
public:
    explicit CDcGpTarget(HDC dc) : m_dc(dc) {}
    bool Acquire(CDcTarget* target) override { return AcquireDcTarget(m_dc, target); }
    void Release(CDcTarget* target) override { ReleaseDcTarget(m_dc, target, nullptr); }

private:
    HDC m_dc;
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
