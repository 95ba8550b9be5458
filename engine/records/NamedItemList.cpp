/*
 * Stores named styles as a singly linked list of heap groups and resolves request texts against
 * it. AddGroup builds a group and links it at the tail, and AddItem then fills its options. Both
 * Find forms take the mutex and leave the parsing to FindLocked, which marks the chosen items in
 * the group itself. The marks are therefore shared state that the next look-up of the same group
 * overwrites.
 */
#include "engine/records/NamedItemList.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/TextHelpers.h"
#include "engine/records/NameCompare.h"

namespace Corv {

namespace {

// The first `limit` bytes of text[0..length), cut on a character boundary.
std::string Cut(const char* text, size_t length, int limit) {
    char buffer[NamedGroup::kNameSize + 1];
    // The part usually ends at a colon rather than a NUL, so it is copied into a terminated string
    // first. The largest limit passed here is 99, which asks for 100 bytes and fits the 101-byte
    // buffer.
    const std::string part(text, length);
    CopyTextN(part.c_str(), buffer, limit + 1);
    return buffer;
}

bool GroupMatches(const NamedGroup& group, int32_t kind, const char* name) {
    if (group.kind != kind) return false;
    if (group.secondName[0] && NamesEqualNoCase(group.secondName, name)) return true;
    return group.name[0] && NamesEqualNoCase(group.name, name);
}

}  // namespace

// The group is completed before the lock is taken, so look-ups never meet one without its name or
// data. Until it is linked, the unique_ptr frees it on a failed copy.
NamedGroup* NamedItemList::AddGroup(int32_t kind, int32_t subKind, const char* name, const void* data,
                                    size_t length) {
    std::unique_ptr<NamedGroup> group(new (std::nothrow) NamedGroup);
    if (!group) return nullptr;
    try {
        if (data && length)
            group->data.assign(static_cast<const unsigned char*>(data),
                               static_cast<const unsigned char*>(data) + length);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    group->kind = kind;
    group->subKind = subKind;
    CopyTextN(name, group->name, kGroupNameLimit + 1);

    std::lock_guard<std::mutex> held(m_lock);
    // The list owns its groups from here (FreeGroups frees them).
    NamedGroup* linked = group.release();
    (m_tail ? m_tail->next : m_head) = linked;
    m_tail = linked;
    ++m_count;
    return linked;
}

// Takes no lock, so no look-up may run on the group meanwhile; push_back can move the items.
bool NamedItemList::AddItem(NamedGroup* group, int32_t key, const char* name, int64_t value) {
    if (!group) return false;
    NamedItem item;
    CopyTextN(name, item.name, NamedItem::kNameSize);
    item.key = key;
    item.value = value;
    try {
        group->items.push_back(item);
    } catch (const std::bad_alloc&) {
        return false;
    }
    group->itemCount = static_cast<int32_t>(group->items.size());
    return true;
}

NamedGroup* NamedItemList::Find(int32_t kind, const char* request) {
    if (!request || !*request) return nullptr;
    std::lock_guard<std::mutex> held(m_lock);
    return FindLocked(kind, request);
}

NamedGroup* NamedItemList::Find(int32_t kind, const char* request, int32_t* selectedKey) {
    *selectedKey = -1;
    if (!request || !*request) return nullptr;
    std::lock_guard<std::mutex> held(m_lock);
    NamedGroup* group = FindLocked(kind, request);
    if (!group) return nullptr;
    // Item order decides, not request order: with items Red (key 1) and Blue (key 2), the request
    // "Style:Blue:Red" yields 1.
    for (const NamedItem& item : group->items) {
        if (item.selected) {
            *selectedKey = item.key;
            break;
        }
    }
    return group;
}

NamedGroup* NamedItemList::FindLocked(int32_t kind, const char* request) {
    if (!m_head) return nullptr;

    const char* colon = std::strchr(request, ':');
    const size_t nameLength = colon ? static_cast<size_t>(colon - request) : std::strlen(request);
    const std::string name = Cut(request, nameLength, kRequestNameLimit);

    NamedGroup* group = m_head;
    while (group && !GroupMatches(*group, kind, name.c_str())) group = group->next;
    if (!group) return nullptr;

    // Clears what the previous look-up left, so a request without options ends with nothing
    // selected and no unmatched flag.
    group->unmatchedOption = 0;
    for (NamedItem& item : group->items) item.selected = 0;
    if (!colon) return group;

    // Assumes no match until one option names an item. One hit is enough: "Style:Big:Other" clears
    // the flag when only Big exists.
    group->unmatchedOption = 1;
    for (const char* option = colon + 1;;) {
        const char* end = std::strchr(option, ':');
        const size_t length = end ? static_cast<size_t>(end - option) : std::strlen(option);
        const std::string word = Cut(option, length, kOptionLimit);
        for (NamedItem& item : group->items) {
            if (NamesEqualNoCase(item.name, word.c_str())) {
                item.selected = 1;
                group->unmatchedOption = 0;
            }
        }
        if (!end) break;
        option = end + 1;
    }
    return group;
}

void NamedItemList::FreeGroups() {
    std::lock_guard<std::mutex> held(m_lock);
    while (m_head) {
        NamedGroup* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

}  // namespace Corv
