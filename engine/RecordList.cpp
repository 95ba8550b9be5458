// The record list: appending, look-ups, removal by the program (DestroyControl) and by the window's
// destruction (RemoveRecord), and handler registration.
#include <atomic>
#include <cstring>
#include <vector>

#include "engine/WinEngine.h"
#include "engine/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Callers hold recordMutex, so the count rises while the record is known to be linked or not yet
// removed.
void Pin(ControlRecord* record) {
    std::atomic_ref<int32_t>(record->pins).fetch_add(1);
}

bool MatchIdLive(const ControlRecord& r, const void* key) {
    return r.inUse && !r.deleted && r.id == *static_cast<const int32_t*>(key);
}
// Unlike MatchIdLive, this also accepts a record whose deleted mark is set while inUse is still 1,
// a state DestroyControl passes through.
bool MatchIdInUse(const ControlRecord& r, const void* key) {
    return r.inUse && r.id == *static_cast<const int32_t*>(key);
}

}  // namespace

// Builds a record from the request and appends it to the list. The state that belongs to one
// record's life (links, pins, marks, callback, handlers) is reset, so nothing of it carries over
// from the template. The caller gets a plain pointer without a pin.
ControlRecord* CWinEngine::AddControlRecord(const ControlRecord& request, CEngineWindow* window) {
    auto* record = new ControlRecord(request);
    record->UnshareTexts();
    record->next = nullptr;
    record->inUse = 1;
    record->engine = this;
    record->userData = nullptr;
    record->deleteCallback = nullptr;
    record->deleted = 0;
    record->clearedByAdd = 0;
    record->pins = 0;
    record->removed = 0;
    record->primaryHandler = record->secondaryHandler = nullptr;
    record->buttonHandler = nullptr;
    record->editHandler = nullptr;
    record->controlHandler = nullptr;
    // With a null window the record keeps the window the request named.
    if (window != nullptr) record->window = window;
    // The record is complete before it is linked: look-ups never see a half-built record.
    std::lock_guard<std::mutex> lock(recordMutex);
    // The id is the count before this record: at a count of 7 the record gets id 7 and the count
    // becomes 8. Reading and raising it under the mutex keeps two adding threads from taking the
    // same id; RemoveRecord does not lower it.
    record->id = recordCount.load();
    ControlRecord* last = recordHead;
    while (last != nullptr && last->next != nullptr) last = last->next;
    record->previous = last;
    if (last != nullptr)
        last->next = record;
    else
        recordHead = record;
    lastAdded = record;
    recordCount.fetch_add(1);
    addedRecords.fetch_add(1);
    return record;
}

// Returns the first match in list order, or an empty pin. The pin is taken before the mutex is
// released; otherwise RemoveRecord on another thread could free the record between the look-up and
// its use.
CRecordPin CWinEngine::FindWhere(bool (*match)(const ControlRecord&, const void*), const void* key) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
        if (match(*r, key)) {
            Pin(r);
            return CRecordPin(r);
        }
    }
    return CRecordPin();
}

CRecordPin CWinEngine::FindControl(int32_t id) {
    if (id < 0) return CRecordPin();
    return FindWhere(MatchIdLive, &id);
}

CRecordPin CWinEngine::FindRecordInUse(int32_t id) {
    if (id < 0) return CRecordPin();
    return FindWhere(MatchIdInUse, &id);
}

CRecordPin CWinEngine::FindControlByHwnd(HWND window, bool includeDeleted) {
    if (window == nullptr) return CRecordPin();
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
        if (r->handle != window || r->IsMenu()) continue;
        // After DestroyControl a record has inUse 0 and deleted 1, so it is found only with
        // includeDeleted. A record with both marks 0 is passed over either way.
        if (!(r->inUse && !r->deleted) && !(includeDeleted && (r->inUse || r->deleted))) continue;
        Pin(r);
        return CRecordPin(r);
    }
    return CRecordPin();
}

