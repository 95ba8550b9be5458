// CEngineWindow: the per-window drawing and state object of every engine window.
//
// Its state sits in owned parts: the drawing surface (DrawingSurface.h: DCs, back buffer, colours,
// pen, position and the drawing lock), the update state (UpdateState.h), the text state
// (WindowText.h), the close state (CloseState.h), the sizes (WindowSize.h), the mouse and key state
// (WindowInput.h), the menu selection (MenuSelection.h), the event callbacks (WindowCallbacks.h) and
// the fonts (fonts/WindowFonts.h). The window creator builds it (on the GUI thread, or on the calling
// thread for a "localwindow" window); its ControlRecord points to it, and the toolkit's CWindow
// keeps it as its per-window data.
//
// Threads: drawing operations run on the caller's thread while the window procedure runs on the
// owning thread; the drawing lock serialises them. Destroy runs at WM_DESTROY on the owning thread:
// it marks the window destroyed first, then tears down its device contexts, back buffer and brush
// under the drawing lock. Every drawing step holds that lock (CDrawLock) and checks the mark once it
// has it, so a step either finishes on live surfaces before the teardown or returns at once after
// it. The object's memory itself lives until its record is freed (see ControlRecord.h), so the lock
// words and flags stay readable for a thread that still holds a pointer; the engine never changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/base/SpinLock.h"
#include "engine/fonts/WindowFonts.h"
#include "engine/windows/CloseState.h"
#include "engine/windows/DrawingSurface.h"
#include "engine/windows/MenuSelection.h"
#include "engine/windows/UpdateState.h"
#include "engine/windows/WindowCallbacks.h"
#include "engine/windows/WindowInput.h"
#include "engine/windows/WindowSize.h"
#include "engine/windows/WindowText.h"
#include "platform/base/Types.h"

struct DRAWITEMSTRUCT;

namespace Corv {

class CBitmap;
class CWinEngine;
class CWndShadow;
struct ControlGroup;
struct ControlRecord;

// Owner codes of the drawing lock (the code of the current and the previous taker are kept).
enum DrawLockOwner : int32_t {
    kLockMoveTo = 8,
    kLockLineTo = 9,
    kLockDrawLine = 10,
    kLockBlit = 13,
    kLockAutoUpdateTick = 19,
    kLockClearClient = 23,
    kLockClearCanvas = 24,
    kLockShape = 25,
    kLockUpdate = 35,
    kLockAutoUpdateSwitch = 36,
    kLockPaint = 100,
};

class CEngineWindow {
public:
    // record: the creation template (its colour choice is read); runs on the creating thread.
    CEngineWindow(const ControlRecord& record, HWND parentWindow, CWinEngine* engine);
    ~CEngineWindow();
    CEngineWindow(const CEngineWindow&) = delete;
    CEngineWindow& operator=(const CEngineWindow&) = delete;

    // Releases everything the window owns; called at WM_DESTROY or when creation failed.
    void Destroy();
    // Whether Destroy has begun: drawing steps fail at once from then on.
    bool IsDestroyed() const { return m_destroyed.load(std::memory_order_acquire); }
    // Registration at WM_CREATE: the window's handle, then its record.
    void AttachHandle(HWND handle) { m_handle = handle; }
    void AttachRecord(ControlRecord* record) { m_record = record; }

    // ---- Drawing lock ----
    void AcquireDrawLock(int32_t owner) { m_surface.Lock(owner); }
    bool TryAcquireDrawLock(int32_t owner) { return m_surface.TryLock(owner); }
    void ReleaseDrawLock() { m_surface.Unlock(); }
    bool DrawLockHeld() const { return m_surface.IsLocked(); }

    // ---- Position, lines, gradients ----
    bool MoveTo(int32_t x, int32_t y, int32_t colour);
    bool MoveToF(float x, float y, int32_t colour);
    bool LineTo(int32_t x, int32_t y, int32_t colour);
    bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    bool FillVerticalGradient(COLORREF top, COLORREF bottom, bool useStoredSize);
    void SetOpaqueText(bool opaque);

    // ---- Updates (windows/WindowUpdates.cpp) ----
    bool Update(bool ifDrawn, bool force);
    int SetAutoUpdate(bool on, bool timerDriven);
    // Copies the back buffer to the window DC; false when a copy failed.
    bool FlushToWindow();
    // Copies the back buffer when the last copy is at least `interval` ms old.
    bool PacedUpdate(int32_t interval, bool pending, bool keepLock);
    void AutoUpdateTick();
    void PaintFromBuffer();
    void UpdateNow();
    // Whether the window's clip box differs from its client area; called with the drawing lock held.
    bool IsPartlyCovered();
    void SkipNextUpdate();
    int SetBufferMode1(bool noUpdate);
    int DisableAutoUpdate(bool disable);
    // Waits until no update step of the window runs (the update-busy word is 0).
    void FinishPaint();
    // The update-busy word keeps the update step, the paint-finishing step and text writing of one
    // window apart: waits (yielding) until it is free, then holds it with the step's value.
    void TakeUpdateBusy(int32_t value) { m_updates.TakeBusy(value); }
    void ReleaseUpdateBusy() { m_updates.ReleaseBusy(); }

