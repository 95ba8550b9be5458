// The test driver's view of all windows, and "another program" that takes the pointer or the
// keyboard away from them.
#include <atomic>
#include <thread>

#include "platform/shared/MenuObject.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/testing/FailureInjection.h"
#include "platform/testing/TestDriver.h"

namespace Corv::Platform {
namespace {

// User lock.
void Describe(CWindowObject& w, int depth, int zOrder, std::vector<CWindowInfo>* out) {
    // Reports this window and then its whole subtree, depth first, so a parent comes before its
    // children in the list.
    CUserState& state = UserState();
    CWindowInfo info;
    info.hwnd = w.hwnd;
    info.className = w.windowClass->name;
    info.title = w.text;
    info.style = w.style;
    info.exStyle = w.exStyle;
    info.window = WindowRectOnScreen(w);
    // Both rectangles are in screen coordinates: the client size is added to the client area's
    // origin on the screen.
    POINT origin = ClientOriginOnScreen(w);
    info.client = RECT{origin.x, origin.y, origin.x + ClientWidth(w), origin.y + ClientHeight(w)};
    info.visible = IsVisibleLocked(w);
    info.enabled = IsEnabledLocked(w);
    info.parent = w.parent ? w.parent->hwnd : nullptr;
    // A window with a parent is listed without an owner, so at most one of parent and owner is
    // set.
    info.owner = w.parent ? nullptr : w.owner;
    info.depth = depth;
    info.zOrder = zOrder;
    info.threadId = w.thread ? static_cast<DWORD>(w.thread->Tid()) : 0;
    // Focus and active window are kept per queue, foreground and capture once in the shared state.
    // Windows of different queues can thus report focus at the same time, but only one window can
    // be the foreground.
    info.focus = w.queue && w.queue->focus == w.hwnd;
    info.active = w.queue && w.queue->active == w.hwnd;
    info.foreground = state.foreground == w.hwnd;
    info.capture = state.capture == w.hwnd;
    info.layeredAttributes = w.layered.attributes;
    info.layeredKey = w.layered.key;
    info.layeredAlpha = w.layered.alpha;
    info.layeredFlags = w.layered.flags;
    info.layeredPicture = w.layered.picture != nullptr;
    info.menu = (w.style & WS_CHILD) ? nullptr : w.menu;
    info.systemMenu = w.systemMenu && w.systemMenu->IsAlive() ? w.systemMenu->Handle() : nullptr;
    out->push_back(std::move(info));
    // zOrder counts among siblings only. A top window with children A and B, where A has a child
    // A1, gives top, A, A1, B with depths 0, 1, 2, 1 and zOrder 0, 0, 0, 1.
    int index = 0;
    for (auto& child : w.children) Describe(*child, depth + 1, index++, out);
}

// A window of "another program": a hidden window on a thread of the driver's own, with its own
// message loop. Made on first use; lives as long as the process.
HWND OtherProgramWindow() {
    static std::atomic<HWND> window{nullptr};
    static std::once_flag started;
    // Callers that arrive during the first call wait in call_once until the window is stored.
    std::call_once(started, [] {
        // A window's messages go to the thread that created it, so creation and message loop share
        // this thread.
        std::thread([] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = L"CorvTestDriverOtherProgram";
            RegisterClassExW(&wc);
            window.store(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"another program", WS_POPUP,
                                         -10, -10, 1, 1, nullptr, nullptr, nullptr, nullptr));
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }).detach();
        while (!window.load()) std::this_thread::yield();
    });
    return window.load();
}

// SetFocus acts for the calling thread, so StealFocus has this run on the thread that is to lose
// the focus.
LRESULT DropFocus(void*) {
    SetFocus(nullptr);
    return 0;
}

}  // namespace

std::vector<CWindowInfo> CTestDriver::ListWindows() {
    std::vector<CWindowInfo> out;
    // Held for the whole walk, as Describe needs it and the tree must not change between windows.
    std::lock_guard guard(UserLock());
    int index = 0;
    for (auto& top : UserState().topLevels) Describe(*top, 0, index++, &out);
    return out;
}

void CTestDriver::StealCapture() {
    HWND other = OtherProgramWindow();
    SetCapture(other);
    ReleaseCapture();
}

void CTestDriver::StealFocus() {
    HWND other = OtherProgramWindow();
    // Read before the activation changes the foreground window; the shared pointer keeps the
    // object alive until its thread has been dealt with.
    std::shared_ptr<CWindowObject> previous = FindWindowObject(GetForegroundWindow());
    ActivateWindow(other, true, ActivationBy::Input);
    // Nothing to drop when the other window was already in front, as on a second call in a row.
    if (previous && previous->hwnd != other && previous->thread)
        RunOnThread(*previous->thread, DropFocus, nullptr);
    WaitIdle();
}

void CTestDriver::FailCompatibleDcCreation(int count) {
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleDC, count);
}

void CTestDriver::FailCompatibleBitmapCreation(int count) {
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleBitmap, count);
}

}  // namespace Corv::Platform
