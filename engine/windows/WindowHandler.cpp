// The window handler base, attaching window handlers to records, and the calls of a record's window
// handlers for one window event (ControlRecord::DispatchEvent and its twins).
#include "engine/windows/WindowHandler.h"

#include "engine/host/HandlerCall.h"
#include "engine/windows/EngineWindows.h"

namespace Corv {

namespace {

// Calls the slot of one window event code; codes without a slot answer 1.
int CallSlot(CWindowHandler& h, int code, intptr_t a, intptr_t b, intptr_t c) {
    // Narrowed for the slots that take plain numbers. Code 17 reads the full a again because it
    // carries a pointer, which an int would cut short in a 64-bit build. Codes 7, 8 and 23 have no
    // slot and reach the default.
    int x = static_cast<int>(a), y = static_cast<int>(b);
    switch (code) {
        case 3:
            return h.OnChar(x, y);
        case 4:
            return h.OnClose();
        case 5:
            return h.OnMouseMove(x, y);
        case 6:
            return h.OnNcMouseMove(x, y);
        case 9:
            return h.OnLButtonUp(x, y);
        case 10:
            return h.OnLButtonDown(x, y);
        case 11:
            return h.OnNcLButtonDown(x, y);
        case 12:
            return h.OnRButtonUp(x, y);
        case 13:
            return h.OnRButtonDown(x, y);
        case 14:
            return h.OnKeyDown(x, y);
        case 15:
            return h.OnCaptureChanged();
        case 16:
            return h.OnMouseWheel(x, y, static_cast<int>(c));
        case 17:
            return h.OnNotify(reinterpret_cast<CWindow*>(a), y);
        case 18:
            return h.OnMenuItem(x);
        case 19:
            return h.OnSysCommand(x);
        case 20:
            return h.OnSysMenuItem(x);
        case 21:
            return h.OnEvent();
        case 22:
            return h.OnMoving(x, y);
        case 24:
            return h.OnSizing(x, y);
        case 25:
            return h.OnSize(x, y);
        case 26:
            return h.OnBroadcast(x);
        default:
            return kHandlerNormal;
    }
}

// The handler in one of the record's window-handler slots.
auto InSlot(CWindowHandler* ControlRecord::*slot) {
    // The lambda keeps which member to read, not the handler found there, so each call sees the
    // handler the record holds at that moment.
    return [slot](ControlRecord& record) { return record.*slot; };
}

// Fills the handler's info from the record, with -1 standing for a record that has no user id. An
// empty slot is left alone.
void Prepare(ControlRecord& record, CWindowHandler* ControlRecord::*slot) {
    CHandlerUse<CWindowHandler> use(record, InSlot(slot));
    if (use)
        SetHandlerInfo(use->info, record.hasUserId ? record.userId : -1, record.name.GetText(),
                       record.ownerWrapper, false);
}

}  // namespace

CWindowHandler::CWindowHandler() {
    CHandlerRegistry::Add(info);
}

CWindowHandler::~CWindowHandler() {
    // The derived class's part is already destroyed when this base destructor runs, so its
    // overrides can no longer be reached. The callback takes the handler out of the engine's
    // windows.
    RetireHandler<CWindowHandler>(this, info, [](CEngineCore& engine, const CWindowHandler* handler) {
        engine.Windows().DetachWindowHandler(handler);
    });
}

bool CEngineWindows::AttachHandler(int32_t id, CWindowHandler* handler, void* userData) {
    return AttachRecordHandler(*this, id, kAnyRecordType, &ControlRecord::primaryHandler, handler, userData);
}

// Limited to window records, which matches DispatchEvent: it skips the secondary slot for every
// other type.
bool CEngineWindows::AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData) {
    return AttachRecordHandler(*this, id, kControlWindow, &ControlRecord::secondaryHandler, handler,
                               userData);
}

// Asks the secondary handler first, then the primary. A handled answer from the secondary keeps
// the event from the primary; otherwise the last handler called decides, so a skip from the
// secondary is replaced by the primary's answer. With no handler the answer is normal.
int ControlRecord::DispatchEvent(int code, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    bool primaryOnly = type != kControlWindow;
    // A primary with secondCall set shuts the secondary out of the event. This use ends with the
    // if statement, before any handler is called.
    if (CHandlerUse<CWindowHandler> primary(*this, InSlot(&ControlRecord::primaryHandler)); primary)
        primaryOnly |= primary->info.secondCall;
    int answer = kHandlerNormal;
    CWindowHandler* ControlRecord::*order[2] = {&ControlRecord::secondaryHandler,
                                                &ControlRecord::primaryHandler};
    for (int i = primaryOnly ? 1 : 0; i < 2; ++i) {
        // Taken anew for each slot, so a primary attached or detached by the secondary's call is
        // seen as it now stands.
        CHandlerUse<CWindowHandler> handler(*this, InSlot(order[i]));
        if (!handler) continue;
        answer = handler.Call([&](CWindowHandler& h) { return CallSlot(h, code, a, b, c); });
        if (answer == kHandlerHandled) break;
    }
    return answer;
}

// Only the primary slot is asked; a secondary handler gets no raw messages through here.
int ControlRecord::CallMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallMessageSlot<CWindowHandler>(*this, InSlot(&ControlRecord::primaryHandler), message, wParam,
                                           lParam, result);
}

void ControlRecord::PrepareWindowHandler() {
    Prepare(*this, &ControlRecord::primaryHandler);
}

void ControlRecord::PrepareSecondaryHandler() {
    Prepare(*this, &ControlRecord::secondaryHandler);
}

void ControlRecord::PrepareHandler() {
    if (type != kControlWindow) {
        PrepareControlHandler();
        return;
    }
    PrepareWindowHandler();
    PrepareSecondaryHandler();
}

// Once set, DispatchEvent calls the primary alone. Returns false, with nothing changed, when no
// primary is attached.
bool ControlRecord::SetPrimarySecondCall() {
    CHandlerUse<CWindowHandler> primary(*this, InSlot(&ControlRecord::primaryHandler));
    if (primary) SetHandlerSecondCall(primary->info, true);
    return static_cast<bool>(primary);
}

}  // namespace Corv