    // ---- Showing ----
    static bool ShowWindowZ(CEngineWindow* window, bool show);
    // Sub-code 10: a drop shadow for the window unless it has one (extras/WndShadow.h).
    void AddShadow(int keepWithComposition);

    // ---- Owner-drawn controls (controls/OwnerDrawButton.cpp) ----
    // WM_DRAWITEM of the window: paints the control the request names; false (nothing done) when no
    // live record has its window. `result` gets what the procedure returns.
    bool DrawControlItem(UINT message, WPARAM wParam, DRAWITEMSTRUCT* request, LRESULT* result);

    // ---- Drawing set-up and background ----
    bool InitDrawing(int32_t width, int32_t height);
    HBITMAP CreateDibSection(int32_t width, int32_t height) { return m_surface.MakeSection(width, height); }
    bool GrowBackBuffer(int32_t width, int32_t height);
    void UpdateTextMetrics(HDC dc, bool keepClientRect);
    void RecomputeTextRows();
    void ClearClient(int32_t colour, int32_t colour2);
    void ClearCanvas(int32_t colour, int32_t colour2);
    void SetBgColor(COLORREF colour) { m_surface.SetBgColor(colour); }
    void SetTextColor(COLORREF colour) { m_surface.SetTextColor(colour); }

    // ---- Queries and the close state ----
    SIZE GetBackBufferSize() const { return SIZE{m_size.BackWidth(), m_size.BackHeight()}; }
    bool GetClientSize(SIZE* size) const;
    void SetCloseRequested() { m_close.SetRequested(true); }
    bool CloseButtonPressed(bool peek) { return m_close.ButtonPressed(peek); }
    static bool IsClosing(CEngineWindow* window);
    // Engine-wide event-pending flag (false for a null window).
    static bool EventPending(CEngineWindow* window, bool peek);

    // Message lock around the window's messages (re-entrant on the owning thread).
    void AcquireMessageLock(bool* took);
    void ReleaseMessageLock(bool took);

    // ---- Fonts (fonts/FontWindow.cpp) ----
    // The font of a description through the engine's font cache; mode 0 also makes it current,
    // 1 only returns it, 2 only finds a registered font.
    HFONT GetFont(const char* description, const char* key, int mode);

    // ---- Drawing primitives (windows/DrawPrimitives.cpp, windows/MarkupConverter.cpp) ----
    // The text with its brace tags turned into escapes, in the scratch buffer; `length` gets its
    // length (escape operands may hold zero bytes).
    const char* ConvertMarkup(const char* text, int* length);
    bool DrawBitmap(int32_t x, int32_t y, const CBitmap& bitmap);
    bool BlitDIB(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels);
    bool GradientRect(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour1, COLORREF colour2,
                      bool horizontal);
    bool DrawPolygon(const POINT* points, int count, int32_t fillColour, int32_t outlineColour, bool hollow);
    bool DrawEllipse(int32_t x, int32_t y, int32_t width, int32_t height, int32_t fillColour,
                     int32_t outlineColour, bool hollow);

    // ---- Text output (windows/TextOutput.cpp) ----
    void WriteText(const char* text, bool keep);
    // WriteText, then releases the text lock its caller took; returns 0.
    int Write(const char* text, bool keep);
    void WriteShadowText(int32_t x, int32_t y, const char* text);
    bool TryLockText() { return m_text.TryLock(); }
    void LockText() { m_text.Lock(); }
    void UnlockText() { m_text.Unlock(); }
    // Text writer step to the next line; returns the line height when the clip region holds.
    static int NextLine(CEngineWindow* window);

    // ---- Mouse (windows/MouseInput.cpp) ----
    void StartDrag(POINT point) { m_input.StartDrag(point); }
    void ResetDragState() { m_input.ResetDragState(); }
    bool CaptureMouse(bool releaseOnUp);
    bool MouseMoved(bool peek);
    bool MouseClicked(bool peek);
    bool MouseRClicked(bool peek);
    bool MouseDragEvent(bool peek);
    bool MouseDragEnded(bool peek);
    bool LeftButtonDown() const;

    // ---- Control groups (records/ControlGroups.cpp) ----
    int32_t GetGroupID(const char* name, int32_t kind, int32_t key);
    int32_t AddToGroup(int32_t groupId, const ControlRecord* record, int32_t kind);
    bool SetGroupMemberValue(int32_t groupId, int32_t controlId, int32_t value);
    // The first of the window's groups; walked under the engine's record lock.
    ControlGroup* Groups() const { return m_groups; }

