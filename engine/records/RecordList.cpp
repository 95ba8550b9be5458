#include "engine/records/RecordList.h"

#include <algorithm>

namespace Corv {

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
    m_byId.push_back(record);  // first: a failed growth throws before anything is linked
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
    if (record->removed) return CRecordPin();
    return PinLocked(record);
}

CRecordPin CRecordList::PinIfListed(ControlRecord* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ControlRecord* r = m_head;
    while (r != nullptr && r != record) r = r->next;
    return r != nullptr ? PinLocked(record) : CRecordPin();
}

void CRecordList::Unpin(ControlRecord* record) {
    bool free = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        free = std::atomic_ref<int32_t>(record->pins).fetch_sub(1) == 1 && record->removed;
    }
    if (free) m_freeRecord(record);
}

void CRecordList::UnlinkLocked(ControlRecord* record) {
    if (record->previous != nullptr) record->previous->next = record->next;
    if (record->next != nullptr) record->next->previous = record->previous;
    if (m_head == record) m_head = record->next;
    if (m_tail == record) m_tail = record->previous;
    if (AtIdLocked(record->id) == record) m_byId[static_cast<size_t>(record->id)] = nullptr;
    record->removed = 1;
}

bool CRecordList::RemoveWindowEntries(HWND window) {
    std::lock_guard<std::mutex> lock(m_mutex);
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

void CRecordList::RemoveWindowLocked(CEngineWindow* window) {
    auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found != m_windows.end()) m_windows.erase(found);
}

CEngineWindow* CRecordList::FirstWindow() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windows.empty() ? nullptr : m_windows.front();
}

}  // namespace Corv
