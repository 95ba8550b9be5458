// The named control groups of an engine window (button and radio groups, edit-box tab groups,
// slider groups), the group operations of buttons, a button's validation group (SetValidateGroup) and
// the engine's search for a group across its windows (FindControlGroup). Groups hang off the window and are
// never removed while it lives; they are read and changed under the engine's record lock. The operations over
// members copy the member list under the lock and then find each member's record (pinned) with the lock
// released, since they send messages to the controls.
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "core/TextHelpers.h"
#include "engine/records/NameCompare.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// A group of this kind answers a lookup of any kind and takes on the kind of the first caller that
// asks for it by name.
constexpr int32_t kAnyKind = 4;
// Group ids count down from here: with m_groupCounter at 2 the next group gets -10002. They are
// therefore never 0, which callers read as "no group".
constexpr int32_t kFirstGroupId = -10000;
constexpr int32_t kRadioStyle = 3;

// Without an engine the returned lock is empty and the caller runs unlocked. The mutex is not
// recursive, so a function that takes this lock must not be called while it is held.
std::unique_lock<std::mutex> GroupLock(CEngineCore* engine) {
    return engine != nullptr ? std::unique_lock<std::mutex>(engine->RecordLock())
                             : std::unique_lock<std::mutex>();
}

}  // namespace

// Finds or creates: the first group with this name and a fitting kind gives its id, otherwise a
// new group is appended. The same name under another kind makes a second group. The key counts
// only at creation; an existing group keeps its own. Answers 0 for a null name or when memory runs
// out.
int32_t CEngineWindow::GetGroupID(const char* name, int32_t kind, int32_t key) {
    if (name == nullptr) return 0;
    auto lock = GroupLock(m_engine);
    ControlGroup* last = nullptr;
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        last = g;
        if ((g->kind == kind || g->kind == kAnyKind) && NamesEqualNoCase(g->name, name)) {
            if (g->kind == kAnyKind) g->kind = kind;
            return g->firstId;
        }
    }
    auto* group = new (std::nothrow) ControlGroup{};
    if (group == nullptr) return 0;
    // INT_MIN stands for "no key", so a search for id 0 does not match groups made without one.
    group->secondId = key != 0 ? key : INT_MIN;
    group->firstId = kFirstGroupId - m_groupCounter;
    CopyTextN(name, group->name, sizeof group->name);
    group->kind = kind;
    group->next = nullptr;
    (last != nullptr ? last->next : m_groups) = group;
    ++m_groupCounter;
    return group->firstId;
}

// Answers the member count after the call, or 0 when no group has both this id and this kind. Only
// firstId is compared here, so the caller's own key does not work. A control already in the group
// is not added twice, and a failed allocation leaves the list and its count as they were.
int32_t CEngineWindow::AddToGroup(int32_t groupId, const ControlRecord* record, int32_t kind) {
    if (record == nullptr) return 0;
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        if (g->firstId != groupId || g->kind != kind) continue;
        for (const ControlGroupMember& m : g->members) {
            if (m.controlId == record->id) return static_cast<int32_t>(g->members.size());
        }
        try {
            const int32_t index = static_cast<int32_t>(g->members.size());
            // A new member's value starts as its position: the third control added gets value 2,
            // and the call answers 3. SetGroupMemberValue can change it later.
            g->members.push_back({record->id, index, index});
        } catch (const std::bad_alloc&) {
            return static_cast<int32_t>(g->members.size());
        }
        return static_cast<int32_t>(g->members.size());
    }
    return 0;
}

// Takes either id of a group. If a matching group lacks the control, the search goes on to later
// groups, since a key given by callers may belong to more than one.
bool CEngineWindow::SetGroupMemberValue(int32_t groupId, int32_t controlId, int32_t value) {
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        if (g->firstId != groupId && g->secondId != groupId) continue;
        for (ControlGroupMember& m : g->members) {
            if (m.controlId == controlId) {
                m.value = value;
                return true;
            }
        }
    }
    return false;
}

// ---- Finding groups ------------------------------------------------------------------------------

ControlGroup* CEngineWindow::FindGroupByID(int32_t key) {
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next)
        if (g->firstId == key || g->secondId == key) return g;
    return nullptr;
}