    // ---- The window and its parts ----
    HWND Handle() const { return m_handle; }
    HWND ParentHandle() const { return m_parentHandle; }
    // The window's record, set at WM_CREATE.
    ControlRecord* Record() const { return m_record; }
    // Set at construction, never changed (null only in tests).
    CWinEngine* Engine() const { return m_engine; }
    CWndShadow* Shadow() const { return m_shadow.load(); }
    CDrawingSurface& Surface() { return m_surface; }
    const CDrawingSurface& Surface() const { return m_surface; }
    CUpdateState& Updates() { return m_updates; }
    CWindowText& Text() { return m_text; }
    CCloseState& CloseState() { return m_close; }
    CWindowSize& Size() { return m_size; }
    const CWindowSize& Size() const { return m_size; }
    CWindowInput& Input() { return m_input; }
    const CWindowInput& Input() const { return m_input; }
    CMenuSelection& MenuSelection() { return m_menu; }
    CWindowCallbacks& Callbacks() { return m_callbacks; }
    CWindowFonts& Fonts() { return m_fonts; }

private:
    void ReleaseSurfaces();

    CWinEngine* const m_engine;
    HWND m_handle = nullptr;
    HWND m_parentHandle = nullptr;
    ControlRecord* m_record = nullptr;
    std::atomic<bool> m_destroyed{false};
    CDrawingSurface m_surface;
    CUpdateState m_updates;
    CWindowText m_text;
    CCloseState m_close;
    CWindowSize m_size;
    CWindowInput m_input;
    CMenuSelection m_menu;
    CWindowCallbacks m_callbacks;
    CWindowFonts m_fonts;
    ControlGroup* m_groups = nullptr;  // under the engine's record lock
    int32_t m_groupCounter = 0;
    // A shadow to add when the window is shown: 1 plain, 2 kept with desktop composition.
    int32_t m_shadowRequest = 0;
    std::atomic<CWndShadow*> m_shadow{nullptr};
    alignas(128) SpinLock m_messageLock;
    std::atomic<DWORD> m_messageLockOwner{0};  // thread id of the holder, for re-entry
};

// Holds a window's drawing lock for one drawing step. True (operator bool) while the window has its
// surfaces: Destroy tears them down under this lock, so the step may use the device contexts, back
// buffer and brush until the guard ends. False on a destroyed window: the step returns at once.
class CDrawLock {
public:
    CDrawLock(CEngineWindow& window, int32_t owner) : m_window(window) { window.AcquireDrawLock(owner); }
    // Only when the lock is free at once (TryAcquireDrawLock); false (operator bool) when it was not.
    CDrawLock(CEngineWindow& window, int32_t owner, std::try_to_lock_t)
        : m_window(window), m_held(window.TryAcquireDrawLock(owner)) {}
    ~CDrawLock() {
        if (m_held) m_window.ReleaseDrawLock();
    }
    CDrawLock(const CDrawLock&) = delete;
    CDrawLock& operator=(const CDrawLock&) = delete;
    explicit operator bool() const { return m_held && !m_window.IsDestroyed(); }

private:
    CEngineWindow& m_window;
    bool m_held = true;
};

// Holds a window's message lock for a scope; on the thread that holds it already it takes nothing.
class CMessageLock {
public:
    explicit CMessageLock(CEngineWindow& window) : m_window(window) { window.AcquireMessageLock(&m_took); }
    ~CMessageLock() { m_window.ReleaseMessageLock(m_took); }
    CMessageLock(const CMessageLock&) = delete;
    CMessageLock& operator=(const CMessageLock&) = delete;

private:
    CEngineWindow& m_window;
    bool m_took = false;
};

// Holds a window's text lock for a scope (LockText), or only when it is free at once (TryLockText,
// with std::try_to_lock; operator bool says whether it was).
class CTextLock {
public:
    explicit CTextLock(CEngineWindow& window) : m_window(window) { window.LockText(); }
    CTextLock(CEngineWindow& window, std::try_to_lock_t) : m_window(window), m_held(window.TryLockText()) {}
    ~CTextLock() {
        if (m_held) m_window.UnlockText();
    }
    CTextLock(const CTextLock&) = delete;
    CTextLock& operator=(const CTextLock&) = delete;
    explicit operator bool() const { return m_held; }

private:
    CEngineWindow& m_window;
    bool m_held = true;
};

// Holds a window's update-busy word with a step's value (see TakeUpdateBusy) until it ends.
class CUpdateBusy {
public:
    CUpdateBusy(CEngineWindow& window, int32_t value) : m_window(window) { window.TakeUpdateBusy(value); }
    ~CUpdateBusy() { m_window.ReleaseUpdateBusy(); }
    CUpdateBusy(const CUpdateBusy&) = delete;
    CUpdateBusy& operator=(const CUpdateBusy&) = delete;

private:
    CEngineWindow& m_window;
};

}  // namespace Corv
