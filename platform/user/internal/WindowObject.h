// The window manager's records: window classes and windows. Internal to the platform layer.
//
// Locking: the fields marked "user lock" are guarded by UserLock() (UserState.h), one lock for
// the whole window tree, taken briefly and never while a window procedure runs. The procedure and
// the user data are atomics so that a same-thread send reads them without any lock.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HandleTable.h"
#include "platform/base/internal/ThreadInfo.h"
#include "platform/user/User.h"

namespace Corv::Platform {

class CThreadQueue;
class CWindowSurface;

class CWindowClass {
public:
    std::wstring name;       // as registered
    std::wstring lowerName;  // the key (ASCII case folding)
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::wstring menuName;
    int windowCount = 0;  // user lock
};

class CWindowObject : public CHandleObject {
public:
    CWindowObject() : CHandleObject(HandleKind::Window) {}

    HWND Handle() const { return reinterpret_cast<HWND>(HandleValue()); }
    bool IsAlive() const { return HandleValue() != 0; }

    // Fixed at creation.
    HWND hwnd = nullptr;
    std::shared_ptr<CThreadInfo> thread;  // the owner thread
    CThreadQueue* queue = nullptr;        // the owner thread's queue (lives as long as `thread`)
    std::shared_ptr<CWindowClass> windowClass;
    HINSTANCE instance = nullptr;
    std::shared_ptr<CWindowSurface> surface;  // the client area's pixels
    bool isDesktop = false;                   // the desktop window: no thread, no procedure

    std::atomic<WNDPROC> proc{nullptr};
    std::atomic<LONG_PTR> userData{0};

    // User lock:
    DWORD style = 0;
    DWORD exStyle = 0;
    CWindowObject* parent = nullptr;                       // WS_CHILD windows only; valid while linked
    HWND owner = nullptr;                                  // top-level windows only
    std::vector<std::shared_ptr<CWindowObject>> children;  // z-order, topmost first
    RECT rect{};           // the window rectangle in the parent's client coordinates (screen if top-level)
    RECT normalRect{};     // the restored rectangle while minimised or maximised
    HMENU menu = nullptr;  // a top-level's menu, a child's id
    std::wstring text;
    std::vector<uint8_t> extra;
    bool hasUpdate = false;
    bool erasePending = false;
    RECT update{};  // client coordinates, the bounding box of what was invalidated
    bool destroying = false;
    bool linked = false;  // in the tree (from creation until its WM_NCDESTROY)
};

}  // namespace Corv::Platform