ControlGroup* CEngineWindow::FindGroup(const char* name) {
    if (name == nullptr || *name == 0) return nullptr;
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next)
        if (NamesEqualNoCase(g->name, name)) return g;
    return nullptr;
}

// Names can repeat across kinds; the group created first wins.
int32_t CEngineWindow::FindGroupID(const char* name) {
    ControlGroup* group = FindGroup(name);
    return group != nullptr ? group->firstId : 0;
}

namespace {

// The group's members, copied under the record lock.
std::vector<ControlGroupMember> MembersOf(CEngineCore* engine, const ControlGroup* group) {
    // An empty list for null lets callers pass a failed group lookup straight in.
    if (group == nullptr) return {};
    auto lock = GroupLock(engine);
    return group->members;
}

// The live button record of a member; empty for a missing record or another kind.
CRecordPin ButtonOf(CEngineCore* engine, const ControlGroupMember& member) {
    if (engine == nullptr) return CRecordPin();
    CRecordPin record = engine->FindControl(member.controlId);
    if (!record || record->type != kControlButton) return CRecordPin();
    return record;
}

}  // namespace

// The index is the order in which controls were added, from 0. The pin is empty for an index out
// of range and for a member that is not a button.
CRecordPin CEngineWindow::GetGroupButton(int32_t key, int32_t index) {
    const std::vector<ControlGroupMember> members = MembersOf(m_engine, FindGroupByID(key));
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return CRecordPin();
    return ButtonOf(m_engine, members[static_cast<size_t>(index)]);
}

CRecordPin CEngineWindow::GetGroupButtonByName(const char* name, int32_t index) {
    const std::vector<ControlGroupMember> members = MembersOf(m_engine, FindGroup(name));
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return CRecordPin();
    return ButtonOf(m_engine, members[static_cast<size_t>(index)]);
}

// ---- Group values --------------------------------------------------------------------------------

int32_t CEngineWindow::GetGroupCheckedValue(const ControlGroup* group) {
    bool anyButton = false;
    int32_t smallest = INT32_MAX;
    for (const ControlGroupMember& m : MembersOf(m_engine, group)) {
        CRecordPin button = ButtonOf(m_engine, m);
        if (!button) continue;
        if (button->ctl.checked) return m.value;
        anyButton = true;
        smallest = std::min(smallest, m.value);
    }
    // Nothing is checked. With values 0, 1, 2 the answer is -1, because 0 would name a real
    // button; with values 1, 2, 3 it is 0. A group without buttons also gives 0.
    return anyButton && smallest <= 0 ? -1 : 0;
}

// Visits every member even after a hit, so that one call without peek clears all the press events.
// If the buttons with values 0 and 2 were both pressed, the later member wins and value becomes 2.
// Without a press, value is left untouched.
bool CEngineWindow::GroupPressed(int32_t key, bool peek, int32_t* value) {
    ControlGroup* group = FindGroupByID(key);
    if (group == nullptr) return false;
    bool pressed = false;
    for (const ControlGroupMember& m : MembersOf(m_engine, group)) {
        CRecordPin button = ButtonOf(m_engine, m);
        if (!button) continue;
        if (button->button->pressedEvent) {
            pressed = true;
            {
                auto lock = GroupLock(m_engine);
                group->lastValue = m.value;
            }
            if (value != nullptr) *value = m.value;
        }
        if (!peek) button->button->pressedEvent = 0;
    }
    return pressed;
}

