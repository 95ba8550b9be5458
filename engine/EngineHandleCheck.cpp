/*
 * Treats an id as live when an engine is set and its FindControl yields a record.
 */
#include "engine/EngineHandleTable.h"
#include "engine/WinEngine.h"

namespace Corv {

bool CEngineRecordCheck::IsLiveRecord(int32_t id) const {
    return engine != nullptr && static_cast<bool>(engine->FindControl(id));
}

}  // namespace Corv
