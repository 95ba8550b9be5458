// The quick form's panels made by the dev-controls panel code: the maker in use unless another one
// is installed.
#include "tools/devpanel/DevControls.h"
#include "tools/quickform/QuickFormPanels.h"
#include "window/Window.h"

namespace Corv {

namespace {

class CDevPanelMaker final : public IQuickFormPanelMaker {
public:
    CDevControls* NewDevWindow(CWindow& parent, int32_t x, int32_t y, const ckw& options) override {
        CDevControls* panel = parent.NewDevWindow(x, y, options);
        return panel == nullptr || panel == &EmptyDevControls() || panel->GetWindow() == nullptr ? nullptr
                                                                                                 : panel;
    }
    CWindow* GetWindow(CDevControls& panel) override { return panel.GetWindow(); }
    void RedrawBackground(CDevControls& panel) override { panel.RedrawBackground(); }
    void SetTopmost(CDevControls& panel, bool on) override { panel.SetTopmost(on); }
    void Show(CDevControls& panel) override { panel.Show(true); }
    CDevControls* EmptyPanel() override { return &EmptyDevControls(); }
};

}  // namespace

IQuickFormPanelMaker& DevPanelMaker() {
    static CDevPanelMaker maker;
    return maker;
}

}  // namespace Corv
