#include "toolkit/Corvane.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/CoreServices.h"
#include "core/FatalError.h"
#include "engine/extras/HoverWindow.h"
#include "engine/extras/LibraryInfo.h"
#include "engine/extras/Vsync.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/host/GuiThread.h"
#include "engine/host/WinEngine.h"
#include "engine/host/WinEngineHost.h"
#include "platform/win32.h"
#include "toolkit/AutoUpdatePeriod.h"
#include "toolkit/ConsoleOutput.h"
#include "toolkit/DefaultsFile.h"

namespace Corv {

std::atomic<bool> PythonMode{false};

namespace {

std::atomic<CCorvane*> singleton{nullptr};
std::atomic<bool> instantiated{false};
std::atomic<CWindow* (*)(CWinEngineHost*, int32_t)> mainWindowFactory{nullptr};
CWindow* mainWindowCopy = nullptr;
ToolkitPackage package{};
std::mutex createMutex;
wchar_t executablePath[2048];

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
        // Engine steps that exist by now: the host's hover window and the information window of
        // system-menu item 16.
        InstallHoverWindowService();
        InstallLibraryInfoService();
        core.formatErrorText = [](const char* title, const char* message, const char* file, int line) {
            CTextString text;
            if (CWinEngineHost* host = GetEngineGlobals().host.load())
                host->FormatErrorText(text, title, message, file, line);
            else
                text = ShowFatalError(title, message, file, line);
            return std::string(text.GetText() != nullptr ? text.GetText() : "");
        };
        CConsoleOutput::SetStartHook([] { CCorvane::Create(); });
        std::atexit(AtProcessExit);
    }

    // Runs on the thread that ends the process: no more event callbacks, no more frame ticks, and
    // outside Python mode the console window is shown again.
    static void AtProcessExit() {
        CCorvane* corvane = singleton.load();
        if (corvane == nullptr) return;
        if (corvane->engine != nullptr) corvane->engine->SetGlobalEventCallback(nullptr);
        CVsync::Stop();
        if (corvane->consoleWindow != nullptr && !PythonMode.load())
            ShowWindow(corvane->consoleWindow, SW_SHOW);
    }
} installServices;

bool WaitForEngine() {
    int32_t start = Platform::ClockMs();
    while (!GetEngineGlobals().ready.load()) {
        if (Platform::ClockMs() - start > CCorvane::kReadyTimeoutMs) return false;
        Sleep(0);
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
        CDefaultsFile::Process().SearchDefaults();
    }
    return singleton.load();
}

void CCorvane::Create() {
    GetStaticCorvane();
}

bool CCorvane::IsReady() {
    CCorvane* corvane = singleton.load();
    return corvane != nullptr && corvane->mainWindowNumber > 0 && corvane->engine != nullptr &&
           GetEngineGlobals().host.load() != nullptr;
}

void CCorvane::SetMainWindowFactory(CWindow* (*factory)(CWinEngineHost* host, int32_t number)) {
    mainWindowFactory = factory;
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
    // Published before the GUI thread exists: code that asks for the singleton from now on gets this
    // instance, even while its start-up is still running.
    singleton = this;
    GetModuleFileNameW(nullptr, executablePath, 2047);
    HANDLE thread = CreateThread(nullptr, 0, GuiThreadProc, executablePath, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
    if (thread == nullptr || !WaitForEngine()) {
        fprintf(stderr, "Fatal: the window engine did not start; the toolkit is not ready.\n");
        return;
    }
    CWinEngineHost* host = GetEngineGlobals().host.load();
    if (host != nullptr) {
        host->consoleWindow = GetConsoleWindow();
        host->toolkit = this;
        engine = host->GetEngine();
    }
    if (engine != nullptr && mainWindowNumber == 0) {
        mainWindowNumber = engine->CreateWindowFromOptions(1, 0, 0, 20, 20, "__", "hide,noautoupdate");
        if (mainWindowNumber > 0) {
            if (CRecordPin record = engine->FindControl(mainWindowNumber - 1))
                engine->SetMainWindow(record->handle);
            if (auto factory = mainWindowFactory.load()) mainWindow = factory(host, mainWindowNumber);
            mainWindowCopy = mainWindow;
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

ToolkitPackage* CCorvane::GetPackage() {
    package.version = 1;
    package.singleton = GetStaticCorvane();
    package.engine = GetEngineGlobals().engine.load();
    package.host = GetEngineGlobals().host.load();
    return &package;
}

}  // namespace Corv
