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
#include <string_view>
#include <vector>

#include "engine/base/SpinLock.h"
#include "engine/fonts/WindowFonts.h"
#include "engine/records/DataCallback.h"
#include "engine/windows/CloseState.h"
#include "engine/windows/DrawingRings.h"
#include "engine/windows/DrawingSurface.h"
#include "engine/windows/MenuSelection.h"
#include "engine/windows/UpdateState.h"
#include "engine/windows/WindowCallbacks.h"
#include "engine/windows/WindowInput.h"
#include "engine/windows/WindowSize.h"
#include "engine/windows/WindowText.h"
#include "options/OptionString.h"
#include "platform/base/Types.h"

struct DRAWITEMSTRUCT;

namespace Corv {

class CBitmap;
class CEngineCore;
class CWndShadow;
class CWindow;
struct ControlGroup;
struct MarkupTag;
struct ControlRecord;
class CRecordPin;

// Owner codes of the drawing lock (the code of the current and the previous taker are kept; they
// name the taker for diagnosis only).
enum DrawLockOwner : int32_t {
    kLockMoveTo = 8,
    kLockLineTo = 9,
    kLockDrawLine = 10,
    kLockSelectFont = 7,
    kLockStretchBlit = 12,
    kLockBlit = 13,
    kLockBgColor = 16,
    kLockTextColor = 17,
    kLockAutoUpdateTick = 19,
    kLockClearClient = 23,
    kLockClearCanvas = 24,
    kLockShape = 25,
    kLockPixel = 26,
    kLockUpdateNow = 30,
    kLockUpdate = 35,
    kLockAutoUpdateSwitch = 36,
    kLockClosedPixels = 37,
    kLockPaint = 100,
};

class CEngineWindow {
public:
    // record: the creation template (its colour choice is read); runs on the creating thread.
    CEngineWindow(const ControlRecord& record, HWND parentWindow, CEngineCore* engine);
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
    // LockDraw records the owner code (the holder's code becomes the previous one) and spins until
    // it holds the lock; TryLockDraw tries once, writing the code whether or not it gets the lock.
    // Drawing steps take it through CDrawLock (below), which also checks the window is not destroyed.
    void LockDraw(int32_t owner) { m_surface.Lock(owner); }
    bool TryLockDraw(int32_t owner) { return m_surface.TryLock(owner); }
    void UnlockDraw() { m_surface.Unlock(); }
    bool DrawLockHeld() const { return m_surface.IsLocked(); }

    // ---- Position, lines, gradients ----
    bool MoveTo(int32_t x, int32_t y, int32_t colour);
    // A move to a point as drawn: kept as given (past the int range, or no number: the line is
    // broken there), the int position and the DC's moving with it while it lies within the int
    // range. -2^31 in either coordinate, as in the int form, moves nothing.
    bool MoveToF(double x, double y, int32_t colour);
    // The same moves (without a colour) by a caller that already holds the drawing lock.
    void MoveToHeld(int32_t x, int32_t y);
    void MoveToHeldF(double x, double y);
    bool LineTo(int32_t x, int32_t y, int32_t colour);
    bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    bool FillVerticalGradient(COLORREF top, COLORREF bottom, bool useStoredSize);
    // The same gradient over width x height through `dc`.
    bool FillVerticalGradientOn(HDC dc, COLORREF top, COLORREF bottom, int32_t width, int32_t height);
    void SetOpaqueText(bool opaque);

