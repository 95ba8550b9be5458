// CEngineWindow: the per-window drawing and state object of every engine window.
//
// It holds the window's device contexts and back buffer, colours, fonts, drawing position, drawing
// lock, auto-update settings, close and mouse state and text buffers. The window creator builds it
// (on the GUI thread, or on the calling thread for a "localwindow" window); its ControlRecord points
// to it, and the toolkit's CWindow keeps it as its per-window data.
//
// Threads: drawing operations run on the caller's thread while the window procedure runs on the
// owning thread; the drawing lock serialises them. Destroy runs at WM_DESTROY on the owning thread:
// it marks the window destroyed first, then tears down its device contexts, back buffer and brush
// under the drawing lock. Every drawing step holds that lock (CDrawLock) and checks the mark once it
// has it, so a step either finishes on live surfaces before the teardown or returns at once after
// it. The object's memory itself lives until its record is freed (see ControlRecord.h), so the lock
// words and flags stay readable for a thread that still holds a pointer; `engine` never changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/TextString.h"
#include "engine/ControlRecord.h"
#include "engine/MouseState.h"
#include "platform/base/Types.h"

struct DRAWITEMSTRUCT;

namespace Corv {

class CBitmap;
class CWinEngine;
class CWindow;
class CWndShadow;
struct FontRecord;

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

// The text writer's state of a window (cursor, line metrics, clip).
struct TextState {
    HRGN clipRegion;
    uint8_t scrollInside;
    uint8_t clipOn;
    RECT clipRect;
    RECT textArea;
    int32_t noScroll;
    int32_t cursorX;
    int32_t cursorY;
    int32_t lineGap;
    int32_t lineHeight;
    int32_t currentLineHeight;
    int32_t halfCharWidth;
    int32_t rows;
    int32_t remainder;
    int32_t pendingText;
    int32_t leftMargin;
    uint8_t wrapOption;          // the wrap option given at creation
    uint8_t wrapSwitch;          // the run-time wrap switch
    uint8_t centerOnFontChange;  // a font escape moves the cursor by half the height difference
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
    bool IsDestroyed() const { return destroyed.load(std::memory_order_acquire); }

    // ---- Drawing lock ----
    void AcquireDrawLock(int32_t owner);
    bool TryAcquireDrawLock(int32_t owner);
    void ReleaseDrawLock() { drawLock.store(0, std::memory_order_release); }
    bool DrawLockHeld() const { return drawLock.load(std::memory_order_acquire) != 0; }

    // ---- Position, lines, gradients ----
    bool MoveTo(int32_t x, int32_t y, int32_t colour);
    bool MoveToF(float x, float y, int32_t colour);
    bool LineTo(int32_t x, int32_t y, int32_t colour);
    bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    bool FillVerticalGradient(COLORREF top, COLORREF bottom, bool useStoredSize);
    void SetOpaqueText(bool opaque);

    // ---- Updates ----
    bool Update(bool ifDrawn, bool force);
    int SetAutoUpdate(bool on, bool timerDriven);
    // Copies the back buffer to the window DC; false when a copy failed.
    bool FlushToWindow();
    // Copies the back buffer when the last copy is at least `interval` ms old.
    bool PacedUpdate(int32_t interval, bool pending, bool keepLock);
    void AutoUpdateTick();
    void PaintFromBuffer();

    // ---- Showing ----
    static bool ShowWindowZ(CEngineWindow* window, bool show);

    // ---- Owner-drawn controls (engine/OwnerDrawButton.cpp) ----
    // WM_DRAWITEM of the window: paints the control the request names; false (nothing done) when no
    // live record has its window. `result` gets what the procedure returns.
    bool DrawControlItem(UINT message, WPARAM wParam, DRAWITEMSTRUCT* request, LRESULT* result);

    // ---- Drawing set-up and background ----
    bool InitDrawing(int32_t width, int32_t height);
    HBITMAP CreateDibSection(int32_t width, int32_t height);
    bool GrowBackBuffer(int32_t width, int32_t height);
    void UpdateTextMetrics(HDC dc, bool keepClientRect);
    void RecomputeTextRows();
    void ClearClient(int32_t colour, int32_t colour2);
    void ClearCanvas(int32_t colour, int32_t colour2);
    void SetBgColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetCloseRequested();

    // Engine-wide event-pending flag (false for a null window).
    static bool EventPending(CEngineWindow* window, bool peek);

    // Text writer step to the next line; returns the line height when the clip region holds.
    static int NextLine(CEngineWindow* window);

    // Message lock around the window's messages (re-entrant on the owning thread).
    void AcquireMessageLock(bool* took);
    void ReleaseMessageLock(bool took);

