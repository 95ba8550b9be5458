// CCorvane: the toolkit's one object per process.
//
// It starts the toolkit: the GUI thread of the window engine (which builds the engine host and the
// engine), the hidden main window through which namespace-level functions reach the engine, the
// console title and the start banner. It lives until the process ends.
//
// The readiness test of every namespace-level function: the main window exists, its engine exists
// and the engine host exists. Start-up waits for the engine for as long as the engine's thread
// lives; when that thread ends without the engine becoming ready, the toolkit stays not ready and
// every function gives its not-ready result.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"
#include "toolkit/DialogHelper.h"

namespace Corv {

class CEngineCore;
class CWinEngineHost;
class CWindow;
class CDevControls;
class CProcessWindow;
class EngineHandleTable;
struct EngineHandle;
struct QuickFormWindows;
class CButton;
class CComboBox;
class CEditBox;
class CSlider;
class CTextWidget;
class ButtonGroup;
struct CImageWin;
struct ImgBeforeAfterHandle;

// What other code in the process gets to reach the toolkit.
struct ToolkitPackage {
    int32_t version;
    class CCorvane* singleton;
    CEngineCore* engine;
    CWinEngineHost* host;
};

class CCorvane {
public:
    static constexpr const char* kDefaultTitle = "Corvane Console Mode Program.";

    // The singleton, constructed on first use (null only when that failed).
    static CCorvane* GetStaticCorvane();
    static void Create();
    // The singleton as it is now (null before start-up), without starting anything.
    static CCorvane* Current();
    // The readiness test.
    static bool IsReady();

    // A second instance, made by a program directly: after a warning box it shares the singleton's
    // main window, engine, dev controls and console window (the singleton is started first when it
    // does not exist yet) and starts nothing of its own.
    explicit CCorvane(const char* name);
    ~CCorvane();
    CCorvane(const CCorvane&) = delete;
    CCorvane& operator=(const CCorvane&) = delete;

    void Init(const char* name);
    bool EnableControlBreak(bool on);
    bool ControlBreak() const { return controlBreak.load(); }
    ToolkitPackage* GetPackage();
    // With null, the toolkit's own record (GetPackage). With a record: the record itself when it is
    // version 1 and names this toolkit's singleton, engine and host, else null. A running toolkit
    // is never replaced by another's: its windows, threads and locks belong to it.
    static ToolkitPackage* ExchangePackage(ToolkitPackage* record);

    // ---- Console (the process's console writer; these need no singleton) ----
    // Each binds the writer to the standard output first when it is not bound yet.
    static int ConsoleWrite(const char* text);
    static bool ConsoleSetFgColor(const char* name);
    // Number input from standard input (prompt, limits, hints, retries). At the end of the input the
    // result is the default (else 0) and the cancelled flag is set; otherwise it is cleared.
    static double ConsoleGetFloat(const char* prompt, const ckw& options = kwNone);
    static int64_t ConsoleGetNumber(const char* prompt, const ckw& options = kwNone);
    static bool ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The text in a frame of grid lines, in the colours given (foreground "w" when none).
    static bool ConsoleBox(const char* text, const char* foreground, const char* background);
    // The flag the console number input copies its cancelled result into: the toolkit's own until
    // the caller names another (the Python layer names the flag its Canceled() reads). Never null.
    static void BindCanceledFlag(std::atomic<bool>* flag);
    static std::atomic<bool>& CanceledFlag();

