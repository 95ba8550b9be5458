// The backends behind DisplayBackend(), for its one-time choice (DisplayBackend.cpp). Internal to
// platform/display.
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"

namespace Corv::Platform {

std::unique_ptr<CDisplayBackend> MakeHeadlessBackend();
// The SDL2 backend with its display thread running, or null (with the reason in `why`) when no
// display can be opened. It lives in a shared object of its own, loaded by the first call
// (SdlLibrary.cpp); `loaded` tells whether it was, so that a library that is missing or does not
// load can be told from a display that does not answer.
std::unique_ptr<CDisplayBackend> MakeSdlBackend(std::string* why, bool* loaded);
// The shared object's file name and its one entry, which starts the backend as MakeSdlBackend does
// (defined by the object, display/sdl/SdlBackend.cpp).
constexpr char kSdlLibraryName[] = "libcorv_display_sdl.so";
constexpr char kSdlEntryName[] = "CorvMakeSdlBackend";
using SdlBackendEntry = CDisplayBackend* (*)(std::string* why);
// With CORV_SNAPSHOT_DIR set, writes every visible top-level window there as a PNG when the
// process exits normally (registered once, whichever backend asks).
void WriteSnapshotsAtExitOnce();

}  // namespace Corv::Platform
