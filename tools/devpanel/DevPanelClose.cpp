// Closing the panel: the close mark and the close button, the close message, the event loop's
// last-window broadcast, and auto close.
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace Corv {

void CDevControls::ShowMarkOnce(bool update) {
    if (!HasWindow() || !TopLevel() || m_markShown.load()) return;
    m_markShown = true;
    DrawCloseMark(update);
}

void CDevControls::HideMarkAndButton() {
    m_markShown = false;
    if (m_closeButton != nullptr) m_closeButton->Hide(true);
}

void CDevControls::EnsureCloseButton() {
    if (m_closeButton == nullptr) {
        CButton* button = AddButton("   Close   ");
        if (button != nullptr && button != &EmptyButton()) m_closeButton = button;
    }
    if (m_closeButton != nullptr) m_closeButton->Show(true);
}

bool CDevControls::ShowCloseButton(bool showMark, bool addButton) {
    if (!HasWindow()) return false;
    if (!showMark) {
        HideMarkAndButton();
        DrawTopBar();
        return true;
    }
    ShowMarkOnce(true);
    if (addButton) EnsureCloseButton();
    return true;
}

bool CDevControls::WindowClosed(bool addButton) {
    if (!HasWindow()) return false;
    ShowMarkOnce(true);
    if (addButton) EnsureCloseButton();
    if (m_closed.load()) return true;
    return m_closeButton != nullptr && m_closeButton->Pressed(true);
}

bool CDevControls::SetAutoClose(bool autoClose) {
    if (!HasWindow()) return false;
    if (autoClose) {
        ShowMarkOnce(true);
    } else {
        HideMarkAndButton();
        DrawTopBar();
    }
    if (CEngineCore* engine = m_window->GetEngine())
        engine->Windows().SetDevWindowCounted(m_window->GetWindowData(), !autoClose);
    return true;
}

bool CDevControls::AllowAutoClose(bool allow) {
    if (!HasWindow()) return false;
    if (m_childMode) return true;
    if (!allow) {
        HideMarkAndButton();
        DrawTopBar();
    }
    CCorvane::SetAutoCloseAllowed(allow);
    return true;
}

// A close stops the program's close waits and ends its event wait, so a program waiting for the
// user to be done with the panel sees it closed.
void CDevControls::WakeWaits() {
    CCorvane::RequestCloseWaitStop();
    if (m_parent != nullptr) m_parent->WakeEventLoop();
}

// Closed as by the close button: closed, and the window hidden (never destroyed: the panel and its
// controls stay, and showing it again opens it).
void CDevControls::CloseAndHide() {
    m_closed = m_closedLatch = true;
    m_window->Hide(true);
}

// Closed by the user, on the panel itself: closed, hidden, and the program's waits woken.
void CDevControls::CloseByUser() {
    CloseAndHide();
    WakeWaits();
}

// Alt+F4 and the window manager's close reach the panel as the close message. It closes the panel
// as its close button does and takes the message over: the engine's own handling would only hide
// the window, and a program waiting for the user to close its panel would wait for ever on a panel
// that is gone from the screen yet reads as open.
int CDevControls::CDevWinHandler::OnClose() {
    if (panel == nullptr || !panel->HasWindow()) return kHandlerNormal;
    panel->CloseByUser();
    return kHandlerHandled;
}

// A click on the close mark closes the panel as the close button does, whether or not a program
// window is still open: a panel that read as closed but stayed on the screen would look as if the
// click had been missed.
int CDevControls::CDevWinHandler::OnNcLButtonDown(int screenX, int screenY) {
    if (panel == nullptr || !panel->HasWindow() || !panel->m_markShown.load()) return kHandlerNormal;
    POINT p{screenX, screenY};
    ScreenToClient(panel->m_window->GetWindowHandle(), &p);
    const DevMarkRect& r = panel->m_markRect;
    if (r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y <= r.y + r.height) panel->CloseByUser();
    return kHandlerNormal;
}

int CDevControls::CDevWinHandler::OnEvent() {
    if (panel == nullptr || !panel->HasWindow()) return kHandlerNormal;
    if (panel->m_closeButton != nullptr && panel->m_closeButton->Pressed(true)) panel->CloseAndHide();
    return kHandlerNormal;
}

int CDevControls::CDevWinHandler::OnBroadcast(int value) {
    if (panel == nullptr || value != -1 || !panel->m_parentIsMain) return kHandlerNormal;
    panel->ShowMarkOnce(true);
    panel->m_broadcastSeen = true;
    return kHandlerNormal;
}

}  // namespace Corv
