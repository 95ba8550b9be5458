// CWindow: the toolkit's handle on one engine window. The engine owns the Win32 window, its record
// (ControlRecord) and its per-window drawing object (CEngineWindow, "the window data"); a CWindow
// keeps pointers to them, the window number, its extras (WindowExtras.h) and the background bitmap
// of clearing, and is itself registered as the primary handler of its engine window.
//
// Every operation first checks the validity guard (engine, window data and the valid flag all set)
// and does nothing when it fails, returning false, 0, an empty value or a shared empty object.
// isValid is the one query that tests otherwise (window number above 0, engine and data set).
//
// Threads: operations run on the caller's thread and reach the GUI thread through the engine. When
// the engine destroys the Win32 window, the record's callback deletes the object on the GUI thread;
// holders learn of it through the live token (GetLiveToken). CloseWindow may run on another thread
// than a write into the same window: the write then either finishes on the still-allocated window
// data or fails the guard. No drawing lock is held across a send to the GUI thread.
//
// The declarations are grouped by what they do; each group is implemented in its own files:
//   binding, handlers, closing, accessors   WindowLifecycle.cpp, WindowCreation.cpp
//   dev panel, debug window, file dialogs   WindowDevPanel.cpp, WindowLifecycle.cpp, FileDialogs.cpp
//   events, updates, clearing, colours      WindowEvents.cpp, WindowUpdates.cpp, WindowClearing.cpp,
//                                           WindowColors.cpp
//   text output, fonts                      WindowText*.cpp, WindowFonts.cpp
//   mouse                                   WindowMouse.cpp
//   bitmaps and the drawing transform       WindowBitmaps.cpp, bitmapops/
//   the drawing frame and the shapes        draw/Window*.cpp
//   geometry and appearance                 Geometry*.cpp, WindowSysMenu.cpp
//   controls and groups                     controls/window/WindowControls.cpp, WindowButtonGroups.cpp,
//                                           TextWidget.cpp, TitleLabel.cpp
//   menus, bitmap windows                   menus/, bitmaps/
//   console input                           controls/window/WindowConsoleInput.cpp,
//                                           controls/window/WindowContinueButton.cpp
// Private steps follow the public groups; the state is the last block of the class.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/Point.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/records/RecordList.h"
#include "engine/ui/WriteOptions.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"
#include "options/KeywordValues.h"
#include "options/LineLabelKeywords.h"
#include "platform/base/Types.h"
#include "window/WindowExtras.h"

namespace Corv {

class CCorvane;
class CEngineWindow;
class CEngineCore;
class CWinEngineHost;
class CWindowSize;
class EngineHandleTable;
struct EngineHandle;
struct FontRecord;

// A colour with a flag telling whether it was found.
struct OptionalColor {
    RgbColor color;
    bool found = false;
};

class CWindow : public CWindowHandler {
public:
    // The handler lent to windows that stand for another window (bitmap windows opened from a window,
    // the composite tools' zoom and form windows): the owner is the user pointer given at
    // registration; a close hides the owner instead of closing it, a press on the frame brings it to
    // the top and gives it the focus.
    class CBitmapWindowHandler : public CWindowHandler {
    public:
        void Init(void* userData) override { owner = static_cast<CWindow*>(userData); }
        int OnClose() override;
        int OnNcLButtonDown(int screenX, int screenY) override;

        CWindow* owner = nullptr;
    };

    // Keeps this object's memory while a caller on another thread is inside one of its blocking
    // calls. A window destroyed meanwhile leaves the engine at once (its live token clears, its
    // clean-ups run, every operation fails) and the last holder frees the object.
    class CHold {
    public:
        explicit CHold(CWindow& window) : m_window(window) { window.m_holders.fetch_add(1); }
        ~CHold() {
            if (m_window.m_holders.fetch_sub(1) == 1) delete &m_window;
        }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CWindow& m_window;
    };

    // What ClampToDesktop hands the place it found to, instead of moving the window.
    class IPositionReceiver {
    public:
        virtual ~IPositionReceiver() = default;
        virtual bool SetLocation(int32_t x, int32_t y) = 0;
    };

    // A point of two doubles (the double-point shape overloads).
    struct DoublePoint {
        double x;
        double y;
    };

    // The position of a bitmap window that cascades from (50, 50) (BitmapWindow).
    static constexpr int32_t kCascadePosition = INT32_MIN;
    // The text cursor as the position of a continue button (ContinueButton).
    static constexpr int32_t kAtCursor = INT32_MIN;

    CWindow();
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // ---- Binding and creation ----
    // Binds the object to the engine window with the 1-based number; with a null engine, or a number
    // that names no live record, the object stays unbound. Whether it is now valid.
    bool Attach(int32_t number, CEngineCore* engine, CCorvane* toolkit, CWinEngineHost* host);
    // A child or pop-up window of this window, bound to target (or to a new object); the shared empty
    // window on failure, never null.
    CWindow* NewChildWindow(CWindow* target, int32_t x, int32_t y, int32_t width, int32_t height,
                            const char* title, const ckw& options = kwNone);
    CWindow* NewChildWindow(int32_t x, int32_t y, int32_t width, int32_t height, const char* title,
                            const ckw& options = kwNone) {
        return NewChildWindow(nullptr, x, y, width, height, title, options);
    }
    // A framed child window (optional label, captured background); the shared empty window on failure.
    CWindow* ChildWindow(CWindow* target, int32_t x, int32_t y, int32_t width, int32_t height,
                         const ckw& options = kwNone);
    CWindow* ChildWindow(int32_t x, int32_t y, int32_t width, int32_t height, const ckw& options = kwNone) {
        return ChildWindow(nullptr, x, y, width, height, options);
    }
    CWindow* ChildWindow(PackedPair position, PackedPair size, const ckw& options = kwNone) {
        return ChildWindow(nullptr, PackedLow(position), PackedHigh(position), PackedLow(size),
                           PackedHigh(size), options);
    }

    // ---- Handlers and clean-up ----
    // Makes the handler the primary handler of this window (replacing the window's own
    // registration), records this window as its owner and raises an event for the window.
    bool SetWindowHandler(CWindowHandler* handler, void* userData);
    // The primary handler without an owner and without the event: for a handler that the window
    // does not own and that is to hear nothing before its own first event (a test's or a tool's
    // listener); a null handler removes the primary handler.
    bool SetWindowHandler2(CWindowHandler* handler, void* userData);
    bool SetSecondaryHandler(CWindowHandler* handler, void* userData);
    // {object, callback, this window} in the host's clean-up list unless the object is listed;
    // destroying the window calls the callbacks newest first.
    bool RegisterCleanup(void* object, void (*callback)(void*));
    bool UnregisterCleanup(void* object);

