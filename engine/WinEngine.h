// CWinEngine: the window engine's one central object.
//
// The engine host builds it on the GUI thread while the hidden window handles its first private
// message; it lives until the process ends. It owns the record list, the engine window list, the
// auto-update list, the status window, the engine colours, the event wait and the run-time library
// entry points.
//
// Locks (taken in this order, never across a send or a handler call):
//   recordMutex     the record list, the named control groups, the engine window list and the
//                   window-entry list;
//   autoUpdateMutex the auto-update list;
//   waitMutex       the set of waiting threads of the event wait.
// Records are found by id under recordMutex and come back pinned (CRecordPin), so their memory stays
// valid while the caller uses them, also when the GUI thread destroys the window meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/Bitmap.h"
#include "engine/ControlRecord.h"
#include "engine/EngineHandleTable.h"
#include "engine/EngineWindow.h"
#include "engine/FontCache.h"
#include "engine/NamedItemList.h"
#include "engine/StyleTable.h"
#include "platform/base/Types.h"
#include "platform/dwm/Dwm.h"
#include "platform/gdi/Blend.h"
#include "platform/theme/UxTheme.h"
#include "platform/user/User.h"

namespace Corv {

class CWinEngine;
class CWinEngineHost;
class CSliderHandler;
class CListBoxHandler;
class CComboBoxHandler;
struct FontRecord;

// Through which the control and window classes reach the engine's by-number operations.
struct ControlFacet {
    CWinEngine* engine;
};

// An entry of the window-entry list, keyed by window handle.
struct WindowEntry {
    HWND window;
    uint8_t stay;
    int32_t index;
};

// An entry of the event listener list.
struct EventListener {
    void (*function)(HWND window, void* user, void* argument);
    void* user;
    void* argument;
    uint8_t disabled;
};

// Creator of one control type from a creation template (button, list box, edit box, slider, combo
// box); runs on the thread that creates the control and returns the control's window handle.
using ControlCreator = HWND (*)(CWinEngine* engine, ControlRecord& request);

class CWinEngine {
public:
    static constexpr int32_t kAutoUpdateTimerId = 0x4000;
    static constexpr size_t kAutoUpdateMax = 10000;
    static constexpr size_t kAutoUpdateStep = 100;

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
    int32_t RecordCount() const { return recordCount.load(); }
    std::mutex& RecordLock() { return recordMutex; }
    // Drops a pin taken by a look-up; frees a record that was removed meanwhile.
    void UnpinRecord(ControlRecord* record);
    void RemoveWindowEntries(HWND window);

