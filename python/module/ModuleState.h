// Module-wide state of the Python layer that is not owned by one of its parts: the name of the
// Python function running now and the cancelled flag of the last cancellable dialog.
//
// Entries write the function name on the thread that holds the interpreter lock; readers (message
// prefixes, the package block's readers) may be on any thread, so it is atomic. It names the most
// recent call on any thread and stays set after the call returns.
#pragma once

#include <atomic>

namespace Corv {

// Null until the first call. Its address is published in the package block.
extern std::atomic<const char*> CurrentFunctionName;
static_assert(sizeof(std::atomic<const char*>) == sizeof(const char*));

inline void SetCurrentFunctionName(const char* name) {
    CurrentFunctionName.store(name, std::memory_order_relaxed);
}
// The current name, or the empty text when none was set yet.
inline const char* CurrentFunctionNameText() {
    const char* name = CurrentFunctionName.load(std::memory_order_relaxed);
    return name != nullptr ? name : "";
}

// The result of the last dialog or file request that can be cancelled; read by Canceled().
extern std::atomic<bool> CanceledFlag;

}  // namespace Corv
