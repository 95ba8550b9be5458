/*
 * Brings up a CWinEngine for a program and keeps the state shared around it: dialog fonts, a
 * registry of ids and a list of cleanups tied to windows. The constructor works in a fixed order:
 * library check, engine globals, status window, fonts, then the optional EngineServices hooks,
 * which receive the host and so run after the members set before them. Cleanups are added, removed
 * and counted under cleanupMutex, and RunCleanups drains those of one window.
 */
#include "engine/WinEngineHost.h"

#include <string>

#include "core/FatalError.h"
#include "core/NamedColors.h"
#include "engine/EngineServices.h"
#include "engine/HoverWindow.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

CWinEngineHost::CWinEngineHost(HWND hiddenWindow, HINSTANCE instanceHandle, int32_t x, int32_t y,
                               int32_t width, int32_t height, const char* title, const char* statusOptions) {
    programName.Clear();
    engine = new CWinEngine(hiddenWindow, hiddenWindow, instanceHandle);
    uint8_t flags[4];
    if (!engine->CheckLibraries(flags)) {
        CTextBuffer text{};
        BuildMissingLibraryText(flags, &text);
        int answer = MessageBoxA(nullptr, text.GetText(), kMissingLibraryTitle, MB_ICONERROR | MB_OKCANCEL);
        text.Free();
        // CANCEL carries on with the libraries missing; OK ends the process at once, without
        // running destructors or the rest of this constructor.
        if (answer == IDOK) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-2));
    }
    engine->hiddenWindow = hiddenWindow;
    // Set before the status window is created, so that code running from here on can reach the
    // engine through the globals.
    GetEngineGlobals().engine = engine;
    instance = instanceHandle;
    // A null title keeps the value statusTitle already has.
    if (title != nullptr) statusTitle = title;
    statusWindow = engine->CreateStatusWindow(x, y, width, height, statusTitle, statusOptions);
    engine->handleTable.InitNoneEntry();  // needs record 0
    // Without a status window there is nothing to ask for fonts, so dialogFonts stays as it was
    // and construction goes on.
    if (statusWindow != nullptr) {
        static const char* const kDialogFonts[6] = {"Arial,17", "arial,15",      "arial,13",
                                                    "arial,11", "arial,10,bold", "arial,13"};
        for (int i = 0; i < 6; ++i) dialogFonts[i] = statusWindow->GetFont(kDialogFonts[i], nullptr, 1);
    }
    // Each hook is optional. The hover window hook is skipped when hoverWindow is already set, for
    // instance by one of the two hooks before it.
    EngineServices& services = GetEngineServices();
    if (services.createDialogFonts != nullptr) services.createDialogFonts(this);
    if (services.loadDefaultStyles != nullptr) services.loadDefaultStyles(this);
    if (hoverWindow == nullptr && services.createHoverWindow != nullptr) services.createHoverWindow(this);
    RegisterDefaultId();
}

// The flags are read by index, not in the order of the list: 0 is dwmapi.dll, 1 UxTheme.dll, 2
// MsiMg32.dll. A zero flag puts the name in the message; flags[3] is not read.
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

// The record keeps a plain pointer to this host, so the host must outlive the record's use of it.
// Returns false and leaves the record alone while there is no hover window.
bool CWinEngineHost::AttachHoverWindow(ControlRecord* record) {
    if (record == nullptr || hoverWindow == nullptr) return false;
    record->hover.callback = ShowHostHoverText;
    record->hover.host = this;
    return true;
}

// An existing style is not replaced: a name already in the registry returns false, as do an empty
// name and a missing reader hook.
bool CWinEngineHost::AddButtonStyle(const char* name, const void* definition) {
    if (name == nullptr || *name == 0 || engine == nullptr) return false;
    if (engine->styleRegistry.Find(1, name) != nullptr) return false;
    EngineServices& services = GetEngineServices();
    return services.readButtonStyle != nullptr && services.readButtonStyle(this, name, definition);
}

// Besides filling the text, this calls ShowFatalError and stores what that returns.
CTextString& CWinEngineHost::FormatErrorText(CTextString& text, const char* title, const char* message,
                                             const char* file, int line) {
    text = ShowFatalError(title, message, file, line);
    return text;
}

COLORREF CWinEngineHost::GetNamedColor(const char* name, bool* found) const {
    return NamedColors::GetRgb(name, found);
}

// Gives a cell its id once; a second call with the same address returns the value the cell holds
// now. New ids are the registry size plus one, so the first is 1 and the third is 3. Erasing
// entries would make later ids repeat.
int32_t CWinEngineHost::RegisterIdCell(int32_t* cell) {
    for (const IdEntry& entry : idRegistry)
        if (entry.cell == cell) return *cell;
    int32_t id = static_cast<int32_t>(idRegistry.size()) + 1;
    *cell = id;
    idRegistry.push_back({id, cell});
    return id;
}

int32_t CWinEngineHost::RegisterDefaultId() {
    return RegisterIdCell(&defaultIdCell);
}

// The object is the key: a second registration of it is ignored, even with another function or
// window, and the first one stays in force.
void CWinEngineHost::AddCleanup(CWindow* window, void* object, void (*function)(void*)) {
    std::lock_guard<std::mutex> lock(cleanupMutex);
    for (const CleanupEntry& entry : cleanups)
        if (entry.object == object) return;
    cleanups.push_back({object, function, window});
}

void CWinEngineHost::RemoveCleanup(void* object) {
    std::lock_guard<std::mutex> lock(cleanupMutex);
    for (size_t i = 0; i < cleanups.size(); ++i) {
        if (cleanups[i].object == object) {
            cleanups.erase(cleanups.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

// Scans from the last entry for one of the window, runs it without the lock held (the function may
// unregister other objects or itself) and removes it, until a scan finds none.
void CWinEngineHost::RunCleanups(CWindow* window) {
    for (;;) {
        // The entry is copied because the vector may grow or shrink while the function runs
        // unlocked. A null object in the copy means that the scan found nothing.
        CleanupEntry found{};
        {
            std::lock_guard<std::mutex> lock(cleanupMutex);
            for (size_t i = cleanups.size(); i-- > 0;) {
                if (cleanups[i].object != nullptr && cleanups[i].window == window) {
                    found = cleanups[i];
                    break;
                }
            }
        }
        if (found.object == nullptr) return;
        if (found.function != nullptr) found.function(found.object);
        // Removal is by object, not by index, since positions may have shifted meanwhile. If the
        // function already unregistered its object, this does nothing.
        RemoveCleanup(found.object);
    }
}

size_t CWinEngineHost::CleanupCount() {
    std::lock_guard<std::mutex> lock(cleanupMutex);
    return cleanups.size();
}

// Reads hex digits up to the first other character, so "1Fz" gives 1 * 16 + 15 = 31, and "0x1F"
// gives 0 because it stops at the x. Without a leading digit it returns false and leaves *value
// unchanged.
bool CWinEngineHost::ParseHex(const char* text, int32_t* value) {
    if (text == nullptr || value == nullptr) return false;
    uint32_t result = 0;
    bool any = false;
    for (const char* p = text;; ++p) {
        char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Unsigned, so that extra digits simply push the high bits out: the last eight digits
        // count, and "FFFFFFFF" becomes -1 in the signed result.
        result = result << 4 | digit;
        any = true;
    }
    if (any) *value = static_cast<int32_t>(result);
    return any;
}

}  // namespace Corv
