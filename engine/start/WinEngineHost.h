// CWinEngineHost: the one object through which the toolkit reaches the engine.
//
// The hidden window of the GUI thread builds it on its first private message. Its constructor builds
// the engine, offers to end the process when a run-time library is missing, builds the status
// window and registers the default identifier. Afterwards it keeps per-process lists: window
// clean-ups, the default-identifier registry and named button styles. It is never destroyed.
//
// The clean-up list is used from the threads that create and destroy toolkit windows; a mutex
// guards it (clean-up functions are called without it held). An entry leaves the list when its
// function starts; removing an object whose function is running on another thread waits for it to
// return, so the object may be freed as soon as RemoveCleanup returns.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "core/TextBuffer.h"
#include "core/TextString.h"
#include "engine/host/DialogLook.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineCore;
class CEngineWindow;
class CWindow;
struct ControlRecord;

class IHoverTextWindow;  // extras/HoverWindow.h

class CWinEngineHost {
public:
    static constexpr const char* kStatusTitle = "Mirello Status Window";
    static constexpr const char* kMissingLibraryTitle = "Required DLLs not found or loaded.";

    CWinEngineHost(HWND hiddenWindow, HINSTANCE instance, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* statusTitle, const char* statusOptions);
    CWinEngineHost(const CWinEngineHost&) = delete;
    CWinEngineHost& operator=(const CWinEngineHost&) = delete;

    CEngineCore* GetEngine() const { return m_engine; }
    // Stores the toolkit singleton; its start-up calls this once, and every new window is bound
    // with it.
    void SetToolkit(void* singleton) { toolkit = singleton; }
    HINSTANCE GetInstance() const { return m_instance; }
    CEngineWindow* GetStatusWindow() const { return m_statusWindow; }
    COLORREF GetNamedColor(const char* name, bool* found) const;

    int32_t RegisterIdCell(int32_t* cell);
    int32_t RegisterDefaultId();
    void AddCleanup(CWindow* window, void* object, void (*function)(void*));
    void RemoveCleanup(void* object);
    void RunCleanups(CWindow* window);
    size_t CleanupCount();

    // Installs the host's hover callback on a control record, so that its hover text shows in the
    // hover window; false without a record or a hover window.
    bool AttachHoverWindow(ControlRecord* record);
    // The host's hover callback: code 1 (the mouse rests on a control) shows the control's hover
    // text in the hover window, code 0 (the hover ends) takes it down. The hover window's answer;
    // false for a null host or without a hover window. GUI thread (a control's window procedure).
    static bool OnHoverText(CWinEngineHost* host, int code, const char* text);
    static bool OnControlHover(CWinEngineHost* host, int code, const char* text) {
        return OnHoverText(host, code, text);
    }
    // Registers a named button style built from its definition (up to four pictures; the style code
    // of the controls layer, EngineServices::readButtonStyle); true when registered. False for an
    // empty name, a name already registered (the definition is then not read), a definition that
    // cannot be read, or when the controls layer has not installed its style code.
    bool AddButtonStyle(const char* name, const void* definition);
    // The fatal error report: shows it in an error box (title, else "Program Exception Error"),
    // stores it in text and returns text; "Empty Except Msg." without a box when both message and
    // file are null.
    CTextString& FormatErrorText(CTextString& text, const char* title, const char* message, const char* file,
                                 int line);

    static bool ParseHex(const char* text, int32_t* value);
    // The missing-library message text for the four availability flags.
    static void BuildMissingLibraryText(const uint8_t flags[4], CTextBuffer* text);

    HWND consoleWindow = nullptr;
    CTextBuffer programName{};
    void* toolkit = nullptr;  // the toolkit singleton, set by its start-up (SetToolkit)
    IHoverTextWindow* hoverWindow = nullptr;
    int32_t defaultIdCell = 0;
    // The dialog fonts, cached in the engine's font list: the layout's five fonts ("Arial,17",
    // "arial,15", "arial,13", "arial,11", "arial,10,bold") and its text font ("arial,13").
    HFONT dialogFonts[6] = {};
    // The dialog look every toolkit dialog copies (set while the host is built).
    const DialogLook& GetDialogLayout() const { return m_dialogLook; }

private:
    struct IdEntry {
        int32_t id;
        int32_t* cell;
    };
    struct CleanupEntry {
        void* object;
        void (*function)(void*);
        CWindow* window;
    };
    struct RunningCleanup {
        void* object;
        std::thread::id thread;
    };

    std::vector<IdEntry> m_idRegistry;
    std::mutex m_cleanupMutex;
    std::condition_variable m_cleanupFinished;
    std::vector<CleanupEntry> m_cleanups;
    std::vector<RunningCleanup> m_runningCleanups;  // functions called and not yet returned
    DialogLook m_dialogLook;
    CEngineWindow* m_statusWindow = nullptr;
    const char* m_statusTitle = kStatusTitle;
    CEngineCore* m_engine = nullptr;
    HINSTANCE m_instance = nullptr;
};

// The form of CWinEngineHost::OnHoverText that control records hold (code = !hide): shows (hide
// false) or takes down the text in the host's hover window.
void ShowHostHoverText(void* host, bool hide, const char* text);

}  // namespace Corv
