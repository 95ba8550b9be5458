// CWinEngine: the window engine's one central object.
//
// The engine host builds it on the GUI thread while the hidden window handles its first private
// message; it lives until the process ends. Its state sits in owned parts: the record list with the
// engine window list (records/RecordList.h), the run-time libraries (RuntimeLibraries.h), the status
// window (StatusWindow.h), the auto-update list (AutoUpdateList.h), the event wait (EventWait.h),
// the close tallies (CloseTallies.h), the engine's pens and shadow settings (EngineLook.h), and the
// font cache, style registry, style table and handle table.
//
// Locks (taken in this order, never across a send or a handler call):
//   the record lock      the record list, the named control groups, the engine window list and
//                        the window-entry list (RecordLock());
//   the auto-update lock the auto-update list;
//   the wait lock        the set of waiting threads of the event wait.
// Records are found by id under the record lock and come back pinned (CRecordPin), so their memory
// stays valid while the caller uses them, also when the GUI thread destroys the window meanwhile.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/fonts/FontCache.h"
#include "engine/host/AutoUpdateList.h"
#include "engine/host/CloseTallies.h"
#include "engine/host/EngineLook.h"
#include "engine/host/EventWait.h"
#include "engine/host/RuntimeLibraries.h"
#include "engine/host/StatusWindow.h"
#include "engine/records/ControlIds.h"
#include "engine/records/ControlRecord.h"
#include "engine/records/EngineHandleTable.h"
#include "engine/records/NamedItemList.h"
#include "engine/records/RecordList.h"
#include "engine/records/StyleTable.h"
#include "platform/base/Types.h"
#include "platform/user/User.h"

namespace Corv {

class CWinEngine;
class CWinEngineHost;
class CEngineWindow;
class CWindowHandler;
class CButtonHandler;
class CEditBoxHandler;
class CSliderHandler;
class CListBoxHandler;
class CComboBoxHandler;
class CBitmap;
struct FontRecord;
struct NamedGroup;
struct ControlGroup;

// Through which the control and window classes reach the engine's by-number operations.
struct ControlFacet {
    CWinEngine* engine;
};

// Creator of one control type from a creation template (button, list box, edit box, slider, combo
// box); runs on the thread that creates the control and returns the control's window handle.
using ControlCreator = HWND (*)(CWinEngine* engine, ControlRecord& request);

// A combo box and its drop-down list window (one entry per combo box made).
struct ComboPair {
    HWND combo;
    HWND list;
};

// Where the Parts know one operation by two names, the second is an inline forwarder beside the first.
class CWinEngine {
public:
    static constexpr int32_t kAutoUpdateTimerId = 0x4000;

    CWinEngine(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance);
    CWinEngine(const CWinEngine&) = delete;
    CWinEngine& operator=(const CWinEngine&) = delete;

    // ---- Start-up ----
    int AddEngineColor(const char* name, COLORREF colour);
    // flags: desktop window manager, visual styles, image blending complete, some library missing.
    bool CheckLibraries(uint8_t flags[4]) const;
    static void SetControlCreator(int32_t type, ControlCreator creator);

    // ---- Records (host/RecordLookups.cpp, windows/EngineRecords.cpp) ----
    // The pair the facets' geometry getters give for an id that names no live record of their kind.
    static constexpr int32_t kNoPair = INT32_MIN;