    // ---- Fonts (engine/FontWindow.cpp) ----
    // The font of a description through the engine's font cache; mode 0 also makes it current,
    // 1 only returns it, 2 only finds a registered font.
    HFONT GetFont(const char* description, const char* key, int mode);

    // ---- Drawing primitives (engine/DrawPrimitives.cpp, engine/MarkupConverter.cpp) ----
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

    // ---- Locks, updates and queries (engine/DrawLock.cpp) ----
    void UpdateNow();
    // Whether the window's clip box differs from its client area; called with the drawing lock held.
    bool IsPartlyCovered();
    void SkipNextUpdate();
    int SetBufferMode1(bool noUpdate);
    int DisableAutoUpdate(bool disable);
    SIZE GetBackBufferSize() const { return SIZE{backWidth, backHeight}; }
    bool GetClientSize(SIZE* size) const;
    bool CloseButtonPressed(bool peek);
    static bool IsClosing(CEngineWindow* window);
    // Waits until no update step of the window runs (the update-busy word is 0).
    void FinishPaint();
    // The update-busy word keeps the update step, the paint-finishing step and text writing of one
    // window apart: waits (yielding) until it is free, then holds it with the step's value.
    void TakeUpdateBusy(int32_t value);
    void ReleaseUpdateBusy() { updateBusy.store(0, std::memory_order_release); }

    // ---- Text output (engine/TextOutput.cpp) ----
    void WriteText(const char* text, bool keep);
    // WriteText, then releases the text lock its caller took; returns 0.
    int Write(const char* text, bool keep);
    void WriteShadowText(int32_t x, int32_t y, const char* text);
    bool TryLockText();
    void LockText();
    void UnlockText();

    // ---- Mouse (engine/MouseInput.cpp) ----
    void StartDrag(POINT point);
    void ResetDragState();
    bool CaptureMouse(bool releaseOnUp);
    bool MouseMoved(bool peek);
    bool MouseClicked(bool peek);
    bool MouseRClicked(bool peek);
    bool MouseDragEvent(bool peek);
    bool MouseDragEnded(bool peek);
    bool LeftButtonDown() const;

    // ---- Control groups (engine/ControlGroups.cpp) ----
    int32_t GetGroupID(const char* name, int32_t kind, int32_t key);
    int32_t AddToGroup(int32_t groupId, const ControlRecord* record, int32_t kind);
    bool SetGroupMemberValue(int32_t groupId, int32_t controlId, int32_t value);

    // ---- State ----
    int32_t posX = 0, posY = 0;
    uint8_t skipNextUpdate = 0;
    float posXf = 0, posYf = 0;
    COLORREF penColor = 0xFFFFFF;
    int32_t lineAttempts = 250;
    int32_t linePauseMs = 0;
    // Who last asked for the drawing lock (for diagnosis only); written before the lock is held.
    std::atomic<int32_t> drawLockOwner{-1};
    std::atomic<int32_t> drawLockPrevOwner{-1};
    ControlGroup* groups = nullptr;
    int32_t groupCounter = 0;
    std::atomic<int32_t> autoUpdateInterval{10};
    std::atomic<int32_t> lastUpdate{0};
    std::atomic<int32_t> lastUpdateRequest{0};
    std::atomic<int32_t> drawnSinceUpdate{0};
    int32_t shadowRequest = 0;
    std::atomic<CWndShadow*> shadow{nullptr};
    std::atomic<int32_t> closeRequested{0};
    std::atomic<uint8_t> closeButtonPressed{0};
    std::atomic<uint8_t> immediateUpdate{0};
    std::atomic<int32_t> autoUpdateMode{2};
    std::atomic<int32_t> updateEnabled{1};
    int32_t bufferMode = 0;
    std::atomic<int32_t> backBufferReady{0};
    TextState text{};
    HDC currentDc = nullptr;
    HFONT currentFont = nullptr;
    HFONT fontStackBase = nullptr;
    HBITMAP backBuffer = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HGDIOBJ previousMemFont = nullptr;
    HGDIOBJ previousWinFont = nullptr;
    HDC memoryDc = nullptr;
    HDC windowDc = nullptr;
    HWND handle = nullptr;
    std::vector<char> scratch;  // 1001 bytes: converted markup text
    HWND parentHandle = nullptr;
    HBRUSH bgBrush = nullptr;
    COLORREF bgColor = 0;
    COLORREF textColor = 0xFFFFFF;
    std::atomic<int32_t> paintInProgress{0};
    std::atomic<int32_t> updateBusy{0};  // 0 free, 1 update now, 2 finishing paint, 3 writing text
    MouseState mouse;
    std::atomic<uint8_t> showRequest{1};
    int32_t penWidth = 1;
    std::atomic<int32_t> mouseLock{0};
    RECT clientRect{};
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t originX = 0, originY = 0;
    FontRecord* fontRecord = nullptr;
    FontRecord** fontList = nullptr;
    HFONT sliderTextFont = nullptr;
    HFONT buttonTextFont = nullptr;
    // Callbacks of the window's events: an owner-event function taking the owner window and a
    // window-event function taking this object.
    void (*ownerEventFunction)(CWindow* owner, void* data) = nullptr;
    void* ownerEventData = nullptr;
    void (*windowEventFunction)(CEngineWindow* window, void* data) = nullptr;
    void* windowEventData = nullptr;
    CWindow* ownerWindow = nullptr;
    CTextString textBuffer;
    CTextString textBuffer2;
    CWinEngine* const engine;  // set at construction, never changed (null only in tests)

