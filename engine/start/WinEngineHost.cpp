/*
 * Builds the engine and its status window, then serves as the process-wide meeting point for hover
 * texts, button styles, identifiers and window clean-ups. The constructor's order matters, as
 * later steps use the engine, the status window and the services installed beforehand. Clean-ups
 * are registered with AddCleanup, run per window by RunCleanups and withdrawn with RemoveCleanup;
 * these share two lists under one mutex, one of waiting functions and one of functions now
 * running. A condition variable lets RemoveCleanup wait for a function that another thread is
 * still running.
 */
#include "engine/start/WinEngineHost.h"

#include <string>

#include "core/FatalError.h"
#include "core/NamedColors.h"
#include "core/TextHelpers.h"
#include "engine/controls/ControlKinds.h"
#include "engine/extras/HoverWindow.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/start/WinEngine.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

CWinEngineHost::CWinEngineHost(HWND hiddenWindow, HINSTANCE instanceHandle, int32_t x, int32_t y,
                               int32_t width, int32_t height, const char* title, const char* statusOptions) {
    programName.Clear();
    RegisterControlKinds();  // the engine's start-up registers their window classes
    m_engine = new CWinEngine(hiddenWindow, hiddenWindow, instanceHandle);
    uint8_t flags[4];
    if (!m_engine->CheckLibraries(flags)) {
        CTextBuffer text{};
        BuildMissingLibraryText(flags, &text);
        int answer = MessageBoxA(nullptr, text.GetText(), kMissingLibraryTitle, MB_ICONERROR | MB_OKCANCEL);
        text.Free();
        if (answer == IDOK) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-2));
    }
    GetEngineGlobals().engine = m_engine;
    CEngineWindows::PrepareSnapshots();
    m_instance = instanceHandle;
    // The pointer is stored, not the characters, so the title has to outlive the host; null keeps
    // kStatusTitle.
    if (title != nullptr) m_statusTitle = title;
    m_statusWindow =
        m_engine->Windows().CreateStatusWindow(x, y, width, height, m_statusTitle, statusOptions);
    m_engine->Handles().InitNoneEntry();  // needs record 0
    m_dialogLook.SetHostValues();
    if (m_statusWindow != nullptr) {
        static const char* const kDialogFonts[6] = {"Arial,17", "arial,15",      "arial,13",
                                                    "arial,11", "arial,10,bold", "arial,13"};
        for (int i = 0; i < 6; ++i) dialogFonts[i] = m_statusWindow->GetFont(kDialogFonts[i], nullptr, 1);
    }
    // Each service is optional and skipped when null. The host is passed along because the global
    // host pointer is set after this constructor returns.
    EngineServices& services = GetEngineServices();
    if (services.createDialogFonts != nullptr) services.createDialogFonts(this);
    if (services.loadDefaultStyles != nullptr) services.loadDefaultStyles(this);
    if (hoverWindow == nullptr && services.createHoverWindow != nullptr) services.createHoverWindow(this);
    RegisterDefaultId();
}

// flags[0], [1] and [2] stand for dwmapi, UxTheme and MsiMg32, zero meaning missing; the text
// lists them in another order. Flags starting 1, 0, 0 give "MsiMg32.dll, UxTheme.dll". The caller
// has to free the buffer.
void CWinEngineHost::BuildMissingLibraryText(const uint8_t flags[4], CTextBuffer* text) {
    std::string list;
    auto add = [&](const char* name) {
        if (!list.empty()) list += ", ";
        list += name;
    };
    if (!flags[0]) add("dwmapi.dll");
    if (!flags[2]) add("MsiMg32.dll");
    if (!flags[1]) add("UxTheme.dll");
    std::string message =
        "Some DLLs were not loaded succesfully.  This may impact using Corvane, and the program should be "
        "terminated\nPlease report this error.\n\nDLLs affected (not loaded correctly):\n\n    " +
        list +
        "\n\nMake sure these DLLs exist in your system before running this program.\n\nPress OK to terminate "
        "(suggested), or CANCEL to continue program execution.";
    text->Assign(message.c_str());
}

bool CWinEngineHost::OnHoverText(CWinEngineHost* host, int code, const char* text) {
    return host != nullptr && host->hoverWindow != nullptr &&
           host->hoverWindow->ShowHoverText(code == 0, text);
}

// Maps the records' hide flag to the code: hide gives 0, which OnHoverText turns back into true
// for ShowHoverText.
void ShowHostHoverText(void* host, bool hide, const char* text) {
    CWinEngineHost::OnHoverText(static_cast<CWinEngineHost*>(host), hide ? 0 : 1, text);
}

bool CWinEngineHost::AttachHoverWindow(ControlRecord* record) {
    if (record == nullptr || hoverWindow == nullptr) return false;
    record->hover.show = {ShowHostHoverText, this};
    return true;
}

