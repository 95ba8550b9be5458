// The engine host's hover window: the step that gives the host its hover window, installed as an
// engine service so that the host makes it while it starts.
#pragma once

namespace Corv {

class CWinEngineHost;

// The host's hover-window step: creates, attaches and loads the host's hover window.
void CreateHostHoverWindow(CWinEngineHost* host);
// Makes the engine host create its hover window when it starts.
void InstallHoverWindowService();

}  // namespace Corv
