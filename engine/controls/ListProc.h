// The engine's step for list-box messages, and the list-box handler base. The list box's
// selection reaches the handler through the owning window's WM_COMMAND handling.
#pragma once

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlKind;
struct ControlRecord;

class CListBoxHandler {
public:
    CListBoxHandler();
    virtual ~CListBoxHandler();
    CListBoxHandler(const CListBoxHandler&) = delete;
    CListBoxHandler& operator=(const CListBoxHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    virtual int OnSelect(int /*selection*/) { return kHandlerNormal; }
    virtual int OnSelectionChange(int /*selection*/) { return kHandlerNormal; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }

    HandlerInfo info;
};

// The list-box kind ("ce_MirListBox", a superclass of "ListBox").
const ControlKind& ListBoxKind();
LRESULT ListBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT ListBoxProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                    LPARAM lParam);

}  // namespace Corv
