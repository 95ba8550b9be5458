// The low-level keyboard hook list, and SIGINT turned into Ctrl+C for it.
//
// There is no desktop-wide keyboard hook here: the hooks see the key events of the layer's own
// windows (InjectKey runs them before queueing) and, while at least one hook is installed, SIGINT
// from the terminal as a Ctrl+C press. The signal handler only writes a byte to a pipe; a watcher
// thread reads it and runs the hooks, each on the thread that installed it (which must be pumping
// messages, as with any low-level hook).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/input/Input.h"
#include "platform/shared/InputState.h"
#include "platform/shared/ThreadQueue.h"

namespace Corv::Platform {
namespace {

#define ERROR_INVALID_HOOK_FILTER 1426u

class CHook : public CHandleObject {
public:
    CHook(HOOKPROC p, std::shared_ptr<CThreadInfo> t)
        : CHandleObject(HandleKind::Hook), proc(p), thread(std::move(t)) {}
    HOOKPROC proc;
    std::shared_ptr<CThreadInfo> thread;
};

using HookList = std::vector<std::shared_ptr<CHook>>;

struct Hooks {
    std::mutex lock;
    HookList list;  // newest first
    int pipe[2] = {-1, -1};
    pid_t watcherProcess = 0;  // the process whose watcher reads the pipe (a fork has none)
    bool handlerInstalled = false;
    struct sigaction previous {};
};

Hooks& TheHooks() {
    static Hooks* hooks = new Hooks;
    return *hooks;
}

std::atomic<int> g_writeEnd{-1};

void OnSigint(int) {
    int saved = errno;
    char byte = 'c';
    ssize_t ignored = write(g_writeEnd.load(std::memory_order_relaxed), &byte, 1);
    (void)ignored;
    errno = saved;
}

// One step of a hook chain, run on the hook's own thread.
struct ChainCall {
    HookList chain;
    size_t index;
    int code;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local ChainCall* t_chain = nullptr;

LRESULT RunChainStep(void* argument) {
    auto* call = static_cast<ChainCall*>(argument);
    ChainCall* outer = t_chain;
    t_chain = call;
    LRESULT result = call->chain[call->index]->proc(call->code, call->wParam, call->lParam);
    t_chain = outer;
    return result;
}

LRESULT CallChainAt(const HookList& chain, size_t index, int code, WPARAM wParam, LPARAM lParam) {
    if (index >= chain.size()) return 0;
    ChainCall call{chain, index, code, wParam, lParam};
    return RunOnThread(*chain[index]->thread, RunChainStep, &call);
}

void DeliverCtrlC() {
    bool controlWasDown = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    SetAsyncKeyState(VK_CONTROL, true);
    SetAsyncKeyState(VK_LCONTROL, true);
    KBDLLHOOKSTRUCT event{0x43, 0x2E, 0, static_cast<DWORD>(ClockMs()), 0};
    RunKeyboardHooks(WM_KEYDOWN, event);
    event.flags = LLKHF_UP;
    RunKeyboardHooks(WM_KEYUP, event);
    if (!controlWasDown) {
        SetAsyncKeyState(VK_CONTROL, false);
        SetAsyncKeyState(VK_LCONTROL, false);
    }
}

void WatchPipe(int readEnd) {
    for (;;) {
        char byte;
        ssize_t n = read(readEnd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        DeliverCtrlC();
    }
}

// Under hooks.lock: the first hook routes SIGINT to the pipe.
void InstallSigint(Hooks& hooks) {
    if (hooks.watcherProcess != getpid()) {
        if (pipe2(hooks.pipe, O_CLOEXEC) != 0) return;
        fcntl(hooks.pipe[1], F_SETFL, O_NONBLOCK);
        g_writeEnd.store(hooks.pipe[1]);
        hooks.watcherProcess = getpid();
        hooks.handlerInstalled = false;
        std::thread(WatchPipe, hooks.pipe[0]).detach();
    }
    if (hooks.handlerInstalled) return;
    struct sigaction action {};
    action.sa_handler = OnSigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, &hooks.previous) == 0) hooks.handlerInstalled = true;
}

// Under hooks.lock: with the last hook gone SIGINT does what it did before.
void RestoreSigint(Hooks& hooks) {
    if (!hooks.handlerInstalled || hooks.watcherProcess != getpid()) return;
    sigaction(SIGINT, &hooks.previous, nullptr);
    hooks.handlerInstalled = false;
}

}  // namespace

bool RunKeyboardHooks(WPARAM message, const KBDLLHOOKSTRUCT& event) {
    HookList chain;
    {
        Hooks& hooks = TheHooks();
        std::lock_guard guard(hooks.lock);
        chain = hooks.list;
    }
    if (chain.empty()) return false;
    KBDLLHOOKSTRUCT copy = event;  // lives on this stack while the hooks run (they are synchronous)
    return CallChainAt(chain, 0, HC_ACTION, message, reinterpret_cast<LPARAM>(&copy)) != 0;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (idHook != WH_KEYBOARD_LL || threadId != 0) {
        SetLastErrorCode(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto hook = std::make_shared<CHook>(proc, CurrentThreadShared());
    HHOOK handle = reinterpret_cast<HHOOK>(CHandleTable::Insert(hook));
    if (!handle) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Hooks& hooks = TheHooks();
    std::lock_guard guard(hooks.lock);
    hooks.list.insert(hooks.list.begin(), hook);
    InstallSigint(hooks);
    return handle;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return SetWindowsHookExW(idHook, proc, module, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto object = CHandleTable::FindAs<CHook>(hook, HandleKind::Hook);
    if (!object) {
        SetLastErrorCode(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    CHandleTable::Remove(reinterpret_cast<uintptr_t>(hook));
    Hooks& hooks = TheHooks();
    std::lock_guard guard(hooks.lock);
    hooks.list.erase(std::remove(hooks.list.begin(), hooks.list.end(), object), hooks.list.end());
    if (hooks.list.empty()) RestoreSigint(hooks);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
    ChainCall* call = t_chain;
    if (!call) return 0;
    return CallChainAt(call->chain, call->index + 1, code, wParam, lParam);
}
