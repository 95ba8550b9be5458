// The backends behind DisplayBackend(), for its one-time choice (DisplayBackend.cpp). Internal to
// platform/display.
#pragma once

#include <memory>

#include "platform/display/DisplayBackend.h"

namespace Corv::Platform {

std::unique_ptr<CDisplayBackend> MakeHeadlessBackend();
// The SDL2 backend with its display thread running, or null (with the reason in `why`) when no
// display can be opened. Only built with SDL2.
std::unique_ptr<CDisplayBackend> MakeSdlBackend(std::string* why);
// With CORV_SNAPSHOT_DIR set, writes every visible top-level window there as a PNG when the
// process exits normally (registered once, whichever backend asks).
void WriteSnapshotsAtExitOnce();

}  // namespace Corv::Platform
