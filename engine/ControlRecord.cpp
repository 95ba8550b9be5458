/*
 * Carries events and raw messages from a record to its window handlers, and looks after the
 * record's texts and pins. An event goes to the secondary handler and then to the primary one,
 * while the raw hook asks the primary alone. Each call takes the handler under the record lock
 * with its count raised, runs the slot without the lock and lowers the count afterwards. A pin
 * works in a similar way for the record itself: it holds a count that is given back once.
 */
#include "engine/ControlRecord.h"

#include <atomic>

#include "engine/WinEngine.h"
#include "engine/WindowHandler.h"

namespace Corv {

namespace {

// Calls the slot of one window event code; codes without a slot answer 1.
int CallSlot(CWindowHandler* h, int code, intptr_t a, intptr_t b, intptr_t c) {
    int x = static_cast<int>(a), y = static_cast<int>(b);
    switch (code) {
        case 3:
            return h->OnChar(x, y);
        case 4:
            return h->OnClose();
        case 5:
            return h->OnMouseMove(x, y);
        case 6:
            return h->OnNcMouseMove(x, y);
        case 9:
            return h->OnLButtonUp(x, y);
        case 10:
            return h->OnLButtonDown(x, y);
        case 11:
            return h->OnNcLButtonDown(x, y);
        case 12:
            return h->OnRButtonUp(x, y);
        case 13:
            return h->OnRButtonDown(x, y);
        case 14:
            return h->OnKeyDown(x, y);
        case 15:
            return h->OnCaptureChanged();
        case 16:
            return h->OnMouseWheel(x, y, static_cast<int>(c));
        case 17:
            // The pointer comes from `a` and not from `x`, because the cast to int would cut it in
            // a 64-bit process.
            return h->OnNotify(reinterpret_cast<CWindow*>(a), y);
        case 18:
            return h->OnMenuItem(x);
        case 19:
            return h->OnSysCommand(x);
        case 20:
            return h->OnSysMenuItem(x);
        case 21:
            return h->OnEvent();
        case 22:
            return h->OnMoving(x, y);
        case 24:
            return h->OnSizing(x, y);
        case 25:
            return h->OnSize(x, y);
        case 26:
            return h->OnBroadcast(x);
        default:
            return kHandlerNormal;
    }
}

// Takes a handler out of its slot for one call: the in-use count is raised under the record lock,
// so a destructor that detached it afterwards waits for this call.
CWindowHandler* BeginCall(ControlRecord& record, CWindowHandler* ControlRecord::*slot) {
    if (record.engine == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(record.engine->RecordLock());
    if (!record.IsLive()) return nullptr;
    CWindowHandler* handler = record.*slot;
    if (handler != nullptr) handler->info.inUse.fetch_add(1);
    return handler;
}

void EndCall(CWindowHandler* handler) {
    CHandlerRegistry::EndCall(handler, handler->info.inUse);
}

// Runs `step` on the handler in the slot with its in-use count raised; nothing without one.
template <typename Step>
bool WithHandler(ControlRecord& record, CWindowHandler* ControlRecord::*slot, Step step) {
    CWindowHandler* handler = BeginCall(record, slot);
    if (handler == nullptr) return false;
    step(handler->info);
    EndCall(handler);
    return true;
}

}  // namespace

int ControlRecord::DispatchEvent(int code, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    // Controls ask the primary handler only, and so does a window whose primary handler has
    // secondCall set. Otherwise the loop starts at 0 with the secondary handler, and
    // kHandlerHandled from it keeps the event from the primary one.
    bool primaryOnly = type != kControlWindow;
    WithHandler(*this, &ControlRecord::primaryHandler,
                [&](HandlerInfo& info) { primaryOnly |= info.secondCall; });
    int answer = kHandlerNormal;
    CWindowHandler* ControlRecord::*order[2] = {&ControlRecord::secondaryHandler,
                                                &ControlRecord::primaryHandler};
    for (int i = primaryOnly ? 1 : 0; i < 2; ++i) {
        // Each slot is read just before its call, because the first handler's code may have
        // detached the second.
        CWindowHandler* handler = BeginCall(*this, order[i]);
        if (handler == nullptr) continue;
        CHandlerRegistry::EnterSlot(handler);
        answer = CallSlot(handler, code, a, b, c);
        CHandlerRegistry::LeaveSlot(handler);
        EndCall(handler);
        if (answer == kHandlerHandled) break;
    }
    // The last handler asked decides the answer; with no handler it stays kHandlerNormal.
    return answer;
}

int ControlRecord::CallMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWindowHandler* handler = BeginCall(*this, &ControlRecord::primaryHandler);
    // 0 tells the caller that no hook took the message.
    if (handler == nullptr) return 0;
    CHandlerRegistry::EnterSlot(handler);
    int answer = handler->OnMessage(message, wParam, lParam, result);
    CHandlerRegistry::LeaveSlot(handler);
    EndCall(handler);
    return answer;
}

void ControlRecord::PrepareWindowHandler() {
    WithHandler(*this, &ControlRecord::primaryHandler, [&](HandlerInfo& info) {
        SetHandlerInfo(info, hasUserId ? userId : -1, name.GetText(), ownerWrapper, false);
    });
}

void ControlRecord::PrepareSecondaryHandler() {
    WithHandler(*this, &ControlRecord::secondaryHandler, [&](HandlerInfo& info) {
        SetHandlerInfo(info, hasUserId ? userId : -1, name.GetText(), ownerWrapper, false);
    });
}

// False when the record has no primary handler to mark.
bool ControlRecord::SetPrimarySecondCall() {
    return WithHandler(*this, &ControlRecord::primaryHandler,
                       [](HandlerInfo& info) { SetHandlerSecondCall(info, true); });
}

void ControlRecord::FreeTexts() {
    name.Free();
    win.title.Free();
    win.options.Free();
    win.fontText.Free();
    hover.text.Free();
    ctl.text.Free();
    ctl.narrowText.Free();
    ctl.groupName.Free();
}

namespace {

void UnshareNarrow(CTextBuffer& buffer) {
    buffer.Unshare();
}

void UnshareWide(CTextBuffer& buffer) {
    // An empty buffer stays empty instead of becoming an allocated empty text.
    if (buffer.text == nullptr) return;
    // Fetched before Clear, which makes the buffer forget it. The text must outlive Clear, since
    // AssignWide copies from it afterwards.
    const wchar_t* shared = buffer.GetWideText();
    buffer.Clear();
    buffer.AssignWide(shared);
}

}  // namespace

void ControlRecord::UnshareTexts() {
    UnshareNarrow(name);
    UnshareNarrow(win.title);
    UnshareNarrow(win.options);
    UnshareNarrow(win.fontText);
    UnshareNarrow(hover.text);
    UnshareWide(ctl.text);
    UnshareNarrow(ctl.narrowText);
    UnshareNarrow(ctl.groupName);
}

// Does not raise the count: it takes over a pin that Release will give back.
CRecordPin::CRecordPin(ControlRecord* record) : record(record) {}

CRecordPin& CRecordPin::operator=(CRecordPin&& other) noexcept {
    // Without this test a self-assignment would release the pin and leave the object empty.
    if (this != &other) {
        Release();
        record = other.record;
        other.record = nullptr;
    }
    return *this;
}

void CRecordPin::Release() {
    if (record == nullptr) return;
    ControlRecord* held = record;
    // Cleared before the count is lowered, so a second Release does nothing.
    record = nullptr;
    // With an engine the unpinning goes through it; a record without one just has its count
    // lowered atomically.
    if (held->engine != nullptr)
        held->engine->UnpinRecord(held);
    else
        std::atomic_ref<int32_t>(held->pins).fetch_sub(1);
}

}  // namespace Corv
