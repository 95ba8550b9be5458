// The node, chain and table machinery shared by the two keyword families (the keyword options and
// the line-label keywords). A node carries one keyword id and one value stored in its own value
// area; `+` links nodes into a chain; a table flattens a chain into one value pointer per id.
//
// Nodes are normally temporaries of the caller's expression, so the table holds pointers into them
// and is valid only during the call. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace Corv {

template <int SlotCount, size_t ValueSize>
class CKeywordNode {
public:
    static constexpr int kSlotCount = SlotCount;

    // The empty node: id -1, no value, no links.
    constexpr CKeywordNode() noexcept = default;
    // Every copy re-points its value pointer at its own value area: readers reach the value only
    // through that pointer.
    CKeywordNode(const CKeywordNode& source) noexcept { Copy(*this, source); }
    CKeywordNode& operator=(const CKeywordNode& source) noexcept {
        if (this != &source) Copy(*this, source);
        return *this;
    }

    // Sets the id, clears the links, points the value pointer at the node's own area and lets the
    // setter write the value (the setter is called once and not kept).
    template <class Setter>
    static CKeywordNode& Init(CKeywordNode& node, int id, Setter&& setter) {
        node.m_id = id;
        node.m_next = nullptr;
        node.m_last = nullptr;
        node.m_valuePtr = node.m_value;
        setter(node);
        return node;
    }

    // Empties the node; the value area is left as it was.
    static CKeywordNode& Clear(CKeywordNode& node) noexcept {
        node.m_id = -1;
        node.m_valuePtr = nullptr;
        node.m_next = nullptr;
        node.m_last = nullptr;
        return node;
    }

    static void Copy(CKeywordNode& target, const CKeywordNode& source) noexcept {
        for (size_t i = 0; i < ValueSize; ++i) target.m_value[i] = source.m_value[i];
        target.m_id = source.m_id;
        target.m_valuePtr = source.m_valuePtr ? target.m_value : nullptr;
        target.m_next = source.m_next;
        target.m_last = source.m_last;
    }

    // Appends node (and whatever chain hangs behind it) to the chain that starts at this head and
    // returns the head, so `a + b + c` chains a, b, c. The head's last moves to the end of the
    // appended chain, so a nested chain `a + (b + c) + d` keeps all four nodes.
    CKeywordNode& operator+(CKeywordNode& node) noexcept {
        if (&node == this) return *this;  // would link the head to itself
        CKeywordNode* tail = m_last ? m_last : this;
        tail->m_next = &node;
        CKeywordNode* end = &node;
        while (end->m_next && end->m_next != this) end = end->m_next;
        m_last = end;
        return *this;
    }
    CKeywordNode& operator+(CKeywordNode&& node) noexcept { return *this + node; }

    // Writes a value of kind T at the start of the value area (used by the value setters).
    template <class T>
    void Store(const T& value) noexcept {
        static_assert(sizeof(T) <= ValueSize && alignof(T) <= 8);
        static_assert(std::is_trivially_copyable_v<T>);
        ::new (static_cast<void*>(m_value)) T(value);
    }

    int Id() const noexcept { return m_id; }
    const void* Value() const noexcept { return m_valuePtr; }
    const CKeywordNode* Next() const noexcept { return m_next; }
    const CKeywordNode* Last() const noexcept { return m_last; }
    bool IsEmpty() const noexcept { return m_valuePtr == nullptr; }

    // Links of a node inside a fixed list (see ckwList); not for general use.
    void SetLinks(CKeywordNode* next, CKeywordNode* last) noexcept {
        m_next = next;
        m_last = last;
    }
    CKeywordNode* MutableNext() const noexcept { return m_next; }
    CKeywordNode* MutableLast() const noexcept { return m_last; }

private:
    alignas(8) unsigned char m_value[ValueSize] = {};
    int32_t m_id = -1;
    void* m_valuePtr = nullptr;
    CKeywordNode* m_next = nullptr;
    CKeywordNode* m_last = nullptr;
};

// One value pointer per keyword id: null when the chain had no node of that id, else the value
// of the last such node. Only the slots a chain set are written: a bit per id says which hold a
// value, so making and filling a table costs a few words however many ids it has (tables are made
// on every drawing call).
template <class Node>
class CKeywordTable {
public:
    static constexpr int kSlotCount = Node::kSlotCount;

    // Flattens the chain starting at head (which may be null). Nodes without a value or with an
    // id outside the table are skipped; a later node overwrites an earlier one of the same id.
    static void Fill(const Node* head, CKeywordTable& out) noexcept {
        for (auto& word : out.m_present) word = 0;
        for (const Node* node = head; node; node = node->Next()) {
            const int id = node->Id();
            if (!node->Value() || id < 0 || id >= kSlotCount) continue;
            out.m_slots[id] = node->Value();
            out.m_present[id / 64] |= Bit(id);
        }
    }
    static void Fill(const Node& head, CKeywordTable& out) noexcept { Fill(&head, out); }

    const void* operator[](int id) const noexcept {
        return id >= 0 && id < kSlotCount && (m_present[id / 64] & Bit(id)) != 0 ? m_slots[id] : nullptr;
    }
    bool Has(int id) const noexcept { return (*this)[id] != nullptr; }
    // Whether no slot holds a value (a chain without options).
    bool Empty() const noexcept {
        for (uint64_t word : m_present)
            if (word != 0) return false;
        return true;
    }
    // Forgets the slot's value, as if no node had given it.
    void Remove(int id) noexcept {
        if (id >= 0 && id < kSlotCount) m_present[id / 64] &= ~Bit(id);
    }
    // The slot read as its id's value kind; null when absent.
    template <class T>
    const T* Get(int id) const noexcept {
        return static_cast<const T*>((*this)[id]);
    }

private:
    static constexpr uint64_t Bit(int id) noexcept { return uint64_t{1} << (id % 64); }

    uint64_t m_present[(kSlotCount + 63) / 64] = {};
    // Slot id holds a value only while its bit is set; the others are never read.
    const void* m_slots[kSlotCount];
};

// Copies node into the first free place of a fixed node array and appends it to the chain of
// element 0. An empty node is not added; a full array ignores the node. Returns whether it was
// added.
template <class Node, size_t N>
bool AppendKeyword(Node (&nodes)[N], const Node& node) noexcept {
    if (node.IsEmpty()) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!nodes[i].IsEmpty()) continue;
        nodes[i] = node;
        nodes[i].SetLinks(nullptr, nullptr);
        if (i > 0) nodes[0] + nodes[i];
        return true;
    }
    return false;
}

}  // namespace Corv
