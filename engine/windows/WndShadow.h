// CWndShadow: a soft drop shadow below and right of an engine window (the owner), drawn with
// per-pixel alpha in a separate layered, click-through popup window that follows the owner.
//
// Attaching replaces the owner's window procedure with OwnerWindowProc, which follows the owner's
// moves, sizes, showing and hiding and the desktop composition state and then passes every message
// on to the owner's previous procedure; the owner's destruction destroys the shadow window and puts
// the previous procedure back. The CWndShadow object itself belongs to the owner's engine window.
//
// Threads: everything runs on the thread that owns the owner window (the GUI thread, or the creating
// thread of a "localwindow" window). The owner-to-shadow map is process-wide and guarded by a mutex
// that is never held across a call to another window procedure.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWndShadow {
public:
    // State flags.
    static constexpr uint8_t kEnabled = 1;
    static constexpr uint8_t kShown = 2;
    static constexpr uint8_t kCompositionOff = 8;  // switched off because composition is on

    CWndShadow();
    virtual ~CWndShadow() = default;
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    // Finds UpdateLayeredWindow (and DwmIsCompositionEnabled) at run time and registers the
    // "OstraShadowWnd" class, once per process: false when already done or when the function is
    // missing.
    static bool RegisterShadowClass(HINSTANCE instance);
    // keepWithComposition 0: the shadow stays hidden while desktop composition is on.
    void AttachToWindow(HWND owner, int keepWithComposition);
    // Shows the shadow when it is enabled, not switched off and the owner is neither minimised nor
    // maximised; hides it otherwise.
    void ShowForOwner(HWND owner);
    // Renders the shadow for the owner's current window rectangle into the layered window.
    void Redraw(HWND owner);
    // Fills `pixels` (sw x sh premultiplied 32-bit pixels, bottom-up rows, zeroed by the caller;
    // sw = owner width + 2 x size, sh = owner height + 2 x size) with the shadow picture.
    void RenderShadow(uint32_t* pixels, HWND owner, const RECT& ownerRect) const;

    static LRESULT OwnerWindowProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);

    // Creates a shadow for an engine window and attaches it (message 1046 sub-code 10): registers the
    // class with the engine's instance handle first. The caller keeps the object.
    static CWndShadow* CreateFor(HWND owner, HINSTANCE instance, int keepWithComposition);

    HWND shadowWindow;
    LRESULT (*previousProc)(HWND, UINT, WPARAM, LPARAM) = nullptr;  // the owner's procedure before attaching
    uint8_t state = 0;
    uint8_t darkness = 200;
    uint8_t sharpness = 5;
    int8_t size = 0;
    int8_t offsetX = 5;
    int8_t offsetY = 5;
    uint16_t lastWidth = 0;
    uint16_t lastHeight = 0;
    bool redrawPending = false;
    COLORREF colour = 0;

private:
    // Whether a run-time UpdateLayeredWindow was found (no shadow is made without it).
    static bool Available();
    uint32_t PremultipliedPixel(int alpha) const;
    void MoveToOwner(HWND owner, UINT flags);
    void HandleSize(HWND owner, WPARAM wParam, LPARAM lParam);
};

// Turns a screen rectangle into the window's client coordinates; nothing for a null window.
void ScreenToClientRect(HWND window, RECT* rect);

}  // namespace Corv
