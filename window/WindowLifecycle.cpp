// CWindow's lifecycle: construction, binding to an engine window, handler registration, the
// clean-up list, closing and destruction, the window locks and the plain accessors; and the shared
// empty window.
//
// Threads: binding, closing and the accessors run on the caller's thread. The record callback (and
// so the destructor it runs) is called on the GUI thread while the Win32 window is destroyed; a
// program that deletes a window runs the destructor on its own thread.
#include <iterator>
#include <mutex>

#include "engine/extras/Vsync.h"
#include "engine/records/LiveObjectRegistry.h"
#include "engine/records/NamedHandlers.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/StaticObjects.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// System-menu items the engine handles (its own ids).
constexpr UINT kSysMenuAbout = 16;
constexpr UINT kSysMenuProcessWindow = 48;
constexpr UINT kSysMenuTerminate = 32;

// The separator and the engine's three items at the end of every window's system menu.
constexpr Platform::SystemMenuAddition kEngineSysMenuItems[] = {
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, kSysMenuAbout, L"About Corvane Alpha Version (personal)"},
    {MF_STRING, kSysMenuProcessWindow, L"Show Process Monitor/Debug Window"},
    {MF_STRING, kSysMenuTerminate, L"Terminate Process (for non-responsive program)"},
};

// Orders the test-and-set of the windows' busy flags (CWindow::Lock); the busy flag is the lock.
std::atomic<int32_t> g_windowLockWord{0};

std::atomic<bool> g_debugFlag{false};

[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::EmptyWindow, [] { EmptyWindow(); }), true);

// The process-wide owner of the empty window's destruction at exit: built once, never bound.
CWindow& BuildEmptyWindow() {
    static CWindow window;
    return window;
}

}  // namespace

CWindow& EmptyWindow() {
    return BuildEmptyWindow();
}

bool SetDebugFlag(bool on) {
    if (on) g_debugFlag = true;
    return g_debugFlag.load();
}

void ClearDebugFlag() {
    g_debugFlag = false;
}

// ---- The bitmap-window handler ---------------------------------------------------------------------

int CWindow::CBitmapWindowHandler::OnClose() {
    if (owner != nullptr && owner->Usable()) ShowWindow(owner->m_hwnd, SW_HIDE);
    return kHandlerNormal;
}

