// Snapshots of the visible top-level windows, as PNG files; written at exit when CORV_SNAPSHOT_DIR
// is set.
#pragma once

#include <string>

namespace Corv::Platform {

// One PNG per visible top-level window ("NN-title.png", numbered in the order the windows were
// made, the windows kept on top last; three digits and more past 99 windows); returns how many were
// written. The snapshot preparer, when one is set, runs first.
int WriteSnapshots(const std::string& directory);
// Set by the layer above, whose windows draw into buffers of their own: copies every window's
// drawn picture to its surface, so a snapshot shows all that was drawn whether or not it was shown
// yet. Runs at exit, while other threads may still run: it must not wait for them for long.
using SnapshotPreparer = void (*)();
void SetSnapshotPreparer(SnapshotPreparer preparer);

}  // namespace Corv::Platform
