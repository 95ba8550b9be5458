// CRecordList: the engine's records in creation order, the pins that keep a found record's memory,
// the window-entry list and the engine window list. One list is a part of the engine (CEngineCore).
//
// Lock: one mutex (the record lock, Mutex()) guards the records' links, the window entries, the
// engine window list and the named control groups of every window; it is never held across a send
// or a handler call. The ...Locked steps expect the caller to hold it.
//
// A record found by a look-up comes back pinned (CRecordPin): its memory stays valid while the
// caller uses it, also when the GUI thread destroys the window meanwhile. A record unlinked by its
// window's destruction is freed, by the function the list was given, once its last pin goes.
//
// Records stay linked until their window is destroyed, and a window the user closed is only hidden:
// a long-running program keeps thousands of them. So next to the links the list keeps two indexes,
// changed wherever a record is linked and unlinked, and look-ups read them in constant time:
//   by id      ids are positions in creation order and never reused: the slot of an id holds the
//              one record that carries it until it is unlinked (a deleted record there means "no
//              record", whatever follows it);
//   by handle  the linked records with a window handle; a look-up takes the first one in list
//              order that it accepts, as a walk would.
// Only the look-ups by owner and by name, which run on no frequent path, still walk.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/records/ControlRecord.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
class CRecordList;

// Holds a record's memory alive while a thread uses it (see above). Empty when the look-up failed.
class CRecordPin {
public:
    CRecordPin() = default;
    CRecordPin(CRecordPin&& other) noexcept : m_record(other.m_record), m_list(other.m_list) {
        other.m_record = nullptr;
    }
    CRecordPin& operator=(CRecordPin&& other) noexcept;
    CRecordPin(const CRecordPin&) = delete;
    CRecordPin& operator=(const CRecordPin&) = delete;
    ~CRecordPin() { Release(); }

    ControlRecord* get() const { return m_record; }
    ControlRecord* operator->() const { return m_record; }
    ControlRecord& operator*() const { return *m_record; }
    explicit operator bool() const { return m_record != nullptr; }
    void Release();

private:
    friend class CRecordList;
    CRecordPin(ControlRecord* pinned, CRecordList* owner) : m_record(pinned), m_list(owner) {}

    ControlRecord* m_record = nullptr;
    CRecordList* m_list = nullptr;
};

// An entry of the window-entry list, keyed by window handle.
struct WindowEntry {
    HWND window;
    uint8_t stay;
    int32_t index;
};

class CRecordList {
public:
    // freeRecord frees a record the list unlinked once no pin holds it any more.
    explicit CRecordList(void (*freeRecord)(ControlRecord* record));
    ~CRecordList();
    CRecordList(const CRecordList&) = delete;
    CRecordList& operator=(const CRecordList&) = delete;

    std::mutex& Mutex() { return m_mutex; }
    int32_t Count() const { return m_count.load(); }