    // ---- Updates (windows/WindowUpdates.cpp) ----
    bool Update(bool ifDrawn, bool force);
    int SetAutoUpdate(bool on, bool timerDriven);
    // Copies the whole client area of the back buffer to the window under the blit lock. Nothing to
    // do (1) while updates are off, or while nothing is pending or drawing goes to the window DC,
    // unless forced on a window that is not held. Otherwise BitBlt's result (in blit mode with a
    // back buffer, 1). Called with the drawing lock held.
    int FlushToWindow(bool force = false);
    // A flush (not forced, retried) when `interval` ms have passed since the last paced update.
    // enable turns updates on first; without it, 1 while they are off. 0 while drawing goes to the
    // window DC or when it is too early; else the flush's result. Takes the drawing lock (code 35)
    // unless the caller holds it (lockHeld).
    int PacedUpdate(int32_t interval, bool enable, bool lockHeld);
    // The auto-update step every drawing step ends with: marks output pending, then copies at once
    // (immediate mode, unless the skip is set), when the interval has passed (timed mode), or not.
    void AutoUpdateTick();
    // Whether AutoUpdateTick would copy the back buffer to the window if called now. A drawing step
    // that finds it so, with nothing else pending, may draw into the back buffer and the window at
    // once and end with ShownWithDrawing in place of AutoUpdateTick.
    bool UpdateFollowsDrawing() const;
    void ShownWithDrawing();
    // WM_PAINT on the owning thread: the first paint fills the client area with the background
    // brush (on the screen and in the back buffer) unless the record asks it not to; later paints
    // copy the back buffer, or flush when drawing goes straight to the window. EndPaint's result.
    BOOL OnPaint();
    BOOL PaintFromBuffer() { return OnPaint(); }
    // Drawing goes to the memory DC again: the window's pixels copied into it first (unless the
    // window draws directly), the same for its child windows, then one flush. GdiFlush's result.
    BOOL SwitchToMemoryDC();
    void UpdateNow();
    // Whether the window's clip box differs from its client area; called with the drawing lock held.
    bool IsPartlyCovered();
    void SkipNextUpdate();
    int SetBufferMode1(bool noUpdate);
    int DisableAutoUpdate(bool disable);
    // Waits until no update step of the window runs (the update-busy word is 0).
    void FinishPaint();
    // The update-busy word keeps the update step, the memory switch and text writing of one window
    // apart: waits (yielding) until it is free, then holds it with the step's value.
    void TakeUpdateBusy(int32_t value) { m_updates.TakeBusy(value); }
    void ReleaseUpdateBusy() { m_updates.ReleaseBusy(); }
    // Whether drawing goes to the memory DC (the back buffer) rather than straight to the window.
    bool DrawsToMemory() const { return m_updates.BackBufferReady(); }
    // Copies the back buffer to the window whatever the update mode (the exit snapshot); false
    // when the window draws elsewhere or its drawing lock stays taken.
    bool ShowDrawnPicture();

    // ---- Drawing state (windows/WindowDrawingState.cpp) ----
    // Colours on the drawing DC under the drawing lock (codes 16 and 17); true. SetBgColor is the
    // same as SetBkColor.
    bool SetBkColor(COLORREF colour);
    bool SetTextColor(COLORREF colour);
    bool SetBgColor(COLORREF colour) { return SetBkColor(colour); }
    // The colour ring: the current {background, text} pushed and the given ones applied (-1 keeps
    // one); false when full. Pop: count clamped to 1..capacity, the last popped pair applied (its
    // -1 halves skipped); with nothing stored the current colours are applied again. Null-safe.
    static bool PushColors(CEngineWindow* window, int32_t text, int32_t background);
    static bool PopColors(CEngineWindow* window, int32_t count);
    // Selects the font into both DCs and makes it current (re-measured); null does nothing.
    HFONT SetFont(HFONT font);
    // The font ring: the current font pushed and the given one selected (null: none selected);
    // returns the given font, or the current one when the ring is full (nothing pushed). Pop as for
    // colours; returns the font selected (null for a null entry).
    HFONT PushFont(HFONT font);
    HFONT PopFont(int32_t count);
    HFONT GetCurrentFont() const { return m_fonts.Current(); }
    // The text write position: SetWritePos leaves a coordinate that is 0x80000000.
    void SetWritePos(int32_t x, int32_t y);
    void SetWritePosDirect(int32_t x, int32_t y);
    void SetWritePosX(int32_t x);
    void SetWriteColumn(int32_t column);
    // Null-safe: a negative width is stored as 0; the pen width and drawing colour (0 for null).
    static bool SetPenSize(CEngineWindow* window, int32_t width);
    static int32_t GetPenSize(const CEngineWindow* window);
    static COLORREF GetDrawColor(const CEngineWindow* window);
    int SetBkMode(int mode);
    int GetBkMode();
    // The drawing DC (the memory DC or the window DC).
    HDC GetDrawingDc() const { return m_surface.CurrentDc(); }
    // Immediate updates on or off; the timed setting follows (2 or 0).
    void SetUpdateMode(uint8_t mode);
    // A rectangular clip region in both DCs (text flows inside it; flag: text scrolls inside it);
    // refused while one is set. Clearing also puts the drawing origin back to (0, 0).
    bool SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom, bool flag);
    bool ClearClipRegion();
    // In blit mode a flush also reads one pixel back from the window. Null-safe.
    static bool SetBlitMode(CEngineWindow* window, bool on);
    bool BlitMode() const { return m_updates.BlitMode(); }
    // Links this window's record to the other window's in-use record (link kind 2: an event raised
    // for this window also reaches the other window's handlers and owner), or unlinks (kind 0) for
    // null or a window whose record is not in use.
    bool SetSourceWindow(CEngineWindow* source);
    // The run-time wrap switch of text output. Null-safe.
    static bool SetTextOutputFlag(CEngineWindow* window, uint8_t flag);
    // The colour and font rings.
    CDrawingRings& Rings() { return m_rings; }