bool CWinEngineHost::AddButtonStyle(const char* name, const void* definition) {
    if (name == nullptr || *name == 0 || m_engine == nullptr) return false;
    if (m_engine->StyleRegistry().Find(1, name) != nullptr) return false;
    EngineServices& services = GetEngineServices();
    return services.readButtonStyle != nullptr && services.readButtonStyle(this, name, definition);
}

CTextString& CWinEngineHost::FormatErrorText(CTextString& text, const char* title, const char* message,
                                             const char* file, int line) {
    text = ShowFatalError(title, message, file, line);
    return text;
}

COLORREF CWinEngineHost::GetNamedColor(const char* name, bool* found) const {
    return NamedColors::GetRgb(name, found);
}

// Cells are told apart by address, and a new id is the list size plus one: the first cell gets 1,
// the second 2. A cell seen before returns its present content. Entries are not removed, so a
// cell's address must not be reused for another.
int32_t CWinEngineHost::RegisterIdCell(int32_t* cell) {
    for (const IdEntry& entry : m_idRegistry)
        if (entry.cell == cell) return *cell;
    int32_t id = static_cast<int32_t>(m_idRegistry.size()) + 1;
    *cell = id;
    m_idRegistry.push_back({id, cell});
    return id;
}

int32_t CWinEngineHost::RegisterDefaultId() {
    return RegisterIdCell(&defaultIdCell);
}

void CWinEngineHost::AddCleanup(CWindow* window, void* object, void (*function)(void*)) {
    std::lock_guard<std::mutex> lock(m_cleanupMutex);
    // One entry per object: a second registration is ignored, even with another function or
    // window, and the first stays in force.
    for (const CleanupEntry& entry : m_cleanups)
        if (entry.object == object) return;
    m_cleanups.push_back({object, function, window});
}

void CWinEngineHost::RemoveCleanup(void* object) {
    std::unique_lock<std::mutex> lock(m_cleanupMutex);
    for (size_t i = 0; i < m_cleanups.size(); ++i) {
        if (m_cleanups[i].object == object) {
            m_cleanups.erase(m_cleanups.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    // Its function may have been taken off the list and be running on the GUI thread right now: the
    // caller frees the object next, so wait for it to return. The running thread itself (a function
    // removing its own object) goes on at once.
    const std::thread::id self = std::this_thread::get_id();
    // Waiting releases the mutex, which the running thread needs in order to take its entry off
    // m_runningCleanups.
    m_cleanupFinished.wait(lock, [&] {
        for (const RunningCleanup& running : m_runningCleanups)
            if (running.object == object && running.thread != self) return false;
        return true;
    });
}

// Takes the last entry of the window off the list, runs it without the lock held (the function may
// unregister other objects or itself, or destroy another window whose clean-ups then run inside it),
// and goes on until none of the window is left.
void CWinEngineHost::RunCleanups(CWindow* window) {
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        CleanupEntry found{};
        {
            std::lock_guard<std::mutex> lock(m_cleanupMutex);
            // Searched from the back, so clean-ups run in reverse order of registration: A, B, C
            // run as C, B, A. The search starts over each round because a function may have
            // changed the list.
            for (size_t i = m_cleanups.size(); i-- > 0;) {
                if (m_cleanups[i].object != nullptr && m_cleanups[i].window == window) {
                    found = m_cleanups[i];
                    m_cleanups.erase(m_cleanups.begin() + static_cast<ptrdiff_t>(i));
                    // Added under the same lock as the erase, so RemoveCleanup finds the object in
                    // one list or the other. With a gap between them it could return while the
                    // function is about to run.
                    m_runningCleanups.push_back({found.object, self});
                    break;
                }
            }
        }
        if (found.object == nullptr) return;
        if (found.function != nullptr) found.function(found.object);
        {
            std::lock_guard<std::mutex> lock(m_cleanupMutex);
            // Found again by object and thread, not by index, since nested or concurrent runs may
            // have changed the list meanwhile.
            for (size_t i = m_runningCleanups.size(); i-- > 0;) {
                if (m_runningCleanups[i].object == found.object && m_runningCleanups[i].thread == self) {
                    m_runningCleanups.erase(m_runningCleanups.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            }
        }
        m_cleanupFinished.notify_all();
    }
}

size_t CWinEngineHost::CleanupCount() {
    std::lock_guard<std::mutex> lock(m_cleanupMutex);
    return m_cleanups.size();
}

// On failure *value is left untouched. The digits are read unsigned and then cast, so 0xFFFFFFFF
// becomes -1.
bool CWinEngineHost::ParseHex(const char* text, int32_t* value) {
    uint32_t digits = 0;
    if (value == nullptr || !ParseHexDigits(text, digits)) return false;
    *value = static_cast<int32_t>(digits);
    return true;
}

}  // namespace Corv
