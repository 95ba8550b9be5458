// The font behind an HFONT made by CreateFont*: a logical font (GdiObject.h) that remembers the
// face it resolves to, matched on first use and shared between equal logical fonts. Internal to
// the platform layer's GDI.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"

namespace Corv::Platform {

class CFontInstance;

class CFontObject : public CLogicalFont {
public:
    explicit CFontObject(const LOGFONTW& logFont) : CLogicalFont(logFont) {}

    std::shared_ptr<const CFontInstance> Instance() const;

private:
    mutable std::once_flag m_resolveOnce;
    mutable std::shared_ptr<const CFontInstance> m_instance;
};

// The logical font behind a handle, or null for a null, deleted or non-font handle.
std::shared_ptr<CLogicalFont> FindFont(HFONT font);

// The face of any logical font (stock fonts included); null only when no font is installed.
std::shared_ptr<const CFontInstance> FontInstanceOf(const CLogicalFont& font);

}  // namespace Corv::Platform
