/*
 * Lets the handle table check ids against the live records; false without an engine.
 */
#include "engine/host/EngineCore.h"
#include "engine/records/EngineHandleTable.h"

namespace Corv {

bool CEngineRecordCheck::IsLiveRecord(int32_t id) const {
    return m_engine != nullptr && static_cast<bool>(m_engine->FindControl(id));
}

}  // namespace Corv