CRecordPin CWinEngine::FindControlByName(const char* name) {
    if (name == nullptr || *name == 0) return CRecordPin();
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
        const char* recordName = r->name.GetText();
        if (!r->IsLive() || recordName == nullptr) continue;
        // The comparison ignores case and stops after 399 characters, so longer names that differ
        // only beyond that count as equal.
        if (strncasecmp(recordName, name, 399) == 0) {
            Pin(r);
            return CRecordPin(r);
        }
    }
    return CRecordPin();
}

// Works in two passes: first the list handles already noted in the records, under the mutex, then
// a question to each remaining combo box without it.
CRecordPin CWinEngine::FindComboOfList(HWND list) {
    if (list == nullptr) return CRecordPin();
    std::vector<ControlRecord*> combos;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
            if (!r->IsLive() || r->type != kControlComboBox) continue;
            if (r->ctl.listHandle == list) {
                Pin(r);
                return CRecordPin(r);
            }
            combos.push_back(r);
        }
    }
    // The list window of a combo box that did not note it: asked of the combo box itself, outside
    // the lock (the answer is a message to the control).
    for (ControlRecord* candidate : combos) {
        CRecordPin combo = PinRecord(candidate);
        // The record may have been removed or marked deleted since the first pass, so its state is
        // checked again before its handle is used.
        if (!combo || !combo->IsLive()) continue;
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(combo->handle, &info) && info.hwndList == list) return combo;
    }
    return CRecordPin();
}

// Refuses a removed record. Since look-ups reach linked records only, the pin count of a removed
// record can only fall, which lets UnpinRecord recognise the last pin.
CRecordPin CWinEngine::PinRecord(ControlRecord* record) {
    if (record == nullptr) return CRecordPin();
    std::lock_guard<std::mutex> lock(recordMutex);
    if (record->removed) return CRecordPin();
    Pin(record);
    return CRecordPin(record);
}

void CWinEngine::UnpinRecord(ControlRecord* record) {
    bool free = false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        // fetch_sub returns the old count, so 1 means this was the last pin. A record still in the
        // list stays allocated at zero pins; only a removed one is freed. The subtraction stands
        // first in the condition because it must run in either case.
        free = std::atomic_ref<int32_t>(record->pins).fetch_sub(1) == 1 && record->removed;
    }
    // Freed after the mutex is released, so the destructors of the record and its window object do
    // not run under the list lock.
    if (free) FreeRecord(record);
}

// The window object shares its record's lifetime: its pointer is read out before the record goes,
// and both are deleted here.
void CWinEngine::FreeRecord(ControlRecord* record) {
    CEngineWindow* own = record->type == kControlWindow ? record->win.engineWindow : nullptr;
    record->FreeTexts();
    delete own;
    delete record;
}

// Removal by the program: the window is hidden and the record marked, but it stays linked and
// allocated until RemoveRecord unlinks it. Returns false for an unknown or already deleted id. A
// non-null owner must equal the record's userData; a null owner skips that check.
bool CWinEngine::DestroyControl(int32_t id, void* owner) {
    CRecordPin record = FindRecordInUse(id);
    if (!record || record->deleted) return false;
    if (owner != nullptr && owner != record->userData) return false;
    ShowWindow(record->handle, SW_HIDE);
    // Set before the clean-up below, so from here on FindControl no longer returns the record.
    record->deleted = 1;
    RemoveWindowEntries(record->handle);
    if (record->type == kControlWindow && record->win.engineWindow != nullptr)
        RemoveAutoUpdate(record->win.engineWindow);
    handleTable.ReleaseAfterWait(id);  // the handle made for the record loses its creation reference
    // Taken only now because RemoveWindowEntries locks the same mutex, which a thread cannot take
    // twice.
    std::lock_guard<std::mutex> lock(recordMutex);
    record->inUse = 0;
    // The callback is dropped here without being called.
    record->userData = nullptr;
    record->deleteCallback = nullptr;
    return true;
}

