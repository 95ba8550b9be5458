// The window manager's records: window classes and windows. Private to the platform layer
// (platform/shared/ holds what several of its folders share; the toolkit never includes it).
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
#include "platform/base/ThreadInfo.h"
#include "platform/user/User.h"

namespace Corv::Platform {

class CMenuObject;
struct SystemMenuAddition;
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

// What SetLayeredWindowAttributes or UpdateLayeredWindow gave a WS_EX_LAYERED window (user lock).
struct CLayeredState {
    bool attributes = false;  // SetLayeredWindowAttributes was called: key, alpha, flags hold
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;  // LWA_*
    // UpdateLayeredWindow's picture: premultiplied 0xAARRGGBB, top row first, shown at the window
    // rectangle's origin in place of its frame, client area and children.
    std::shared_ptr<const std::vector<uint32_t>> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    BYTE pictureAlpha = 255;  // constant alpha applied over the per-pixel one
    bool pictureKeyed = false;
    COLORREF pictureKey = 0;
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
    size_t siblingHint = 0;  // where GetWindow last found the window among its siblings
    uint64_t made = 0;       // the order windows were linked in
    bool inUpdating = false;  // listed in its queue's windows with an update region
    CLayeredState layered;
    std::shared_ptr<CMenuObject> systemMenu;  // made by GetSystemMenu on first use
    // Appended to the system menu as it is made (SetSystemMenuAdditions); a static table.
    const SystemMenuAddition* systemMenuAdditions = nullptr;
    size_t systemMenuAdditionCount = 0;
};

}  // namespace Corv::Platform
