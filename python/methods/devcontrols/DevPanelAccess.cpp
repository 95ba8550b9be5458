/*
 * Lets callers set up a dev panel without knowing which one it is: with a panel pointer the call
 * goes to that object, with null to the toolkit's own panel through the static CCorvane functions.
 * The pointer is looked up in the registry by Get for each call, so a reference may outlive its
 * window. Since the lookup belongs on the GUI thread, the setters must be run there too, as
 * OnPanelThread does.
 */
#include "python/methods/devcontrols/DevPanelAccess.h"

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "python/module/ObjectRegistry.h"
#include "tools/devpanel/DevControls.h"

namespace Corv {

// Runs on the GUI thread, where the engine destroys windows: a panel whose window went is no longer
// alive in the registry by the time its memory is freed, so the check and the use cannot be split.
CDevControls& CDevPanelRef::Get() const {
    // The stored address serves as a key here and is not followed until the registry confirms it.
    void* alive = FindRegisteredObject(static_cast<int>(ObjectKind::DevControls), m_panel);
    // A panel that is gone is replaced by the shared empty one, so callers get a usable object and
    // need no null check.
    return alive != nullptr ? *static_cast<CDevControls*>(alive) : EmptyDevControls();
}

bool CDevPanelRef::SetLocation(int32_t x, int32_t y) const {
    return m_panel != nullptr ? Get().SetLocation(x, y) : CCorvane::DevSetLocation(x, y);
}

// The null test comes before Get, since a null pointer means the toolkit's panel and not a lost
// one.
bool CDevPanelRef::SetNextY(int32_t y) const {
    return m_panel != nullptr ? Get().SetNextY(y) : CCorvane::DevSetNextY(y);
}

bool CDevPanelRef::SetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool showBar) const {
    return m_panel != nullptr ? Get().SetBgGradient(colour1, colour2, showBar)
                              : CCorvane::DevSetBgGradient(colour1, colour2, showBar);
}

bool CDevPanelRef::SetBgColor(const RgbColor& colour, bool showBar) const {
    return m_panel != nullptr ? Get().SetBgColor(colour, showBar) : CCorvane::DevSetBgColor(colour, showBar);
}

bool CDevPanelRef::SetBgColorByName(const char* names, bool showBar) const {
    return m_panel != nullptr ? Get().SetBgColorByName(names, nullptr, showBar)
                              : CCorvane::DevSetBgColorText(names, nullptr, showBar);
}

bool CDevPanelRef::SetBgBitmap(const CBitmap& bitmap, bool showBar, const ckw& keywords) const {
    return m_panel != nullptr ? Get().SetBgBitmap(bitmap, showBar, keywords)
                              : CCorvane::DevSetBgBitmap(bitmap, showBar, keywords);
}

// Separate from SetAutoClose below: each has its own function on both routes, and setting one does
// not call the other.
bool CDevPanelRef::AllowAutoClose(bool allow) const {
    return m_panel != nullptr ? Get().AllowAutoClose(allow) : CCorvane::DevAllowAutoClose(allow);
}

bool CDevPanelRef::SetAutoClose(bool on) const {
    return m_panel != nullptr ? Get().SetAutoClose(on) : CCorvane::DevAutoClose(on);
}

bool CDevPanelRef::ShowCloseButton(bool show, bool create) const {
    return m_panel != nullptr ? Get().ShowCloseButton(show, create)
                              : CCorvane::DevShowCloseButton(show, create);
}

}  // namespace Corv
