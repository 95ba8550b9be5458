// Update modes: when a window's back buffer is copied to the screen (forced updates, the automatic
// modes, holds, the fast mode, the buffer mode) and the paint hold. The copying itself, the engine's
// timer and the tick every drawing call ends with belong to the window data (CEngineWindow).
//
// Runs on the caller's thread; copies take the window data's drawing lock inside the engine.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "engine/extras/Vsync.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The update-mode names, compared after lower-casing and removing blanks.
const std::map<std::string, int32_t>& UpdateModeNames() {
    static const auto& names = *new std::map<std::string, int32_t>{
        // never destroyed: used during exit
        {"off", 0},     {"on", 1},   {"immediate", 3}, {"ontime", 2},
        {"ontimer", 2}, {"time", 2}, {"timed", 2},     {"timer", 2},
    };
    return names;
}

}  // namespace

bool CWindow::Update(int32_t interval) {
    if (!Usable()) return false;
    m_data->PacedUpdate(interval, true, false);
    return true;
}

bool CWindow::UpdateAll(void*) {
    if (!Usable()) return false;
    m_engine->Windows().UpdateAllWindowsForced();
    return true;
}

bool CWindow::UpdateAllPending() {
    if (!Usable()) return false;
    m_engine->Windows().UpdateAllWindows();
    return true;
}

bool CWindow::SetAutoUpdate(int32_t mode) {
    if (!Usable()) return false;
    m_engine->Windows().UpdateAllWindowsForced();
    m_data->Updates().SetImmediate(false);
    m_data->Updates().SetMode(0);
    switch (mode) {
        case 0:
            m_data->SetAutoUpdate(false, false);
            break;
        case 1:
            m_data->SetAutoUpdate(true, false);
            break;
        case 2:
            m_data->SetAutoUpdate(true, true);
            break;
        default:
            m_data->SetAutoUpdate(true, false);
            m_data->SetUpdateMode(1);
            break;
    }
    return true;
}

bool CWindow::SetAutoUpdate(const char* mode) {
    if (!Usable() || mode == nullptr) return false;
    std::string name;
    for (const char* c = mode; *c != 0; ++c)
        if (*c != ' ' && *c != '\t') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const auto found = UpdateModeNames().find(name);
    if (found == UpdateModeNames().end()) return false;
    return SetAutoUpdate(found->second);
}

bool CWindow::SetUpdateMode(bool on) {
    if (!Usable()) return false;
    m_data->SetAutoUpdate(on, false);
    return true;
}

bool CWindow::DontUpdate(bool hold, bool letPendingThrough) {
    if (!Usable()) return false;
    if (letPendingThrough) m_data->PacedUpdate(0, true, false);
    m_data->DisableAutoUpdate(hold);
    return true;
}

bool CWindow::SetOutputPending(bool pending) {
    if (!Usable()) return false;
    if (pending)
        m_data->Updates().MarkDrawn();
    else
        m_data->Updates().ClearDrawn();
    return true;
}

// The fast flag is the window data's blit mode: after each copy outside direct drawing the engine
// reads one pixel back, so the copy is complete before the call returns.
bool CWindow::SetFastUpdate() {
    if (!Usable()) return false;
    CEngineWindow::SetBlitMode(m_data, true);
    m_data->SetAutoUpdate(false, false);
    CVsync::BeginTimerPeriod();
    return true;
}

bool CWindow::isFastUpdate() const {
    return Usable() && m_data->BlitMode();
}

bool CWindow::SetBufferMode(bool direct) {
    if (!Usable()) return false;
    const ControlNumber number(m_windowNumber);
    return (direct ? m_engine->Windows().WindowUseDirectDC(number)
                   : m_engine->Windows().WindowUseMemoryDC(number)) != 0;
}

bool CWindow::SuspendPaint() {
    if (!Usable()) return false;
    if (m_paintSuspended.load()) return true;
    m_engine->Windows().HoldWindowPaint(ControlNumber(m_windowNumber), true);
    m_paintSuspended = true;
    return true;
}

bool CWindow::ResumePaint() {
    if (!Usable()) return false;
    m_engine->Windows().HoldWindowPaint(ControlNumber(m_windowNumber), false);
    m_paintSuspended = false;
    return true;
}

}  // namespace Corv
