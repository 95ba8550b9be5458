// The path object behind GpPath*: path data and fill mode under a lock, so a path being extended
// on one thread can be drawn on another.
#pragma once

#include <mutex>

#include "platform/gdiplus/internal/GpObject.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {

class CGpPath : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Path;
    explicit CGpPath(Gdiplus::FillMode mode) : CGpObject(kType), m_mode(mode) {}

    // Runs `change` on the data under the lock and returns its result.
    template <class F>
    auto Change(F&& change) {
        std::lock_guard guard(m_lock);
        return change(m_data);
    }
    CPathData Copy() const {
        std::lock_guard guard(m_lock);
        return m_data;
    }
    Gdiplus::FillMode Mode() const { return m_mode; }

private:
    mutable std::mutex m_lock;
    CPathData m_data;
    const Gdiplus::FillMode m_mode;
};

}  // namespace Corv::Platform