    // Set up by registration at WM_CREATE and the window procedure.
    ControlRecord* record = nullptr;
    uint8_t initialFlag = 0;
    uint8_t autoCapture = 0;
    uint8_t keepOpen = 0;
    uint8_t keepOpen2 = 0;
    uint8_t autoHide = 0;
    uint8_t* externalCloseFlag = nullptr;
    uint8_t userResizable = 0;
    uint8_t engineResize = 0;
    uint8_t inSizeMove = 0;
    uint8_t sizeChangedInMove = 0;
    std::atomic<uint8_t> resized{0};
    std::atomic<int32_t> resizeCount{0};
    std::atomic<uint8_t> sizeChanged{0};
    std::atomic<int32_t> sizeChangeCount{0};
    uint8_t dragByClient = 0;
    uint8_t captionDrag = 0;
    uint8_t allowTitleDoubleClick = 0;
    uint8_t marker = 0;
    uint8_t ownBufferSelected = 1;
    std::atomic<uint8_t> paintHeld{0};
    std::atomic<uint8_t> keyPressed{0};
    std::atomic<LPARAM> lastKeyLParam{0};
    std::atomic<WPARAM> lastKeyWParam{0};
    std::atomic<LPARAM> lastCharLParam{0};
    std::atomic<WPARAM> lastCharWParam{0};
    std::atomic<uint8_t> menuItemSelected{0};
    std::atomic<int32_t> menuItemId{0};
    int32_t closeMenuItem = 0;
    ControlRecord* closeControl = nullptr;
    uint8_t countsAsPrimary = 0;
    uint8_t countsAsSecondary = 0;
    int32_t backWidth = 0, backHeight = 0;      // back-buffer size
    int32_t canvasWidth = 0, canvasHeight = 0;  // canvas (maximum) size
    int32_t minWidth = 0, minHeight = 0;
    std::atomic<int32_t> lockContention{0};
    int32_t eventState[3] = {-50000, -50000, 0};
    uint8_t gradientBackground = 0;
    COLORREF gradientTop = 0, gradientBottom = 0;
    uint8_t usingDefaultColors = 0;

private:
    void ReleaseSurfaces();

    std::atomic<bool> destroyed{false};
    alignas(128) std::atomic<int64_t> drawLock{0};
    alignas(128) std::atomic<int64_t> messageLock{0};
    alignas(128) std::atomic<int64_t> shadowTextLock{0};
    alignas(128) std::atomic<int64_t> spareLock{0};
    std::atomic<DWORD> messageLockOwner{0};  // thread id of the holder, for re-entry

    friend class CWinEngine;
};

// Holds a window's drawing lock for one drawing step. True (operator bool) while the window has its
// surfaces: Destroy tears them down under this lock, so the step may use the device contexts, back
// buffer and brush until the guard ends. False on a destroyed window: the step returns at once.
class CDrawLock {
public:
    CDrawLock(CEngineWindow& window, int32_t owner) : window(window) { window.AcquireDrawLock(owner); }
    ~CDrawLock() { window.ReleaseDrawLock(); }
    CDrawLock(const CDrawLock&) = delete;
    CDrawLock& operator=(const CDrawLock&) = delete;
    explicit operator bool() const { return !window.IsDestroyed(); }

private:
    CEngineWindow& window;
};

// Holds a window's update-busy word with a step's value (see TakeUpdateBusy) until it ends.
class CUpdateBusy {
public:
    CUpdateBusy(CEngineWindow& window, int32_t value) : window(window) { window.TakeUpdateBusy(value); }
    ~CUpdateBusy() { window.ReleaseUpdateBusy(); }
    CUpdateBusy(const CUpdateBusy&) = delete;
    CUpdateBusy& operator=(const CUpdateBusy&) = delete;

private:
    CEngineWindow& window;
};

// A node of the engine's window list.
struct EngineWindowNode {
    EngineWindowNode* next;
    EngineWindowNode* previous;
    CEngineWindow* window;
};

}  // namespace Corv
