/*
 * Closes a view's window and posts a request to destroy it to the engine's own window.
 */
#include "tools/imageview/ViewWindows.h"

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

void CloseViewWindow(CWindow* window) {
    if (window == nullptr) return;
    // The handle is read before the close. If the close reports false, nothing is posted, so a
    // window already closed is not destroyed a second time.
    const HWND hwnd = window->GetWindowHandle();
    if (!window->CloseWindow() || hwnd == nullptr) return;
    // The exit's clean-up of top-level windows would destroy it again.
    if (CWindow* main = CCorvane::GetMainWindow()) main->UnregisterCleanup(hwnd);
    if (CEngineCore* engine = GetEngineGlobals().engine.load())
        PostMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace Corv