    // ---- The process/debug window (the singleton's CProcessWindow) ----
    // Not ready: false (nothing for EnterDebugMode).
    // Starts the window unless it runs (type 2 hidden, any other type visible) and turns its line
    // numbers on; the running flag.
    static bool StartDebugWindow(int type);
    // Types 1 and 2 start the window visible, 3 visible with line numbers, any other type hidden;
    // then the control break is enabled again. The start's result.
    static bool DebugWindow(int type);
    static void EnterDebugMode();
    // Shows or hides the window, starting it hidden first when needed (false, and nothing started,
    // when there is no window object and `show` is false). The running flag.
    static bool DebugShow(bool show, bool expand);
    // Starts the window when needed and writes a text to it (markup: see CProcessLineRing). The
    // running flag: true once the window runs, also for an empty text.
    static bool DebugWrite(const char* text);
    static bool DebugWindowWrite(const char* text);
    static bool DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Writes the text (when not null) and gives back the object, for code that notes as it goes.
    template <class T>
    static T DebugMessage(T object, const char* text) {
        if (text != nullptr) DebugWindowWrite(text);
        return object;
    }
    // Always false.
    static bool DebugLineNumbers(bool on);
    static bool IsDebugWindowVisible();
    // The names the window, drawing and Python layers give the same steps: the debug-mode switch of
    // window creation, opening, preparing at module start (DebugWindow's types), writing and showing.
    static void DebugWindowSwitch() { EnterDebugMode(); }
    // Display modes: 1 hidden, 0 and 2 shown (StartDebugWindow's types 2, 0 and 1).
    static bool OpenProcessWindow(int mode) { return StartDebugWindow(mode == 1 ? 2 : mode == 2 ? 1 : 0); }
    static bool PrepareProcessWindow(int type) { return DebugWindow(type); }
    static bool ProcessWindowWrite(const char* text) { return DebugWrite(text); }
    static bool ShowProcessWindow() { return DebugShow(true, false); }

    // ---- The defaults file (CDefaultsFile::Process()) ----
    static void SearchDefaults();
    static bool LoadDefaultsFile(const char* path);
    static void ApplyDefaults();
    // Loaded and applied at once when the toolkit runs (a file that cannot be read re-applies the
    // text loaded before); otherwise kept for the start-up search.
    static void SetDefaultsFile(const char* path);
    static void DisableDefaults();
    static void DisplayDefaultPaths();
    static CBitmap ReadImageData(const void* bytes, size_t length, int* error);