    // Appends a copy of the request (its texts copied); window may be null.
    ControlRecord* AddControlRecord(const ControlRecord& request, CEngineWindow* window);
    // Look-ups by id read the record list's index in constant time; "live" is in use and not
    // deleted, and a deleted record at the id means no record.
    // The live record with the 0-based id.
    CRecordPin FindControl(int32_t id);
    // The in-use record with the 0-based id (deleted or not).
    CRecordPin FindRecordInUse(int32_t id);
    // The live record with the number when it is of the type.
    CRecordPin FindControlOfType(ControlNumber number, int32_t type);
    // The control window of the live record; null when none.
    HWND GetControlHwnd(int32_t id);
    // Whether an in-use record with the id (above 0) exists, is not deleted unless allowed and, when
    // one is given, is that record.
    bool IsControlValid(int32_t id, const ControlRecord* record, bool deletedAllowed);
    // The first record with that handle, menus skipped; deleted ones only when asked.
    CRecordPin FindControlByHwnd(HWND window, bool includeDeleted);
    // The first live record (deleted ones with deletedOnly) whose owner object is `owner`, menus
    // skipped; `deleted` receives its deleted flag.
    CRecordPin FindControlByOwner(const void* owner, bool deletedOnly, bool* deleted = nullptr);
    // The first live record of that name (without regard to case); none for an empty name.
    CRecordPin FindControlByName(const char* name);
    // The combo-box pair in which the window is either window (copied into `pair`).
    bool FindComboListPair(HWND window, ComboPair* pair);
    void AddComboPair(HWND combo, HWND list);
    // The live combo box whose drop-down list window this is.
    CRecordPin FindComboOfList(HWND list);
    // Pins a record the caller already has a pointer to, when it is still in the list.
    CRecordPin PinRecord(ControlRecord* record);
    // The style of the kind registered under the name (records/NamedItemList.h).
    NamedGroup* FindStyle(int32_t kind, const char* name);
    // Adds a named item to the style registry (NamedItemList::AddGroup): the registry's new group.
    NamedGroup* AddNamedItem(int32_t kind, int32_t subKind, const char* name, const void* data, size_t size) {
        return m_styleRegistry.AddGroup(kind, subKind, name, data, size);
    }
    // The font list's record whose key is the description (cut to 207 bytes), without regard to
    // case; the description a font was made from (its description, else its key); null for none.
    FontRecord* FindCachedFont(const char* description);
    const char* GetFontDescription(HFONT font);
    // The facets' geometry after a refresh: (0, 0) for a record without a window, kNoPair for an
    // id without a live record of the kind. The window's size is its client size.
    POINT ButtonGetLocation(int32_t id);
    SIZE ButtonGetSize(int32_t id);
    SIZE SliderGetSize(int32_t id);
    SIZE WindowGetSize(int32_t id);
    // Gives a live button the validation group of that name (at most 200 bytes) when some window
    // other than the first has a control group so named; false, nothing changed, otherwise.
    bool SetValidateGroup(ControlRecord* button, const char* name);
    // The group of that name in the first live window (creation order) whose 0-based id is greater
    // than *windowId; *windowId becomes that window's id. Repeated calls visit every window that has
    // such a group; null when none follows, for a null or empty name, or a null id. The group stays
    // valid while its window lives (windows/ControlGroups.cpp).
    ControlGroup* FindControlGroup(const char* name, int32_t* windowId);
    // Marks the record deleted (a window's engine window is closed first); the record keeps its
    // place, so its id finds nothing from now on. False for null.
    bool DeleteControl(ControlRecord* record);
    // Hides the in-use, not deleted control and marks it deleted; with an owner, only when it is the
    // record's user data.
    bool DestroyControl(int32_t id, void* owner);
    bool SetControlCallback(ControlRecord* record, void* userData, void (*callback)(void*));
    bool IsControlVisible(int32_t id);
    bool IsControlOwner(int32_t id, void* window);
    int RemoveRecord(ControlRecord* record);
    // WM_DESTROY of a control: its kind releases its blocks, the record leaves its engine's list
    // and then the record's delete callback is called with its user data (windows/EngineRecords.cpp).
    static void ReleaseRecord(ControlRecord& record);
    int32_t RecordCount() const { return m_records.Count(); }
    std::mutex& RecordLock() { return m_records.Mutex(); }
    // Removes the window's entries from the window-entry list, stopping at one that stays; false.
    bool RemoveWindowEntries(HWND window) { return m_records.RemoveWindowEntries(window); }
    // The root window: a control whose parent it is keeps screen coordinates.
    void SetRootWindow(HWND window) { m_rootWindow = window; }
    HWND RootWindow() const { return m_rootWindow.load(); }

