// NamedItemList: the engine's style registry. Each group is one style of a kind (button styles,
// slider styles ...) with a copy of the style's data block and a list of named options; a control
// picks a style and some of its options with a request text "Style:option:option".
//
// Groups are appended at the tail and never removed while the engine lives (FreeGroups empties the
// list when building the engine fails part-way). A look-up writes the found group's selected flags
// and unmatched-option flag, which describe the last look-up only; the list's mutex keeps appends
// and look-ups apart, and a caller reading the flags must not overlap another look-up of the group.
// A caller that may (a control rendered on its own thread while another renders) takes the
// selected option from the look-up itself, read under the mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Corv {

struct NamedItem {
    static constexpr int kNameSize = 50;  // 49 bytes and a NUL

    char name[kNameSize] = {};
    int32_t key = 0;
    uint8_t selected = 0;
    int64_t value = 0;
};

struct NamedGroup {
    static constexpr int kNameSize = 100;

    std::vector<NamedItem> items;
    int32_t kind = 0;  // the look-up key: 1 button styles, 2 slider styles
    int32_t subKind = 0;
    uint8_t unmatchedOption = 0;  // set by a look-up whose options named no item
    int32_t itemCount = 0;
    char name[kNameSize] = {};        // 98 bytes kept
    char secondName[kNameSize] = {};  // compared before the name; the registry leaves it empty
    std::vector<unsigned char> data;  // copy of the adder's style record
    NamedGroup* next = nullptr;
};

class NamedItemList {
public:
    static constexpr int kGroupNameLimit = 98;
    static constexpr int kRequestNameLimit = 99;
    static constexpr int kOptionLimit = 49;

    NamedItemList() = default;
    ~NamedItemList() { FreeGroups(); }
    NamedItemList(const NamedItemList&) = delete;
    NamedItemList& operator=(const NamedItemList&) = delete;

    void Init() { FreeGroups(); }

    // Appends a group with a copy of the name (cut to 98 bytes) and of the data; returns it, or null
    // when it cannot be allocated.
    NamedGroup* AddGroup(int32_t kind, int32_t subKind, const char* name, const void* data, size_t length);

    // Adds an item {name cut to 49 bytes, key, value}; false when the items cannot grow (the group
    // then keeps its items and count).
    static bool AddItem(NamedGroup* group, int32_t key, const char* name, int64_t value);

    // The group of the kind named by the request's name part (before the first ":"), without regard
    // to case; the options after it select the items they name. Null for no match or no request.
    NamedGroup* Find(int32_t kind, const char* request);
    // The same, with the key of the first item the options selected (-1 for none) read under the
    // look-up's lock: another thread's look-up may change the flags as soon as this one returns.
    NamedGroup* Find(int32_t kind, const char* request, int32_t* selectedKey);

    void FreeGroups();

    NamedGroup* Head() const { return m_head; }
    int32_t Count() const { return m_count; }

private:
    NamedGroup* FindLocked(int32_t kind, const char* request);

    std::mutex m_lock;
    NamedGroup* m_head = nullptr;
    NamedGroup* m_tail = nullptr;
    int32_t m_count = 0;
};

}  // namespace Corv