int CWindow::CBitmapWindowHandler::OnNcLButtonDown(int, int) {
    if (owner != nullptr && owner->Usable()) {
        SetWindowPos(owner->m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus(owner->m_hwnd);
    }
    return kHandlerNormal;
}

// ---- Construction and destruction ------------------------------------------------------------------

// The shared empty objects are built once and never bound (function-local statics), so there is
// nothing for a construction to reset.
CWindow::CWindow() = default;

CWindow::~CWindow() {
    Retire();
    ReleaseExtras();
    m_data = nullptr;
    m_clsBitmap.Free();
    // The CWindowHandler destructor detaches this object from any record that still names it.
}

void CWindow::Retire() {
    if (m_retired) return;
    m_retired = true;
    m_alive->store(false);
    // Only a window that was ever bound can be in the toolkit's list (not the shared empty window,
    // which goes at process exit).
    if (WindowServices& services = GetWindowServices();
        services.removeWindow != nullptr && m_windowNumber > 0)
        services.removeWindow(this);
    m_valid->store(false);
    if (CVsync::VsyncWindow() == this) CVsync::Stop();
    if (m_hwnd != nullptr) UnregisterNamedHandler(LiveObjectRegistry::Instance(), m_hwnd, this);
    // m_data stays: the record pin keeps the window data allocated until the object goes, and a
    // destroyed window's data answers every call at once, so a holder still inside a call is safe.
    if (m_engine != nullptr) {
        if (m_host != nullptr) m_host->RunCleanups(this);
        const int32_t id = m_windowNumber - 1;
        if (m_engine->Windows().IsControlOwner(id, this)) {
            ReleaseExtras();
            m_engine->Handles().ReleaseAfterWait(id);
            m_engine->Windows().AttachHandler(id, nullptr, nullptr);
            m_engine->Windows().AttachSecondaryHandler(id, nullptr, nullptr);
            m_engine->Windows().DestroyControl(id, this);
        }
    }
    // The label goes out of sight with the window; the extras themselves stay until the object goes
    // (the destructor): run as the record callback on the GUI thread, this may find a holder's call
    // under way on the caller's thread that still reads and writes them.
    if (m_extras && m_extras->label) m_extras->label->ShowLabel(false);
}

// What the extras own that needs more than freeing memory: the label is hidden first, a quick-form
// engine goes through the tools that made it.
void CWindow::ReleaseExtras() {
    if (!m_extras) return;
    if (m_extras->label) {
        m_extras->label->ShowLabel(false);
        m_extras->label.reset();
    }
    if (m_extras->kind == WindowExtras::kOwnsQuickForm && m_extras->quickForm != nullptr) {
        if (WindowServices& services = GetWindowServices(); services.deleteQuickForm != nullptr)
            services.deleteQuickForm(m_extras->quickForm);
        m_extras->quickForm = nullptr;
    }
    m_extras.reset();
}

// The record's delete callback: the engine destroys the Win32 window (on the GUI thread) and the
// object leaves the engine; it frees itself unless a caller holds it (CHold), whose end frees it.
void CWindow::RecordCallback(void* window) {
    auto* self = static_cast<CWindow*>(window);
    self->Retire();
    if (self->m_holders.fetch_sub(1) == 1) delete self;
}

// ---- Binding ----------------------------------------------------------------------------------------

bool CWindow::Attach(int32_t number, CEngineCore* engine, CCorvane* toolkit, CWinEngineHost* host) {
    ClearBinding();
    m_host = host;
    m_toolkit = toolkit;
    m_engine = engine;
    m_paintSuspended = false;
    m_windowNumber = number;
    if (engine == nullptr) return false;
    if (!BindRecord(number)) {
        m_engine = nullptr;
        return false;
    }
    if (m_data != nullptr) {
        m_valid->store(true);
        m_hwnd = engine->GetControlHwnd(number - 1);
        if (CRecordPin parent = engine->FindControlByHwnd(m_record->parentHandle, false)) {
            m_parent = static_cast<CWindow*>(parent->ownerWrapper);
            m_parentPin = std::move(parent);
        }
        m_extras = std::make_unique<WindowExtras>();
        m_extras->clsColors = RgbColor2::FromText("DefaultBgColor*1.1,DefaultBgColor*.7");
        ExtendSystemMenu();
        m_savedStyle = static_cast<uint32_t>(GetWindowLongW(m_hwnd, GWL_STYLE));
        CEngineWindow::SetPenSize(m_data, 1);
    }
    RegisterAsOwnHandler();
    return m_valid->load();
}

// A rebound object lets go of the window it was bound to: it is no longer that window's handler,
// and that window's destruction no longer deletes it.
void CWindow::ClearBinding() {
    if (m_recordPin && m_engine != nullptr && m_record != nullptr) {
        if (m_record->primaryHandler == this)
            m_engine->Windows().AttachHandler(m_windowNumber - 1, nullptr, nullptr);
        if (m_record->destroyCallback.data == this)
            m_engine->Windows().SetControlCallback(m_record, nullptr, nullptr);
    }
    m_valid->store(false);
    m_data = nullptr;
    m_record = nullptr;
    m_recordPin.Release();
    m_hwnd = nullptr;
    m_parent = nullptr;
    m_parentPin.Release();
}

// Steps 3 and 4 of binding: the live record of the number, kept pinned, and its window data.
bool CWindow::BindRecord(int32_t number) {
    CRecordPin record = m_engine->FindControl(number - 1);
    if (!record) return false;
    m_record = record.get();
    m_data = record->type == kControlWindow ? record->win.engineWindow : nullptr;
    {
        std::lock_guard<std::mutex> lock(m_engine->RecordLock());
        record->ownerWrapper = this;
    }
    m_recordPin = std::move(record);
    return true;
}

// Three items the engine handles at the end of the system menu, and once per window a separator
// before them (not for a window made without a system menu). The platform adds them when the menu
// is made, so a window whose system menu is never opened or asked for keeps no menu.
void CWindow::ExtendSystemMenu() {
    const bool separator = !m_record->win.noSysMenu && !m_extras->sysMenuSeparator;
    const Platform::SystemMenuAddition* items = separator ? kEngineSysMenuItems : kEngineSysMenuItems + 1;
    const size_t count = std::size(kEngineSysMenuItems) - (separator ? 0 : 1);
    if (Platform::SetSystemMenuAdditions(m_hwnd, items, count) && separator)
        m_extras->sysMenuSeparator = true;
}

// Step 12 of binding: the object is its window's primary handler, and the record's callback frees it
// when the engine destroys the Win32 window.
void CWindow::RegisterAsOwnHandler() {
    const int32_t id = m_windowNumber - 1;
    m_engine->Windows().AttachHandler(id, this, this);
    m_engine->Windows().SetControlCallback(m_record, this, &CWindow::RecordCallback);
}

// ---- Handlers and clean-up --------------------------------------------------------------------------

bool CWindow::SetWindowHandler(CWindowHandler* handler, void* userData) {
    if (!Usable() || handler == nullptr) return false;
    handler->info.owner = this;
    const bool attached = m_engine->Windows().AttachHandler(m_windowNumber - 1, handler, userData);
    m_data->PostHandlerAttached(-1);
    return attached;
}

bool CWindow::SetWindowHandler2(CWindowHandler* handler, void* userData) {
    if (!Usable()) return false;
    return m_engine->Windows().AttachHandler(m_windowNumber - 1, handler, userData);
}

bool CWindow::SetSecondaryHandler(CWindowHandler* handler, void* userData) {
    if (!Usable() || handler == nullptr) return false;
    handler->info.owner = this;
    return m_engine->Windows().AttachSecondaryHandler(m_windowNumber - 1, handler, userData);
}

bool CWindow::RegisterCleanup(void* object, void (*callback)(void*)) {
    if (!Usable() || m_host == nullptr || object == nullptr) return false;
    m_host->AddCleanup(this, object, callback);
    return true;
}

// Works on a window being destroyed too: its clean-ups may be running, and the caller must not free
// the object before its function has returned.
bool CWindow::UnregisterCleanup(void* object) {
    if (m_host == nullptr) return false;
    m_host->RemoveCleanup(object);
    return true;
}

// ---- Closing, locks, sharing ------------------------------------------------------------------------

bool CWindow::CloseWindow() {
    if (!Usable()) return false;
    // Only one caller closes: a second (also from another thread) finds the flag cleared.
    bool expected = true;
    if (!m_valid->compare_exchange_strong(expected, false)) return false;
    CEngineWindow::ShowWindowZ(m_data, false);
    if (m_extras && m_extras->label) m_extras->label->ShowLabel(false);
    const int32_t id = m_windowNumber - 1;
    m_engine->Windows().AttachHandler(id, nullptr, nullptr);
    m_engine->Windows().AttachSecondaryHandler(id, nullptr, nullptr);
    m_engine->Windows().DeleteControl(m_record);
    // Calls waiting for this window's next event (console input, the exit button) see it closed.
    m_engine->Windows().RaiseEvent(15, nullptr, nullptr);
    return true;
}

bool CWindow::Lock() {
    while (m_busy.load() != 0) Sleep(0);
    for (;;) {
        int32_t expected = 0;
        if (g_windowLockWord.compare_exchange_weak(expected, 1)) break;
        Sleep(0);
    }
    while (m_busy.load() != 0) Sleep(0);
    m_busy = 1;
    g_windowLockWord.store(0);
    return true;
}

bool CWindow::Unlock() {
    m_busy = 0;
    return true;
}

bool CWindow::AcquireDrawLock() {
    if (!Usable()) return false;
    m_data->LockDraw(29);
    return true;
}

bool CWindow::ReleaseDrawLock() {
    if (!Usable()) return false;
    m_data->UnlockDraw();
    return true;
}

CWindow::CDrawLockScope::CDrawLockScope(CWindow& window) {
    if (!window.Usable()) return;
    m_data = window.m_data;
    m_data->LockDraw(29);
}

CWindow::CDrawLockScope::~CDrawLockScope() {
    if (m_data != nullptr) m_data->UnlockDraw();
}

bool CWindow::ShareData(CWindow* other) {
    if (m_windowNumber <= 0 || m_data == nullptr) return false;
    if (other == nullptr) return m_data->SetSourceWindow(nullptr);
    if (other->m_windowNumber <= 0 || other->m_engine == nullptr) return false;
    return m_data->SetSourceWindow(other->m_data);
}

bool CWindow::SetPrimaryWindow(bool on) {
    if (!Usable()) return false;
    return m_data->SetCountsAsOpen(on);
}

// ---- Accessors ------------------------------------------------------------------------------------

bool CWindow::isValid() const {
    return m_windowNumber > 0 && m_engine != nullptr && m_data != nullptr;
}

int32_t CWindow::GetWindowIndex() const {
    return Usable() ? m_windowNumber : 0;
}

HWND CWindow::GetWindowHandle() const {
    return Usable() ? m_hwnd : nullptr;
}

HDC CWindow::GetHDC() const {
    return Usable() ? m_data->GetDrawingDc() : nullptr;
}

HFONT CWindow::GetCurrentFont() const {
    return Usable() ? m_data->GetCurrentFont() : nullptr;
}

CWinEngineHost* CWindow::GetEngineHost() const {
    return Usable() ? m_host : nullptr;
}

CCorvane* CWindow::GetToolkit() const {
    return Usable() ? m_toolkit : nullptr;
}

CEngineCore* CWindow::GetEngine() const {
    return Usable() ? m_engine : nullptr;
}

CEngineWindow* CWindow::GetWindowData() const {
    return Usable() ? m_data : nullptr;
}

bool CWindow::HoldsPixels() const {
    const CEngineWindow* data = GetWindowData();
    return data != nullptr && !data->PixelsReleased();
}

CWindow* CWindow::GetParentWindow() const {
    return Usable() ? m_parent : nullptr;
}

CWindow* CWindow::GetMainWindow() {
    WindowServices& services = GetWindowServices();
    return services.mainWindow != nullptr ? services.mainWindow() : nullptr;
}

int32_t CWindow::GetControlID() const {
    if (!Usable() || !m_record->hasUserId) return -1;
    return m_record->userId;
}

const char* CWindow::GetName() const {
    if (!Usable()) return "";
    const char* name = m_record->name.GetTextOrNull();
    return name != nullptr ? name : "";
}

const CWindowSize& CWindow::GetResizeCounters() const {
    static const CWindowSize empty;
    return Usable() ? m_data->Size() : empty;
}

EngineHandleTable* CWindow::GetEngineHandleTable() const {
    return Usable() ? &m_engine->Handles() : nullptr;
}

EngineHandleTable* CWindow::AcquireEngineHandle(EngineHandle** entry, int32_t* index) {
    if (!Usable()) return nullptr;
    const auto* owner = static_cast<const CWindow*>(info.owner);
    const int32_t windowIndex = (owner != nullptr ? owner->m_windowNumber : m_windowNumber) - 1;
    EngineHandleTable& table = m_engine->Handles();
    EngineHandle* found = table.Add(windowIndex);
    table.AddRefEntry(found);
    if (entry != nullptr) *entry = found;
    if (index != nullptr) *index = windowIndex;
    return &table;
}

bool CWindow::SetOptionString(const char* const* holder) {
    if (!Usable()) return false;
    m_optionText = holder;
    return true;
}

bool CWindow::DebugShow(int how) {
    if (!Usable()) return false;
    WindowServices& services = GetWindowServices();
    const int mode = how == 1 ? 0 : (how == 2 || how == 3) ? 2 : 1;
    bool opened = services.openProcessWindow != nullptr && services.openProcessWindow(mode);
    if (how == 3 && services.showProcessWindow != nullptr) services.showProcessWindow();
    if (services.enableControlBreak != nullptr) services.enableControlBreak();
    return opened;
}

bool CWindow::DebugWrite(const char* text) {
    if (!Usable()) return false;
    WindowServices& services = GetWindowServices();
    if (services.processWindowWrite == nullptr) return false;
    return services.processWindowWrite(text != nullptr ? text : "");
}

ckwList<3> CWindow::GetIdNameKeywords(const kwTable& table) {
    ckwList<3> list;
    if (const int32_t* id = table.Get<int32_t>(kwId::ID)) list.Add(kw::ID(*id));
    if (const char* const* name = table.Get<const char*>(kwId::Name)) list.Add(kw::Name(*name));
    return list;
}

}  // namespace Corv
