// The engine's record operations over its record list (records/RecordList.h): appending, deletion and
// removal by the program (DeleteControl, DestroyControl) and by the window's destruction (RemoveRecord,
// ReleaseRecord), and emptying the handler slots of a destroyed handler. The look-ups are in
// host/RecordLookups.cpp.
#include <atomic>
#include <cstring>
#include <vector>

#include "core/Bitmap.h"
#include "engine/records/ButtonDrawPart.h"
#include "engine/records/ControlKind.h"
#include "engine/records/EditBoxPart.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

ControlRecord* CEngineWindows::AddControlRecord(const ControlRecord& request, CEngineWindow* window) {
    auto* record = new ControlRecord(request);
    record->UnshareTexts();
    record->FitKindPart();
    record->next = nullptr;
    record->SetInUse(true);
    record->engine = this;
    record->destroyCallback.Clear();
    record->deleted = 0;
    record->clearedByAdd = 0;
    record->pins = 0;
    record->removed = 0;
    record->primaryHandler = record->secondaryHandler = nullptr;
    record->buttonHandler = nullptr;
    record->editHandler = nullptr;
    record->sliderHandler = nullptr;
    record->listBoxHandler = nullptr;
    record->comboBoxHandler = nullptr;
    if (window != nullptr) record->window = window;
    m_records.Append(record);
    return record;
}

// The record list calls this when the last pin of a removed record goes, on whichever thread let go
// of it: the record is allocated by AddControlRecord and owned by the list until then, and a window
// record owns its engine window. A button's pictures and an edit box's text copies were freed at
// the control's destruction, but a caller's operation that still held the record (pinned) may have
// put new ones there afterwards (a look rendered on its thread, a text read for it): they go here.
void CEngineWindows::FreeRecord(ControlRecord* record) {
    CEngineWindow* own = record->type == kControlWindow ? record->win.engineWindow : nullptr;
    if (record->button) ReleaseButtonPart(*record->button);
    if (record->edit) ReleaseEditBoxPart(*record->edit);
    record->FreeTexts();
    delete own;
    delete record;
}

namespace {

// Whether the program may still remove the record for the owner (any owner when none is named): in
// use, not deleted, and the owner's. Record lock held: the GUI thread's release of the record takes
// its destroy callback and clears its flags under that lock.
bool RemovableLocked(const ControlRecord& record, const void* owner) {
    if (!record.InUse() || record.IsDeleted()) return false;
    return owner == nullptr || owner == record.destroyCallback.data;
}

}  // namespace

bool CEngineWindows::DestroyControl(int32_t id, void* owner) {
    CRecordPin record = FindRecordInUse(id);
    if (!record) return false;
    {
        std::lock_guard<std::mutex> lock(m_records.Mutex());
        if (!RemovableLocked(*record, owner)) return false;
    }
    ShowWindow(record->handle, SW_HIDE);  // a send: outside the lock
    {
        // Checked again as the removal is claimed: the window may have been released meanwhile.
        std::lock_guard<std::mutex> lock(m_records.Mutex());
        if (!RemovableLocked(*record, owner)) return false;
        record->MarkDeleted(true);
    }
    RemoveWindowEntries(record->handle);
    if (record->type == kControlWindow && record->win.engineWindow != nullptr) {
        RemoveAutoUpdate(record->win.engineWindow);
        ReleaseClosedPixels(record->handle);
    }
    m_handleTable.ReleaseAfterWait(id);  // the handle made for the record loses its creation reference
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    record->SetInUse(false);
    record->destroyCallback.Clear();
    return true;
}

bool CEngineWindows::SetControlCallback(ControlRecord* record, void* userData, void (*callback)(void*)) {
    if (record == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    record->destroyCallback = {callback, userData};
    return true;
}

bool CEngineWindows::IsControlVisible(int32_t id) {
    CRecordPin record = FindControl(id);
    return record && IsWindowVisible(record->handle);
}

bool CEngineWindows::IsControlOwner(int32_t id, void* window) {
    CRecordPin record = FindControl(id);
    if (!record) return false;
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    return record->destroyCallback.data == window;
}

// Runs at WM_DESTROY on the thread that owns the window.
bool CEngineWindows::DeleteControl(ControlRecord* record) {
    CRecordPin pinned = PinRecord(record);
    if (!pinned) return false;
    m_handleTable.ReleaseAfterWait(record->id);
    if (record->type == kControlWindow && record->win.engineWindow != nullptr) {
        record->win.engineWindow->Close();
        ReleaseClosedPixels(record->handle);
    }
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    record->MarkDeleted(true);
    return true;
}

void CEngineWindows::ReleaseRecord(ControlRecord& record) {
    CEngineWindows* engine = record.engine != nullptr ? &record.engine->Windows() : nullptr;
    // The owner of the callback's data (a control handle) may be freed on its own thread at the same
    // time: taken under the lock, the callback is either stopped by that owner first or called while
    // the owner waits (StopDestroyCallback).
    const DataCallback<void> destroyed =
        engine != nullptr ? engine->TakeDestroyCallback(record) : record.destroyCallback;
    if (const ControlKind* kind = FindControlKind(record.type); kind != nullptr && kind->release != nullptr)
        kind->release(record);
    if (engine != nullptr) engine->RemoveRecord(&record);
    destroyed();
    if (engine != nullptr && destroyed.function != nullptr) engine->EndDestroyCallback(destroyed.data);
}

DataCallback<void> CEngineWindows::TakeDestroyCallback(ControlRecord& record) {
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    const DataCallback<void> taken = record.destroyCallback;
    record.destroyCallback.Clear();
    // A callback its owner stopped is not called: nobody needs to wait for it.
    if (taken.function != nullptr && taken.data != nullptr)
        m_runningCallbacks.push_back({taken.data, GetCurrentThreadId()});
    return taken;
}

void CEngineWindows::EndDestroyCallback(const void* data) {
    if (data == nullptr) return;
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    const DWORD self = GetCurrentThreadId();
    for (auto it = m_runningCallbacks.begin(); it != m_runningCallbacks.end(); ++it)
        if (it->data == data && it->thread == self) {
            m_runningCallbacks.erase(it);
            return;
        }
}

void CEngineWindows::StopDestroyCallback(int32_t id, const void* data) {
    if (data == nullptr) return;
    CRecordPin record = FindRecordInUse(id);
    const DWORD self = GetCurrentThreadId();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_records.Mutex());
            // Only the function goes: the data still names the control's owner.
            if (record && record->destroyCallback.data == data) record->destroyCallback.function = nullptr;
            bool running = false;
            for (const RunningCallback& r : m_runningCallbacks)
                running = running || (r.data == data && r.thread != self);
            if (!running) return;
        }
        // The GUI thread is inside the owner's callback, which only lets go of the control: a
        // short wait, rare enough to poll.
        Sleep(1);
    }
}

