// The objects behind kernel handles (threads and events), shared by the kernel functions.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/base/ThreadInfo.h"
#include "platform/base/Types.h"

namespace Corv::Platform {

// One handle to a thread; several handles (DuplicateHandle) share the thread's record.
class CThreadHandle : public CHandleObject {
public:
    explicit CThreadHandle(std::shared_ptr<CThreadInfo> info)
        : CHandleObject(HandleKind::Thread), m_info(std::move(info)) {}
    const std::shared_ptr<CThreadInfo>& Info() const { return m_info; }

private:
    std::shared_ptr<CThreadInfo> m_info;
};

struct CEventState {
    std::mutex lock;
    std::condition_variable changed;
    bool manualReset = false;
    bool signalled = false;
};

class CEventHandle : public CHandleObject {
public:
    explicit CEventHandle(std::shared_ptr<CEventState> state)
        : CHandleObject(HandleKind::Event), m_state(std::move(state)) {}
    const std::shared_ptr<CEventState>& State() const { return m_state; }

private:
    std::shared_ptr<CEventState> m_state;
};

// The thread a handle names: a thread handle, or the GetCurrentThread() pseudo-handle.
std::shared_ptr<CThreadInfo> ThreadFromHandle(HANDLE handle);

}  // namespace Corv::Platform
