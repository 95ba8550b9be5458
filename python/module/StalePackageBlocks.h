// Package blocks left behind by processes that ended without their exit handler (killed, or ended
// by Ctrl+C): module start removes those of our name whose process is gone, so that they do not
// pile up in the shared-memory folder. Only objects of this user are touched; the block of a
// process that still exists (ours included) stays.
#pragma once

namespace Corv {

// Removes each "_CorvMap_<pid>_Map_" regular file in folder that this user owns and whose process
// no longer exists; returns how many went. The folder is the one shm_open keeps its objects in.
int RemoveStalePackageBlocks(const char* folder = "/dev/shm");

}  // namespace Corv
