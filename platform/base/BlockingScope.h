// The scope in which a thread of the layer blocks: runs the process's blocking hooks
// (SetBlockingCallHooks, Kernel.h) around it. Private to the platform layer: every wait point of
// the layer (base/, user/, dwm/) opens one; the toolkit never includes it.
#pragma once

namespace Corv::Platform {

class CBlockingScope {
public:
    CBlockingScope();
    ~CBlockingScope();
    CBlockingScope(const CBlockingScope&) = delete;
    CBlockingScope& operator=(const CBlockingScope&) = delete;

private:
    void (*m_leave)(void*) = nullptr;
    void* m_token = nullptr;
};

}  // namespace Corv::Platform
