// The window manager's shared state and helpers, implemented in user/; input/, display/ and the
// test driver walk the window tree through them. Private to the platform layer (platform/shared/
// holds what several of its folders share; the toolkit never includes it).
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/shared/WindowObject.h"

namespace Corv::Platform {

struct CFrameLayout;

// The one lock of the window tree (see WindowObject.h).
std::mutex& UserLock();

struct CUserState {
    std::vector<std::shared_ptr<CWindowObject>> topLevels;  // z-order, topmost first
    HWND foreground = nullptr;
    HWND capture = nullptr;
    // When the program last brought a window to the front (ActivationBy::Program), in ClockMs.
    int32_t programActivatedAt = 0;
    bool programActivated = false;
};
// User lock.
CUserState& UserState();

// The live window behind a handle, or null (no lock needed; the object stays valid while held).
std::shared_ptr<CWindowObject> FindWindowObject(HWND hwnd);
// As FindWindowObject, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
std::shared_ptr<CWindowObject> CheckWindow(HWND hwnd);

// ---- Under the user lock ----
// The frame insets of a window (left, top, right, bottom, all >= 0).
RECT FrameInsetsOf(const CWindowObject& w);
// Where the parts of its frame lie, in the coordinates of its window rectangle.
CFrameLayout FrameLayoutOf(const CWindowObject& w);
// The client rectangle in the parent's client coordinates (screen for a top-level).
RECT ClientRectInParent(const CWindowObject& w);
// Screen position of the window's client origin, and of its window rectangle.
POINT ClientOriginOnScreen(const CWindowObject& w);
RECT WindowRectOnScreen(const CWindowObject& w);
int ClientWidth(const CWindowObject& w);
int ClientHeight(const CWindowObject& w);
// WS_VISIBLE on the window and all its ancestors.
bool IsVisibleLocked(const CWindowObject& w);
bool IsEnabledLocked(const CWindowObject& w);
CWindowObject* RootOf(CWindowObject& w);
bool IsDescendantOf(const CWindowObject* w, const CWindowObject* ancestor);
// The z-order list a window sits in (its parent's children or the top-level list).
std::vector<std::shared_ptr<CWindowObject>>& SiblingsOf(CWindowObject& w);
// Keeps the surface sized to the client area.
void ResizeSurfaceLocked(CWindowObject& w);
// The surfaces of the window and its descendants on screen that gave their pixels back
// (ReleaseWindowPixels) get pixels for their client areas again and are invalidated.
void RestoreSurfacesLocked(CWindowObject& w);
// Marks (part of) the client area for WM_PAINT (client coordinates; null = all).
void InvalidateLocked(CWindowObject& w, const RECT* rect, bool erase, bool children);
// A window shown: it and the windows inside it that kept an update region while out of sight are
// listed again among their queue's windows to paint (the look for a window to paint leaves out
// the ones it finds hidden).
void ListHiddenUpdatesLocked(CWindowObject& w);

// The desktop window (created on first use).
std::shared_ptr<CWindowObject> DesktopWindow();

// SetWindowPos with the layer's own extras: `sizeMessage` forces WM_SIZE even when the size stays
// (a change of minimised / maximised state).
BOOL SetWindowPosImpl(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                      bool sizeMessage);
// A window made with WS_MINIMIZE or WS_MAXIMIZE takes that state as it is made, shown or not: it
// goes to the state's rectangle with the state's WM_SIZE, and the rectangle asked for becomes its
// normal one, so a later show keeps the state and a restore comes back to that rectangle.
void EnterStateAtCreation(HWND hwnd, DWORD state);
// The frame changed (style, menu bar): the window rectangle stays, the client area follows, with
// WM_SIZE when `clientChanged`.
void ReframeWindow(HWND hwnd, bool clientChanged);
// Who brings a window to the front: the program (showing it, SetForegroundWindow, SetFocus), or
// the user's input (a press on it, the display or another program moving the keyboard).
enum class ActivationBy { Program, Input };
// Makes a top-level window the foreground window (activation messages, focus), optionally
// bringing it to the top of the z-order.
void ActivateWindow(HWND hwnd, bool bringToTop, ActivationBy by = ActivationBy::Program);
// Whether a press made at `pressTime` (ClockMs) leaves the activation where it is: the program
// brought a window to the front (one is still there) after the press was made or so shortly
// before it that the user pressed without having seen that window. Called for every press: only
// the first press after the program's activation can leave it.
bool PressLeavesActivation(DWORD pressTime);
// When the window manager's own state (focus, capture) refers into a window being destroyed.
void ReleaseWindowState(CWindowObject& w);

// User lock. The deepest visible window under a screen point (optionally passing over disabled
// and WS_EX_TRANSPARENT windows, and always over the windows in `passOver`), or null.
CWindowObject* WindowAtLocked(POINT pt, bool skipDisabledAndTransparent, std::span<const HWND> passOver = {});

// Calls the window's current procedure (no lock held).
LRESULT CallProcedure(CWindowObject& w, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace Corv::Platform