    // ---- Closing, locks, sharing ----
    // Hides the window, ends its validity, detaches its handlers and has the engine delete the
    // record; the object stays until deleted. False for an unusable window.
    bool CloseWindow();
    // The window lock (busy flag) around a text widget's drawing; Sleep(0) while taken.
    bool Lock();
    bool Unlock();
    bool AcquireDrawLock();
    bool ReleaseDrawLock();
    // Holds the drawing lock for a scope. It is let go on the window data it was taken on, also when
    // the window is closed meanwhile (the data stays allocated until the object goes). False when it
    // could not be taken (an unusable window).
    class CDrawLockScope {
    public:
        explicit CDrawLockScope(CWindow& window);
        ~CDrawLockScope();
        CDrawLockScope(const CDrawLockScope&) = delete;
        CDrawLockScope& operator=(const CDrawLockScope&) = delete;
        explicit operator bool() const { return m_data != nullptr; }

    private:
        CEngineWindow* m_data = nullptr;
    };
    bool ShareData(CWindow* other);
    bool SetPrimaryWindow(bool on);

    // ---- Accessors ----
    bool isValid() const;
    // Set while the object is bound to its engine window and not closed (the validity guard's flag).
    // Shared, so that what may outlive the object reads it without reading the object (WindowLink:
    // a window closed by the toolkit keeps its controls and widgets, which answer as no control).
    std::shared_ptr<const std::atomic<bool>> GetOpenToken() const { return m_valid; }
    int32_t GetWindowIndex() const;
    HWND GetWindowHandle() const;
    HDC GetHDC() const;
    HFONT GetCurrentFont() const;
    CWinEngineHost* GetEngineHost() const;
    CCorvane* GetToolkit() const;
    CEngineCore* GetEngine() const;
    CEngineWindow* GetWindowData() const;
    // The window's pixels can be read: it is usable and has not given them back (closed).
    bool HoldsPixels() const;
    CWindow* GetParentWindow() const;
    static CWindow* GetMainWindow();
    void SetMainWindowFlag() { m_isMainWindow = true; }
    bool IsMainWindow() const { return m_isMainWindow; }
    int32_t GetControlID() const;
    const char* GetName() const;
    // The window data's resize and size-change counters; an empty record for an unusable window.
    const CWindowSize& GetResizeCounters() const;
    const CWindowSize& GetSizeInfo() const { return GetResizeCounters(); }
    EngineHandleTable* GetEngineHandleTable() const;
    // For the window this object is a handler of: its entry in the engine's handle table (one
    // reference added) and its 0-based index.
    EngineHandleTable* AcquireEngineHandle(EngineHandle** entry, int32_t* index);
    WindowExtras* GetExtras() const { return m_extras.get(); }
    // Cleared by the destructor (on whatever thread deletes the object); holders that may outlive
    // the window test it before use.
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_alive; }
    // The caller's option-text holder read by GetOptionColor.
    bool SetOptionString(const char* const* holder);
    // The option text attached with SetOptionString; null when none.
    const char* GetOptionText() const { return m_optionText != nullptr ? *m_optionText : nullptr; }
    // kw::ID and kw::Name of a flattened table, when given.
    static ckwList<3> GetIdNameKeywords(const kwTable& table);

    // ---- Dev panel, debug window and file dialogs ----
    // A dev-controls panel on this window (made by the composite tools), moved to (x, y) when both
    // are 0 or more; the static empty panel on failure (null while no tool layer is installed).
    class CDevControls* NewDevWindow(int32_t x, int32_t y, const ckw& options = kwNone);
    class CDevControls* NewDevWindow(const ckw& options = kwNone) {
        return NewDevWindow(-1, -1, options);
    }
    // Opens the process/debug window (1: mode 0; 2 and 3: mode 2, 3 also shows it; else mode 1), then
    // enables the break accelerator; the opener's answer.
    bool DebugShow(int how);
    bool DebugWrite(const char* text);
    // The open dialog with one filter: the filter text as both its description and its pattern, or
    // "All Files" and "*.*" when the text is null (an empty text adds no filter). The chosen path,
    // empty when the user cancelled or the dialog failed (window/FileDialogs.h has the rest).
    CTextString GetOpenFile(const char* filter);
    // The same with the save dialog.
    CTextString GetSaveFile(const char* filter);

    // ---- Events, close requests and waiting ----
    // 0 an event, 1 the engine refused to wait, 2 it refused for the 1000th time in a row, 4 the window
    // is not usable, 5 an event arrived and the window is closing.
    int32_t WaitforEvent();
    bool GetEvent(int32_t* result = nullptr);
    int32_t WaitforClose(int32_t value = 0);
    bool WindowClosing();
    bool CloseRequested();
    bool CloseButtonPressed(bool peek = false);
    bool ClearCloseRequest();
    bool SetCloseRequest(bool on = true);
    bool KeepOpenOnClose(bool on = true);
    bool SetAutoHide(bool on = true);
    bool SendNotify(CWindow* target, CWindow* sender, int32_t code);
    bool SendNotifyHwnd(HWND target, CWindow* sender, int32_t code);
    bool PostNotify(HWND target, CWindow* sender, int32_t code);
    bool WakeEventLoop(CWindow* other = nullptr);
    bool VsyncReady(bool peek = false);
    bool VsyncWait(int32_t mode = 0);
    bool VsyncStartThread();
    bool VsyncEndThread();

    // ---- Updates ----
    bool Update(int32_t interval = 0);
    bool UpdateAll(void* ignored = nullptr);
    bool UpdateAllPending();
    // 0 off, 1 on with drawing ticks (10 ms), 2 on with the engine timer, other: immediate.
    bool SetAutoUpdate(int32_t mode);
    // "off", "on", "immediate", "timer" (and its other names); false for a name not in the table.
    bool SetAutoUpdate(const char* mode);
    bool SetUpdateMode(bool on);
    bool DontUpdate(bool hold = true, bool letPendingThrough = false);
    bool SetOutputPending(bool pending = true);
    bool SetFastUpdate();
    bool isFastUpdate() const;
    bool SetBufferMode(bool direct);
    bool SuspendPaint();
    bool ResumePaint();

    // ---- Clearing ----
    void Cls(int32_t colour1 = -1, int32_t colour2 = -1);
    void Cls(const RgbColor& colour1, const RgbColor& colour2);
    void Cls(const RgbColor& colour);
    bool ClsFrame(int32_t colour1, int32_t colour2 = -1);
    bool ClsFrame(const RgbColor& colour);
    bool ClsFrame(const RgbColor& colour1, const RgbColor& colour2);
    bool ClsFrame(const char* name1, const char* name2);
    bool ClsHold(const RgbColor& colour1, const RgbColor& colour2 = RgbColor());
    // A radial-gradient clear, remembered as the stored background.
    bool ClsGradient(const RgbColor2& colours, const ckw& options = kwNone);
    bool ClsGradient(const RgbColor2& base, const RgbColor2& first, const ckw& options = kwNone);
    bool ClsStored();
    bool SetClsBitmap(const CBitmap& bitmap, bool clearNow);
    bool UseWinasCls(bool use);
    bool UseWinAsCls(bool use) { return UseWinasCls(use); }
    bool UpdateBgFromParent(bool updateNow);
    bool SetClsDeferUpdate(bool on);
    // The dev-controls panel's name for the same flag on its text windows.
    bool SetClsMarksRedraw(bool on) { return SetClsDeferUpdate(on); }

