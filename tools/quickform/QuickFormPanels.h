// What a quick form needs of the dev-controls panel, as a narrow interface: a form's Dev sections
// make their panels through the installed maker, by default the dev-controls panel code's own
// (DevPanelMaker). Tests install a stand-in.
//
// A maker is installed before the first form and lives as long as the process. Its calls run on
// the thread that builds the form.
#pragma once

#include <cstdint>

#include "options/Keyword.h"

namespace Corv {

class CDevControls;
class CWindow;

class IQuickFormPanelMaker {
public:
    // A panel in child mode inside parent at (x, y) with the options (kw::Keyword204, pads, colours);
    // null when it could not be made.
    virtual CDevControls* NewDevWindow(CWindow& parent, int32_t x, int32_t y, const ckw& options) = 0;
    // The panel's window (never null for a panel this maker made).
    virtual CWindow* GetWindow(CDevControls& panel) = 0;
    virtual void RedrawBackground(CDevControls& panel) = 0;
    virtual void SetTopmost(CDevControls& panel, bool on) = 0;
    virtual void Show(CDevControls& panel) = 0;
    // The shared empty panel that stands for a missing one.
    virtual CDevControls* EmptyPanel() = 0;

protected:
    ~IQuickFormPanelMaker() = default;
};

// The maker of the dev-controls panel code (tools/devpanel).
IQuickFormPanelMaker& DevPanelMaker();
// Null puts the dev-controls panel code's maker back.
void SetQuickFormPanelMaker(IQuickFormPanelMaker* maker);
IQuickFormPanelMaker* GetQuickFormPanelMaker();

}  // namespace Corv