    // ---- Showing ----
    static bool ShowWindowZ(CEngineWindow* window, bool show);
    // Sub-code 10: a drop shadow for the window unless it has one (windows/WndShadow.h).
    void AddShadow(int keepWithComposition);

    // ---- Owner-drawn controls (controls/OwnerDrawButton.cpp) ----
    // WM_DRAWITEM of the window: paints the control the request names; false (nothing done) when no
    // live record has its window. `result` gets what the procedure returns.
    bool DrawControlItem(UINT message, WPARAM wParam, DRAWITEMSTRUCT* request, LRESULT* result);

    // ---- Drawing set-up and background ----
    // The largest side of the back buffer's pixels.
    static constexpr int32_t kMaxPixelSide = 8192;
    // Sets up the DCs and the back buffer: a canvas of width x height (0: the client size), with
    // pixels for the part of it the window shows. False when the buffer or its DC cannot be made.
    bool InitDrawing(int32_t width, int32_t height);
    // A 32-bit top-down DIB section (40-byte header) of the size for the DC, kept as the window's
    // DIB surface (bits, stride, size); nothing for a size of 0 or less.
    HBITMAP CreateDibSection(int32_t width, int32_t height, HDC dc);
    // Grows the canvas to hold the size too; false when no bitmap could be that large. Where the
    // canvas of both sizes would pass the limit, it becomes the size, its drawing dropped.
    bool GrowBackBuffer(int32_t width, int32_t height);
    // Grows the back buffer's pixels to cover a client area of that size (WM_SIZE); false when the
    // memory cannot be had (the buffer stays as it was).
    bool FitPixelsToClient(int32_t clientWidth, int32_t clientHeight);
    // Room in the back buffer for a client this high, ahead of a window about to grow downward a
    // row at a time: room that must grow at least doubles, up to kMaxPixelSide, so the rows to come
    // cost a few copies of the buffer in all rather than one each. The pixels the window holds stay
    // as they are until it grows into the room.
    bool ReservePixelRows(int32_t clientHeight);
    // Under the drawing lock, before a drawing call draws: gives the back buffer pixels for the part
    // of the canvas the call reaches (`reach` in canvas pixels), so what is drawn beyond the part
    // the window has shown is kept for when the window grows. Two comparisons when the pixels
    // already cover it. False when memory is short (the call then draws clipped, as before).
    bool CoverDrawing(const RECT& reach) {
        if (reach.right <= m_surface.PixelWidth() && reach.bottom <= m_surface.PixelHeight()) return true;
        return GrowPixelsToReach(reach);
    }
    // The same for a call whose reach is not known beforehand: the whole canvas.
    bool CoverCanvas() { return CoverDrawing(RECT{0, 0, m_size.BackWidth(), m_size.BackHeight()}); }
    // ---- A closed window's pixels (windows/WindowPixels.cpp) ----
    // A window that closed gives its back buffer's pixels back: one pixel stays in the memory DC,
    // and drawing calls draw nothing (CoverDrawing answers false, the window's canvas size stays)
    // until RestorePixels, which gives the client area pixels again, filled with the background as
    // a clear of the canvas would. Each takes the drawing lock; nothing on a destroyed window.
    void ReleasePixels();
    void RestorePixels();
    bool PixelsReleased() const { return m_pixelsReleased.load(std::memory_order_acquire); }
    // Whoever keeps a picture made from the window's pixels (a text widget's captured background)
    // hears of their release (true) and return (false), so that it lets go of the picture with them.
    // Called under the drawing lock, on the thread that releases or returns the pixels: the listener
    // must not take this window's drawing lock or wait for another thread. Set (an empty callback
    // clears it) under the drawing lock; its owner clears it before it goes.
    void SetPixelsListener(DataCallback<void, bool> listener);
    // The reach of a drawing between two corners (either order, any int64 values), `pad` pixels
    // wider all round for a pen.
    static RECT ReachBetween(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t pad = 0);
    // The text metrics (line height, character width, the text area and its rows) measured again with
    // the current font through `dc` (null: a DC of the window), over the stored client rectangle
    // (keepClientRect) or the window's client area as it is now. With the drawing lock held (the
    // text state's rule), or before the window is registered; it never stores the client size,
    // which is the owning thread's to write. `fontSelected`: `dc` has the current font selected
    // already (it is measured without selecting it around the measure).
    void UpdateTextMetrics(HDC dc, bool keepClientRect, bool fontSelected = false);
    // On the thread that owns the window, after its client area changed: the client size read again
    // and the text metrics measured over it, under the drawing lock (taken here).
    void RecomputeTextRows();
    void ClearClient(int32_t colour, int32_t colour2);
    void ClearCanvas(int32_t colour, int32_t colour2);