    // ---- Colours and drawing defaults ----
    RgbColor GetBkColor() const;
    RgbColor GetFgColor() const;
    bool SetBgColor(const RgbColor& colour);
    bool SetFgColor(const RgbColor& colour);
    bool SetFgColor(const char* name);
    bool SetTextColorRef(int32_t colour);
    bool PushColors(const RgbColor& text, const RgbColor& background);
    bool PopColors(int32_t count = 1);
    bool SetBkOpaque(bool opaque);
    RgbColor GetNamedColor(const char* name, bool* found = nullptr) const;
    RgbColor LookupColor(const char* name) const;
    RgbColor GetDefaultBgColor() const;
    RgbColor GetDefaultFgColor() const;
    RgbColor GetOptionColor(const char* name, const RgbColor& defaultColor) const;
    OptionalColor FindOptionColor(const char* name) const;
    RgbColor GetDrawColor() const;
    bool SetDrawOpacity(int32_t opacity);
    bool SetDrawOpacity(double opacity);
    int32_t GetDrawOpacity() const;
    int32_t SetPenSize(int32_t width);
    bool SetWinGradientAngle(int32_t angle);
    bool SetWinPenGradientAngle(int32_t angle);
    bool SetWinGradient(int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle);
    bool SetWinPenGradient(int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle);

    // ---- Text output ----
    bool Write(const char* text, const ckw& options = kwNone);
    bool Writeln(const char* text, const ckw& options = kwNone);
    bool Writeln(const ckw& options = kwNone);
    bool WriteXY(int32_t x, int32_t y, const char* text, const ckw& options = kwNone);
    bool WriteXY(PackedPair position, const char* text, const ckw& options = kwNone) {
        return WriteXY(PackedLow(position), PackedHigh(position), text, options);
    }
    bool WritelnXY(PackedPair position, const char* text, const ckw& options = kwNone);
    // The write-at forms of the Python writes: WriteXY and WritelnXY with the position packed.
    bool WriteAt(PackedPair position, const char* text, const ckw& options = kwNone) {
        return WriteXY(position, text, options);
    }
    bool WritelnAt(PackedPair position, const char* text, const ckw& options = kwNone) {
        return WritelnXY(position, text, options);
    }
    bool WriteSmoothXY(int32_t x, int32_t y, const char* text, const ckw& options = kwNone);  // cursor kept
    // The format is the caller's own text, never outside input (it is a printf format).
    bool WriteFormatXY(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Anti-aliased, rotatable, translucent text; does not move the cursor. False for empty text.
    bool WriteAA(int32_t x, int32_t y, const wchar_t* text, const ckw& options = kwNone);
    bool WriteAA(int32_t x, int32_t y, const char* text, const ckw& options = kwNone);
    bool WriteAA(PackedPair position, const wchar_t* text, const ckw& options = kwNone) {
        return WriteAA(PackedLow(position), PackedHigh(position), text, options);
    }
    WriteOptions GetWriteOptions(const ckw& options) const;
    PackedPair GetWritePos() const;
    bool SetWritePos(int32_t x, int32_t y);
    bool SetWritePos(PackedPair position) { return SetWritePos(PackedLow(position), PackedHigh(position)); }
    bool SetWriteIndent(int32_t indent);
    bool SetWritePadding(int32_t padding);
    bool SetNoTextScroll(bool on);

    // ---- Fonts, measuring, labels ----
    PackedPair GetTextSize(HFONT font, const char* text);
    PackedPair GetTextSize(const char* fontText, const char* text);
    PackedPair GetTextSizeGdiPlus(const wchar_t* text, const ckw& options = kwNone);
    PackedPair GetTextSizeGdiPlus(const char* text, const ckw& options = kwNone);
    PackedPair GetTextMetrics(HFONT font = nullptr);
    int32_t GetFontHeight();
    int32_t GetCharWidth();
    HFONT GetFont(const char* fontText, const char* key = nullptr);
    HFONT GetFontMode2(const char* fontText);
    HFONT SetFont(const char* fontText, const char* key = nullptr);
    HFONT SetFontSize(int32_t size);
    bool SelectFont(HFONT font);
    HFONT PushFont(const char* fontText = nullptr);
    HFONT PopFont(int32_t count = 1);
    const char* GetFontName(HFONT font) const;
    bool GetKwFontTextInto(const kwTable& table, CTextString& text) const;
    // Places (and with draw writes) a label beside the control's rectangle: mode 1 above, 2 below,
    // 3 right, 4 left, 12 at x = the kw::Keyword84 offset; an empty result for an empty rectangle
    // or text.
    ControlLabel PlaceControlLabel(const kwValue::Rect& control, const char* text, int32_t mode, bool draw,
                                   const ckw& options = kwNone);
    ControlLabel WriteControlLabel(const kwValue::Rect& control, const char* text, int32_t mode,
                                   bool updateNow, const ckw& options = kwNone);

    // ---- Mouse state and capture ----
    bool MouseMoved(int peek = 0);
    bool MouseClicked(int peek = 0);
    bool MouseRClicked(int peek = 0);
    bool MouseButtonDown();
    bool MouseRButtonDown();
    bool MouseDragEvent(bool includeClick, int peek);
    bool MouseDragEvent(int peek = 0);
    // A drag step was recorded (the one-argument MouseDragEvent).
    bool MouseDragStart(int peek = 0) { return MouseDragEvent(peek); }
    bool MouseDragEnded(int peek = 0);
    PackedPair MouseDragPos();
    PackedPair MouseDragPrev();
    bool ResetMouseState();
    PackedPair GetMouseClickPos();
    PackedPair GetMouseDragStartPos();
    PackedPair GetMousePos();
    bool MouseWheelMoved(int32_t* value, int peek = 0);
    std::optional<int32_t> GetMouseWheelMove(int peek = 0);
    // The wheel value of the last wheel message, moved flag or not; clears the value and the flag.
    int32_t TakeMouseWheelValue();
    bool CaptureMouse(bool autoRelease = true);
    bool CaptureRelease();
    bool CaptureReleased(int peek = 0);
    bool SetClientDrag(bool on);
    IMouseRegion& GetMouseRegion(const ckw& options = kwNone);

    // ---- Bitmaps and clipping used by clearing and text ----
    bool DisplayBitmap(int32_t x, int32_t y, const CBitmap& bitmap);
    bool DisplayBitmap(const CBitmap& bitmap) { return DisplayBitmap(0, 0, bitmap); }
    // The window's canvas pixels of the rectangle (the whole client area for the second form); an
    // empty bitmap when they cannot be read.
    CBitmap GetWindowBitmap(PackedPair position, PackedPair size, bool fromScreen = false);
    CBitmap GetWindowBitmap(bool fromScreen = false);
    // The bitmap stretched to the rectangle (parts outside the canvas are clipped); false for an
    // unusable window or bitmap.
    bool StretchBitmap(const CBitmap& bitmap, PackedPair position, PackedPair size);
    // A rectangular clip of the window's drawing; false when one is set already.
    bool ClipWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool flag = false);
    bool ResetClip();

