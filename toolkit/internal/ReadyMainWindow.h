// The main window as the toolkit's forwarders to it see it (toolkit/MainWindowFunctions.cpp).
#pragma once

namespace Corv {

class CWindow;

// The main window when the toolkit is ready (started first when needed), else null.
CWindow* ReadyMainWindow();

}  // namespace Corv
