#include "toolkit/Corvane.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "controls/ControlServices.h"
#include "core/CoreServices.h"
#include "core/FatalError.h"
#include "engine/extras/HoverWindow.h"
#include "engine/extras/LibraryInfo.h"
#include "engine/extras/Vsync.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/start/GuiThread.h"
#include "engine/start/HoverService.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "toolkit/AutoUpdatePeriod.h"
#include "toolkit/ConsoleOutput.h"
#include "toolkit/DialogHelper.h"
#include "toolkit/ProcessWindow.h"
#include "toolkit/ToolServices.h"
#include "window/Window.h"
#include "window/WindowServices.h"

namespace Corv {

std::atomic<bool> PythonMode{false};

namespace {

std::atomic<CCorvane*> singleton{nullptr};
std::atomic<bool> instantiated{false};
std::atomic<CDevControls* (*)(CCorvane&)> devWindowFactory{nullptr};
std::mutex devWindowMutex;
ToolkitPackage package{};
std::mutex createMutex;
wchar_t executablePath[2048];
constexpr int32_t kThreadLookMs = 5;  // how often the start-up wait looks whether the engine's thread ended

// The toolkit's services to the lower layers, installed when this file is linked in.
struct InstallServices {
    InstallServices() {
        CoreServices& core = GetCoreServices();
        core.toolkitExists = [] { return singleton.load() != nullptr; };
        core.createToolkit = [] { CCorvane::Create(); };
        EngineServices& engine = GetEngineServices();
        engine.controlBreakEnabled = [] {
            CCorvane* corvane = singleton.load();
            return corvane != nullptr && corvane->ControlBreak();
        };
        engine.autoUpdatePeriod = [] { return GetAutoUpdatePeriod(); };
        // System-menu item 48, on the GUI thread.
        engine.showProcessWindow = [] {
            if (!CCorvane::IsDebugWindowVisible()) CCorvane::DebugShow(true, false);
        };
        // Engine steps that exist by now: the host's hover window and the information window of
        // system-menu item 16.
        InstallHoverWindowService();
        InstallLibraryInfoService();
        InstallControlServices();  // styles, styled buttons, built-in container pictures
        core.formatErrorText = [](const char* title, const char* message, const char* file, int line) {
            CTextString text;
            if (CWinEngineHost* host = GetEngineGlobals().host.load())
                host->FormatErrorText(text, title, message, file, line);
            else
                text = ShowFatalError(title, message, file, line);
            return std::string(text.GetText() != nullptr ? text.GetText() : "");
        };
        CConsoleOutput::SetStartHook([] { CCorvane::Create(); });
        InstallWindowServices();
        // After an event of a window that has a mouse region: the region's step, without applying
        // options again.
        engine.updateMouseRegion = [](CWindow* owner) {
            if (owner != nullptr && owner->GetExtras() != nullptr && owner->GetExtras()->mouseRegion)
                owner->GetExtras()->mouseRegion->Update();
        };
        std::atexit(AtProcessExit);
    }

    // What the window class asks of the toolkit and the composite tools.
    static void InstallWindowServices() {
        WindowServices& window = GetWindowServices();
        window.registerWindow = [](CWindow* w) { CCorvane::AddMouseRegionWindow(w); };
        window.removeWindow = [](CWindow* w) { CCorvane::RemoveWindow(w); };
        window.mainWindow = [] {
            CCorvane* corvane = singleton.load();
            return corvane != nullptr && CCorvane::IsReady() ? corvane->mainWindow : nullptr;
        };
        window.globalGetEvent = [](bool stopWhenClosed) { return CCorvane::GetEvent(stopWhenClosed); };
        window.openProcessWindow = &CCorvane::OpenProcessWindow;
        window.processWindowWrite = &CCorvane::ProcessWindowWrite;
        window.showProcessWindow = [] { CCorvane::ShowProcessWindow(); };
        window.enableControlBreak = [] {
            if (CCorvane* corvane = singleton.load()) corvane->EnableControlBreak(true);
        };
        window.debugWindowSwitch = &CCorvane::DebugWindowSwitch;
        window.consoleWrite = [](const char* text) { CCorvane::ConsoleWrite(text); };
        // A window's own dialogs: a helper for the call, owned by the window it is shown for.
        window.infoDialog = [](CWindow* owner, const char* message, const ckw& options) {
            CDialogHelper helper;
            helper.Attach(owner, owner->GetEngine());
            helper.Info(message, options);
        };
        InstallMouseRegionService();
    }