    // ---- More bitmap operations, the drawing transform ----
    // Drawing calls return false on an unusable window; bitmap-returning calls give an empty bitmap.
    // The R forms draw the same pixels mirrored top to bottom (the bitmap read as top-down rows).
    bool DisplayBitmap(PackedPair position, const CBitmap& bitmap) {
        return DisplayBitmap(PackedLow(position), PackedHigh(position), bitmap);
    }
    bool DisplayBitmapR(int32_t x, int32_t y, const CBitmap& bitmap);
    bool DisplayBitmapR(PackedPair position, const CBitmap& bitmap) {
        return DisplayBitmapR(PackedLow(position), PackedHigh(position), bitmap);
    }
    // Raw 24-bit rows stored bottom-up, (width * 3 + 3) & ~3 bytes each; false for null pixels or a
    // size below 1 (or above what a bitmap may hold).
    bool DisplayBitmapRaw(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels);
    // The same for rows of red, green, blue; a negative height reads them top-down (the R forms).
    bool DisplayRedFirstRows(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels);
    // A bitmap with its own mask is blended onto the window; otherwise drawn plainly.
    bool DisplayBitmapMasked(int32_t x, int32_t y, const CBitmap& bitmap);
    bool DisplayBitmapMasked(PackedPair position, const CBitmap& bitmap) {
        return DisplayBitmapMasked(PackedLow(position), PackedHigh(position), bitmap);
    }
    // Blends the bitmap over the window's pixels through its own mask, or else through the first byte
    // of each pixel of a mask bitmap of the same size (255: the bitmap, 0: the window).
    bool BlendBitmap(int32_t x, int32_t y, const CBitmap& bitmap, const CBitmap& maskBitmap);
    bool StretchBitmapR(const CBitmap& bitmap, PackedPair position, PackedPair size);
    // The bitmap turned by angle radians (clockwise on the screen) and scaled by zoom about the
    // centre (x, y); mode: the flip modes of the rotated blit (core/RotatedBlit.h). The mask, when
    // the bitmap has one, makes pixels transparent.
    bool TransformBitmap(int32_t x, int32_t y, const CBitmap& bitmap, double angle, double zoom,
                         int32_t mode = 0);
    // A new black bitmap of the size; empty for a size below 1 or too large.
    CBitmap CreateBitmap(PackedPair size);
    // The bitmap resampled to a size chosen by mode (window/bitmapops/ResizeModes.h); *ok (when
    // given) false when the resampling failed, the result then being a copy of the source.
    CBitmap ResizeBitmap(const CBitmap& bitmap, int32_t width, int32_t height, int32_t mode = 0,
                         bool* ok = nullptr);
    // A BMP, PNG or JPEG file (or "{CorvIcon}", the built-in icon, which leaves *ok alone); empty on
    // failure. *ok (when given): it was read. *outcome (when given): 0 read, 1 no path, 2 not
    // readable or empty, 4 not a known format, 5 shorter than 56 bytes, 7 not decoded.
    CBitmap ReadImageFile(const char* path, bool* ok = nullptr, int32_t* outcome = nullptr);
    // *unexpectedError (when given): the decoder stopped on a failure of its own.
    CBitmap ReadJpegMemory(const void* memory, size_t size, bool* unexpectedError = nullptr);
    // The named bitmap item of a resource container held in memory.
    CBitmap ReadPgrBitmap(const char* itemName, const void* container, bool* ok = nullptr);
    // Prepend a rotation (degrees, clockwise) or a translation to the GDI+ world transform, or reset
    // it; false only when the window's GDI+ graphics cannot be had.
    bool RotateTransform(int32_t degrees) { return RotateTransform(static_cast<float>(degrees)); }
    bool RotateTransform(float degrees);
    bool RotateTransform(double degrees) { return RotateTransform(static_cast<float>(degrees)); }
    bool TranslateTransform(int32_t dx, int32_t dy) {
        return TranslateTransform(static_cast<float>(dx), static_cast<float>(dy));
    }
    bool TranslateTransform(float dx, float dy);
    bool TranslateTransform(double dx, double dy) {
        return TranslateTransform(static_cast<float>(dx), static_cast<float>(dy));
    }
    bool ResetTransform();

    // ---- The drawing frame ----
    // The window's GDI+ holder (window/GraphicsHolder.h), made on first use on the drawing DC under
    // the drawing lock; the shared empty holder for an unusable window or when it cannot be made.
    struct GraphicsHolder* GetGdiPlusGraphics();
    // What a shape call needs of this window (draw/DrawTarget.h); false, with the target marked
    // unusable, when the guard fails or the window has no graphics.
    bool GetDrawTarget(struct DrawTarget& target);
    // The GDI+ holder for a shape the window's drawing defaults leave as it is (full drawing
    // opacity, no gradient areas): what a caller drawing many such shapes needs instead of the
    // whole target. Null when the guard fails, the window has no graphics or a default applies.
    struct GraphicsHolder* PlainShapeGraphics();