    // ---- Queries and the close state (windows/WindowCloseAndEvents.cpp) ----
    // The canvas: the size of the back buffer as programs see it, whatever part of it has pixels.
    SIZE GetBackBufferSize() const { return SIZE{m_size.BackWidth(), m_size.BackHeight()}; }
    bool GetClientSize(SIZE* size) const;
    // What a user close does to the flags: the close-button press, the program's external flag and,
    // unless the window is keep-open, the close request.
    void SetCloseRequested();
    void SetClosePending() { m_close.SetRequested(true); }
    // The program's close: SetCloseRequested, then SetClosePending, with the request stored once so
    // that a reader on another thread cannot take it between the two and find it set again.
    void RequestClose();
    void ClearCloseRequest() { m_close.SetRequested(false); }
    // The close-button flag, cleared unless peek; false for null.
    static bool CloseButtonPressed(CEngineWindow* window, bool peek);
    bool CloseButtonPressed(bool peek) { return m_close.ButtonPressed(peek); }
    static bool IsClosing(CEngineWindow* window);
    // IsClosing, then the request cleared, in one atomic step; false for null.
    static bool TakeCloseRequest(CEngineWindow* window);
    // The open tallies (need the window handle): counted as open (clearing it also leaves the
    // secondary tally) and, for a window that is counted, the secondary tally; both recount.
    bool SetCountsAsOpen(bool value);
    // The button a close request presses instead of raising the close event. Null-safe.
    static bool SetDefaultButton(CEngineWindow* window, ControlRecord* button);
    // SetWindowTextA (null: empty); a live record takes the text as its title. False without a
    // window handle.
    bool SetWindowText(const char* text);
    // Stores the value and posts (or sends) sub-code 6 with event 15: the GUI thread raises event 15
    // for the window, waking a waiting caller (posted by the event callback's own work, the raise
    // does not call the callback: GlobalCallbackRuns.h). False without a window handle.
    bool PostHandlerAttached(int32_t value);
    bool RaiseEvent15(int32_t value);
    static bool RaiseEvent15(HWND window);
    int32_t EventValue() const { return m_eventValue.load(); }
    // The window's record was deleted: no more automatic updates, out of the engine's update list.
    void Close();
    // Engine-wide event-pending flag (false for a null window).
    static bool EventPending(CEngineWindow* window, bool peek);
    // Notes the box of the control last measured on this window (ControlRecord::UpdateRect with its
    // copy flag): right and bottom edges and size, in the window's client coordinates.
    void SetLastControlBox(int32_t right, int32_t bottom, int32_t width, int32_t height) {
        m_lastControlBox = RECT{right, bottom, width, height};
    }
    // {right, bottom, width, height} of that box.
    RECT LastControlBox() const { return m_lastControlBox; }