// The userData stored here is also the owner identity that DestroyControl and IsControlOwner
// compare against.
bool CWinEngine::SetControlCallback(ControlRecord* record, void* userData, void (*callback)(void*)) {
    if (record == nullptr) return false;
    std::lock_guard<std::mutex> lock(recordMutex);
    record->userData = userData;
    record->deleteCallback = callback;
    return true;
}

bool CWinEngine::IsControlVisible(int32_t id) {
    CRecordPin record = FindControl(id);
    // IsWindowVisible also looks at the parent windows, so a shown control inside a hidden window
    // gives false.
    return record && IsWindowVisible(record->handle);
}

bool CWinEngine::IsControlOwner(int32_t id, void* window) {
    CRecordPin record = FindControl(id);
    // A null window matches a live record that has no userData.
    return record && record->userData == window;
}

void CWinEngine::RemoveWindowEntries(HWND window) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (size_t i = 0; i < windowEntries.size();) {
        if (windowEntries[i].window != window) {
            ++i;
            continue;
        }
        // The first matching entry marked stay ends the whole search, so matching entries after it
        // are kept too.
        if (windowEntries[i].stay) break;
        // The index stays put because the next entry moves into this place. With entries A, W, W
        // and window W, both erasures happen at index 1.
        windowEntries.erase(windowEntries.begin() + static_cast<ptrdiff_t>(i));
    }
}

// Runs at WM_DESTROY on the thread that owns the window.
int CWinEngine::RemoveRecord(ControlRecord* record) {
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        ControlRecord* r = recordHead;
        while (r != nullptr && r != record) r = r->next;
        // A record no longer in the list was removed before, so a second call does nothing and
        // returns 0. The pointer is only compared up to here, not followed.
        if (r == nullptr) return 0;
        Pin(record);  // keeps it while the resources are released below
    }
    // Cleared while the record is pinned, so the window's user data is already 0 when the record
    // can be freed.
    SetWindowLongPtrW(record->handle, GWLP_USERDATA, 0);
    handleTable.ReleaseAfterWait(record->id);  // the record's handle loses its creation reference
    CEngineWindow* own = record->type == kControlWindow ? record->win.engineWindow : nullptr;
    switch (record->type) {
        case kControlButton:
            // A button has its separate label window hidden, if there is one, instead of its own
            // window.
            if (record->ctl.labelWindow != nullptr) ShowWindow(record->ctl.labelWindow, SW_HIDE);
            break;
        default:
            ShowWindow(record->handle, SW_HIDE);
            break;
    }
    // The background brush a list box, combo box, slider or edit box made for its colour.
    if (!record->IsWindow() && record->ctl.brush != nullptr) {
        DeleteObject(record->ctl.brush);
        // Reset so that the deleted brush is not used or deleted again through the record.
        record->ctl.brush = nullptr;
    }
    // Done before the record is unlinked and its pin dropped, since the window object is freed
    // together with the record.
    if (own != nullptr) RemoveAutoUpdate(own);
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        record->userData = nullptr;
        record->window = nullptr;
        record->userId = -1;
        record->hasUserId = 0;
        record->inUse = 0;
        record->deleted = 0;
        // The handle stays: a thread that pinned the record may still read it (without the lock),
        // and a destroyed window's handle only makes later calls fail. Look-ups no longer find the
        // record once it is unlinked below.
        HWND gone = record->handle;
        if (own != nullptr) {
            // The whole list is walked because other records may refer to this window in three
            // ways: by handle, by window object and by parent record. Each of these is cleared
            // before the memory behind it can go.
            for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
                if (r->parentHandle == gone) r->parentHandle = nullptr;
                // Controls still sitting in the window get their own WM_DESTROY after this one
                // and must not reach the window's memory, which goes with this record.
                if (r->window == own) r->window = nullptr;
                if (r->type == kControlWindow && r->win.parentRecord == record) {
                    r->win.parentRecord = nullptr;
                    r->win.parentHandle = nullptr;
                }
            }
        }
        if (record->previous != nullptr) record->previous->next = record->next;
        if (record->next != nullptr) record->next->previous = record->previous;
        if (recordHead == record) recordHead = record->next;
        // Not moved back to the previous record: lastAdded stays null until the next record is
        // added.
        if (lastAdded == record) lastAdded = nullptr;
        // Set in the same locked section as the unlinking, so PinRecord cannot pin a record that
        // has already left the list.
        record->removed = 1;
    }
    // Drops the pin taken at the start, and the record must not be touched afterwards. If no other
    // pin is left, it is freed here. If another thread holds one, the count goes from 2 to 1 and
    // that thread's UnpinRecord frees it.
    UnpinRecord(record);
    return 1;
}

