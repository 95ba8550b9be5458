/*
 * Keeps the record chain, the id slots, the handle index, the linked set and the open-window list
 * in step under one mutex. Append enters a record and UnlinkLocked takes it out again, while
 * look-ups raise the record's pin count before they let go of the lock. Releasing a CRecordPin
 * leads to Unpin, which frees an unlinked record when the count reaches zero. The window entries
 * and engine windows are separate vectors that share only the mutex.
 */
#include "engine/records/RecordList.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Corv {

// The linked records by window handle (several records may share one: a window and its menus, a
// handle the system gave again), and the set of linked records, for a pointer that may name a
// freed record. Both change under the record lock, with the links.
struct CRecordList::Links {
    std::unordered_multimap<HWND, ControlRecord*> byHandle;
    std::unordered_set<const ControlRecord*> linked;

    void AddHandle(ControlRecord* record) {
        if (record->handle != nullptr) byHandle.emplace(record->handle, record);
    }
    // Other records may share the handle, so only the pair that holds this record is erased. A
    // record without a handle was never entered, and nothing is found for it.
    void RemoveHandle(const ControlRecord* record) {
        const auto [begin, end] = byHandle.equal_range(record->handle);
        for (auto it = begin; it != end; ++it)
            if (it->second == record) {
                byHandle.erase(it);
                return;
            }
    }
};

CRecordList::CRecordList(void (*freeRecord)(ControlRecord* record))
    : m_freeRecord(freeRecord), m_links(std::make_unique<Links>()) {}

// Defined here because the unique_ptr needs the complete Links type to destroy it. It frees no
// records, and pins must not outlive the list, since Release calls into it.
CRecordList::~CRecordList() = default;

CRecordPin& CRecordPin::operator=(CRecordPin&& other) noexcept {
    if (this != &other) {
        Release();
        m_record = other.m_record;
        m_list = other.m_list;
        other.m_record = nullptr;
    }
    return *this;
}

void CRecordPin::Release() {
    if (m_record == nullptr) return;
    ControlRecord* held = m_record;
    m_record = nullptr;
    m_list->Unpin(held);
}

CRecordPin CRecordList::PinLocked(ControlRecord* record) {
    std::atomic_ref<int32_t>(record->pins).fetch_add(1);
    return CRecordPin(record, this);
}

void CRecordList::Append(ControlRecord* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The indexes first: a failed growth throws before anything is linked.
    m_byId.push_back(record);
    try {
        m_links->linked.insert(record);
        m_links->AddHandle(record);
        // Last of the steps that can throw, so the handler below has no open-window entry to undo.
        if (record->type == kControlWindow) m_openWindows.push_back(record);  // the highest id
    } catch (...) {
        m_links->RemoveHandle(record);
        m_links->linked.erase(record);
        m_byId.pop_back();
        throw;
    }
    // The count equals the slot just filled: with three records appended before, the record sits
    // in slot 3 and gets id 3. The count never drops on unlinking, which keeps ids unique.
    record->id = m_count.load();
    record->next = nullptr;
    record->previous = m_tail;
    if (m_tail != nullptr)
        m_tail->next = record;
    else
        m_head = record;
    m_tail = record;
    m_count.fetch_add(1);
}

CRecordPin CRecordList::Pin(ControlRecord* record) {
    if (record == nullptr) return CRecordPin();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reads the record itself, so the caller must know its memory is still valid; PinIfListed
    // serves pointers without that guarantee.
    if (record->removed) return CRecordPin();
    return PinLocked(record);
}

CRecordPin CRecordList::PinIfListed(ControlRecord* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Looks up the pointer value alone and touches the record only after it proves to be linked.
    return m_links->linked.count(record) != 0 ? PinLocked(record) : CRecordPin();
}

