// The host's window opening into a caller's CWindow: the keywords reach the engine, the window draws
// into its memory DC and the caller's object is bound to it; without an object it is the ordinary
// new-window operation.
#include <gtest/gtest.h>

#include "controls/styles/NewWindowInto.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

CWinEngineHost* Host() {
    CCorvane::Create();
    return GetEngineGlobals().host.load();
}

// Destroys the window on the GUI thread; its record callback deletes the bound CWindow.
void Destroy(HWND hwnd) {
    SendMessageW(Host()->GetEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
    CTestDriver::WaitIdle();
}

TEST(NewWindowInto, TheCallersWindowIsBoundToTheNewEngineWindow) {
    auto* mine = new CWindow();
    ASSERT_EQ(NewWindowInto(Host(), mine, 30, 40, 150, 90, "into", kw::Hidden(true)), mine);
    ASSERT_TRUE(mine->isValid());
    const HWND hwnd = mine->GetWindowHandle();
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "into");
    EXPECT_FALSE(IsWindowVisible(hwnd));  // the keywords reached the engine
    const CDrawingSurface& surface = mine->GetWindowData()->Surface();
    EXPECT_EQ(surface.CurrentDc(), surface.MemoryDc());
    Destroy(hwnd);

    // Without an object: a new one, as the ordinary operation makes.
    CWindow* made = NewWindowInto(Host(), nullptr, 30, 40, 150, 90, "new");
    ASSERT_NE(made, &EmptyWindow());
    ASSERT_TRUE(made->isValid());
    EXPECT_TRUE(IsWindowVisible(made->GetWindowHandle()));
    Destroy(made->GetWindowHandle());

    // The engine refusing: the object comes back unbound.
    CWindow unbound;
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(NewWindowInto(Host(), &unbound, 0, 0, 50, 50, "refused"), &unbound);
    EXPECT_FALSE(unbound.isValid());
}

}  // namespace
}  // namespace Corv
