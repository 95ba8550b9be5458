// The interpreter lock around waits: every wait of the platform layer that can block (a send to
// another thread, a message wait, Sleep, a suspended thread's stop, an object wait) runs the
// module's blocking hooks. A thread that holds the interpreter lock there releases it for the
// wait and takes it back afterwards, so the GUI thread (which may run the Python event callback)
// and other Python threads keep running while a Python call waits in the toolkit.
//
// Threads without the lock (the GUI thread, the toolkit's own threads) pass through unchanged.
#pragma once

namespace Corv {

// Installs the hooks; module start calls it before the toolkit starts.
void InstallInterpreterLockRelease();

}  // namespace Corv