    // ---- Records ----
    // Links a complete record at the tail and gives it the next 0-based id. Look-ups never see a
    // half-built record: the caller fills it before this.
    void Append(ControlRecord* record);
    // The first record `match` accepts, pinned; walked under the lock.
    template <typename Match>
    CRecordPin FindFirst(Match match) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ControlRecord* r = m_head; r != nullptr; r = r->next)
            if (match(*r)) return PinLocked(r);
        return CRecordPin();
    }
    // The record that carries the id when `match` accepts it, pinned; empty for an id that no
    // linked record carries. Read under the lock, in constant time.
    template <typename Match>
    CRecordPin FindById(int32_t id, Match match) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (id < 0 || static_cast<size_t>(id) >= m_byId.size()) return CRecordPin();
        ControlRecord* r = m_byId[static_cast<size_t>(id)];
        if (r == nullptr || !match(*r)) return CRecordPin();
        return PinLocked(r);
    }
    // The first linked record in list order with the window handle that `test` accepts (given the
    // caller's context), pinned; read under the lock, in constant time.
    using RecordTest = bool (*)(const ControlRecord& record, const void* context);
    CRecordPin FindByHandle(HWND handle, RecordTest test, const void* context);
    // The same with the lock already held; not pinned (the caller holds the lock while it reads).
    ControlRecord* AtIdLocked(int32_t id) const {
        if (id < 0 || static_cast<size_t>(id) >= m_byId.size()) return nullptr;
        return m_byId[static_cast<size_t>(id)];
    }
    // The record `pick` names (it runs under the lock and may read records' links), pinned; empty
    // when it names none or a removed record.
    template <typename Pick>
    CRecordPin PinPicked(Pick pick) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ControlRecord* r = pick();
        if (r == nullptr || r->removed) return CRecordPin();
        return PinLocked(r);
    }
    // Every record `match` accepts, pinned, in list order; walked under the lock. The caller may
    // then call out (send, call handlers) with the lock released.
    template <typename Match>
    std::vector<CRecordPin> PinEach(Match match) {
        std::vector<CRecordPin> pinned;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ControlRecord* r = m_head; r != nullptr; r = r->next)
            if (match(*r)) pinned.push_back(PinLocked(r));
        return pinned;
    }
    // Pins a record the caller already has a pointer to; empty once the record was unlinked.
    CRecordPin Pin(ControlRecord* record);
    // Pins the record only when it is linked (a pointer that may name a freed record is fine).
    CRecordPin PinIfListed(ControlRecord* record);
    // Drops one pin; frees a record that was unlinked meanwhile at its last pin.
    void Unpin(ControlRecord* record);
    // Calls visit(record) for every record, under the lock.
    template <typename Visit>
    void ForEach(Visit visit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ForEachLocked(visit);
    }
    template <typename Visit>
    void ForEachLocked(Visit visit) {
        for (ControlRecord* r = m_head; r != nullptr; r = r->next) visit(*r);
    }
    // Unlinks a record (look-ups no longer find it) and marks it removed; lock held.
    void UnlinkLocked(ControlRecord* record);
    // Gives a linked record its window handle once the window exists (a record linked before its
    // window was made); lock held.
    void SetHandleLocked(ControlRecord* record, HWND handle);

    // ---- Open windows ----
    // The linked window records whose window the user has not closed, in list order. A closed
    // window gave its pixels back and is out of sight, but it stays linked, with its id, as long as
    // the program runs: walks that concern only windows on the screen go through these, so their
    // cost follows the open windows, not every window ever made. A window record is open from its
    // link to its unlink, except while the windows facet marks it closed.
    void SetWindowOpenLocked(ControlRecord* record, bool open);
    // Every open window record `match` accepts, pinned, in list order; walked under the lock.
    template <typename Match>
    std::vector<CRecordPin> PinOpenWindows(Match match) {
        std::vector<CRecordPin> pinned;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ControlRecord* r : m_openWindows)
            if (match(*r)) pinned.push_back(PinLocked(r));
        return pinned;
    }
    template <typename Visit>
    void ForEachOpenWindowLocked(Visit visit) {
        for (ControlRecord* r : m_openWindows) visit(*r);
    }

    // ---- Window entries ----
    // Drops the entries of the window from the front, up to the first one that stays (which keeps
    // its position in its index field and stays); false.
    bool RemoveWindowEntries(HWND window);
    void AddWindowEntry(const WindowEntry& entry);
    size_t WindowEntryCount();

    // ---- The engine window list ----
    // Appends a window (counted); under the lock.
    void AddWindow(CEngineWindow* window);
    // Takes a window out of the list; lock held.
    void RemoveWindowLocked(CEngineWindow* window);
    // The first window of the list (the status engine window once it exists).
    CEngineWindow* FirstWindow();
    template <typename Visit>
    void ForEachWindowLocked(Visit visit) {
        for (CEngineWindow* window : m_windows) visit(window);
    }

private:
    CRecordPin PinLocked(ControlRecord* record);

    void (*m_freeRecord)(ControlRecord* record);
    std::mutex m_mutex;
    ControlRecord* m_head = nullptr;
    ControlRecord* m_tail = nullptr;
    std::vector<ControlRecord*> m_byId;  // slot id: the linked record with that id, or null
    // The index by handle and the set of linked records (RecordList.cpp).
    struct Links;
    std::unique_ptr<Links> m_links;
    std::vector<ControlRecord*> m_openWindows;  // in id order
    std::atomic<int32_t> m_count{0};
    std::vector<WindowEntry> m_windowEntries;
    std::vector<CEngineWindow*> m_windows;  // in the order added; the records own the windows
    std::atomic<int32_t> m_windowCount{0};
};

}  // namespace Corv