    // ---- Handlers ----
    bool AttachHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData);
    bool EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData);
    bool ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData);
    void DetachWindowHandler(CWindowHandler* handler);
    void DetachButtonHandler(CButtonHandler* handler);
    void DetachEditBoxHandler(CEditBoxHandler* handler);
    // Slider, list-box and combo-box handlers (engine/ControlEventPaths.cpp): attached to a live
    // record of their type; detaching clears the handler in every record that holds it.
    bool SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData);
    bool ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData);
    bool ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData);
    void DetachControlHandler(const void* handler);
    // The break request of an edit box's Ctrl+C: system command 32 to the window unless the break is
    // disabled (engine/EditBoxProc.cpp).
    void SetBreakDisabled(bool disabled) { breakDisabled = disabled ? 1 : 0; }
    bool BreakRequest(HWND window);
    std::atomic<uint8_t> breakDisabled{0};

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
    bool InAutoUpdateList(CEngineWindow* window);
    size_t AutoUpdateCount();
    bool AutoUpdateTimerRunning() const { return timerRunning.load() != 0; }
    void FlushBackBuffer();
    void RestoreStatusWindow();
    int WindowUseMemoryDC(int32_t windowNumber);
    // Adds or removes the sizing frame of the live window record with the 0-based id and remembers
    // the choice in its engine window; false for an id without such a record.
    bool SetWindowResizable(int32_t id, bool resizable);
    void BroadcastEvent(int32_t value);
    int CountVisibleWindows(bool markAllClosed);

    // ---- Controls by number (engine/ControlCreators.cpp, engine/ControlOps.cpp) ----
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

    // ---- Text, mouse and menus by number (engine/TextOutput.cpp, engine/MouseInput.cpp,
    // engine/DrawLock.cpp) ----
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
    void AddEventListener(const EventListener& listener);
    bool EventPendingFlag() const { return eventPending.load() != 0; }
    using GlobalEventCallback = void (*)(void*);
    GlobalEventCallback GlobalCallback() const { return globalCallback.load(); }

    // ---- Procedures (registered through plain-function thunks) ----
    LRESULT StatusWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT UserWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT StatusWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT UserWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Whether the calling thread is the GUI thread.
    static bool OnGuiThread();

    // ---- Run-time libraries ----
    decltype(&::AlphaBlend) pAlphaBlend = nullptr;
    decltype(&::GradientFill) pGradientFill = nullptr;
    HMODULE themeModule = nullptr;
    decltype(&::OpenThemeData) pOpenThemeData = nullptr;
    decltype(&::DrawThemeBackground) pDrawThemeBackground = nullptr;
    decltype(&::DrawThemeText) pDrawThemeText = nullptr;
    decltype(&::DrawThemeTextEx) pDrawThemeTextEx = nullptr;
    decltype(&::GetThemeMetric) pGetThemeMetric = nullptr;
    decltype(&::GetThemePartSize) pGetThemePartSize = nullptr;
    HMODULE blendModule = nullptr;
    HMODULE dwmModule = nullptr;
    decltype(&::DwmIsCompositionEnabled) pDwmIsCompositionEnabled = nullptr;
    decltype(&::DwmEnableComposition) pDwmEnableComposition = nullptr;
    decltype(&::DwmSetWindowAttribute) pDwmSetWindowAttribute = nullptr;
    decltype(&::DwmGetWindowAttribute) pDwmGetWindowAttribute = nullptr;
    uint8_t dwmComplete = 0;
    uint8_t themeComplete = 0;
    uint8_t blendComplete = 0;
    uint8_t someLibraryMissing = 0;

    // ---- Engine state ----
    CWinEngine* self = nullptr;
    CBitmap engineBitmaps[4];
    std::atomic<uint8_t> timerRunning{0};
    int32_t defaultAutoUpdateInterval = 10;
    EngineWindowNode* windowList = nullptr;
    std::atomic<int32_t> windowCount{0};
    HWND hiddenWindow = nullptr;
    HINSTANCE instance = nullptr;
    WNDCLASSEXW statusClass{};
    WNDCLASSEXW userClass{};

    // Status window state.
    CEngineWindow* statusEngineWindow = nullptr;
    HWND statusWindow = nullptr;
    HDC statusDc = nullptr;        // the status drawing DC
    HDC statusWindowDc = nullptr;  // the label window's DC
    HDC statusMemoryDc = nullptr;
    HBITMAP statusBitmap = nullptr;
    HGDIOBJ statusOldBitmap = nullptr;
    HGDIOBJ statusOldFont = nullptr;
    HGDIOBJ statusOldMemFont = nullptr;
    HFONT defaultFont = nullptr;
    HFONT currentFont = nullptr;
    HBRUSH statusBrush = nullptr;
    COLORREF statusBgColor = 0;
    COLORREF statusTextColor = 0xFFFFFF;
    uint8_t statusFlag1 = 0;
    uint8_t statusFlag2 = 0;
    std::atomic<uint8_t> statusSaved{0};
    int32_t statusFirstPaint = 0;
    std::atomic<uint8_t> statusDrawn{0};
    std::atomic<uint8_t> statusMouseMoved{0};
    std::atomic<uint8_t> statusMousePressed{0};
    std::atomic<uint8_t> statusMouseEvent{0};
    std::atomic<int32_t> statusMouseX{0}, statusMouseY{0};
    int32_t statusLineHeight = 0;
    RECT statusClientRect{};

    int32_t shadowBlur = 7, shadowX = 3, shadowY = 3, shadowStrength = 256;
    HPEN whitePen = nullptr, darkGreyPen = nullptr, midGreyPen = nullptr;
    std::atomic<int32_t> addedRecords{0};
    ControlRecord* lastAdded = nullptr;
    FontRecord* fontList = nullptr;
    CFontCache fonts;  // the engine's font list and font lock (engine/FontCache.h)
    // The style registry and the style-name table, filled when the host builds its default styles.
    NamedItemList styleRegistry;
    StyleTable styleTable;
    // Handles of objects that live beside engine windows; keys are checked against the record list.
    // The host fills its none entry (InitNoneEntry) once the engine is built.
    CEngineRecordCheck recordCheck{this};
    EngineHandleTable handleTable{&recordCheck};
    int32_t lastBoxRight = 0, lastBoxBottom = 0, lastBoxWidth = 0, lastBoxHeight = 0;
    std::atomic<HWND> lastCreatedWindow{nullptr};
    std::atomic<int32_t> lastPositionX{0}, lastPositionY{0};
    std::atomic<HWND> mainWindow{nullptr};
    ControlFacet listBoxFacet{}, comboBoxFacet{}, sliderFacet{}, buttonFacet{}, windowFacet{}, editBoxFacet{};

    // Close and visibility tallies (read by the toolkit's event loop).
    std::atomic<int32_t> closeRequestCount{0};
    std::atomic<uint8_t> closeRequestedFlag{0};
    std::atomic<int32_t> closeButtonCount{0};
    std::atomic<uint8_t> closeButtonFlag{0};
    std::atomic<int32_t> visiblePrimary{0};
    std::atomic<int32_t> visibleSecondary{0};
    std::atomic<uint8_t> allClosed{0};