    // Runs on the thread that ends the process: no more event callbacks, no more frame ticks, and
    // outside Python mode the console window is shown again.
    static void AtProcessExit() {
        CCorvane* corvane = singleton.load();
        if (corvane == nullptr) return;
        if (corvane->engine != nullptr) corvane->engine->Windows().SetGlobalEventCallback(nullptr);
        CVsync::Stop();
        if (corvane->consoleWindow != nullptr && !PythonMode.load())
            ShowWindow(corvane->consoleWindow, SW_SHOW);
    }
} installServices;

// Waits for the engine's ready flag for as long as the engine's thread lives: on a busy machine
// that thread may take many seconds to be scheduled, and giving up would leave the process not
// ready for good. False only when the thread ended without the engine becoming ready. The wait
// sleeps until the flag is set, looking at the thread now and then: it takes no processor time
// from the thread it waits for.
bool WaitForEngine(HANDLE engineThread) {
    const EngineGlobals& globals = GetEngineGlobals();
    while (!WaitForEngineReady(kThreadLookMs)) {
        DWORD exitCode = 0;
        if (!GetExitCodeThread(engineThread, &exitCode) || exitCode != STILL_ACTIVE)
            return globals.ready.load() != 0;
    }
    return true;
}

void PrintBanner() {
    char banner[200];
    snprintf(banner, sizeof banner, "Corvane Console Mode Started. {gray}%s.",
             GetLibraryVersionText().GetText());
    if (ConsoleWritten.load()) return;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CConsoleOutput& console = CConsoleOutput::Instance();
    console.Bind(out);
    CONSOLE_SCREEN_BUFFER_INFO saved{};
    bool haveSaved = GetConsoleScreenBufferInfo(out, &saved) != 0;
    SetConsoleTextAttribute(out, 10);
    console.Printf("%s\n\n", banner);
    if (haveSaved) SetConsoleTextAttribute(out, saved.wAttributes);
}

}  // namespace

CCorvane* CCorvane::Current() {
    return singleton.load();
}

CCorvane* CCorvane::GetStaticCorvane() {
    if (CCorvane* existing = singleton.load()) return existing;
    std::lock_guard<std::mutex> lock(createMutex);
    if (CCorvane* existing = singleton.load()) return existing;
    auto* corvane = new (std::nothrow) CCorvane();
    if (corvane != nullptr) {
        corvane->Init(nullptr);
        // The defaults file is searched once, after start-up: its colour texts read only once the
        // singleton exists.
        SearchDefaults();
    }
    return singleton.load();
}

void CCorvane::Create() {
    GetStaticCorvane();
}

bool CCorvane::IsReady() {
    CCorvane* corvane = singleton.load();
    return corvane != nullptr && corvane->mainWindow != nullptr && corvane->engine != nullptr &&
           GetEngineGlobals().host.load() != nullptr;
}

bool CCorvane::PythonModeFlag() {
    return PythonMode.load();
}

CCorvane::CCorvane(const char* name) {
    GetStaticCorvane();
    Init(name);
}

CCorvane::~CCorvane() {
    if (singleton.load() != this) delete processWindow;
}

void CCorvane::Init(const char* name) {
    if (instantiated.exchange(true)) {
        MessageBoxA(
            nullptr,
            "Corvane has already been instantiated.  This may result in unpredictable behavior.\n\nPlease "
            "change your code to create only one instance of Corvane\n\nIf you used CCorvane::AutoWindow() "
            "to "
            "create Corvane, use CCorvane::GetStaticCorvane() to get the Corvane object rather than creating "
            "a new one.",
            "Multiple Corvane Instantiations", MB_ICONWARNING);
    }
    if (processWindow == nullptr) processWindow = new (std::nothrow) CProcessWindow();
    // A second instance shares the first one's objects and starts nothing.
    if (CCorvane* first = singleton.load(); first != nullptr && first != this) {
        mainWindow = first->mainWindow;
        mainWindowNumber = first->mainWindowNumber;
        dialogs.Attach(first->mainWindow,
                       first->mainWindow != nullptr ? first->mainWindow->GetEngine() : nullptr);
        engine = first->engine;
        devControls = first->devControls;
        consoleWindow = first->consoleWindow;
        return;
    }
    // Published before the GUI thread exists: code that asks for the singleton from now on gets this
    // instance, even while its start-up is still running.
    singleton = this;
    GetModuleFileNameW(nullptr, executablePath, 2047);
    HANDLE thread = CreateThread(nullptr, 0, GuiThreadProc, executablePath, 0, nullptr);
    const bool started = thread != nullptr && WaitForEngine(thread);
    if (thread != nullptr) CloseHandle(thread);
    if (!started) {
        fprintf(stderr, "Fatal: the window engine did not start; the toolkit is not ready.\n");
        return;
    }
    CWinEngineHost* host = GetEngineGlobals().host.load();
    if (host != nullptr) {
        host->consoleWindow = GetConsoleWindow();
        host->SetToolkit(this);
        engine = host->GetEngine();
    }
    if (engine != nullptr && mainWindowNumber == 0) {
        mainWindowNumber =
            engine->Windows().CreateWindowFromOptions(1, 0, 0, 20, 20, "__", "hide,noautoupdate");
        if (mainWindowNumber > 0) {
            CWindow* window = MakeMainWindow(host, mainWindowNumber);
            if (window != &EmptyWindow()) {
                engine->SetMainWindow(window->GetWindowHandle());
                dialogs.Attach(window, window->GetEngine());
                mainWindow = window;
            }
        }
    }
    devControls = nullptr;
    if (host != nullptr) {
        host->programName.Assign(name);
        consoleWindow = host->consoleWindow;
    }
    if (consoleWindow != nullptr) {
        SetConsoleTitleA(name != nullptr ? name : kDefaultTitle);
        PrintBanner();
    }
}

bool CCorvane::EnableControlBreak(bool on) {
    if (!IsReady()) return false;
    controlBreak = on;
    if (on) EnsureBreakAccelerator();
    return true;
}

void CCorvane::SetDevWindowFactory(CDevControls* (*factory)(CCorvane& corvane)) {
    devWindowFactory = factory;
}

// One panel, whichever thread asks first: it is made on the GUI thread, which makes one at a time.
// The lock guards the pointer only, never the making: the factory sends to the new windows, and a
// lock held while a caller waits for those would stop for good a second caller waiting for it on
// the GUI thread, or a first caller waiting to take back the interpreter lock from the second.
bool CCorvane::EnsureDevWindow() {
    CCorvane* corvane = GetStaticCorvane();
    if (corvane == nullptr || !IsReady()) return false;
    auto made = [corvane] {
        std::lock_guard<std::mutex> lock(devWindowMutex);
        return corvane->devControls != nullptr;
    };
    if (made()) return true;
    return RunOnGuiThread([corvane, &made]() -> int64_t {
               static bool making = false;  // GUI thread only: a handler the factory's sends ran asks again
               if (made()) return 1;
               auto factory = devWindowFactory.load();
               if (factory == nullptr || making) return 0;
               making = true;
               CDevControls* panel = factory(*corvane);
               making = false;
               std::lock_guard<std::mutex> lock(devWindowMutex);
               corvane->devControls = panel;
               return panel != nullptr ? 1 : 0;
           }) != 0;
}

// Filled once, by the first caller: other threads read the record while later callers ask for it,
// so it is never written again. The singleton's construction starts the engine and its host, so
// both are in place (or for good absent, when the start failed) once it is there.
ToolkitPackage* CCorvane::GetPackage() {
    CCorvane* singleton = GetStaticCorvane();
    static std::once_flag filled;
    std::call_once(filled, [singleton] {
        package.version = 1;
        package.singleton = singleton;
        package.engine = GetEngineGlobals().engine.load();
        package.host = GetEngineGlobals().host.load();
    });
    return &package;
}

ToolkitPackage* CCorvane::ExchangePackage(ToolkitPackage* record) {
    CCorvane* singleton = GetStaticCorvane();
    if (singleton == nullptr) return nullptr;
    ToolkitPackage* own = singleton->GetPackage();
    if (record == nullptr) return own;
    const bool same = record->version == 1 && record->singleton == own->singleton &&
                      record->engine == own->engine && record->host == own->host &&
                      own->singleton != nullptr && own->engine != nullptr && own->host != nullptr;
    return same ? record : nullptr;
}

}  // namespace Corv
