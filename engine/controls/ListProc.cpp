/*
 * Runs a subclassed list box's messages through the engine and connects its handler object to the
 * control's record. A message enters ListBoxSubclassProc, which goes through RunControlStep to
 * ListBoxProc, where the message hook is passed to BeginStep and can end the step early. Selection
 * events take another way in, through DispatchListBoxEvent. Both ways find the handler by calling
 * HandlerOf on the record.
 */
#include "engine/controls/ListProc.h"

#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/HandlerCall.h"
#include "engine/records/ControlKind.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Checks the type first, so a record of another kind yields null whatever its listBoxHandler field
// holds.
CListBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlListBox ? record.listBoxHandler : nullptr;
}

}  // namespace

LRESULT ListBoxProc(ControlContext& context, ControlRecord&, HWND, UINT message, WPARAM, LPARAM) {
    if (context.BeginStep(&ControlRecord::CallListBoxMessageHook, kStandardListBox)) return context.result;
    // ListBoxProc itself reads nothing from the record after this release; keep it so.
    if (message == WM_DESTROY) CEngineWindows::ReleaseRecord(*context.record);
    return context.EndStep(kStandardListBox);
}

// ---- The handler and the kind ------------------------------------------------------------------

CListBoxHandler::CListBoxHandler() {
    CHandlerRegistry::Add(info);
}

CListBoxHandler::~CListBoxHandler() {
    RetireHandler<CListBoxHandler>(this, info, [](CEngineCore& engine, const CListBoxHandler* handler) {
        engine.Windows().DetachListBoxHandler(handler);
    });
}

bool CEngineControls::ListBoxAttachHandler(int32_t id, CListBoxHandler* handler, void* userData) {
    return AttachRecordHandler(*this, id, kControlListBox, &ControlRecord::listBoxHandler, handler, userData);
}

int ControlRecord::DispatchListBoxEvent(int code, int value) {
    return CallRecordHandler<CListBoxHandler>(*this, static_cast<int>(kHandlerNormal), HandlerOf,
                                              [code, value](CListBoxHandler& h) {
                                                  // Codes 2 and 23 are the two selection events; any
                                                  // other code calls nothing on the handler and
                                                  // answers kHandlerNormal.
                                                  if (code == 2) return h.OnSelect(value);
                                                  if (code == 23) return h.OnSelectionChange(value);
                                                  return static_cast<int>(kHandlerNormal);
                                              });
}

int ControlRecord::CallListBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallMessageSlot<CListBoxHandler>(*this, HandlerOf, message, wParam, lParam, result);
}

LRESULT ListBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunControlStep(kStandardListBox, ListBoxProc, false, hwnd, message, wParam, lParam);
}

const ControlKind& ListBoxKind() {
    // A function-local static is built once, on the first call, so callers share a reference to
    // the same object.
    static const ControlKind kind{
        kControlListBox,
        L"ListBox",
        L"ce_MirListBox",
        ListBoxSubclassProc,
        0,
        0,
        kStandardListBox,
        [](ControlRecord& r) -> HandlerInfo* {
            auto* handler = r.listBoxHandler;
            return handler != nullptr ? &handler->info : nullptr;
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return kind;
}

}  // namespace Corv