private:
    friend class DispatchContext;
    friend class CEngineWindow;

    void LoadLibraries();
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
    CRecordPin FindWhere(bool (*match)(const ControlRecord&, const void*), const void* key);
    void FreeRecord(ControlRecord* record);
    void ResumeWaiters();
    void SuspendWaiterOnGuiThread(LPARAM request);

    friend class CRecordPin;

    std::mutex recordMutex;
    ControlRecord* recordHead = nullptr;
    std::atomic<int32_t> recordCount{0};
    std::vector<WindowEntry> windowEntries;

    std::mutex autoUpdateMutex;
    std::vector<CEngineWindow*> autoUpdateList;

    std::atomic<int64_t> eventWaitWord{0};
    std::atomic<uint8_t> eventPending{0};
    std::mutex waitMutex;
    std::vector<HANDLE> waitingThreads;
    std::mutex listenerMutex;
    std::vector<EventListener> listeners;
    std::atomic<void (*)(void*)> globalCallback{nullptr};
};

// Process-wide state of the engine, shared by the GUI thread and the toolkit's start-up.
struct EngineGlobals {
    std::atomic<HINSTANCE> instance{nullptr};
    std::atomic<HWND> hiddenWindow{nullptr};
    std::atomic<HHOOK> keyboardHook{nullptr};
    std::atomic<bool> keyboardHookSwitch{false};
    std::atomic<CWinEngineHost*> host{nullptr};
    std::atomic<CWinEngine*> engine{nullptr};
    std::atomic<uint8_t> ready{0};
    std::atomic<HACCEL> breakAccelerator{nullptr};
    std::atomic<DWORD> guiThreadId{0};
    std::atomic<HINSTANCE> sliderInstance{nullptr};
    std::atomic<HWND*> hiddenWindowCell{nullptr};
    WNDPROC savedProcs[6] = {};  // Button, STATIC, msctls_trackbar32, edit, ComboBox, ListBox
};
EngineGlobals& GetEngineGlobals();

// Sub-code 23 on a window: event 21 to the handlers, the global callback, the window's callbacks.
void RunWindowEventCallbacks(CWinEngine& engine, ControlRecord& record);

}  // namespace Corv