    // ---- Handlers (windows/WindowHandler.cpp, windows/EngineRecords.cpp) ----
    // A handler goes into a slot of the live record with the 0-based id (any type); a null handler
    // empties the slot without calling anything. False for an id without a live record.
    bool AttachHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData);
    bool ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData);
    bool SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData);
    bool ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData);
    bool ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData);
    // Detaching clears the handler in every in-use or deleted record of its kind that holds it
    // (under the record lock). A window record whose primary handler it is loses its secondary
    // handler too.
    void DetachWindowHandler(const CWindowHandler* handler);
    void DetachButtonHandler(const CButtonHandler* handler);
    void DetachEditBoxHandler(const CEditBoxHandler* handler);
    void DetachSliderHandler(const CSliderHandler* handler);
    void DetachListBoxHandler(const CListBoxHandler* handler);
    void DetachComboBoxHandler(const CComboBoxHandler* handler);
    // Sends 1046 sub-code 43 with the value to every live window (outside the record lock); each
    // window's handlers hear it through OnBroadcast. False when there are no records.
    bool BroadcastEvent(int32_t value);

    // ---- Status window and creation ----
    CEngineWindow* CreateStatusWindow(int32_t x, int32_t y, int32_t width, int32_t height, const char* title,
                                      const char* options);
    int32_t CreateWindowFromOptions(int32_t parentNumber, int32_t x, int32_t y, int32_t width, int32_t height,
                                    const char* title, const char* options);
    void CreateStagedControl(ControlRecord* request);
    void CreateEngineWindow(ControlRecord& request);
    int32_t CreateMenuRecord(int32_t windowId);

    // ---- Cross-thread calls, updates ----
    int RunOnGuiThread(int32_t windowId, void (*function)(void*, void*), void* object, void* data);
    int RunForWindow(int32_t windowId, void (*function)(void*, void*), void* object, void* data) {
        return RunOnGuiThread(windowId, function, object, data);
    }
    LRESULT RunFunctionOnGuiThread(void (*function)(void* data), void* data);
    LRESULT RunValueOnGuiThread(int64_t (*function)(void* data), void* data);
    // The paint hold of a window (windows/CrossThread.cpp). Hold: unless held already, posts sub-code 5
    // and yields until the GUI thread has set the held flag (it then paints nothing of the window);
    // release: one forced copy of the back buffer, then the flag is cleared. False for a number that
    // names no live window.
    bool HoldWindowPaint(ControlNumber number, bool hold);
    int FlushWindowNow(int32_t windowId);
    bool AddAutoUpdate(CEngineWindow* window);
    void RemoveAutoUpdate(CEngineWindow* window);
    bool InAutoUpdateList(CEngineWindow* window) { return m_autoUpdates.Contains(window); }
    size_t AutoUpdateCount() { return m_autoUpdates.Count(); }
    bool AutoUpdateTimerRunning() const { return m_autoUpdates.TimerRunning(); }
    // The status window's content saved into its memory DC before another window is made or dragged,
    // and put back afterwards (windows/StatusWindowProc.cpp).
    void FlushBackBuffer();
    void RestoreStatusWindow();
    // Adds or removes the sizing frame of the live window record with the 0-based id and remembers
    // the choice in its engine window; false for an id without such a record.
    bool SetWindowResizable(int32_t id, bool resizable);
    // Counts the live, visible window records in the secondary tally and those that count as open;
    // with markAllClosed, both counts 0 set the all-closed flag. Returns the open count.
    int CountVisibleWindows(bool markAllClosed);
    // The all-windows-closed flag, cleared as it is read (the vertical-refresh wait reads it).
    bool AllWindowsClosed() { return m_closeTallies.TakeAllClosed(); }
    // Lets the exit snapshots take each window's drawn picture (its back buffer), whatever its
    // update mode (windows/EngineWindows.cpp).
    static void PrepareSnapshots();

    // ---- Operations on windows by id (windows/WindowOpsById.cpp) ----
    // Each finds the live window record (WindowMove, the size limits and WindowReleaseCapture any
    // live record) and does nothing, returning false, 0 or a zero pair, without one. The sends block
    // until the GUI thread has handled them.
    // Stores the point in the window part and sends sub-code 24; then, unless its redraws are
    // suppressed, refreshes the geometry and asks the GUI thread to invalidate the window.
    bool WindowMove(RecordId id, int32_t x, int32_t y);
    bool MoveControl(RecordId id, int32_t x, int32_t y) { return WindowMove(id, x, y); }
    // The largest and smallest client size the user may drag a sizable window to; both halves 0 or
    // more.
    bool WindowSetMaxSize(RecordId id, SIZE size);
    bool WindowSetMinSize(RecordId id, SIZE size);
    // The size of the window's drawing surface.
    SIZE WindowGetCanvasSize(RecordId id);
    // Grows the drawing surface (sub-code 28: grown, re-measured, cleared).
    bool WindowResizeCanvas(RecordId id, int32_t width, int32_t height);
    // Resizes the window and its surface (sub-code 25); negate tells its handlers. Both at least 1.
    bool WindowResize(RecordId id, int32_t width, int32_t height, bool negate);
    // Buffering mode 2 (draw to the memory surface) or 1 (draw straight to the window): the switch
    // to the memory surface (children too), then the window's immediate update. 1, or 0 for no
    // live window.
    int WindowUseMemoryDC(ControlNumber number);
    int WindowUseDirectDC(ControlNumber number);
    bool WindowSetNoScroll(RecordId id, bool on);
    bool WindowSetAutoHide(RecordId id, bool on);
    bool WindowSetClientDrag(RecordId id, bool on);
    bool WindowSetKeepOpen(RecordId id, bool on);
    // The engine window's show step (ShowWindowZ); 0 when not found.
    int WindowShow(RecordId id, bool show);
    bool WindowEnable(RecordId id, bool enable);
    // A drop shadow (sub-code 10) unless the window has one.
    bool WindowAddShadow(RecordId id, bool keepWithComposition);
    bool AddWindowShadow(RecordId id, bool keepWithComposition) {
        return WindowAddShadow(id, keepWithComposition);
    }
    // The extent of the text in the window's drawing DC and current font; the size is cleared
    // first.
    bool WindowGetTextExtent(RecordId id, const char* text, SIZE* size);
    bool WindowGetTextExtent(RecordId id, const wchar_t* text, SIZE* size);
    bool WindowCls(RecordId id, int32_t colour, int32_t colour2);
    bool WindowClsFrame(RecordId id, int32_t colour, int32_t colour2);
    bool WindowDrawBitmap(ControlNumber number, int32_t x, int32_t y, const CBitmap& bitmap);
    bool WindowFillRectangle(ControlNumber number, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t fill, int32_t outline, bool hollow);
    // The paint hold with the flag's sense inverted; a hold is refused (0) while the window refuses
    // holds. 1 when done.
    int WindowReleasePaint(ControlNumber number, bool release);
    // Out of the open tally into the secondary one (flag = value); recounts. True also when the id
    // names no window.
    bool WindowMakeSecondary(RecordId id, bool value);
    // For a window marked as a dev window: in the secondary tally or not (flag = value); recounts.
    // False for a null window, one without a handle, or one never marked.
    bool SetDevWindowCounted(CEngineWindow* window, bool value);
    bool MarkDevWindow(RecordId id, bool value) { return WindowMakeSecondary(id, value); }
    // Releases a capture the window holds (sub-code 21).
    bool WindowReleaseCapture(RecordId id);
    // The update of every in-use window (now, or forced also in manual mode).
    void UpdateAllWindows();
    void UpdateAllWindowsForced();
    // While break is disabled, the break accelerator and the break request do not end the process.
    void SetBreakDisabled(bool disabled) { m_breakDisabled = disabled ? 1 : 0; }
    bool BreakDisabled() const { return m_breakDisabled.load() != 0; }
    // The break request of an edit box's Ctrl+C: system command 32 to the window unless the break is
    // disabled (controls/EditBoxProc.cpp); whether it was sent.
    bool BreakRequest(HWND window);
    bool SendBreakCommand(HWND window) { return BreakRequest(window); }
    // The global event callback (the engine as its argument).
    bool SetEventCallback(void (*function)(void*)) { return SetGlobalEventCallback(function); }
    // While the engine is paused: clears the pause, stores the value for the woken caller and
    // resumes the thread the pause suspended; otherwise nothing.
    void ResumeWaiter(int32_t value);
    bool Paused() const { return m_pause.paused.load() != 0; }
    int32_t ResumeValue() const { return m_pause.resumeValue.load(); }

    // ---- Controls by number (controls/ControlCreators.cpp, controls/ControlOps.cpp) ----
    // The creators of list boxes, edit boxes and sliders; RegisterRecordCreators installs them as
    // the creators of their types.
    static void RegisterRecordCreators();
    HWND BuildListBox(ControlRecord& request);
    HWND BuildEditBox(ControlRecord& request);
    HWND BuildSlider(ControlRecord& request);
    // The creators of buttons and combo boxes; the controls layer defines them and installs them as
    // the creators of their types (controls/creation/), since they build the controls' styles.
    HWND BuildButton(ControlRecord& request);
    HWND BuildComboBox(ControlRecord& request);
    bool SizeControlToText(ControlRecord* record, bool redraw, HDC dc);
    bool SetControlFont(ControlRecord* record, const char* fontText);
    HBRUSH GetControlBrush(ControlRecord* record, HDC dc);
    const char* GetButtonText(int32_t number);
    const char* ButtonGetText(int32_t number) { return GetButtonText(number); }
    bool RedrawButton(int32_t number);
    bool ButtonRedraw(int32_t number) { return RedrawButton(number); }
    bool SetButtonBgColor(int32_t number, COLORREF colour);
    bool ButtonSetBgColor(int32_t number, COLORREF colour) { return SetButtonBgColor(number, colour); }
    bool SetButtonTextColor(int32_t number, COLORREF colour);
    bool ButtonSetTextColor(int32_t number, COLORREF colour) { return SetButtonTextColor(number, colour); }
    bool IsButtonChecked(int32_t number);
    void FitEditBoxToFont(ControlRecord* record, HDC dc);

    // ==== Controls by id: what the toolkit's control handles call ====
    // (controls/ControlOpsById.cpp, controls/EditBoxOpsById.cpp; the record-level steps they share
    // are in controls/ControlRecordOps.h.) Each finds the live record with the id (in use, not
    // deleted) and gives false, 0 or a zero pair without one; unless a comment says otherwise the
    // record's type is not checked. "Redraw" refreshes the geometry (copied to the window) and
    // invalidates with erasing unless the control's redraws are suppressed.

    // Generic controls.
    bool ControlShowWindow(ControlNumber number, int command);
    bool ButtonShowWindow(RecordId id, bool show);
    // Sub-code 16 to the control window: the thread that owns it gives it the focus.
    bool SetFocusById(RecordId id);

    // Buttons. The move is handed to the button's own thread (sub-code 0, the button lays itself
    // out); true when that send answered non-zero.
    bool ButtonSetLocation(RecordId id, int32_t x, int32_t y);
    // Halves of 0 keep the current request, a negative half refuses the call; re-renders a styled
    // look, sizes the button to its text and redraws.
    bool ButtonSetSize(RecordId id, int32_t width, int32_t height);
    bool ButtonSetFont(RecordId id, HFONT font);
    bool ButtonRebuild(RecordId id);
    bool ButtonClearSize(RecordId id, bool clearWidth, bool clearHeight);
    // The pressed flag (set by a press); unless peek it is cleared, and the edit box whose Enter
    // pressed the button loses its event and Return flags, so the two count once.
    bool ButtonPressed(RecordId id, bool peek);
    // The pressed flag set without an event (live button records only).
    bool ButtonSetPressed(RecordId id);
    // The released flag, cleared unless peek.
    bool ButtonUnpressed(RecordId id, bool peek);
    // Hover tracking with the hover time (ms): the button window hears hover and leave.
    bool ButtonSetHoverTracking(RecordId id, int32_t hoverTime);
    // The bound state buffer of a button (flag byte, state byte) or slider (flag byte, int32 value)
    // and its change callback; null buffers unbind. Changed on the control's thread, so a write in
    // progress never meets a buffer that goes away.
    bool ButtonBindStateBuffer(RecordId id, uint8_t* pressed, uint8_t* checked);
    bool SliderBindValueBuffer(RecordId id, uint8_t* changed, int32_t* value);
    // Clears the bound buffers of the button or slider whose window this is, removed or not (what a
    // control link's release asks for); false when no such record exists.
    bool UnbindControlLink(HWND control);

    // Sliders.
    bool SliderSetLocation(RecordId id, int32_t x, int32_t y);
    bool SliderSetPos(RecordId id, int32_t position);
    // Clamped into the float range (either order of its bounds); the step is the value's place
    // among the slider's resolution steps (0 for a range of width 0).
    bool SliderSetPosf(RecordId id, double value);
    // The moved flag of an in-use slider record, cleared unless peek.
    bool SliderMoved(ControlRecord* record, bool peek);
    int32_t SliderGetPos(HWND slider);
    // Fits a horizontal slider's height to its thumb and, when shown, its value or title line.
    bool FitSliderHeight(ControlRecord* record, bool invalidate);

    // Edit boxes: ids 0-based unless the parameter is a number.
    const char* EditBoxGetText(RecordId id, int32_t* length);
    bool EditBoxSetText(RecordId id, const char* text);
    bool EditBoxClearText(RecordId id);
    bool EditBoxEnable(RecordId id, bool enable);
    bool EditBoxSetAutoUpdate(RecordId id, bool on, bool redrawNow);
    int32_t EditBoxGetID(RecordId id);
    POINT EditBoxGetLocation(RecordId id);
    SIZE EditBoxGetSize(RecordId id);
    SIZE EditBoxGetCachedSize(RecordId id);
    int32_t EditBoxGetWidth(RecordId id);
    int32_t EditBoxGetHeight(RecordId id);
    bool EditBoxGetFrameSizes(RecordId id, SIZE* border, SIZE* clientEdge);
    int32_t EditBoxGetWheelValue(RecordId id);
    bool EditBoxWheelMoved(RecordId id, bool peek);
    bool EditBoxShowWindow(ControlNumber number, bool hide);
    bool EditBoxShow(ControlNumber number, bool show);
    bool EditBoxSetFont(ControlNumber number, HFONT font);
    bool EditBoxSetLocation(RecordId id, int32_t x, int32_t y);
    bool EditBoxSetSize(RecordId id, int32_t width, int32_t height);
    bool EditBoxSetBgColor(RecordId id, COLORREF colour);
    bool EditBoxSetTextColor(RecordId id, COLORREF colour);
    bool EditBoxUseWindowColors(RecordId id, int32_t* background, int32_t* text);
    bool EditBoxSetBorder(RecordId id, bool on);
    bool EditBoxSetAutoHScroll(RecordId id, bool on);
    bool EditBoxSetNumbersOnly(RecordId id, bool on);
    bool EditBoxSetMin(RecordId id, int32_t value);
    bool EditBoxSetMax(RecordId id, int32_t value);
    bool EditBoxSetMinf(RecordId id, double value);
    bool EditBoxSetMaxf(RecordId id, double value);
    bool EditBoxSetMouseWheel(RecordId id, int32_t add, int32_t sub, int32_t min, int32_t max);
    bool EditBoxSetMouseWheelf(RecordId id, double add, double sub, double min, double max);
    // The Return flag; unless peek, when it was set, the box's event and Return flags and the
    // pressed flag of the default button it pressed are cleared.
    bool EditBoxReturnPressed(RecordId id, bool peek);
    // The program's buffer: byte 0 the entered flag, then `capacity` bytes of text (cleared here).
    bool EditBoxBindValueBuffer(RecordId id, char* buffer, int32_t capacity);
    // ==== End of controls by id ====

    // ---- Text, mouse and menus by number (windows/TextOutput.cpp, windows/MouseInput.cpp,
    // windows/EngineMenus.cpp) ----
    int WriteToWindow(int32_t windowNumber, const char* text);
    int WriteFormatted(int32_t windowNumber, const char* text) { return WriteToWindow(windowNumber, text); }
    void WriteShadowText(int32_t windowId, int32_t x, int32_t y, const char* text);
    bool WriteSmooth(int32_t windowId, int32_t x, int32_t y, const char* text);  // false for a bad id
    bool CaptureMouse(int32_t windowId, bool releaseOnUp);
    bool WindowTakeCapture(int32_t windowId, bool releaseOnUp) { return CaptureMouse(windowId, releaseOnUp); }
    bool MouseWheelMoved(int32_t windowId, int32_t* value, bool peek);
    int AttachMenu(int32_t menuId);
    int InsertMenuItem(int32_t menuId, const char* text, UINT_PTR itemId, const char* options);
    int MenuAddItem(int32_t menuId, const char* text, UINT_PTR itemId, const char* options) {
        return InsertMenuItem(menuId, text, itemId, options);
    }
    HMENU GetMenuHandle(int32_t menuId);
    int32_t GetSelectedMenuItem(int32_t windowId);
    bool MenuItemSelected(int32_t windowId, bool peek);
    bool MenuItemChosen(int32_t windowId, bool peek) { return MenuItemSelected(windowId, peek); }

    // ---- Events ----
    int RaiseEvent(int32_t code, HWND window, ControlRecord* record);
    int WaitForWindowEvent(int32_t windowId);
    int WaitEvent(int32_t windowId) { return WaitForWindowEvent(windowId); }
    bool SetGlobalEventCallback(void (*function)(void*));
    void AddEventListener(const EventListener& listener) { m_events.AddListener(listener); }
    bool EventPendingFlag() const { return m_events.Pending(); }
    using GlobalEventCallback = CEventWait::GlobalCallback;
    GlobalEventCallback GlobalCallback() const { return m_events.Callback(); }

    // ---- Procedures (registered through plain-function thunks) ----
    LRESULT StatusWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT UserWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT StatusWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT UserWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Whether the calling thread is the GUI thread.
    static bool OnGuiThread();

    // ---- The parts and settings ----
    CRecordList& Records() { return m_records; }
    const CRuntimeLibraries& Libraries() const { return m_libraries; }
    CStatusWindow& Status() { return m_status; }
    CCloseTallies& CloseTallies() { return m_closeTallies; }
    CEventWait& Events() { return m_events; }
    CEngineLook& Look() { return m_look; }
    // The engine's font list and font lock (fonts/FontCache.h).
    CFontCache& Fonts() { return m_fonts; }
    // The style registry and the style-name table, filled when the host builds its default styles.
    NamedItemList& StyleRegistry() { return m_styleRegistry; }
    StyleTable& Styles() { return m_styleTable; }
    // Handles of objects that live beside engine windows; keys are checked against the record list.
    // The host fills its none entry (InitNoneEntry) once the engine is built.
    EngineHandleTable& Handles() { return m_handleTable; }
    HINSTANCE Instance() const { return m_instance; }
    HWND HiddenWindow() const { return m_hiddenWindow; }
    // The hidden main window of the toolkit, set by its start-up.
    HWND MainWindow() const { return m_mainWindow.load(); }
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    // The auto-update interval new engine windows start with (ms).
    int32_t DefaultAutoUpdateInterval() const { return m_defaultAutoUpdateInterval; }