// ---- Handlers --------------------------------------------------------------------------------

bool CWinEngine::AttachHandler(int32_t id, CWindowHandler* handler, void* userData) {
    CRecordPin record = FindControl(id);
    if (!record) return false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        // A null handler detaches the current one; the call then returns true without any Init.
        record->primaryHandler = handler;
    }
    if (handler != nullptr) {
        handler->info.engine = this;
        handler->info.userData = userData;
        // Runs after the mutex is released, so Init may call engine look-ups that lock it. The
        // engine and userData are filled in first, for Init to use.
        handler->Init(userData);
    }
    return true;
}

bool CWinEngine::AttachSecondaryHandler(int32_t id, CWindowHandler* handler, void* userData) {
    CRecordPin record = FindControl(id);
    // Only window records take a secondary handler; for another control type the call fails and
    // changes nothing.
    if (!record || record->type != kControlWindow) return false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        record->secondaryHandler = handler;
    }
    if (handler != nullptr) {
        handler->info.engine = this;
        handler->info.userData = userData;
        handler->Init(userData);
    }
    return true;
}

bool CWinEngine::ButtonAttachHandler(int32_t id, CButtonHandler* handler, void* userData) {
    CRecordPin record = FindControl(id);
    if (!record) return false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        // Replaces the previous button handler without notifying it.
        record->buttonHandler = handler;
    }
    if (handler != nullptr) {
        handler->info.engine = this;
        handler->info.userData = userData;
        handler->Init(userData);
    }
    return true;
}

bool CWinEngine::EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData) {
    CRecordPin record = FindControl(id);
    // The type is checked before anything is stored, so a refused call leaves both record and
    // handler untouched.
    if (!record || record->type != kControlEditBox) return false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        record->editHandler = handler;
    }
    if (handler != nullptr) {
        handler->info.engine = this;
        handler->info.userData = userData;
        handler->Init(userData);
    }
    return true;
}

// Clears the handler from every linked record, in both slots, because one handler may have been
// attached to several windows. Records already marked deleted are included, as they stay in the
// list until RemoveRecord.
void CWinEngine::DetachWindowHandler(CWindowHandler* handler) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next) {
        if (r->primaryHandler == handler) r->primaryHandler = nullptr;
        if (r->secondaryHandler == handler) r->secondaryHandler = nullptr;
    }
}

// Needs no id: the list is searched by handler pointer, and a handler that is not attached changes
// nothing.
void CWinEngine::DetachButtonHandler(CButtonHandler* handler) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next)
        if (r->buttonHandler == handler) r->buttonHandler = nullptr;
}

// Holding the mutex for the whole walk keeps records from being unlinked under it and keeps an
// attach from slipping in halfway.
void CWinEngine::DetachEditBoxHandler(CEditBoxHandler* handler) {
    std::lock_guard<std::mutex> lock(recordMutex);
    for (ControlRecord* r = recordHead; r != nullptr; r = r->next)
        if (r->editHandler == handler) r->editHandler = nullptr;
}

}  // namespace Corv
