// CEngineWindows: the engine's windows facet, a layer over the engine's core (host/EngineCore.h).
//
// It keeps the record list's life cycle (records added, deleted and released), the handler slots,
// the status window and the creation of engine windows, the calls run on the GUI thread, the
// auto-update list, the paint holds, the operations on windows by id, text, mouse and menus by
// number, and the engine's events; its own parts are the auto-update list (host/AutoUpdateList.h),
// the event wait (host/EventWait.h), the close tallies (host/CloseTallies.h) and the engine's pause.
// Code holding the core reaches it as core.Windows(); the controls facet (controls/EngineControls.h)
// is built on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/host/AutoUpdateList.h"
#include "engine/host/CloseTallies.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EventWait.h"
#include "engine/records/DataCallback.h"

namespace Corv {

class CWindowHandler;
class CButtonHandler;
class CEditBoxHandler;
class CSliderHandler;
class CListBoxHandler;
class CComboBoxHandler;
class CBitmap;
struct ControlGroup;

// Where the Parts know one operation by two names, the second is an inline forwarder beside the first.
class CEngineWindows : public CEngineCore {
public:
    static constexpr int32_t kAutoUpdateTimerId = 0x4000;

    // ---- Records (windows/EngineRecords.cpp, windows/ControlGroups.cpp) ----
    // Appends a copy of the request (its texts copied); window may be null.
    ControlRecord* AddControlRecord(const ControlRecord& request, CEngineWindow* window);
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
    // The steps around the call of a record's delete callback at WM_DESTROY (a control's and a
    // window's): the callback is taken off the record under the record lock (an owner that stopped
    // it first is not called) and its data counts as being called back on this thread until the
    // call has returned.
    DataCallback<void> TakeDestroyCallback(ControlRecord& record);
    void EndDestroyCallback(const void* data);
    // For an owner about to be freed on this thread (a control handle's destructor): the delete
    // callback with that data, registered on the in-use record with the 0-based id, is never called
    // from now on (the owner still owns the control: DestroyControl with it removes the control),
    // and a call of it the engine has begun on another thread has returned.
    void StopDestroyCallback(int32_t id, const void* data);

    // ---- Handlers (windows/WindowHandler.cpp, windows/EngineRecords.cpp) ----
    // A handler goes into a slot of the live record with the 0-based id (any type); a null handler
    // empties the slot without calling anything. False for an id without a live record.
    bool AttachHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData);
    // (The handlers of the control kinds are attached through the controls facet.)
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

    // Sizes an edit box to the height of its font (windows/DrawPrimitives.cpp).
    void FitEditBoxToFont(ControlRecord* record, HDC dc);

    // ---- Status window and creation ----
    CEngineWindow* CreateStatusWindow(int32_t x, int32_t y, int32_t width, int32_t height, const char* title,
                                      const char* options);
    int32_t CreateWindowFromOptions(int32_t parentNumber, int32_t x, int32_t y, int32_t width, int32_t height,
                                    const char* title, const char* options);
    // Creates the control the request describes with the creator of its type (an engine window for
    // a window record); sets the request's handle, or its creation-failed flag.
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
    // Whether a live, visible window record other than `except`'s is open.
    bool AnyOtherWindowVisible(HWND except);
    // The all-windows-closed flag, cleared as it is read (the vertical-refresh wait reads it).
    bool AllWindowsClosed() { return m_closeTallies.TakeAllClosed(); }
    // Lets the exit snapshots take each window's drawn picture (its back buffer), whatever its
    // update mode (windows/EngineWindows.cpp).
    static void PrepareSnapshots();
    // A window that closed (closed by the program, or hidden by its close button) gives back the
    // pixels of its back buffer and window surface, and so do the windows inside it and the
    // controls in them (the pictures they paint from); what draws into them afterwards draws
    // nothing. Shown again (WM_SHOWWINDOW), a window whose pixels went gets them anew, with those of
    // the windows inside it, filled with their backgrounds, and its controls capture and render
    // their pictures from them (windows/WindowPixels.cpp).
    void ReleaseClosedPixels(HWND window);
    void RestoreShownPixels(HWND window);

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
    // The global event callback (the engine as its argument); when it is called and when not:
    // GlobalCallbackRuns.h.
    bool SetEventCallback(void (*function)(void*)) { return SetGlobalEventCallback(function); }
    // While the engine is paused: clears the pause, stores the value for the woken caller and
    // resumes the thread the pause suspended; otherwise nothing.
    void ResumeWaiter(int32_t value);
    bool Paused() const { return m_pause.paused.load() != 0; }
    int32_t ResumeValue() const { return m_pause.resumeValue.load(); }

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

    // ---- The facet's parts ----
    CCloseTallies& CloseTallies() { return m_closeTallies; }
    CEventWait& Events() { return m_events; }

protected:
    CEngineWindows(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance);
    ~CEngineWindows() = default;

    // The engine's window classes: the status window's, the control kinds' superclasses and the
    // user window classes (windows/WindowClasses.cpp).
    void RegisterClasses();

private:
    void RegisterSuperclass(const wchar_t* base, const wchar_t* name, WNDPROC proc, UINT addStyle,
                            UINT removeStyle, int slot);
    void RegisterUserClass(const wchar_t* name, UINT style, bool cursor);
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

    // A delete callback under way: its data and the thread calling it (under the record lock).
    struct RunningCallback {
        const void* data;
        DWORD thread;
    };
    std::vector<RunningCallback> m_runningCallbacks;

    // The pause of the engine: the paused caller's thread and the value it is woken with.
    struct PauseState {
        std::atomic<uint8_t> paused{0};
        std::atomic<HANDLE> thread{nullptr};
        std::atomic<int32_t> resumeValue{0};
    };

    CAutoUpdateList m_autoUpdates;
    CEventWait m_events;
    CCloseTallies m_closeTallies;
    PauseState m_pause;
    WNDCLASSEXW m_statusClass{};
    WNDCLASSEXW m_userClass{};
    // The last window created and the last position a window without a record moved to.
    std::atomic<HWND> m_lastCreatedWindow{nullptr};
    std::atomic<int32_t> m_lastPositionX{0}, m_lastPositionY{0};
};

inline CEngineWindows& CEngineCore::Windows() {
    return static_cast<CEngineWindows&>(*this);
}

// Sub-code 23 on a window: event 21 to the handlers, the global callback (unless its own work
// raised the event, GlobalCallbackRuns.h), the window's callbacks.
void RunWindowEventCallbacks(CEngineWindows& engine, ControlRecord& record);

}  // namespace Corv
