/*
 * Gives a host its hover window and registers that step in the engine services, from which the
 * host's constructor calls it, so installation has to come before the host is built. A host that
 * already has a hover window is left alone, and repeated calls make no second one.
 */
#include "engine/start/HoverService.h"

#include <new>

#include "engine/extras/HoverWindow.h"
#include "engine/host/EngineServices.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"

namespace Corv {

void CreateHostHoverWindow(CWinEngineHost* host) {
    if (host == nullptr || host->hoverWindow != nullptr) return;
    auto* hover = new (std::nothrow) CHoverWindow();
    if (hover == nullptr) {
        // Without the object a plain window of the same kind is made and dropped.
        if (CEngineCore* engine = host->GetEngine())
            engine->Windows().CreateWindowFromOptions(1, 0, 0, 1200, 50, "Hover Win",
                                                      CHoverWindow::kWindowOptions);
        return;
    }
    hover->Create(host->GetEngine());
    host->hoverWindow = hover;
    hover->LoadResources();
}

void InstallHoverWindowService() {
    GetEngineServices().createHoverWindow = CreateHostHoverWindow;
}

}  // namespace Corv
