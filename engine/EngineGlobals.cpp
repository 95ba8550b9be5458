/*
 * Holds one globals and one services object, built on first use, and answers whether the caller is
 * the GUI thread.
 */
#include "engine/EngineServices.h"
#include "engine/WinEngine.h"
#include "platform/base/Kernel.h"

namespace Corv {

EngineGlobals& GetEngineGlobals() {
    static EngineGlobals globals;
    return globals;
}

EngineServices& GetEngineServices() {
    static EngineServices services;
    return services;
}

bool CWinEngine::OnGuiThread() {
    // Zero means no GUI thread is recorded, so the answer is false.
    DWORD gui = GetEngineGlobals().guiThreadId.load();
    return gui != 0 && gui == GetCurrentThreadId();
}

}  // namespace Corv
