// Waits for a user inside a thread's own work: the layer's nested message loops (message boxes,
// file dialogs, menus, the move and size loop) and the loops of the toolkit that take a user's
// input the same way (a dialog run on the thread that serves its windows). Each counts for its
// scope, so a thread can tell whether a message it handles came through one that began after some
// point: the engine lets its event callback in again only that way, and not for the events of the
// window the wait is for (engine/windows/EngineEvents.cpp).
//
// Threads: the count is the calling thread's own.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

// How many such waits the calling thread is inside now.
int UserWaitDepth();

// Whether window (or the top-level window it is in) is the window of one of the calling thread's
// waits past the first `outer` ones.
bool IsWindowOfUserWait(HWND window, int outer);

// One such wait, for its scope; own is the window it waits on (a dialog's), if any.
class CUserWait {
public:
    explicit CUserWait(HWND own = nullptr);
    ~CUserWait();
    CUserWait(const CUserWait&) = delete;
    CUserWait& operator=(const CUserWait&) = delete;
};

}  // namespace Corv::Platform