    // ---- User messages (windows/WindowCloseAndEvents.cpp) ----
    // Sub-code 22 to the target with {sender, value, not-self}: the target's handlers hear it
    // through OnNotify (and event 17). The send waits; the post carries its own copy of the block,
    // freed by the target's thread. False for a null source or target, or when it was not sent.
    static bool SendUserMessage(CEngineWindow* source, HWND target, CWindow* sender, int32_t value);
    static bool PostUserMessage(CEngineWindow* source, HWND target, CWindow* sender, int32_t value);

    // ---- Option text (the shared reader, options/OptionString.h) ----
    static const char* GetOptionValue(const char* text, const char* keyword) {
        return OptionString::GetOptionValue(text, keyword);
    }
    static const char* GetOptionValueAny(const char* text, const char* keywords) {
        return OptionString::GetOptionValueAny(text, keywords);
    }
    static const char* GetOptionValueAt(const char* text, const char* keyword) {
        return OptionString::FindOptionValue(text, keyword);
    }
    static bool HasOption(const char* text, const char* keyword) {
        return OptionString::HasOption(text, keyword);
    }
    static bool GetOptionFlag(const char* text, const char* keyword) {
        return OptionString::IsOptionOn(text, keyword);
    }
    static bool GetOptionBool(bool defaultValue, const char* text, const char* keywords) {
        return OptionString::GetOptionBool(defaultValue, text, keywords);
    }
    static bool ParseColorValue(const char* value, int32_t* packed) {
        return packed != nullptr && OptionString::ParseColorValue(value, *packed);
    }

    // Runs the engine's main handler on the message under the message lock (windows/WindowProc.cpp),
    // on the thread that owns the window.
    LRESULT HandleMessageLocked(CEngineCore* engine, ControlRecord* record, HWND hwnd, UINT message,
                                WPARAM wParam, LPARAM lParam);

    // ---- Fonts (windows/FontWindow.cpp) ----
    // The font of a description through the engine's font cache; mode 0 also makes it current,
    // 1 only returns it, 2 only finds a registered font.
    HFONT GetFont(const char* description, const char* key, int mode);

