// What the screen DC (GetDC(NULL)) shows: the compositor registers a function that gives a
// snapshot of the composited screen, a fresh surface per call. GDI reads the screen through it
// (BitBlt from the screen DC); drawing on the screen DC goes into the snapshot and is discarded.
// Without a registered function the screen DC is still a valid reference DC but has no pixels.
#pragma once

#include <memory>

namespace Corv::Platform {

class CWindowSurface;

using ScreenSnapshotFunction = std::shared_ptr<CWindowSurface> (*)();
void SetScreenSnapshotFunction(ScreenSnapshotFunction function);
std::shared_ptr<CWindowSurface> ScreenSnapshot();

}  // namespace Corv::Platform
