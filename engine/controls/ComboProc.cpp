/*
 * Gives combo boxes their message step and connects them to a handler. The step itself only runs
 * the handler's hook and releases the record at WM_DESTROY. Selection changes take another way in,
 * through DispatchComboBoxEvent.
 */
#include "engine/controls/ComboProc.h"

#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/HandlerCall.h"
#include "engine/records/ControlKind.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Null for any record that is not a combo box, whatever its handler field holds.
CComboBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlComboBox ? record.comboBoxHandler : nullptr;
}

}  // namespace

LRESULT ComboBoxProc(ControlContext& context, ControlRecord&, HWND, UINT message, WPARAM, LPARAM) {
    if (context.BeginStep(&ControlRecord::CallComboBoxMessageHook, kStandardComboBox)) return context.result;
    // The release does not end the message; it still goes on to EndStep.
    if (message == WM_DESTROY) CEngineWindows::ReleaseRecord(*context.record);
    return context.EndStep(kStandardComboBox);
}

// ---- The handler and the kind ------------------------------------------------------------------

CComboBoxHandler::CComboBoxHandler() {
    CHandlerRegistry::Add(info);
}

CComboBoxHandler::~CComboBoxHandler() {
    // Detaches the handler from an engine's combo boxes, so no record is left pointing at it.
    RetireHandler<CComboBoxHandler>(this, info, [](CEngineCore& engine, const CComboBoxHandler* handler) {
        engine.Windows().DetachComboBoxHandler(handler);
    });
}

bool CEngineControls::ComboBoxAttachHandler(int32_t id, CComboBoxHandler* handler, void* userData) {
    // Only combo-box records are accepted, where the button's attach takes any type.
    return AttachRecordHandler(*this, id, kControlComboBox, &ControlRecord::comboBoxHandler, handler,
                               userData);
}

int ControlRecord::DispatchComboBoxEvent(int code, int value) {
    // Code 23 is the only one with a slot; others answer normal without reaching the handler.
    if (code != 23) return kHandlerNormal;
    return CallRecordHandler<CComboBoxHandler>(
        *this, static_cast<int>(kHandlerNormal), HandlerOf,
        [value](CComboBoxHandler& h) { return h.OnSelectionChange(value); });
}

int ControlRecord::CallComboBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallMessageSlot<CComboBoxHandler>(*this, HandlerOf, message, wParam, lParam, result);
}

LRESULT ComboBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The flag is false for every message; the button passes false for WM_DESTROY only.
    return RunControlStep(kStandardComboBox, ComboBoxProc, false, hwnd, message, wParam, lParam);
}

const ControlKind& ComboBoxKind() {
    static const ControlKind kind{
        kControlComboBox,
        L"ComboBox",
        L"ce_MirComboBox",
        ComboBoxSubclassProc,
        0,
        0,
        kStandardComboBox,
        [](ControlRecord& r) -> HandlerInfo* {
            auto* handler = r.comboBoxHandler;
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
