/*
 * Builds a dev-controls panel on an existing window and registers that construction with the two
 * places that ask for one. The window services call NewDevPanel directly, while the singleton's
 * factory goes through its main window's NewDevWindow. NewDevPanel reports failure as the shared
 * empty panel, which the factory turns into null, so the two routes signal failure differently.
 */
#include "tools/devpanel/DevPanelServices.h"

#include <memory>
#include <new>
#include <string>

#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "toolkit/Corvane.h"
#include "toolkit/DefaultsFile.h"
#include "tools/devpanel/DevControls.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "window/Window.h"
#include "window/WindowServices.h"

namespace Corv {

CDevControls* NewDevPanel(CWindow* window, int32_t x, int32_t y, const ckw& options) {
    if (window == nullptr || !window->isValid()) return &EmptyDevControls();
    if (CEngineCore* engine = window->GetEngine()) engine->Windows().UpdateAllWindowsForced();
    kwTable table;
    kwTable::Fill(options, table);
    const char* title = KwText(table, kwId::Title);
    if (title == nullptr || *title == 0) title = KwText(table, kwId::Label);

    ckwList<3> words;
    // Only a record with all three channels at -1 counts as unset: (-1, 0, -1) is still passed on.
    if (const auto* record = table.Get<kwValue::BgColor>(kwId::bgColor);
        record != nullptr && (record->first.r != -1 || record->first.g != -1 || record->first.b != -1))
        words.Add(kw::bgColor(record->first));
    if (KwFlag(table, kwId::Keyword204)) words.Add(kw::Keyword204(true));
    words.Add(options);
    // A panel whose window could not be made is not listed for clean-up anywhere: it goes here.
    std::unique_ptr<CDevControls> panel(new (std::nothrow) CDevControls(window, title, words));
    // The nothrow new gives null when memory runs out, so the pointer is tested before its window
    // is asked for.
    if (panel == nullptr || panel->GetWindow() == nullptr) return &EmptyDevControls();
    CDevControls* made = panel.release();
    // One negative coordinate is enough to leave the panel where its constructor put it: (0, 0)
    // moves it, (-1, 40) does not.
    if (x >= 0 && y >= 0) made->SetLocation(x, y);

    const DevWindowDefaults defaults = CDefaultsFile::Process().GetDevWindowDefaults();
    if (defaults.bitmap != nullptr && defaults.bitmap->isValid() && !defaults.bitmap->isInvalid())
        made->SetBgBitmap(*defaults.bitmap, defaults.drawBar);
    if (defaults.offsetSet) made->SetNextY(defaults.yOffset);
    return made;
}

void InstallDevPanelServices() {
    GetWindowServices().newDevWindow = NewDevPanel;
    CCorvane::SetDevWindowFactory([](CCorvane& corvane) -> CDevControls* {
        if (corvane.mainWindow == nullptr) return nullptr;
        CDevControls* panel = corvane.mainWindow->NewDevWindow();
        return panel != nullptr && panel != &EmptyDevControls() ? panel : nullptr;
    });
}

}  // namespace Corv
