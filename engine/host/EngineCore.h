// CEngineCore: the window engine's shared state and its look-ups, below the engine's facets.
//
// The engine is one object (CWinEngine, engine/start/WinEngine.h), built by the engine host on the
// GUI thread while the hidden window handles its first private message; it lives until the process
// ends. Its operations come in facets, one per room that implements them, each a layer over this
// core: the windows facet (engine/windows/EngineWindows.h: records, handlers, cross-thread calls,
// window operations, text, menus and events) and above it the controls facet
// (engine/controls/EngineControls.h: the controls by number and by id). Code that holds the core
// reaches a facet through Windows() or Controls() once it includes that facet's header.
//
// The core holds what every facet reads: the record list with the engine window list
// (records/RecordList.h), the run-time libraries (RuntimeLibraries.h), the status window
// (StatusWindow.h), the engine's pens and shadow settings (EngineLook.h), and the font cache,
// style registry, style table and handle table.
//
// Locks (taken in this order, never across a send or a handler call):
//   the record lock      the record list, the named control groups, the engine window list and
//                        the window-entry list (RecordLock());
//   the auto-update lock the auto-update list (windows facet);
//   the wait lock        the set of waiting threads of the event wait (windows facet).
// Records are found by id under the record lock and come back pinned (CRecordPin), so their memory
// stays valid while the caller uses them, also when the GUI thread destroys the window meanwhile.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/fonts/FontCache.h"
#include "engine/host/EngineLook.h"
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

class CEngineCore;
class CEngineWindows;
class CEngineControls;
class CWinEngineHost;
class CEngineWindow;
struct FontRecord;
struct NamedGroup;

// Through which the control and window classes reach the engine's by-number operations.
struct ControlFacet {
    CEngineCore* engine;
};

// Creator of one control type from a creation template (button, list box, edit box, slider, combo
// box); runs on the thread that creates the control and returns the control's window handle.
using ControlCreator = HWND (*)(CEngineCore* engine, ControlRecord& request);

// A combo box and its drop-down list window (one entry per combo box made).
struct ComboPair {
    HWND combo;
    HWND list;
};

class CEngineCore {
public:
    CEngineCore(const CEngineCore&) = delete;
    CEngineCore& operator=(const CEngineCore&) = delete;

    // The facets of this engine; each is defined inline in its own header (the object is always a
    // whole engine, of which the facets are layers).
    CEngineWindows& Windows();
    CEngineControls& Controls();

    // ---- Start-up ----
    int AddEngineColor(const char* name, COLORREF colour);
    // flags: desktop window manager, visual styles, image blending complete, some library missing.
    bool CheckLibraries(uint8_t flags[4]) const;
    static void SetControlCreator(int32_t type, ControlCreator creator);
    // The creator installed for the type; null when none.
    static ControlCreator FindControlCreator(int32_t type);

    // ---- Records (host/RecordLookups.cpp) ----
    // The pair the facets' geometry getters give for an id that names no live record of their kind.
    static constexpr int32_t kNoPair = INT32_MIN;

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
    int32_t RecordCount() const { return m_records.Count(); }
    std::mutex& RecordLock() { return m_records.Mutex(); }
    // Removes the window's entries from the window-entry list, stopping at one that stays; false.
    bool RemoveWindowEntries(HWND window) { return m_records.RemoveWindowEntries(window); }
    // The root window: a control whose parent it is keeps screen coordinates.
    void SetRootWindow(HWND window) { m_rootWindow = window; }
    HWND RootWindow() const { return m_rootWindow.load(); }

    // While break is disabled, the break accelerator and the break request do not end the process.
    void SetBreakDisabled(bool disabled) { m_breakDisabled = disabled ? 1 : 0; }
    bool BreakDisabled() const { return m_breakDisabled.load() != 0; }

    // Whether the calling thread is the GUI thread.
    static bool OnGuiThread();

    // ---- The parts and settings ----
    CRecordList& Records() { return m_records; }
    const CRuntimeLibraries& Libraries() const { return m_libraries; }
    CStatusWindow& Status() { return m_status; }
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

protected:
    // The run-time libraries, the hidden windows and the process-wide instance; freeRecord frees
    // a record the record list unlinked (the windows facet's, which knows engine windows).
    CEngineCore(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance,
                void (*freeRecord)(ControlRecord* record));
    ~CEngineCore() = default;

    // Registers the engine's named colours.
    void AddEngineColors();

    CRecordList m_records;
    CRuntimeLibraries m_libraries;
    CStatusWindow m_status;
    CEngineLook m_look;
    CFontCache m_fonts;
    NamedItemList m_styleRegistry;
    StyleTable m_styleTable;
    CEngineRecordCheck m_recordCheck{this};
    EngineHandleTable m_handleTable{&m_recordCheck};

    HINSTANCE m_instance = nullptr;
    HWND m_hiddenWindow = nullptr;
    int32_t m_defaultAutoUpdateInterval = 10;
    std::atomic<uint8_t> m_breakDisabled{0};
    std::atomic<HWND> m_mainWindow{nullptr};
    std::atomic<HWND> m_rootWindow{nullptr};
    std::vector<ComboPair> m_comboPairs;  // under the record lock
    ControlFacet m_listBoxFacet{}, m_comboBoxFacet{}, m_sliderFacet{}, m_buttonFacet{}, m_windowFacet{},
        m_editBoxFacet{};
};

}  // namespace Corv