CRecordPin CRecordList::FindByHandle(HWND handle, RecordTest test, const void* context) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ControlRecord* first = nullptr;
    const auto [begin, end] = m_links->byHandle.equal_range(handle);
    // The multimap does not yield equal handles in list order, so the lowest accepted id is
    // picked; ids rise along the list.
    for (auto it = begin; it != end; ++it) {
        ControlRecord* r = it->second;
        if ((first == nullptr || r->id < first->id) && test(*r, context)) first = r;
    }
    return first != nullptr ? PinLocked(first) : CRecordPin();
}

void CRecordList::Unpin(ControlRecord* record) {
    bool free = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pin count and the removed mark are judged together under the lock, so just one
        // caller sees the last pin go. The free function then runs with the lock released.
        free = std::atomic_ref<int32_t>(record->pins).fetch_sub(1) == 1 && record->removed;
    }
    if (free) m_freeRecord(record);
}

// Frees nothing itself: the record goes at a later Unpin, so the caller needs a pin across this
// step or must free the record another way.
void CRecordList::UnlinkLocked(ControlRecord* record) {
    if (record->previous != nullptr) record->previous->next = record->next;
    if (record->next != nullptr) record->next->previous = record->previous;
    if (m_head == record) m_head = record->next;
    if (m_tail == record) m_tail = record->previous;
    // The slot is emptied, not erased, because erasing would shift the later records away from
    // their ids.
    if (AtIdLocked(record->id) == record) m_byId[static_cast<size_t>(record->id)] = nullptr;
    m_links->RemoveHandle(record);
    m_links->linked.erase(record);
    // Must come before the removed mark, since SetWindowOpenLocked ignores removed records and
    // would leave the pointer in the open list.
    SetWindowOpenLocked(record, false);
    record->removed = 1;
}

// The index entry is found through the old handle, so it has to go before the field changes.
void CRecordList::SetHandleLocked(ControlRecord* record, HWND handle) {
    const bool linked = m_links->linked.count(record) != 0;
    if (linked) m_links->RemoveHandle(record);
    record->handle = handle;
    if (linked) m_links->AddHandle(record);
}

void CRecordList::SetWindowOpenLocked(ControlRecord* record, bool open) {
    if (record->type != kControlWindow || record->removed) return;
    // The binary search relies on ascending ids and also gives the insertion point: with 2, 5 and
    // 9 open, reopening 7 puts it before 9.
    const auto at = std::lower_bound(m_openWindows.begin(), m_openWindows.end(), record->id,
                                     [](const ControlRecord* r, int32_t id) { return r->id < id; });
    const bool listed = at != m_openWindows.end() && *at == record;
    if (open && !listed) m_openWindows.insert(at, record);
    if (!open && listed) m_openWindows.erase(at);
}

bool CRecordList::RemoveWindowEntries(HWND window) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index stays put after an erase because the next entry moves into its place. For entries
    // A, B, A (stay), A, removing A drops the first, skips B, records index 1 in the staying entry
    // and stops, so the last A remains.
    for (size_t i = 0; i < m_windowEntries.size();) {
        WindowEntry& entry = m_windowEntries[i];
        if (entry.window != window) {
            ++i;
            continue;
        }
        entry.index = static_cast<int32_t>(i);
        if (entry.stay) break;
        m_windowEntries.erase(m_windowEntries.begin() + static_cast<ptrdiff_t>(i));
    }
    return false;
}

void CRecordList::AddWindowEntry(const WindowEntry& entry) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowEntries.push_back(entry);
}

size_t CRecordList::WindowEntryCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windowEntries.size();
}

void CRecordList::AddWindow(CEngineWindow* window) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_windows.push_back(window);
    }
    m_windowCount.fetch_add(1);
}

// Only the list entry goes, not the window object; a window that is not listed is ignored.
void CRecordList::RemoveWindowLocked(CEngineWindow* window) {
    auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found != m_windows.end()) m_windows.erase(found);
}

CEngineWindow* CRecordList::FirstWindow() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windows.empty() ? nullptr : m_windows.front();
}

}  // namespace Corv
