// The interpreter lock around waits: every wait of the platform layer that can block (a send to
// another thread, a message wait, Sleep, a suspended thread's stop, an object wait) runs the
// module's blocking hooks. A thread that holds the interpreter lock there releases it for the
// wait and takes it back afterwards, so the GUI thread (which may run the Python event callback)
// and other Python threads keep running while a Python call waits in the toolkit. The module's
// own waits that block outside the layer (the console reads) or span several toolkit calls use
// CUnlocked for the same.
//
// Threads without the lock (the GUI thread, the toolkit's own threads) pass through unchanged.
//
// Interpreter exit: once the exit functions have begun, a thread other than the exiting one never
// takes the lock back (the interpreter would end it with an unwind that no wait can pass); it stays
// parked where it is until the process ends.
#pragma once

#include <utility>

namespace Corv {

// Installs the hooks and the exit function; module start calls it (interpreter lock held) before
// the toolkit starts.
void InstallInterpreterLockRelease();

// Releases the interpreter lock for its lifetime when the calling thread holds it (the same hooks
// every wait of the platform layer runs).
class CUnlocked {
public:
    CUnlocked();
    ~CUnlocked();
    CUnlocked(const CUnlocked&) = delete;
    CUnlocked& operator=(const CUnlocked&) = delete;

private:
    void* m_state;
};

// Runs a call with the interpreter lock released.
template <class F>
auto Unlocked(F&& call) {
    CUnlocked unlocked;
    return std::forward<F>(call)();
}

}  // namespace Corv
