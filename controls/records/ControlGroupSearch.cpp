// Finding a named control group across the engine's windows (any thread; each window's record is
// pinned while its groups are read).
#include "controls/records/ControlGroupSearch.h"

#include "engine/host/WinEngine.h"
#include "engine/windows/EngineWindow.h"

namespace Corv {

ControlGroup* FindGroupInAnyWindow(CWinEngine& engine, const char* name, int32_t* windowId) {
    if (name == nullptr || *name == 0 || windowId == nullptr) return nullptr;
    // Ids are positions in creation order: counting up visits the windows in list order.
    for (int32_t id = *windowId < -1 ? 0 : *windowId + 1, count = engine.RecordCount(); id < count; ++id) {
        CRecordPin record = engine.FindControl(id);
        if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) continue;
        if (ControlGroup* group = record->win.engineWindow->FindGroup(name)) {
            *windowId = id;
            return group;
        }
    }
    return nullptr;
}

}  // namespace Corv