    // ---- Drawing primitives (windows/DrawPrimitives.cpp, windows/MarkupConverter.cpp) ----
    // Each draws into the drawing DC under the drawing lock and ends with the auto-update step;
    // false on a destroyed window.
    // The text with its brace tags turned into escapes, in the scratch buffer; `length` gets its
    // length (escape operands may hold zero bytes).
    const char* ConvertMarkup(const char* text, int* length);
    // One tag (the text between its braces, as it stands) as the conversion reads it; a size tag
    // makes its font when absent, as the conversion does (windows/TextOutput.cpp).
    MarkupTag ReadMarkupTag(std::string_view tag);
    bool DrawBitmap(int32_t x, int32_t y, const CBitmap& bitmap);
    // Rows of 24-bit pixels padded to 4 bytes (blue, green, red; red, green, blue with redFirst), or
    // of 32-bit pixels (blue, green, red, unused); a positive height stores the rows bottom-up, a
    // negative one top-down.
    bool BlitDIB(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                 int bitsPerPixel = 24, bool redFirst = false);
    bool GradientFillRect(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour1,
                          COLORREF colour2, bool horizontal);
    bool DrawPolygon(const POINT* points, int count, int32_t fillColour, int32_t outlineColour, bool hollow);
    // The ellipse in the box from (x, y), width x height, offset by the drawing origin (a box past
    // the int range included).
    bool DrawEllipse(int64_t x, int64_t y, int64_t width, int64_t height, int32_t fillColour,
                     int32_t outlineColour, bool hollow);
    // A rectangle offset by the drawing origin (right and bottom edges exclusive): fill -1 is the
    // drawing colour, outline -1 the fill colour; a pen of the pen width; no fill when hollow.
    bool FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t fill, int32_t outline,
                       bool hollow);
    // DrawPolygon with four or three points (fill: filled, else hollow).
    bool DrawQuad(const POINT points[4], int32_t colour, int32_t outline, bool fill);
    bool DrawTriangle(const POINT points[3], int32_t colour, int32_t outline, bool fill);
    // One pixel: written into the DIB surface when the window has one (nothing, and nothing pending,
    // outside it or outside the clip box), else SetPixel retried while inside the client area.
    bool SetPixel(int32_t x, int32_t y, COLORREF colour);
    // A 24-bit DIB (bitmap width and height: the source size when 0; a negative height is top-down)
    // stretched from the source rectangle to the destination rectangle. False for null bits.
    bool StretchBlitDIB(POINT destination, SIZE destinationSize, POINT source, SIZE sourceSize,
                        const void* bits, SIZE bitmapSize);
    // Scrolls the drawing up by dy (the write position too with move) and fills the freed strip.
    // Null-safe.
    static bool ScrollText(CEngineWindow* window, int32_t dy, bool move);
    // The other window's back buffer at its stored position and size, copied into this window's
    // drawing DC; 1.
    int BlitSurface(CEngineWindow& other);

    // ---- Text output (windows/TextOutput.cpp) ----
    void WriteText(const char* text, bool keep);
    // WriteText, then releases the text lock its caller took; returns 0.
    int Write(const char* text, bool keep);
    void WriteShadowText(int32_t x, int32_t y, const char* text);
    bool WriteSmooth(int32_t x, int32_t y, const char* text);  // SmoothText.h; false when nothing drawn
    bool TryLockText() { return m_text.TryLock(); }
    void LockText() { m_text.Lock(); }
    void UnlockText() { m_text.Unlock(); }
    // Text writer step to the next line; returns the line height when the clip region holds.
    static int NextLine(CEngineWindow* window);

    // ---- Mouse (windows/MouseInput.cpp) ----
    void StartDrag(POINT point) { m_input.StartDrag(point); }
    void ResetDragState() { m_input.ResetDragState(); }
    // The same under the name the window layer uses: the drag positions unset (-50000), no drag.
    void ResetDragTracking() { ResetDragState(); }
    bool CaptureMouse(bool releaseOnUp);
    bool MouseMoved(bool peek);
    bool MouseClicked(bool peek);
    bool MouseRClicked(bool peek);
    bool MouseDragEvent(bool peek);
    bool MouseDragEnded(bool peek);
    bool LeftButtonDown() const;

    // ---- Control groups (windows/ControlGroups.cpp) ----
    // Groups are made on first use of a name and never removed while the window lives; their
    // members are 0-based record ids. A group pointer stays valid until the window is destroyed.
    int32_t GetGroupID(const char* name, int32_t kind, int32_t key);
    int32_t AddToGroup(int32_t groupId, const ControlRecord* record, int32_t kind);
    bool SetGroupMemberValue(int32_t groupId, int32_t controlId, int32_t value);
    // The group whose id or second id is the key; the group of that name (without regard to case,
    // both cut to 399 bytes; null for an empty name) and its id (0 when absent).
    ControlGroup* FindGroupByID(int32_t key);
    ControlGroup* FindGroup(const char* name);
    int32_t FindGroupID(const char* name);
    // The member's record at the index, when it is a live button.
    CRecordPin GetGroupButton(int32_t key, int32_t index);
    CRecordPin GetGroupButtonByName(const char* name, int32_t index);
    // The value of the first checked button member; none checked: -1 when the smallest button value
    // is 0 or below, else 0.
    int32_t GetGroupCheckedValue(const ControlGroup* group);
    // Whether a button member was pressed (its value goes to the group's last value and `value`);
    // unless peek, every member's pressed flag is cleared.
    bool GroupPressed(int32_t key, bool peek, int32_t* value);
    // Checks the live button members whose value is `value` and unchecks the others; whether one
    // matched.
    bool SetGroupChecked(int32_t value, const ControlGroup* group);
    // Checking one radio button of a button group unchecks the others that shared its state.
    void UncheckRadioSiblings(ControlRecord* record);
    // The first of the window's groups; walked under the engine's record lock.
    ControlGroup* Groups() const { return m_groups; }
    // The record in the window's user data (live, or deleted with wantDeleted); a window without
    // one is looked up in the record list.
    CRecordPin FindRecordByHwnd(HWND window, bool wantDeleted);

    // ---- The window and its parts ----
    HWND Handle() const { return m_handle; }
    HWND ParentHandle() const { return m_parentHandle; }
    // The window's record, set at WM_CREATE.
    ControlRecord* Record() const { return m_record; }
    // Set at construction, never changed (null only in tests).
    CEngineCore* Engine() const { return m_engine; }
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
    const CCloseState& CloseState() const { return m_close; }

