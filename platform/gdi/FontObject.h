// The object behind an HFONT (HandleKind::Font): the logical font as the caller gave it, and the
// face it resolves to (matched on first use, shared between equal logical fonts). Internal to the
// platform layer; GDI's SelectObject/GetObjectW/DeleteObject reach fonts through the functions
// below.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/gdi/Font.h"

namespace Corv::Platform {

class CFontInstance;

class CFontObject : public CHandleObject {
public:
    CFontObject(const LOGFONTW& logFont, bool stock);

    const LOGFONTW& LogFont() const { return m_logFont; }
    // Stock fonts live for the whole process: DeleteObject leaves them alone.
    bool IsStock() const { return m_stock; }
    // The resolved face; null only when no font is installed at all. Any thread.
    std::shared_ptr<const CFontInstance> Instance() const;

private:
    LOGFONTW m_logFont;
    bool m_stock;
    mutable std::once_flag m_resolveOnce;
    mutable std::shared_ptr<const CFontInstance> m_instance;
};

// The font object behind a handle, or null for a null, deleted or non-font handle.
std::shared_ptr<CFontObject> FindFont(HFONT font);

// GetObjectW for fonts: copies the LOGFONTW (false for a bad handle).
bool GetFontLogFont(HFONT font, LOGFONTW* out);

// The stock fonts of GetStockObject (SYSTEM_FONT, DEFAULT_GUI_FONT); null for other indices. The
// SYSTEM_FONT is also what a DC has selected before any font is.
HFONT GetStockFont(int index);

}  // namespace Corv::Platform
