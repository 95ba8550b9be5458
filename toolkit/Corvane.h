// CCorvane: the toolkit's one object per process.
//
// It starts the toolkit: the GUI thread of the window engine (which builds the engine host and the
// engine), the hidden main window through which namespace-level functions reach the engine, the
// console title and the start banner. It lives until the process ends.
//
// The readiness test of every namespace-level function: the main window exists, its engine exists
// and the engine host exists. Start-up waits for the engine at most kReadyTimeoutMs; after that the
// toolkit stays not ready and every function gives its not-ready result.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWinEngine;
class CWinEngineHost;
class CWindow;
class CDevControls;
class CProcessWindow;

// What other code in the process gets to reach the toolkit.
struct ToolkitPackage {
    int32_t version;
    class CCorvane* singleton;
    CWinEngine* engine;
    CWinEngineHost* host;
};

class CCorvane {
public:
    static constexpr int kReadyTimeoutMs = 10000;
    static constexpr const char* kDefaultTitle = "Corvane Console Mode Program.";

    // The singleton, constructed on first use (null only when that failed).
    static CCorvane* GetStaticCorvane();
    static void Create();
    // The singleton as it is now (null before start-up), without starting anything.
    static CCorvane* Current();
    // The readiness test.
    static bool IsReady();

    void Init(const char* name);
    bool EnableControlBreak(bool on);
    bool ControlBreak() const { return controlBreak.load(); }
    ToolkitPackage* GetPackage();

    // The main window: a CWindow once the window class provides one (SetMainWindowFactory), and the
    // engine window number "__" in every case.
    CWindow* mainWindow = nullptr;
    int32_t mainWindowNumber = 0;
    CDevControls* devControls = nullptr;
    HWND consoleWindow = nullptr;
    CProcessWindow* processWindow = nullptr;
    bool processWindowRunning = false;
    CWinEngine* engine = nullptr;

    // Builds the toolkit's CWindow for the hidden main window from its engine window number.
    static void SetMainWindowFactory(CWindow* (*factory)(CWinEngineHost* host, int32_t number));

private:
    CCorvane() = default;
    std::atomic<bool> controlBreak{false};
};

// Set by the module initialisation before the singleton starts.
extern std::atomic<bool> PythonMode;

}  // namespace Corv
