// The engine's step for edit-box messages: characters (typing block, Tab order, the number-only
// filter, Escape, Enter with validation, the bound buffer and the default button), the wheel
// stepping of number boxes, and the Ctrl+C break request. GUI thread only. And the edit-box handler
// base.
#pragma once

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlKind;
struct ControlRecord;

class CEditBoxHandler {
public:
    // ValidateText's "no verdict": the engine applies its own checks.
    static constexpr int kNoVerdict = 7;

    CEditBoxHandler();
    virtual ~CEditBoxHandler();
    CEditBoxHandler(const CEditBoxHandler&) = delete;
    CEditBoxHandler& operator=(const CEditBoxHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    virtual int OnChar(int /*character*/) { return kHandlerNormal; }
    virtual int OnMouseWheel(int /*steps*/) { return kHandlerNormal; }
    virtual int ValidateText(const char* /*text*/) { return kNoVerdict; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

// The edit-box kind ("ce_MirEditBox", a superclass of "edit").
const ControlKind& EditBoxKind();
LRESULT EditBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT EditBoxProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                    LPARAM lParam);
// WM_CHAR; 0 consumes the character.
int EditBoxChar(ControlContext& context, ControlRecord& record);
// WM_MOUSEWHEEL; 0 consumes the message.
int EditBoxWheel(ControlContext& context, ControlRecord& record);
// The control's text, refreshed into the record's narrow and wide copies; the narrow copy ("" when
// it cannot be had), valid until the next read of the box. On the thread that owns the box.
const char* ReadEditText(ControlRecord& record);
// Empties the box and frees its text copies; redraws unless its updates are off.
bool ClearEditBox(ControlRecord& record);

}  // namespace Corv