    // ---- Global functions (GlobalFunctions.cpp) ----
    // Each starts the toolkit when needed and gives its not-ready result while it is not ready.
    static CWindow* GetMainWindow();  // null
    // Top-level windows: hidden until the defaults are applied (kw::Hidden keeps them hidden),
    // 1200 x 800 unless kw::Size or the size arguments say otherwise (each missing side on its
    // own), at 50, 50 unless kw::At says otherwise for the forms without a position; kw::FullScreen
    // covers the desktop without a frame. The forms with a title or options alone enter debug mode
    // for the run-let and debug-mode keywords. Not ready: the shared empty window.
    static CWindow* NewWindow(const ckw& options = kwNone);
    static CWindow* NewWindow(const char* title, const ckw& options = kwNone);
    static CWindow* NewWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                              const ckw& options = kwNone);
    static CWindow* NewWindow(PackedPair position, PackedPair size, const ckw& options = kwNone);
    static CWindow* NewNonPrimaryWindow(const ckw& options = kwNone);
    // A bitmap of the packed size (black); an image file (BMP, PNG, JPEG; "{CorvIcon}" the built-in
    // icon) with its error code. Not ready: an empty bitmap.
    static CBitmap CreateBitmap(PackedPair size);
    static CBitmap ReadImageFile(const char* path, int* error);
    // ---- The main window's bitmap and panel operations (MainWindowFunctions.cpp) ----
    // A further dev-controls panel on the main window, at its default place or at the position; not
    // ready: the static empty panel.
    static CDevControls* NewDevWindow(const ckw& options = kwNone);
    static CDevControls* NewDevWindow(PackedPair position, const ckw& options = kwNone);
    // A window showing the bitmap (CWindow::BitmapWindow); not ready: the static empty window.
    static CWindow* BitmapWindow(const CBitmap& bitmap, const ckw& options = kwNone);
    static CWindow* BitmapWindow(PackedPair position, const CBitmap& bitmap, const ckw& options = kwNone);
    // The same with the bitmap's rows in the opposite vertical order (CWindow::BitmapWindowR).
    static CWindow* BitmapWindowFlipped(const CBitmap& bitmap, const ckw& options = kwNone);
    // The bitmap resampled to the packed size by the resize mode; a named bitmap of a resource
    // container in memory (*found: it was). Not ready: an empty bitmap.
    static CBitmap ResizeBitmap(const CBitmap& bitmap, PackedPair size, int32_t mode);
    static CBitmap ReadPgrBitmap(const char* itemName, const void* container, bool* found = nullptr);
    // The desktop's client size (width low, height high); needs no singleton.
    static PackedPair GetDesktopSize();
    static PackedPair GetTextSize(const char* font, const char* text);  // 0
    static CTextString GetFontName(HFONT font);                         // ""
    static bool IsEngineWindow(HWND window);                            // false
    static bool UpdateAll();                                            // false
    static bool StartGdiPlus();                                         // needs no singleton
    static EngineHandleTable* GetEngineHandleTable();                   // null
    // A new handle entry under a fresh temporary key; the none entry when not ready or refused.
    static EngineHandle* NewEngineHandle();
    static EngineHandleTable* NewEngineHandle(int32_t* key, EngineHandle** entry);  // null (outputs 0)
    // Runs the function on the GUI thread while the caller waits; its result. Not ready: 0.
    static int64_t RunOnGuiThread(int64_t (*function)(void* data), void* data);
    template <class F>
    static int64_t RunOnGuiThread(F&& function) {
        return RunOnGuiThread(
            [](void* data) -> int64_t { return (*static_cast<std::remove_reference_t<F>*>(data))(); },
            &function);
    }
    // Event -1 on the main window: ends a pending event wait. False when not ready.
    static bool RaiseMainEvent();
    static bool IsPythonMode() { return PythonModeFlag(); }
    // Colours: -1, -1, -1 when unknown or not ready; with `found`, 0, 0, 0 when not ready (found
    // untouched).
    static RgbColor GetColor(const char* name);
    static RgbColor GetColor(const char* name, bool* found);
    static RgbColor GetDefaultBgColor();
    static RgbColor GetDefaultFgColor();
    // The function the engine calls on every event notification; null removes it. It is not called
    // for the events its own calls raise, nor entered again on a thread while it runs there, except
    // through a dialog or box it waits in (engine/windows/GlobalCallbackRuns.h).
    static void SetEventCallback(void (*function)(void* engine));
    static void RemoveEventCallback() { SetEventCallback(nullptr); }
    // The auto-update period: below 22 becomes 22 (false), up to 10,000 is taken (true), above is
    // refused (false, unchanged). Needs no singleton.
    static bool SetWinTimerUpdateMs(int32_t milliseconds);
    static bool VsyncStart(CWindow* window);
    // One display refresh; false when the main window was asked to close or every window closed.
    static bool VsyncWait(bool flag = false);

    // ---- Global dialog functions (GlobalDialogFunctions.cpp) ----
    // The singleton's dialogs (its CDialogHelper on the hidden main window). Not ready: nothing,
    // false, 0, 2 (YesNoCancelWindow) or an empty text.
    static void InfoWindow(const char* text, const ckw& options = kwNone);
    static bool OkCancelWindow(const char* text, const ckw& options = kwNone);
    static bool YesNoWindow(const char* text, const ckw& options = kwNone);
    // 1 yes, 0 no, 2 cancel.
    static int32_t YesNoCancelWindow(const char* text, const ckw& options = kwNone);
    static double GetFloat(const char* prompt, bool* cancelled, const ckw& options = kwNone);
    static double GetFloat(const char* prompt, const ckw& options = kwNone) {
        return GetFloat(prompt, nullptr, options);
    }
    static int32_t GetInteger(const char* prompt, bool* cancelled, const ckw& options = kwNone);
    static int32_t GetInteger(const char* prompt, const ckw& options = kwNone) {
        return GetInteger(prompt, nullptr, options);
    }
    static CTextString GetString(const char* prompt, bool* cancelled, const ckw& options = kwNone);
    // The open-file dialog of the main window.
    static CTextString GetOpenFile(const char* filter);
    // Opens the please-wait window and counts it among the primary windows.
    static void PleaseWaitWindow(const char* text, const ckw& options = kwNone);
    static void PleaseWaitWindow(const ckw& options = kwNone) { PleaseWaitWindow(nullptr, options); }
    static void PleaseWaitSetProgress(int32_t percent);
    static bool PleaseWaitCanceled(bool peek = false);
    static void ClosePleaseWait();
    // The continue dialog of the main window ("  Press to Continue  " when the text is null).
    static void QuickButton(const char* text, const char* title, const ckw& options = kwNone);
    // The continue dialog with "Program Finished. Press Button to Continue" (for a null or empty
    // text), titled with the program name or "End Program."; always 0.
    static int32_t ExitButton(const char* text, const ckw& options = kwNone);

