// ControlStateLink: the state link a button or slider handle keeps with its engine record (the
// engine's ControlLink, whose first field is the control's window, extended by the rest of the
// link). At attachment its state mirror becomes the record's bound state buffer, so the engine writes
// the control's state into it; the toolkit itself reads state through the handle's operations.
//
// Ownership: the mirror lives inside the handle. Release, run by the handle's destructor, unbinds it
// on the control's own thread (between two of its messages, never while the engine writes into it)
// before the handle's memory goes.
#pragma once

#include <cstdint>

#include "engine/base/EngineMessage.h"
#include "engine/records/ControlIds.h"
#include "platform/base/Types.h"

namespace Corv {

class CButton;
class CSlider;
class CEngineCore;

class ControlStateLink : public ControlLink {
public:
    // Unbound: no control window, no owner.
    ControlStateLink() : ControlLink{nullptr} {}
    ControlStateLink(const ControlStateLink&) = delete;
    ControlStateLink& operator=(const ControlStateLink&) = delete;

    // Binds the link at the end of a successful attachment (nothing without a control window): the
    // owner handle, its control's window and record id, and the state the mirror starts with.
    void AttachButton(CButton* button, HWND control, CEngineCore* engine, RecordId id, bool pressed,
                      bool checked);
    void AttachSlider(CSlider* slider, HWND control, CEngineCore* engine, RecordId id, int32_t position);
    // Sends sub-code 33 to the parent window when the link is bound, unbinds the mirror on the
    // control's thread and forgets the control window.
    void Release();

    HWND parentWindow = nullptr;
    void* owner = nullptr;
    // The state mirror: a button's pressed and checked flags, or a slider's changed flag and
    // position (the engine writes the flag byte and the int32).
    uint8_t flag = 0;
    uint8_t checked = 0;
    int32_t position = 0;

private:
    CEngineCore* m_engine = nullptr;
};

}  // namespace Corv
