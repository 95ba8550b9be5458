// The engine's step for combo-box messages, and the combo-box handler base. The combo box's
// selection reaches the handler through the owning window's WM_COMMAND handling.
#pragma once

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlKind;
struct ControlRecord;

class CComboBoxHandler {
public:
    CComboBoxHandler();
    virtual ~CComboBoxHandler();
    CComboBoxHandler(const CComboBoxHandler&) = delete;
    CComboBoxHandler& operator=(const CComboBoxHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    virtual int OnSelectionChange(int /*selection*/) { return kHandlerNormal; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

// The combo-box kind ("ce_MirComboBox", a superclass of "ComboBox").
const ControlKind& ComboBoxKind();
LRESULT ComboBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT ComboBoxProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                     LPARAM lParam);

}  // namespace Corv