    // ---- Tools ----
    // A quick form from an options text and keywords (tools/quickform/QuickFormBuilder.h); the size
    // counts only when both sides are above 0. The form's drawing window sends its event waits and
    // close queries to the form's main window. Made in tools/quickform/QuickFormGlobal.cpp.
    static QuickFormWindows QuickForm(const char* options, int32_t width, int32_t height,
                                      const ckw& keywords = kwNone);
    static QuickFormWindows QuickForm(const char* options, const ckw& keywords = kwNone);

    // ---- Image views and the dev-controls panel (GlobalToolFunctions.cpp, GlobalDevFunctions.cpp) ----
    // Image views (tools/imageview): false, with nothing in the handle, when the view was refused.
    // The R forms put kw::Reversed (true) before the options. A bitmap passed as an rvalue gives
    // the view its pixels instead of a copy.
    static bool ImgView(CImageWin& handle, const CBitmap& bitmap, const ckw& options = kwNone);
    static bool ImgViewR(CImageWin& handle, const CBitmap& bitmap, const ckw& options = kwNone);
    static bool ImgView(CImageWin& handle, CBitmap&& bitmap, const ckw& options = kwNone);
    static bool ImgViewR(CImageWin& handle, CBitmap&& bitmap, const ckw& options = kwNone);
    static bool ImgBeforeAfter(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after,
                               const ckw& options = kwNone);
    static bool ImgBeforeAfterR(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after,
                                const ckw& options = kwNone);
    static bool ShowImgViewInstructions();
    // The singleton's dev-controls panel (tools/devpanel/DevControls.h), made on first use by each
    // function but DevWindowClosed. Not ready, or no panel: false, the shared empty control or
    // window, an empty button group.
    static bool DevAllowAutoClose(bool allow);
    static bool DevShowCloseButton(bool show, bool create);
    static bool DevAutoClose(bool on);
    static bool DevBitmap(const CBitmap& bitmap, const char* title, const ckw& options = kwNone);
    static CButton* DevButton(const char* label, const ckw& options = kwNone);
    static CButton* DevCheckbox(const char* label, const ckw& options = kwNone);
    static CComboBox* DevComboBox(const char* items, const ckw& options = kwNone);
    static CEditBox* DevInputBox(const char* label, const ckw& options = kwNone);
    static ButtonGroup DevRadioButtons(const char* items, const ckw& options = kwNone);
    static CSlider* DevSlider(const char* label, const ckw& options = kwNone);
    // A text row `mode` pixels high (0: the default height).
    static CWindow* DevText(int32_t mode, const char* text, const ckw& options = kwNone);
    static CTextWidget* DevTextWidget(const char* text, int32_t mode, const ckw& options = kwNone);
    static CTextWidget* DevTextWidget(const char* text, const ckw& options = kwNone) {
        return DevTextWidget(text, 0, options);
    }
    // A child-window section of `mode` lines (0: 10).
    static CWindow* DevWindow(const char* title, int32_t mode, const ckw& options = kwNone);
    static bool DevSetBgBitmap(const CBitmap& bitmap, bool flag, const ckw& options = kwNone);
    // "name" or "name1,name2"; a second text names the second colour. `flag`: the top bar shown.
    // Colour names: "first,second" in one text, or a second text.
    static bool DevSetBgColorText(const char* colour, const char* secondColour, bool flag);
    static bool DevSetBgColor(const RgbColor& colour, bool flag);
    static bool DevSetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool flag);
    static bool DevSetLocation(int32_t x, int32_t y);
    static bool DevSetNextY(int32_t y);
    // True: the panel topmost; false: brought to the top without staying there.
    static bool DevShowWindow(bool on);
    // Whether the panel was closed or its close button pressed, showing the close mark (and with
    // the flag the close button) first. False, and nothing made, when no panel exists.
    static bool DevWindowClosed(bool showCloseButton);

    // ---- Global event waits (GlobalWaits.cpp) ----
    // On the GUI thread every wait returns at once (GetEvent false, the close waits 0).
    // True when an event came; with stopWhenClosed, false once no primary window is left (or only
    // secondary ones after the first broadcast, when automatic closing is allowed). Not ready: false.
    static bool GetEvent(bool stopWhenClosed = true);
    static bool EventPending(bool peek = false);
    // Wait until a counted window closes (the count of shown primary or of shown secondary windows
    // falls, whether the user or the program closed or hid it), a primary one appears, the
    // close-wait stop request comes, or no window is left; 0 with no window or a user's close
    // request, else the elapsed milliseconds (0x80000000 when the clock ran too long).
    // timeoutMs <= 0: no limit.
    static int32_t WaitCloseAny(int32_t timeoutMs);
    static int32_t WaitPending(int32_t timeoutMs);
    static bool IsWaitingForClose();
    // The windows whose mouse regions every GetEvent updates (guarded by a lock of its own).
    static void AddMouseRegionWindow(CWindow* window);
    static bool RemoveMouseRegionWindow(CWindow* window);
    // What a window's destructor calls: it leaves the toolkit's window list.
    static bool RemoveWindow(CWindow* window) { return RemoveMouseRegionWindow(window); }
    static size_t MouseRegionWindowCount();
    // The engine's counts of left presses, moves and left releases in any engine window.
    static int32_t GetLButtonDownCount();
    static int32_t GetMouseMoveCount();
    static int32_t GetLButtonUpCount();
    // Whether automatic closing is allowed (false only after the dev-controls panel forbade it).
    static void SetAutoCloseAllowed(bool allowed);
    // The close-wait stop request of the dev-controls panel's close mark (read and cleared by
    // WaitCloseAny).
    static void RequestCloseWaitStop();

    // ---- The dev-controls panel ----
    // Not ready: false. True when the panel exists; otherwise it is made through the dev-window
    // factory (no factory: false) and the result tells whether that succeeded.
    static bool EnsureDevWindow();
    // Makes the singleton's dev-controls panel on its main window at the default place, with no
    // options; null on failure. Installed by the dev-controls panel's code.
    static void SetDevWindowFactory(CDevControls* (*factory)(CCorvane& corvane));

    // The hidden main window "__" (and its engine window number), through which the namespace-level
    // functions reach the engine; null until start-up made it.
    CWindow* mainWindow = nullptr;
    int32_t mainWindowNumber = 0;
    CDevControls* devControls = nullptr;
    HWND consoleWindow = nullptr;
    // Made by Init (the object only); started by the debug-window functions and never destroyed
    // while the process runs.
    CProcessWindow* processWindow = nullptr;
    std::atomic<bool> processWindowRunning{false};
    CEngineCore* engine = nullptr;
    // The singleton's dialogs: owner the main window, engine its engine.
    CDialogHelper dialogs;

private:
    CCorvane() = default;
    static bool PythonModeFlag();
    std::atomic<bool> controlBreak{false};
};

// Set by the module initialisation before the singleton starts.
extern std::atomic<bool> PythonMode;

}  // namespace Corv
