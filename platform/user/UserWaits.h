// Waits for a user inside a thread's own work: the layer's nested message loops (message boxes,
// file dialogs, menus, the move and size loop) and the loops of the toolkit that take a user's
// input the same way (a dialog run on the thread that serves its windows). Each counts for its
// scope, so a thread can tell whether a message it handles came through one that began after some
// point: the engine lets its event callback in again only that way (engine/windows/EngineEvents.cpp).
//
// Threads: the count is the calling thread's own.
#pragma once

namespace Corv::Platform {

// How many such waits the calling thread is inside now.
int UserWaitDepth();

// One such wait, for its scope.
class CUserWait {
public:
    CUserWait();
    ~CUserWait();
    CUserWait(const CUserWait&) = delete;
    CUserWait& operator=(const CUserWait&) = delete;
};

}  // namespace Corv::Platform