// Checks every button whose value matches and unchecks the rest, so a value that no button has
// clears the group and answers false.
bool CEngineWindow::SetGroupChecked(int32_t value, const ControlGroup* group) {
    bool matched = false;
    for (const ControlGroupMember& m : MembersOf(m_engine, group)) {
        CRecordPin button = ButtonOf(m_engine, m);
        if (!button) continue;
        const bool checked = m.value == value;
        matched |= checked;
        button->ctl.checked = checked ? 1 : 0;
        // Pending events are dropped so that GroupPressed does not report an earlier press after
        // the program has set the state.
        button->button->pressedEvent = 0;
        button->button->releaseEvent = 0;
        SendMessageW(button->handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        InvalidateRect(button->handle, nullptr, FALSE);
    }
    return matched;
}

void CEngineWindow::UncheckRadioSiblings(ControlRecord* record) {
    if (record == nullptr || m_engine == nullptr) return;
    CRecordPin radio = m_engine->PinRecord(record);
    if (!radio || !radio->IsLive() || radio->type != kControlButton || radio->ctl.style != kRadioStyle ||
        radio->ctl.groupId == 0)
        return;
    // Siblings are compared with this state: when the given radio is at 1, a sibling at 1 is
    // turned to 0, and one already at 0 is skipped without any message.
    const uint8_t state = radio->ctl.checked;
    for (const ControlGroupMember& m : MembersOf(m_engine, FindGroupByID(radio->ctl.groupId))) {
        if (m.controlId == radio->id) continue;
        CRecordPin other = ButtonOf(m_engine, m);
        if (!other || other->ctl.style != kRadioStyle || other->ctl.checked != state) continue;
        other->ctl.checked = state ? 0 : 1;
        other->button->pressedEvent = 0;
        // The flag can be passed as it is, since BST_UNCHECKED is 0 and BST_CHECKED is 1.
        SendMessageW(other->handle, BM_SETCHECK, other->ctl.checked, 0);
        SendMessageW(other->handle, BM_SETSTATE, other->ctl.checked, 0);
        InvalidateRect(other->handle, nullptr, FALSE);
    }
}

// ---- The record of a window handle ---------------------------------------------------------------

CRecordPin CEngineWindow::FindRecordByHwnd(HWND window, bool wantDeleted) {
    if (m_engine == nullptr || window == nullptr) return CRecordPin();
    auto* stored = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (stored == nullptr) return m_engine->FindControlByHwnd(window, wantDeleted);
    // Pinned only when the walk finds it: the user data of a foreign window is not a record.
    CRecordPin record = m_engine->Records().PinIfListed(stored);
    if (!record) return CRecordPin();
    if (wantDeleted ? record->IsDeleted() : record->IsLive()) return record;
    return CRecordPin();
}

// The longest validation-group name a button takes.
constexpr size_t kValidateGroupLimit = 200;

// The name must already belong to a group in some live engine window, so groups have to be created
// before buttons refer to them.
bool CEngineWindows::SetValidateGroup(ControlRecord* button, const char* name) {
    if (name == nullptr || *name == 0 || std::strlen(name) > kValidateGroupLimit) return false;
    CRecordPin pinned = PinRecord(button);
    if (!pinned || !pinned->IsLive() || pinned->type != kControlButton) return false;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(m_records.Mutex());
        m_records.ForEachLocked([&](const ControlRecord& r) {
            // Once the name is known, the remaining records return at once. Groups are walked
            // directly because FindGroup takes the record lock itself.
            if (known || !r.IsLive() || r.type != kControlWindow || r.id < 1 || r.win.engineWindow == nullptr)
                return;
            for (ControlGroup* g = r.win.engineWindow->Groups(); g != nullptr; g = g->next)
                if (NamesEqualNoCase(g->name, name)) known = true;
        });
    }
    if (!known) return false;
    std::strncpy(button->button->validationGroup, name, sizeof button->button->validationGroup - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    button->button->validationGroup[sizeof button->button->validationGroup - 1] = 0;
    return true;
}

// Can be called repeatedly to visit each window that has the group: start with *windowId at -1 and
// pass the result back. A value of 3 resumes at id 4; anything below -1 starts at 0. When nothing
// more is found, *windowId keeps its value.
ControlGroup* CEngineWindows::FindControlGroup(const char* name, int32_t* windowId) {
    if (name == nullptr || *name == 0 || windowId == nullptr) return nullptr;
    // Ids are positions in creation order: counting up visits the windows in list order.
    for (int32_t id = *windowId < -1 ? 0 : *windowId + 1, count = RecordCount(); id < count; ++id) {
        CRecordPin record = FindControl(id);
        if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) continue;
        if (ControlGroup* group = record->win.engineWindow->FindGroup(name)) {
            *windowId = id;
            return group;
        }
    }
    return nullptr;
}

}  // namespace Corv
