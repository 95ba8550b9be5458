// The keyword options: `ckw` nodes joined with `+`, flattened by the callee into the 274-slot
// `kwTable`. The ids and the constructors that build nodes are in KeywordIds.h and
// KeywordConstructors.h.
//
// Typical use: a toolkit call takes `const ckw& options = kwNone`; the caller writes
// `kw::Title("Main") + kw::Hidden(true)`; the callee runs `kwTable::Fill(options, table)` and reads
// the slots it knows. Code that gathers options at run time uses `ckwList<N>` instead of
// temporaries.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "options/KeywordIds.h"
#include "options/KeywordNode.h"

namespace Corv {

class COptionText;

namespace kwType {

inline constexpr int kKeywordSlots = 274;
// As large as the largest value kind (the pen colour); checked against the kinds in
// KeywordValues.h.
inline constexpr size_t kKeywordValueSize = 56;

using ckw = CKeywordNode<kKeywordSlots, kKeywordValueSize>;

class kwTable : public CKeywordTable<ckw> {
public:
    using CKeywordTable::Get;
    using CKeywordTable::Has;
    using CKeywordTable::operator[];
    const void* operator[](kwId id) const noexcept { return (*this)[static_cast<int>(id)]; }
    bool Has(kwId id) const noexcept { return Has(static_cast<int>(id)); }
    template <class T>
    const T* Get(kwId id) const noexcept {
        return Get<T>(static_cast<int>(id));
    }

    // Translators from the table to the engine's option text: each appends the words of the
    // keywords it knows, in its fixed order, to out.
    void ButtonOptions(COptionText& out) const;
    void InputBoxOptions(COptionText& out) const;
    void SliderOptions(COptionText& out) const;
    void WindowOptions(COptionText& out) const;

    // The set-centre placement of text output (ids 253 by name, 251 by value), names looked up
    // in JustificationNames.
    int32_t PlacementFromName(int32_t defaultValue, bool defaultFirst) const;
};

}  // namespace kwType

using kwType::ckw;
using kwType::kwTable;

// The shared empty node: the default of every options parameter. Constant-initialised, so it is
// usable by other load-time objects whatever their order.
extern const ckw kwNone;

// A fixed-capacity list of nodes that also forms one chain from node 0; passed to a callee as its
// node 0 (kwNone while empty). Nodes beyond the capacity are dropped. Holds single nodes (not chain
// heads). Only nodes 0 .. count-1 are constructed: lists are made on every module call, and most
// calls add few nodes or none.
template <int N>
class ckwList {
public:
    ckwList() noexcept {}
    ckwList(const ckwList& source) noexcept { CopyFrom(source); }
    ckwList& operator=(const ckwList& source) noexcept {
        if (this != &source) CopyFrom(source);
        return *this;
    }

    ckwList& Add(const ckw& node) noexcept {
        if (count >= N) return *this;
        ckw& slot = *::new (static_cast<void*>(&nodes[count])) ckw(node);
        ckw::Init(slot, node.Id(), [](ckw&) {});  // points the value at the slot's own area
        slot.SetLinks(node.MutableNext(), node.MutableLast());
        if (count > 0) nodes[0] + slot;
        ++count;
        return *this;
    }

    const ckw& Head() const noexcept { return count > 0 ? nodes[0] : kwNone; }
    operator const ckw&() const noexcept { return Head(); }

    int32_t count = 0;
    // Nodes 0 .. count-1 (the others are raw storage; ckw is trivially destructible).
    union {
        ckw nodes[N];
    };

private:
    static_assert(std::is_trivially_destructible_v<ckw>);

    // Links that point into the source list (at or after the node's own position) are re-pointed
    // at the same position in this list; other links are kept.
    void CopyFrom(const ckwList& source) noexcept {
        count = source.count;
        for (int i = 0; i < count; ++i) {
            ::new (static_cast<void*>(&nodes[i])) ckw(source.nodes[i]);
            nodes[i].SetLinks(Repoint(source, i, source.nodes[i].MutableNext()),
                              Repoint(source, i, source.nodes[i].MutableLast()));
        }
    }
    ckw* Repoint(const ckwList& source, int from, ckw* link) noexcept {
        for (int j = from; j < source.count; ++j)
            if (link == &source.nodes[j]) return &nodes[j];
        return link;
    }
};

// Appends a copy of node to a fixed array of 10 nodes (linked from element 0); an eleventh node
// is ignored.
inline bool AppendKeyword10(ckw (&nodes)[10], const ckw& node) noexcept {
    return AppendKeyword(nodes, node);
}

}  // namespace Corv
