// The named control groups of an engine window (button and radio groups, edit-box tab groups,
// slider groups). Groups hang off the window and are never removed; they are read and changed
// under the engine's record lock.
#include <climits>
#include <mutex>
#include <new>

#include "core/TextHelpers.h"
#include "engine/host/WinEngine.h"
#include "engine/records/NameCompare.h"
#include "engine/windows/EngineWindow.h"

namespace Corv {

namespace {

constexpr int32_t kAnyKind = 4;
// Ids count down from here: with the group counter at 3, the next group gets -10003, so 0 stays
// free to mean failure.
constexpr int32_t kFirstGroupId = -10000;

// Without an engine the returned lock holds no mutex, and the caller goes on unlocked.
std::unique_lock<std::mutex> GroupLock(CWinEngine* engine) {
    return engine != nullptr ? std::unique_lock<std::mutex>(engine->RecordLock())
                             : std::unique_lock<std::mutex>();
}

}  // namespace

// Finds a group by name and kind or appends a new one; key matters only on creation, so a group
// already there keeps its own. Returns 0 for a null name or failed allocation.
int32_t CEngineWindow::GetGroupID(const char* name, int32_t kind, int32_t key) {
    if (name == nullptr) return 0;
    auto lock = GroupLock(m_engine);
    ControlGroup* last = nullptr;
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        last = g;
        if ((g->kind == kind || g->kind == kAnyKind) && NamesEqualNoCase(g->name, name)) {
            // The first request to match an any-kind group fixes its kind; later requests for
            // another kind no longer match it.
            if (g->kind == kAnyKind) g->kind = kind;
            return g->firstId;
        }
    }
    auto* group = new (std::nothrow) ControlGroup{};
    if (group == nullptr) return 0;
    // INT_MIN marks a group without a key, so a lookup by key 0 in SetGroupMemberValue does not
    // hit it.
    group->secondId = key != 0 ? key : INT_MIN;
    group->firstId = kFirstGroupId - m_groupCounter;
    CopyTextN(name, group->name, sizeof group->name);
    group->kind = kind;
    group->next = nullptr;
    (last != nullptr ? last->next : m_groups) = group;
    ++m_groupCounter;
    return group->firstId;
}

int32_t CEngineWindow::AddToGroup(int32_t groupId, const ControlRecord* record, int32_t kind) {
    if (record == nullptr) return 0;
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        if (g->firstId != groupId || g->kind != kind) continue;
        for (const ControlGroupMember& m : g->members) {
            // Adding a member twice changes nothing and returns the current count.
            if (m.controlId == record->id) return static_cast<int32_t>(g->members.size());
        }
        try {
            const int32_t index = static_cast<int32_t>(g->members.size());
            // The index is taken before the push: the third member stores 2 twice, and the call
            // returns 3.
            g->members.push_back({record->id, index, index});
        } catch (const std::bad_alloc&) {
            return static_cast<int32_t>(g->members.size());
        }
        return static_cast<int32_t>(g->members.size());
    }
    return 0;
}

bool CEngineWindow::SetGroupMemberValue(int32_t groupId, int32_t controlId, int32_t value) {
    auto lock = GroupLock(m_engine);
    for (ControlGroup* g = m_groups; g != nullptr; g = g->next) {
        // Either id form matches, and the search goes on past a matching group that lacks the
        // control.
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

}  // namespace Corv
