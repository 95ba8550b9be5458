/*
 * Lends fields of a handle to the engine as state buffers and takes them back. Both attach methods
 * store owner and window even when they then stop for want of a window or engine; the parent
 * window and engine are set only past that check.
 */
#include "controls/handles/ControlStateLink.h"

#include "engine/controls/EngineControls.h"
#include "platform/win32.h"

namespace Corv {

void ControlStateLink::AttachButton(CButton* button, HWND control, CEngineCore* engine, RecordId id,
                                    bool pressed, bool checkedNow) {
    owner = button;
    window = control;
    if (window == nullptr || engine == nullptr) return;
    parentWindow = GetParent(window);
    m_engine = engine;
    m_engine->Controls().ButtonBindStateBuffer(id, &flag, &checked);
    flag = pressed ? 1 : 0;
    checked = checkedNow ? 1 : 0;
}

void ControlStateLink::AttachSlider(CSlider* slider, HWND control, CEngineCore* engine, RecordId id,
                                    int32_t positionNow) {
    owner = slider;
    window = control;
    if (window == nullptr || engine == nullptr) return;
    parentWindow = GetParent(window);
    m_engine = engine;
    m_engine->Controls().SliderBindValueBuffer(id, &flag, &position);
    flag = 0;
    position = positionNow;
}

void ControlStateLink::Release() {
    // Null when nothing was bound or Release has already run, so a second call sends nothing.
    if (parentWindow != nullptr) {
        SendMessageW(parentWindow, kEngineMessage, kSubReleaseLink,
                     reinterpret_cast<LPARAM>(static_cast<ControlLink*>(this)));
        // The engine's buffers are cleared on the control's own thread, so no write of the GUI
        // thread reaches the mirror once this returns.
        if (m_engine != nullptr && window != nullptr) m_engine->Controls().UnbindControlLink(window);
    }
    // Cleared last, since the calls above still need both handles.
    window = nullptr;
    parentWindow = nullptr;
}

}  // namespace Corv