private:
    void RegisterClasses();
    void RegisterSuperclass(const wchar_t* base, const wchar_t* name, WNDPROC proc, UINT addStyle,
                            UINT removeStyle, int slot);
    void RegisterUserClass(const wchar_t* name, UINT style, bool cursor);
    void AddEngineColors();
    bool RegisterWindow(HWND hwnd, ControlRecord& request);
    // CreateEngineWindow's steps, which may throw std::bad_alloc.
    void BuildEngineWindow(ControlRecord& request);
    void StartAutoUpdateTimer();
    void OnAutoUpdateTimer();
    LRESULT OnStatusEngineMessage(HWND hwnd, WPARAM subCode, LPARAM lParam);
    void RunCallOnGuiThread(CrossThreadCall* call, bool valueForm);
    void SuspendWaiterOnGuiThread(LPARAM request);
    // Frees a record the record list unlinked, with the engine window of a window record, once no
    // pin holds it (windows/EngineRecords.cpp).
    static void FreeRecord(ControlRecord* record);

    // The pause of the engine: the paused caller's thread and the value it is woken with.
    struct PauseState {
        std::atomic<uint8_t> paused{0};
        std::atomic<HANDLE> thread{nullptr};
        std::atomic<int32_t> resumeValue{0};
    };

    CRecordList m_records{FreeRecord};
    CRuntimeLibraries m_libraries;
    CStatusWindow m_status;
    CAutoUpdateList m_autoUpdates;
    CEventWait m_events;
    CCloseTallies m_closeTallies;
    CEngineLook m_look;
    CFontCache m_fonts;
    NamedItemList m_styleRegistry;
    StyleTable m_styleTable;
    CEngineRecordCheck m_recordCheck{this};
    EngineHandleTable m_handleTable{&m_recordCheck};

    HINSTANCE m_instance = nullptr;
    HWND m_hiddenWindow = nullptr;
    WNDCLASSEXW m_statusClass{};
    WNDCLASSEXW m_userClass{};
    int32_t m_defaultAutoUpdateInterval = 10;
    std::atomic<uint8_t> m_breakDisabled{0};
    std::atomic<HWND> m_mainWindow{nullptr};
    std::atomic<HWND> m_rootWindow{nullptr};
    std::vector<ComboPair> m_comboPairs;  // under the record lock
    PauseState m_pause;
    // The last window created and the last position a window without a record moved to.
    std::atomic<HWND> m_lastCreatedWindow{nullptr};
    std::atomic<int32_t> m_lastPositionX{0}, m_lastPositionY{0};
    ControlFacet m_listBoxFacet{}, m_comboBoxFacet{}, m_sliderFacet{}, m_buttonFacet{}, m_windowFacet{},
        m_editBoxFacet{};
};

// Sub-code 23 on a window: event 21 to the handlers, the global callback, the window's callbacks.
void RunWindowEventCallbacks(CWinEngine& engine, ControlRecord& record);

}  // namespace Corv
