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
#include <cstdint>
#include <mutex>

#include "engine/fonts/FontCache.h"
#include "engine/host/AutoUpdateList.h"
#include "engine/host/CloseTallies.h"
#include "engine/host/EngineLook.h"
#include "engine/host/EventWait.h"
#include "engine/host/RuntimeLibraries.h"
#include "engine/host/StatusWindow.h"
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

// Through which the control and window classes reach the engine's by-number operations.
struct ControlFacet {
    CWinEngine* engine;
};

// Creator of one control type from a creation template (button, list box, edit box, slider, combo
// box); runs on the thread that creates the control and returns the control's window handle.
using ControlCreator = HWND (*)(CWinEngine* engine, ControlRecord& request);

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

    // ---- Records ----
    // Appends a copy of the request (its texts copied); window may be null.
    ControlRecord* AddControlRecord(const ControlRecord& request, CEngineWindow* window);
    // The in-use, not deleted record with the 0-based id.
    CRecordPin FindControl(int32_t id);
    // The in-use record with the 0-based id (deleted or not).
    CRecordPin FindRecordInUse(int32_t id);
    // The first record with that handle, menus skipped; deleted ones only when asked.
    CRecordPin FindControlByHwnd(HWND window, bool includeDeleted);
    CRecordPin FindControlByName(const char* name);
    // The live combo box whose drop-down list window this is.
    CRecordPin FindComboOfList(HWND list);
    // Pins a record the caller already has a pointer to, when it is still in the list.
    CRecordPin PinRecord(ControlRecord* record);
    bool DestroyControl(int32_t id, void* owner);
    bool SetControlCallback(ControlRecord* record, void* userData, void (*callback)(void*));
    bool IsControlVisible(int32_t id);
    bool IsControlOwner(int32_t id, void* window);
    int RemoveRecord(ControlRecord* record);
    int32_t RecordCount() const { return m_records.Count(); }
    std::mutex& RecordLock() { return m_records.Mutex(); }
    void RemoveWindowEntries(HWND window) { m_records.RemoveWindowEntries(window); }

    // ---- Handlers ----
    bool AttachHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData);
    bool ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData);
    // Detaching clears the handler in every record that holds it (under the record lock).
    void DetachWindowHandler(const CWindowHandler* handler);
    void DetachButtonHandler(const CButtonHandler* handler);
    void DetachEditBoxHandler(const CEditBoxHandler* handler);
    // Slider, list-box and combo-box handlers (their controls' units): attached to a live record of
    // their type.
    bool SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData);
    bool ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData);
    bool ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData);
    void DetachControlHandler(const void* handler);
    // The break request of an edit box's Ctrl+C: system command 32 to the window unless the break is
    // disabled (controls/EditBoxProc.cpp).
    void SetBreakDisabled(bool disabled) { m_breakDisabled = disabled ? 1 : 0; }
    bool BreakDisabled() const { return m_breakDisabled.load() != 0; }
    bool BreakRequest(HWND window);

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
    LRESULT RunFunctionOnGuiThread(void (*function)(void* data), void* data);
    LRESULT RunValueOnGuiThread(int64_t (*function)(void* data), void* data);
    bool HoldWindowPaint(int32_t windowId, bool hold);
    int FlushWindowNow(int32_t windowId);
    bool AddAutoUpdate(CEngineWindow* window);
    void RemoveAutoUpdate(CEngineWindow* window);
    bool InAutoUpdateList(CEngineWindow* window) { return m_autoUpdates.Contains(window); }
    size_t AutoUpdateCount() { return m_autoUpdates.Count(); }
    bool AutoUpdateTimerRunning() const { return m_autoUpdates.TimerRunning(); }
    void FlushBackBuffer();
    void RestoreStatusWindow();
    int WindowUseMemoryDC(int32_t windowNumber);
    // Adds or removes the sizing frame of the live window record with the 0-based id and remembers
    // the choice in its engine window; false for an id without such a record.
    bool SetWindowResizable(int32_t id, bool resizable);
    void BroadcastEvent(int32_t value);
    int CountVisibleWindows(bool markAllClosed);

    // ---- Controls by number (controls/ControlCreators.cpp, controls/ControlOps.cpp) ----
    // The creators of list boxes, edit boxes and sliders; RegisterRecordCreators installs them as
    // the creators of their types.
    static void RegisterRecordCreators();
    HWND BuildListBox(ControlRecord& request);
    HWND BuildEditBox(ControlRecord& request);
    HWND BuildSlider(ControlRecord& request);
    bool SizeControlToText(ControlRecord* record, bool redraw, HDC dc);
    bool SetControlFont(ControlRecord* record, const char* fontText);
    HBRUSH GetControlBrush(ControlRecord* record, HDC dc);
    const char* GetButtonText(int32_t number);
    bool RedrawButton(int32_t number);
    bool SetButtonBgColor(int32_t number, COLORREF colour);
    bool SetButtonTextColor(int32_t number, COLORREF colour);
    bool IsButtonChecked(int32_t number);
    void FitEditBoxToFont(ControlRecord* record, HDC dc);

    // ---- Text, mouse and menus by number (windows/TextOutput.cpp, windows/MouseInput.cpp,
    // host/EngineMenus.cpp) ----
    int WriteToWindow(int32_t windowNumber, const char* text);
    void WriteShadowText(int32_t windowId, int32_t x, int32_t y, const char* text);
    bool CaptureMouse(int32_t windowId, bool releaseOnUp);
    bool MouseWheelMoved(int32_t windowId, int32_t* value, bool peek);
    int AttachMenu(int32_t menuId);
    int InsertMenuItem(int32_t menuId, const char* text, UINT_PTR itemId, const char* options);
    HMENU GetMenuHandle(int32_t menuId);
    int32_t GetSelectedMenuItem(int32_t windowId);
    bool MenuItemSelected(int32_t windowId, bool peek);

    // ---- Events ----
    int RaiseEvent(int32_t code, HWND window, ControlRecord* record);
    int WaitForWindowEvent(int32_t windowId);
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
    void RegisterWindow(HWND hwnd, ControlRecord& request);
    void StartAutoUpdateTimer();
    void OnAutoUpdateTimer();
    LRESULT OnStatusEngineMessage(HWND hwnd, WPARAM subCode, LPARAM lParam);
    void RunCallOnGuiThread(CrossThreadCall* call, bool valueForm);
    void SuspendWaiterOnGuiThread(LPARAM request);
    // Frees a record the record list unlinked, with the engine window of a window record, once no
    // pin holds it (host/EngineRecords.cpp).
    static void FreeRecord(ControlRecord* record);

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
    // The last window created and the last position a window without a record moved to.
    std::atomic<HWND> m_lastCreatedWindow{nullptr};
    std::atomic<int32_t> m_lastPositionX{0}, m_lastPositionY{0};
    ControlFacet m_listBoxFacet{}, m_comboBoxFacet{}, m_sliderFacet{}, m_buttonFacet{}, m_windowFacet{},
        m_editBoxFacet{};
};

// Sub-code 23 on a window: event 21 to the handlers, the global callback, the window's callbacks.
void RunWindowEventCallbacks(CWinEngine& engine, ControlRecord& record);

}  // namespace Corv
