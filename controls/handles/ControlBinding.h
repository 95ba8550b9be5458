// ControlBinding: what every toolkit control handle (CButton, CEditBox, CSlider, CListBox,
// CComboBox) keeps of the engine control it names, and the steps they share: finding the record at
// attachment, registering the handle's delete callback, the validity checks and the removal of the
// control when the handle goes.
//
// Lifetime. A handle is unattached after construction, attached after a successful Attach, and
// stays attached until it is destroyed; removing its control (DeleteControl) leaves it attached to
// a deleted record, whose by-id operations then find nothing. When the control's window is
// destroyed (with its parent, say) the engine calls the handle's delete callback on the GUI thread,
// which deletes the handle, whoever made it: a handle passed to a window-side creator belongs to the
// engine from then on just as one the creator made, so it must live on the heap. Holders that may
// outlive a handle watch its live token. Only a handle marked keptByCaller stays: it forgets its
// engine and record and answers "not usable" until its maker frees it. A window closed by the
// toolkit (CWindow::CloseWindow) keeps its controls; every handle of them answers "not usable"
// from then on, the same one check (Usable) for every kind.
//
// Threads: the handle's operations run on the caller's thread; the delete callback on the GUI
// thread. The engine pointer is atomic for that reason. The record pointer is set at attachment
// and the record stays allocated (pinned) until the handle goes or attaches again, also after its
// control went: an operation that checked the handle and then reads its record never meets freed
// memory, whenever the GUI thread destroys the control in between. A handle freed by its maker
// while its window is destroyed stops the callback first (StopDeleteCallback), so the callback
// never runs on a freed handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/records/ControlIds.h"
#include "engine/records/RecordList.h"
#include "window/WindowLink.h"

namespace Corv {

class CWindow;
class CEngineCore;
struct ControlRecord;

inline constexpr int32_t kAnyControlType = -1;

class ControlBinding {
public:
    ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    // Steps 1 to 4 of attaching: stores id, parent and engine, finds the in-use, not deleted record
    // with 0-based id id - 1 (of the type, unless kAnyControlType), makes `owner` its owner handle
    // and registers the delete callback with `owner` as its data. False (engine cleared) without a
    // record.
    bool Find(int32_t id, CWindow* parent, CEngineCore* engine, int32_t type, void* owner,
              void (*deleteCallback)(void* owner));
    // The delete callback's step for a handle it does not free: the handle no longer counts as
    // attached nor usable. The engine pointer and the pinned record stay (the engine outlives every
    // handle): a caller on another thread that checked the handle just before still reaches the
    // engine, whose by-id operations fail for the control that went, and reads the record's memory,
    // which is freed once the handle goes.
    void Forget();
    bool Forgotten() const { return m_forgotten.load(); }
    // The destructor's first step, before any member goes: the delete callback is not called for
    // `owner` from now on, and a call of it under way on the GUI thread (the window destroyed at the
    // same time) has returned.
    void StopDeleteCallback(void* owner);
    // The destructor's step: the engine removes the control when this handle owns it.
    void DestroyControl(void* owner);

    CEngineCore* Engine() const { return m_engine.load(); }
    ControlRecord* Record() const { return m_record; }
    CWindow* Parent() const { return m_parent; }
    int32_t Id() const { return m_id; }
    RecordId RecordIdOf() const { return RecordId(m_id - 1); }
    ControlNumber Number() const { return ControlNumber(m_id); }
    int32_t WindowIndex() const { return m_windowIndex; }
    // Usable, and the engine still has the live record found at attachment (a deleted one too
    // when deletedAllowed).
    bool IsLive(bool deletedAllowed = false) const;
    // Engine and record set.
    bool HasRecord() const { return !Forgotten() && Engine() != nullptr && m_record != nullptr; }
    // The window the control lies in is still open (true without a parent window). A window
    // closed by the toolkit keeps its controls' records; they answer as no control from then on.
    bool WindowOpen() const { return m_window.IsOpen(); }
    // The guard of every handle operation: engine and record set, and the window open.
    bool Usable() const { return HasRecord() && WindowOpen(); }
    bool Attached() const { return !Forgotten() && Engine() != nullptr && m_id > 0; }
    // The control's user id (-1 without one), read under the record lock: the GUI thread clears
    // it when the control's window goes. 0 once the record is no longer in use.
    int32_t UserId() const;

    // Set by a maker that frees the handle itself, even after its control went with its window
    // (set before attaching); every other attached handle is freed by the engine's delete callback.
    bool keptByCaller = false;
    // Cleared when the handle is destroyed or forgets its control.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

private:
    int32_t m_id = 0;
    int32_t m_windowIndex = 0;
    CWindow* m_parent = nullptr;
    WindowLink m_window;  // the parent, asked whether it is still open
    std::atomic<CEngineCore*> m_engine{nullptr};
    std::atomic<bool> m_forgotten{false};
    ControlRecord* m_record = nullptr;
    CRecordPin m_pin;  // keeps the record's memory while the handle names it
};

// The delete callback's shared step for a handle of type Handle (which has Binding()): a handle
// nobody keeps is freed and the result is null; a kept one forgets its control and is returned,
// for the caller to clear what else it keeps of the control.
template <class Handle>
Handle* FreeOrForget(void* data) {
    auto* handle = static_cast<Handle*>(data);
    if (handle == nullptr) return nullptr;
    if (!handle->Binding().keptByCaller) {
        delete handle;
        return nullptr;
    }
    handle->Binding().Forget();
    return handle;
}

}  // namespace Corv