    // ---- Circles and ellipses ----
    // Anti-aliased; (x, y) is the centre; an outline with kw::Filled draws filled.
    bool DrawCircle(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour,
                    const ckw& options = kwNone);
    bool DrawCircle(POINT centre, int32_t radius, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawCircle(float x, float y, float radius, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawEllipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool DrawEllipse(float x, float y, float radiusX, float radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool DrawEllipse(CfPointf centre, CfPointf radii, const RgbColor2& colour, const ckw& options = kwNone);
    bool FillCircle(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour,
                    const ckw& options = kwNone);
    bool FillCircle(float x, float y, float radius, const RgbColor2& colour, const ckw& options = kwNone);
    bool FillCircle(double x, double y, double radius, const RgbColor2& colour, const ckw& options = kwNone);
    bool FillCircle(DoublePoint centre, double radius, const RgbColor2& colour, const ckw& options = kwNone);
    bool FillEllipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool FillEllipse(float x, float y, float radiusX, float radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    // The double forms of the shapes (here and below): numbers within the drawable range draw as the
    // float forms draw them; a shape with a number past it keeps its numbers in double precision to
    // the cut at the window (draw/FarShapes.h).
    bool DrawEllipse(double x, double y, double radiusX, double radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool FillEllipse(double x, double y, double radiusX, double radiusY, const RgbColor2& colour,
                     const ckw& options = kwNone);
    // Fast (GDI) circles and ellipses: a pen width above 0 is the engine's for the call only.
    bool DrawCircleFast(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour, int32_t penWidth = 0);
    bool DrawEllipseFast(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                         int32_t penWidth = 0);
    bool FillCircleFast(int32_t x, int32_t y, int32_t radius, const RgbColor2& fill, const RgbColor2& outline,
                        int32_t penWidth = 0);
    bool FillEllipseFast(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& fill,
                         const RgbColor2& outline, int32_t penWidth = 0);

    // ---- Rectangles, triangles and quadrangles ----
    // Anti-aliased; an angle option draws a rectangle as a quadrangle; kw::Filled on an outline draws
    // the filled form.
    bool DrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool DrawRectangle(float x, float y, float width, float height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool FillRectangle(float x, float y, float width, float height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool DrawRectangle(double x, double y, double width, double height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool FillRectangle(double x, double y, double width, double height, const RgbColor2& colour,
                       const ckw& options = kwNone);
    bool DrawTriangle(CfPointf p1, CfPointf p2, CfPointf p3, const RgbColor2& colour,
                      const ckw& options = kwNone);
    bool DrawTriangle(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawTriangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, const RgbColor2& colour,
                      const ckw& options = kwNone);
    bool FillTriangle(CfPointf p1, CfPointf p2, CfPointf p3, const RgbColor2& colour,
                      const ckw& options = kwNone);
    bool FillTriangle(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, const ckw& options = kwNone);
    bool FillTriangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, const RgbColor2& colour,
                      const ckw& options = kwNone);
    bool DrawQuadrangle(CfPointf p1, CfPointf p2, CfPointf p3, CfPointf p4, const RgbColor2& colour,
                        const ckw& options = kwNone);
    bool DrawQuadrangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, DoublePoint p4,
                        const RgbColor2& colour, const ckw& options = kwNone);
    bool FillQuadrangle(CfPointf p1, CfPointf p2, CfPointf p3, CfPointf p4, const RgbColor2& colour,
                        const ckw& options = kwNone);
    bool FillQuadrangle(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& colour,
                        const ckw& options = kwNone);
    bool FillQuadrangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, DoublePoint p4,
                        const RgbColor2& colour, const ckw& options = kwNone);
    // Fast (GDI) boxes: the pen width applies from 2 (rectangles) or 1 (triangles, quadrangles)
    // while the engine's own width is not 0.
    bool DrawRectangleFast(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                           int32_t penWidth = 0);
    bool FillRectangleFast(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& fill,
                           const RgbColor2& outline, int32_t penWidth = 0);
    bool DrawTriangleFast(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, int32_t penWidth = 0);
    bool FillTriangleFast(POINT p1, POINT p2, POINT p3, const RgbColor2& fill, const RgbColor2& outline,
                          int32_t penWidth = 0);
    bool DrawQuadrangleFast(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& colour,
                            int32_t penWidth = 0);
    bool FillQuadrangleFast(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& fill,
                            const RgbColor2& outline, int32_t penWidth = 0);

    // ---- Lines, point lists, arcs, vectors and window decorations ----
    // Anti-aliased lines; the pen position moves to the end point (the integer forms: as given, the
    // float forms: after any rotation).
    bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RgbColor2& colour,
                  const ckw& options = kwNone);
    bool DrawLine(POINT p1, POINT p2, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawLine(float x1, float y1, float x2, float y2, const RgbColor2& colour,
                  const ckw& options = kwNone);
    bool DrawLine(CfPointf p1, CfPointf p2, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawLineTo(int32_t x, int32_t y, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawLineTo(float x, float y, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawLineToEx(bool moveOnly, int32_t x, int32_t y, const RgbColor2& colour,
                      const ckw& options = kwNone);
    bool DrawLineToEx(bool moveOnly, float x, float y, const RgbColor2& colour, const ckw& options = kwNone);
    // The double forms. `wholeEnd`: the numbers came as ints, and the pen keeps the end as given.
    // A line from or to a point that is no number is left out; the pen still moves to its end, so a
    // line to such a point breaks a line drawn point by point (nothing is drawn from it either).
    bool DrawLine(DoublePoint p1, DoublePoint p2, const RgbColor2& colour, const ckw& options = kwNone,
                  bool wholeEnd = false);
    bool DrawLineTo(DoublePoint p, const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawLineToEx(bool moveOnly, DoublePoint p, const RgbColor2& colour, const ckw& options = kwNone);
    // Open polyline and the area it bounds: 3 to 10000 points, else false.
    bool DrawLines(const CfPointf* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    bool FillLines(const CfPointf* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    bool DrawLines(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    bool FillLines(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    // GDI lines (no anti-aliasing) and pixels; a pen width of 0 keeps the window's.
    bool DrawLineFast(POINT p1, POINT p2, const RgbColor2& colour, int32_t penWidth = 0);
    bool DrawLine2(POINT p, POINT offset, const RgbColor2& colour);
    bool DrawLineToFast(POINT p, const RgbColor2& colour, int32_t penWidth = 0);
    bool DrawPixel(int32_t x, int32_t y, const RgbColor& colour);
    // A line with caps and a label (draw/VectorLine.h).
    bool DrawVector(DoublePoint start, DoublePoint end, double width, const RgbColor2& colour,
                    const vkwType::ckw& options = vkwType::ckw());
    // Point lists (3 to 10000 points; quadratic chains: an odd count of 3 or more).
    bool DrawPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool FillPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool DrawPolygon(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool FillPolygon(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool DrawBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                    const RgbColor2& colour, const ckw& options = kwNone);
    bool FillBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                    const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool FillBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                     const ckw& options = kwNone);
    bool DrawQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                        const ckw& options = kwNone);
    bool FillQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                        const ckw& options = kwNone);
    bool DrawQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                         const ckw& options = kwNone);
    bool FillQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                         const ckw& options = kwNone);
    bool DrawCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    bool DrawClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                         const ckw& options = kwNone);
    bool FillCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                   const ckw& options = kwNone);
    bool FillClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                         const ckw& options = kwNone);
    // Arcs and pies: centre, radii, start and sweep in degrees (clockwise on the screen).
    bool DrawArc(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                 const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawArc(POINT centre, POINT radii, int32_t startAngle, int32_t sweepAngle, const RgbColor2& colour,
                 const ckw& options = kwNone);
    bool DrawArc(CfPointf centre, CfPointf radii, float startAngle, float sweepAngle, const RgbColor2& colour,
                 const ckw& options = kwNone);
    bool FillArc(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                 const RgbColor2& colour, const ckw& options = kwNone);
    bool DrawPie(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                 const RgbColor2& colour, const ckw& options = kwNone);
    bool FillPie(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                 const RgbColor2& colour, const ckw& options = kwNone);
    // A grid centred on the window (spacing 0 or less: 25); an etched group frame with its title
    // (frame style 1 etched, 2 none, else light; title 1 above, 2 below, else on the top edge);
    // radial gradients (centre colour at the centre, kw::Pos moves it); a two-colour GDI box.
    bool DrawGrid(float spacing, const ckw& options = kwNone);
    bool DrawGroupBox(POINT position, SIZE size, const char* title, bool update, int32_t frameStyle,
                      int32_t titlePlacement, const ckw& options = kwNone);
    bool FillRadialGradient(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                            const ckw& options = kwNone);
    bool FillWindowRadialGradient(const RgbColor2& colour, const ckw& options = kwNone);
    bool FillBoxFast(int32_t left, int32_t top, int32_t right, int32_t bottom, const RgbColor2& first,
                     const RgbColor2& second, bool horizontal);

    // ---- Geometry and appearance ----
    // Sizes and positions travel packed (core/PackedPair.h); an unusable window answers (0, 0), 0
    // or false.
    // The recorded client size; with outer, the size of the window rectangle.
    PackedPair GetWindowSize(bool outer = false);
    int32_t GetWindowWidth(bool outer = false);
    int32_t GetWindowHeight(bool outer = false);
    // Half the recorded client size, truncated toward zero.
    PackedPair GetWindowCenter();
    // Top-level: the screen position of the window rectangle; otherwise the recorded position in
    // the parent.
    PackedPair GetWindowPos();
    PackedPair GetDesktopSize();
    PackedPair GetCanvasSize();
    PackedPair GetLastClientSize();
    // Whether the window was resized since the last read that was not a peek.
    bool WindowResized(bool peek = false);
    // Read and cleared.
    bool WasResized() { return WindowResized(false); }
    bool isVisible();

    bool SetPos(int32_t x, int32_t y);
    bool SetPos(PackedPair position) { return SetPos(PackedLow(position), PackedHigh(position)); }
    // Sizes below 1 count as 1; with clientSize the frame is added.
    bool SetWindowSize(int32_t width, int32_t height, bool clientSize = false);
    bool SetWindowSize(PackedPair size, bool clientSize = false) {
        return SetWindowSize(PackedLow(size), PackedHigh(size), clientSize);
    }
    // Grows the drawing canvas (never shrinks it); resizable lets the user drag the window up to it.
    bool SetCanvasSize(int32_t width, int32_t height, bool resizable = false);
    bool SetCanvasSize(PackedPair size, bool resizable = false) {
        return SetCanvasSize(PackedLow(size), PackedHigh(size), resizable);
    }
    bool SetMinMaxSize(PackedPair minimum, PackedPair maximum);
    bool SetMinMaxSize(PackedPair maximum) { return SetMinMaxSize(PackedPair{}, maximum); }
    bool SetCanvasMinSize(PackedPair minimum);
    // The names the composite tools use: the drawing area's size (resizable: with a sizing frame up
    // to it) and its minimum.
    bool SetClientSize(int32_t width, int32_t height, bool resizable = false) {
        return SetCanvasSize(width, height, resizable);
    }
    bool SetClientSize(PackedPair size, bool resizable = false) { return SetCanvasSize(size, resizable); }
    bool SetMinSize(PackedPair minimum) { return SetCanvasMinSize(minimum); }
    bool Show(bool show = true);
    bool Hide(bool hide = true);
    bool Maximize();
    bool BringToTop();
    bool SendToBack();
    bool SendToBottom() { return SendToBack(); }
    bool SetTopMost(bool on = true);
    bool SetFrameless(bool frameless = true, bool visible = true);
    bool SetResizeable(bool on = true);
    // Out of bounds when the window sticks out of the area (the reference window's rectangle, else
    // the desktop) by more than the margins: modes 1 and 2 move it back (or tell the receiver),
    // modes 0 and 2 tint its canvas red. Whether it was out of bounds.
    bool ClampToDesktop(CWindow* reference = nullptr, int32_t marginX = 0, int32_t marginY = 0,
                        int32_t mode = 1, IPositionReceiver* receiver = nullptr);
    bool SetWindowTitle(const char* title);
    // Appends a text item to the window's system menu; its id (64 + the window's running count; the
    // engine reports ids up to 114 to the handler's OnSysMenuItem), 0 for an empty text or when it
    // cannot be added.
    int32_t AddSysMenuItem(const char* text);
    // A separator before the item with the id (none for 0); then, once per window, one before the
    // engine's own items.
    bool AddSysMenuSeparator(int32_t id);
    bool AddShadow();
    bool Enable(bool enable = true);

    // ---- Controls and groups ----
    // Each first checks the validity guard; a refused creation gives the kind's shared empty handle
    // when the window is not usable, null when the engine refused (an input box comes back
    // unattached). Texts are UTF-8; a caller's `existing` object is bound instead of a new one.
    // Handles made here are freed by the engine when the control's window is destroyed, or by their
    // holder.
    // kind: 0 push button, 1 check box, 2 radio button; width or height 0: sized to the text.
    class CButton* NewButton(class CButton* existing, int32_t kind, int32_t x, int32_t y, int32_t width,
                             int32_t height, const wchar_t* text, const ckw& options = kwNone);
    class CButton* NewButton(int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                             const ckw& options = kwNone);
    class CButton* NewButton(int32_t x, int32_t y, int32_t width, const char* text,
                             const ckw& options = kwNone);
    class CButton* NewButton(int32_t x, int32_t y, const char* text, const ckw& options = kwNone);
    class CButton* NewCheckbox(int32_t x, int32_t y, int32_t width, const char* text,
                               const ckw& options = kwNone);
    class CComboBox* NewComboBox(class CComboBox* existing, int32_t x, int32_t y, int32_t width,
                                 const ckw& options = kwNone);
    class CComboBox* NewComboBox(int32_t x, int32_t y, int32_t width, const ckw& options = kwNone);
    // Created hidden, its items added and the default (kw::Default) selected, then shown unless the
    // caller's kw::Hidden says otherwise.
    class CComboBox* NewComboBox(int32_t x, int32_t y, int32_t width, const char* items,
                                 const ckw& options = kwNone);
    class CListBox* NewListBox(class CListBox* existing, int32_t x, int32_t y, int32_t width, int32_t height,
                               const ckw& options = kwNone);
    class CListBox* NewListBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* items,
                               const ckw& options = kwNone);
    // Width 0 or less: 200. The label (kw::Label, placed right unless kw::LabelLeft, kw::LabelTop or
    // kw::LabelBottom says otherwise) is drawn when the box is shown; the box takes the focus.
    class CEditBox* NewInputBox(class CEditBox* existing, int32_t x, int32_t y, int32_t width, int32_t height,
                                const char* text, const ckw& options = kwNone);
    class CEditBox* NewInputBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                const ckw& options = kwNone);
    // The width is also the slider's length and float resolution.
    class CSlider* NewSlider(class CSlider* existing, int32_t x, int32_t y, int32_t width,
                             const wchar_t* title, const ckw& options = kwNone);
    class CSlider* NewSlider(int32_t x, int32_t y, int32_t width, const ckw& options = kwNone);
    class CSlider* NewSlider(int32_t x, int32_t y, int32_t width, const char* title,
                             const ckw& options = kwNone);
    // A laid-out group of buttons (kw::Checkbox, kw::RadioButton) named by name or id, count labels
    // in `columns` columns from (x, y); width or height 0 sizes them to their labels. spacing:
    // horizontal gap in the low half, vertical in the high half, -1 for the default gaps.
    bool NewButtonGroupAuto(const char* name, int32_t groupId, int32_t count, int32_t x, int32_t y,
                            int32_t width, int32_t height, const wchar_t* const* labels, int32_t columns,
                            PackedPair spacing, const ckw& options = kwNone);
    bool NewButtonGroup(const char* name, int32_t groupId, int32_t count, int32_t x, int32_t y, int32_t width,
                        int32_t height, const char* const* labels, int32_t columns, PackedPair spacing,
                        const ckw& options = kwNone);
    bool NewButtonGroup(const char* name, int32_t count, const char* const* labels, PackedPair position,
                        int32_t columns, const ckw& options = kwNone);
    // Registers a button style (a ButtonStyleImages definition) under the name with the engine host.
    bool AddButtonStyle(const char* name, const void* definition);
    class CTextWidget* TextWidget(int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                                  const ckw& options = kwNone);
    // The button a close request presses (of the parent window for a window inside a quick form).
    bool SetDefaultButton(class CButton& button);
    // The window's button groups (window/GroupFacet.h).
    class GroupFacet Groups();
    // The named group's handle (an empty handle when there is none).
    class ButtonGroup GetButtonGroup(const char* name);
    // A text widget centred above or below this window in its parent (kw::JustTopCenter puts it
    // above), created on first use; true also when there is nothing to do.
    bool SetTitleLabel(const char* text, const ckw& options);
    bool SetTitleLabel(const char* text) { return SetTitleLabel(text, kwNone); }
    // Places the title label again after the window moved or changed size (where it was: above or
    // below); false when the window has none.
    bool RefreshLabel();
    // A font change inside a line of markup text keeps the run centred on the line.
    bool SetFontRunCentering(bool on);

    // ---- Menus from text ----
    // A menu text (window/menus/MenuText.h) becomes the window's menu bar; items are then named by
    // id or by a path of item texts ("File:Open", without case). A second menu text replaces the
    // bar and frees the old menus.
    bool CreateMenuString(const char* text, const ckw& options = kwNone);
    // The item's id (a submenu's is the id it was given in the text); 0 when not found.
    int32_t GetMenuItemID(const char* path);
    // Whether the item was found (at any depth) and set.
    bool EnableMenuItem(int32_t id, bool enable = true);
    bool EnableMenuItem(const char* path, bool enable = true);
    bool SetMenuItemCheck(int32_t id, bool checked = true);
    bool SetMenuItemCheck(const char* path, bool checked = true);
    // The last chosen item (0 when none); not cleared.
    int32_t GetSelectedMenuItem();
    // The last chosen item when one was chosen since the last look (cleared unless peek).
    std::optional<int32_t> MenuItemSelected(bool peek = false);
    // Whether the item the path names is the last chosen one; the chosen flag is left alone.
    bool MenuItemSelected(const char* path);
    bool isMenuIDSelected(const char* path) { return MenuItemSelected(path); }
    bool ShowMenu(bool show = true);
    bool HideMenu(bool hide = true);
    // The menu tree to the console and the debug output.
    void PrintMenuItems();
    // Asks the engine for a menu record of this window; an inert builder when unusable.
    bool NewMenuBuilder(struct MenuBuilder& builder, int32_t base);
    HMENU GetMenuHandle() const { return m_menu; }

    // ---- Bitmap windows and dialogs ----
    // A bitmap window shows a bitmap in a pop-up of its own (padding kw::PadX, kw::PadY; placement
    // kw::Just or kw::CenterXY; kw::bgColor, kw::fgColor, kw::Title, kw::Hidden); its close hides
    // it and a click on its frame brings it to the front. Windows without a position cascade from
    // (50, 50). The shared empty window when this window is unusable or the bitmap is empty or
    // broken.
    CWindow* BitmapWindow(int32_t x, int32_t y, const CBitmap& bitmap, const ckw& options = kwNone);
    CWindow* BitmapWindow(const CBitmap& bitmap, const ckw& options = kwNone) {
        return BitmapWindow(kCascadePosition, kCascadePosition, bitmap, options);
    }
    // The bitmap's rows shown in reverse vertical order.
    CWindow* BitmapWindowR(const CBitmap& bitmap, const ckw& options = kwNone);
    // The information dialog with a blank line and the text ("  Press to Continue  " when null),
    // titled with the title; returns once it is dismissed.
    void ContinueDialog(const char* text, const char* title, const ckw& options = kwNone);

    // ---- Console input line and continue button ----
    // Each blocks the caller in the engine's event wait until the user answers, the window closes or
    // its close button is pressed.
    // An edit box at the text cursor; the tested entry, echoed into the text flow ("" when unusable).
    CTextString ConsoleInput(const ckw& options = kwNone, const char* startText = nullptr);
    int32_t ConsoleGetInteger(const char* prompt, const ckw& options = kwNone);
    double ConsoleGetFloat(const char* prompt, const ckw& options = kwNone);
    // A push button in the text flow (x, y kAtCursor) or at a placement; returns once it is pressed
    // or the window closes. False when the window is unusable or closing.
    bool ContinueButton(int32_t x, int32_t y, const char* text, const ckw& options = kwNone);
    // The continue button at the bottom centre; always 0.
    int32_t ExitButton(const char* text = nullptr);
    // The window's console-input state (window/ConsoleInputSettings.h), made on first use.
    struct ConsoleInputState& ConsoleInputData();

protected:
    // The validity guard of every operation.
    bool Usable() const { return m_engine != nullptr && m_data != nullptr && m_valid->load(); }

private:
    using LiveToken = std::shared_ptr<const std::atomic<bool>>;

    // ---- Lifecycle steps ----
    void ClearBinding();
    bool BindRecord(int32_t number);
    void ExtendSystemMenu();
    void RegisterAsOwnHandler();
    void ReleaseExtras();
    static void RecordCallback(void* window);
    // Leaves the engine: the destructor's work that must not wait for the last holder (once).
    void Retire();

    // ---- Creation steps ----
    // The engine window made from the table's window options with this window as its parent; its
    // number, 0 when the engine refused.
    int32_t CreateChildWindowFromOptions(int32_t x, int32_t y, int32_t width, int32_t height,
                                         const char* title, const kwTable& table);
    CWindow* BindNew(CWindow* target, int32_t number, CEngineCore* engine, CCorvane* toolkit,
                     CWinEngineHost* host);
    // The data of the close target: this window's, or its parent's for a window that belongs to a
    // quick form; null when the target is not (or no longer) an open window.
    CEngineWindow* CloseTargetData();
    void UpdateMouseRegion();

    // ---- Text steps ----
    void WriteToEngine(const char* text);
    void WriteNewline();
    void WriteText(const char* text, const WriteOptions& options);
    bool WritePlacedLines(const char* text, const WriteOptions& options);
    void WriteUnplaced(const char* text, const WriteOptions& options);
    void SetCursor(int32_t x, int32_t y);
    POINT Cursor() const;

    // ---- Point-list workers ----
    // Each draws the buffer's points (its own count); false when the window or the buffer is not
    // usable. The outline workers hand over to their filled twins on kw::Filled.
    bool DrawPolygonPoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool FillPolygonPoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool FillLinesPoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool DrawBezierPoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool FillBezierPoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool DrawCurvePoints(class PointBuffer& buffer, bool closed, const RgbColor2& colour, const ckw& options);
    bool FillCurvePoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    bool FillClosedCurvePoints(class PointBuffer& buffer, const RgbColor2& colour, const ckw& options);
    // A quadratic chain (odd count, 3 or more) raised to its cubic chain and drawn with DrawBeziers
    // or FillBeziers.
    bool QuadBeziersToCubic(const CfPointf* points, int32_t count, const RgbColor2& colour,
                            const ckw& options);
    bool FillQuadBeziersToCubic(const CfPointf* points, int32_t count, const RgbColor2& colour,
                                const ckw& options);

    // ---- Console input steps ----
    bool RunInputCycle(class CEditBox& box, const LiveToken& alive, const LiveToken& boxAlive, int32_t kind,
                       const struct ConsoleInputSettings& settings, const std::string& startText,
                       std::string& entry);
    void EchoInput(int32_t x, int32_t y, int32_t width, const char* text);
    void EndInputLine(int32_t x, int32_t width, const struct ConsoleInputSettings& settings);
    // Where the continue button of that size goes (the text scrolls up when it would not fit).
    POINT PlaceContinueButton(SIZE button, int32_t x, int32_t y, int32_t vertical, int32_t horizontal,
                              const struct ConsoleInputSettings& settings);
    // One engine event wait; false when the window died, is unusable or the engine refused to wait.
    bool WaitInputEvent(const LiveToken& alive);

    // ---- State ----
    // Owns the GDI+ holder: made by GetGdiPlusGraphics under the drawing lock and read by every
    // shape call from then on; freed with the window (after the destructor's body). Declared first,
    // so it goes last.
    class CGraphicsSlot {
    public:
        CGraphicsSlot() = default;
        ~CGraphicsSlot();
        CGraphicsSlot(const CGraphicsSlot&) = delete;
        CGraphicsSlot& operator=(const CGraphicsSlot&) = delete;
        std::atomic<struct GraphicsHolder*> holder{nullptr};
    };
    CGraphicsSlot m_graphics;
    // The resize count WindowResized last took as read.
    std::atomic<int32_t> m_resizesSeen{0};
    std::shared_ptr<struct ConsoleInputState> m_consoleInput;  // ConsoleInputData, made on first use
    uint32_t m_savedStyle = 0;
    bool m_isMainWindow = false;
    std::atomic<bool> m_paintSuspended{false};
    bool m_firstEventDone = false;
    CBitmap m_clsBitmap;
    bool m_bgCaptured = false;
    bool m_shownOnce = false;
    std::unique_ptr<WindowExtras> m_extras;
    int32_t m_idleEventCalls = 0;
    const char* const* m_optionText = nullptr;
    int32_t m_fastWaitCount = 0;
    int32_t m_drawOpacity = 255;  // opacity of shapes without their own (SetDrawOpacity)
    HWND m_hwnd = nullptr;
    HMENU m_menu = nullptr;  // the menu bar built from text (window/menus/); null until one is
    // Where this window's next bitmap window without a position goes (window/bitmaps/).
    struct BitmapCascade {
        int32_t nextX = 50, nextY = 50;
        int32_t columnX = 50, columnY = 50;
        int32_t stepX = 100, stepY = 100;
        int32_t limitY = 500;
        int32_t columns = 0;
    } m_cascade;
    // The handler this window lends itself when it is a bitmap window of another.
    CBitmapWindowHandler m_bitmapWindowHandler;
    ControlRecord* m_record = nullptr;
    CRecordPin m_recordPin;  // keeps the record and its window data allocated while bound
    int32_t m_windowNumber = 0;
    std::atomic<int32_t> m_busy{0};
    const std::shared_ptr<std::atomic<bool>> m_valid = std::make_shared<std::atomic<bool>>(false);
    CEngineWindow* m_data = nullptr;
    CWinEngineHost* m_host = nullptr;
    CCorvane* m_toolkit = nullptr;
    CEngineCore* m_engine = nullptr;
    CWindow* m_parent = nullptr;
    // The parent's record, kept allocated with its window data: the parent goes first when both
    // are destroyed, its object freed on the GUI thread while a caller may still hold this one.
    CRecordPin m_parentPin;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    // The record's reference (1) and one per CHold; the object is freed when it reaches 0.
    std::atomic<int32_t> m_holders{1};
    bool m_retired = false;
};

// The shared empty window: never bound, so every guarded operation fails on it. Built once.
CWindow& EmptyWindow();

// Top-level windows of the host (parent: the engine's first window). The shared empty window when the
// engine refuses; never null.
CWindow* NewWindow(CWinEngineHost* host, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* title, const ckw& options = kwNone);
CWindow* NewWindowFromText(CWinEngineHost* host, int32_t x, int32_t y, int32_t width, int32_t height,
                           const char* title, const char* options);

// The toolkit's hidden main window bound to its engine window number (the toolkit's main-window
// factory): marked as the main window, so child windows of it count as open primary windows.
CWindow* MakeMainWindow(CWinEngineHost* host, int32_t number);

// The process-wide debug flag: set by a true argument (false never clears it); ClearDebugFlag clears.
bool SetDebugFlag(bool on);
void ClearDebugFlag();

}  // namespace Corv