int CEngineWindows::RemoveRecord(ControlRecord* record) {
    CRecordPin keep = m_records.PinIfListed(record);  // keeps it while the resources are released below
    if (!keep) return 0;
    SetWindowLongPtrW(record->handle, GWLP_USERDATA, 0);
    m_handleTable.ReleaseAfterWait(record->id);  // the record's handle loses its creation reference
    CEngineWindow* own = record->type == kControlWindow ? record->win.engineWindow : nullptr;
    // What the record shows goes out of sight; a kind may show something else than its window.
    const ControlKind* kind = FindControlKind(record->type);
    if (kind != nullptr && kind->hide != nullptr)
        kind->hide(*record);
    else
        ShowWindow(record->handle, SW_HIDE);
    // The background brush a list box, combo box, slider or edit box made for its colour.
    if (!record->IsWindow() && record->ctl.brush != nullptr) {
        DeleteObject(record->ctl.brush);
        record->ctl.brush = nullptr;
    }
    // The window pixels captured behind a control that draws over its parent.
    if (!record->IsWindow()) {
        delete record->ctl.background;
        record->ctl.background = nullptr;
    }
    if (own != nullptr) RemoveAutoUpdate(own);
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    record->destroyCallback.data = nullptr;
    record->window = nullptr;
    record->userId = -1;
    record->hasUserId = 0;
    record->SetInUse(false);
    record->MarkDeleted(false);
    // The handle stays: a thread that pinned the record may still read it (without the lock), and a
    // destroyed window's handle only makes later calls fail. Look-ups no longer find the record
    // once it is unlinked below.
    HWND gone = record->handle;
    m_records.ForEachLocked([record](ControlRecord& r) {
        if (r.eventLink.linked == record) r.eventLink = EventLink{nullptr, 0};
    });
    if (own != nullptr) {
        m_records.ForEachLocked([&](ControlRecord& r) {
            if (r.parentHandle == gone) r.parentHandle = nullptr;
            // Controls still sitting in the window get their own WM_DESTROY after this one and must
            // not reach the window's memory, which goes with this record.
            if (r.window == own) r.window = nullptr;
            if (r.type == kControlWindow && r.win.parentRecord == record) {
                r.win.parentRecord = nullptr;
                r.win.parentHandle = nullptr;
            }
        });
    }
    m_records.UnlinkLocked(record);
    return 1;
}

// ---- Handler slots ---------------------------------------------------------------------------
// Detaching walks every record under the record lock, deleted ones too (a deleted record keeps its
// handler until its window goes); the handler's destructor then waits for slot calls under way.

void CEngineWindows::DetachWindowHandler(const CWindowHandler* handler) {
    m_records.ForEach([handler](ControlRecord& r) {
        if (r.primaryHandler == handler) {
            r.primaryHandler = nullptr;
            if (r.type == kControlWindow) r.secondaryHandler = nullptr;
        }
        if (r.secondaryHandler == handler) r.secondaryHandler = nullptr;
    });
}

void CEngineWindows::DetachButtonHandler(const CButtonHandler* handler) {
    m_records.ForEach([handler](ControlRecord& r) {
        if (r.buttonHandler == handler) r.buttonHandler = nullptr;
    });
}

void CEngineWindows::DetachEditBoxHandler(const CEditBoxHandler* handler) {
    m_records.ForEach([handler](ControlRecord& r) {
        if (r.editHandler == handler) r.editHandler = nullptr;
    });
}

namespace {

// Empties one handler slot in every record of the type that holds the handler.
template <typename Handler>
void DetachFromType(CRecordList& records, Handler* ControlRecord::*slot, const Handler* handler,
                    int32_t type) {
    records.ForEach([slot, handler, type](ControlRecord& r) {
        if (r.type == type && r.*slot == handler) r.*slot = nullptr;
    });
}

}  // namespace

void CEngineWindows::DetachSliderHandler(const CSliderHandler* handler) {
    DetachFromType(m_records, &ControlRecord::sliderHandler, handler, kControlSlider);
}

void CEngineWindows::DetachListBoxHandler(const CListBoxHandler* handler) {
    DetachFromType(m_records, &ControlRecord::listBoxHandler, handler, kControlListBox);
}

void CEngineWindows::DetachComboBoxHandler(const CComboBoxHandler* handler) {
    DetachFromType(m_records, &ControlRecord::comboBoxHandler, handler, kControlComboBox);
}

}  // namespace Corv