private:
    friend class CMessageLock;
    // The message lock around the window's messages, taken through CMessageLock only. Re-entrant
    // on the holding thread: there TakeMessageLock takes nothing and answers false.
    bool TakeMessageLock();
    void ReleaseMessageLock();

    void ReleaseSurfaces();
    // The back buffer's pixels for the top-left width x height of the canvas (a client area, or
    // what a drawing call reaches), within the canvas and kMaxPixelSide.
    SIZE PixelsWanted(int32_t width, int32_t height) const;
    // Under the drawing lock: grows the pixels to PixelsWanted (never shrinks them); with `remake`,
    // new pixels of exactly PixelsWanted replace them, the drawing dropped.
    bool GrowPixelsLocked(int32_t width, int32_t height, bool remake = false);
    // CoverDrawing's growth: nothing for a reach wholly outside the canvas or a call that does not
    // draw into the window's own back buffer.
    bool GrowPixelsToReach(const RECT& reach);
    std::vector<HWND> ChildHandles() const;

    CEngineCore* const m_engine;
    HWND m_handle = nullptr;
    HWND m_parentHandle = nullptr;
    ControlRecord* m_record = nullptr;
    std::atomic<bool> m_destroyed{false};
    // The back buffer gave its pixels back (ReleasePixels); written under the drawing lock.
    std::atomic<bool> m_pixelsReleased{false};
    DataCallback<void, bool> m_pixelsListener{};  // under the drawing lock
    CDrawingSurface m_surface;
    CUpdateState m_updates;
    CWindowText m_text;
    CCloseState m_close;
    CWindowSize m_size;
    CWindowInput m_input;
    CMenuSelection m_menu;
    CWindowCallbacks m_callbacks;
    CWindowFonts m_fonts;
    CDrawingRings m_rings;             // changed by the drawing thread only
    ControlGroup* m_groups = nullptr;  // under the engine's record lock
    int32_t m_groupCounter = 0;
    // A shadow to add when the window is shown: 1 plain, 2 kept with desktop composition.
    int32_t m_shadowRequest = 0;
    std::atomic<CWndShadow*> m_shadow{nullptr};
    std::atomic<int32_t> m_eventValue{0};
    bool m_paintedOnce = false;  // owning thread only
    RECT m_lastControlBox{};
    alignas(128) SpinLock m_messageLock;
    std::atomic<DWORD> m_messageLockOwner{0};  // thread id of the holder, for re-entry
};

// Holds a window's drawing lock for one drawing step. True (operator bool) while the window has its
// surfaces: Destroy tears them down under this lock, so the step may use the device contexts, back
// buffer and brush until the guard ends. False on a destroyed window: the step returns at once.
class CDrawLock {
public:
    CDrawLock(CEngineWindow& window, int32_t owner) : m_window(window) { window.LockDraw(owner); }
    // Only when the lock is free at once (TryLockDraw); false (operator bool) when it was not.
    CDrawLock(CEngineWindow& window, int32_t owner, std::try_to_lock_t)
        : m_window(window), m_held(window.TryLockDraw(owner)) {}
    ~CDrawLock() {
        if (m_held) m_window.UnlockDraw();
    }
    CDrawLock(const CDrawLock&) = delete;
    CDrawLock& operator=(const CDrawLock&) = delete;
    explicit operator bool() const { return m_held && !m_window.IsDestroyed(); }

private:
    CEngineWindow& m_window;
    bool m_held = true;
};

// Holds a window's message lock for a scope; on the thread that holds it already it takes nothing
// (Took says which) and leaves the release to the outer guard.
class CMessageLock {
public:
    explicit CMessageLock(CEngineWindow& window) : m_window(window), m_took(window.TakeMessageLock()) {}
    ~CMessageLock() {
        if (m_took) m_window.ReleaseMessageLock();
    }
    CMessageLock(const CMessageLock&) = delete;
    CMessageLock& operator=(const CMessageLock&) = delete;
    bool Took() const { return m_took; }

private:
    CEngineWindow& m_window;
    const bool m_took;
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
