// The writing side of the pair-expansion form (PgrExpand.h). Used by the resource packer at build
// time and by tests that make containers; the toolkit itself only expands.
//
// The compressor replaces frequent adjacent code pairs by new codes in rounds: each round counts
// every adjacent pair, gives a new code to the pairs seen at least kMinUses times that cannot overlap
// one another, and rewrites the sequence left to right. It stops when a round finds nothing worth a
// code. Pairs that no code or pair refers to in the end are
// dropped and the codes renumbered.
#include <algorithm>
#include <cstring>
#include <utility>

#include "controls/resources/PgrExpand.h"
#include "controls/resources/PgrFormat.h"

namespace Corv {

namespace {

constexpr uint32_t kMinUses = 4;  // a pair costs two codes in the table: it must save more

uint64_t PairKey(uint32_t first, uint32_t second) {
    return (uint64_t{first} << 32) | second;
}

// Open addressing from pair keys to a value; the table never fills beyond half.
class PairTable {
public:
    explicit PairTable(size_t expected) {
        size_t capacity = 16;
        while (capacity < expected * 2) capacity <<= 1;
        m_keys.assign(capacity, kEmpty);
        m_values.assign(capacity, 0);
        m_mask = capacity - 1;
    }
    uint32_t& At(uint64_t key) {
        size_t slot = Slot(key);
        while (m_keys[slot] != kEmpty && m_keys[slot] != key) slot = (slot + 1) & m_mask;
        m_keys[slot] = key;
        return m_values[slot];
    }
    const uint32_t* Find(uint64_t key) const {
        size_t slot = Slot(key);
        while (m_keys[slot] != kEmpty) {
            if (m_keys[slot] == key) return &m_values[slot];
            slot = (slot + 1) & m_mask;
        }
        return nullptr;
    }
    template <typename F>
    void ForEach(F visit) const {
        for (size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] != kEmpty) visit(m_keys[i], m_values[i]);
        }
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};  // codes stay far below 2^32 - 1
    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & m_mask;
    }
    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_values;
    size_t m_mask = 0;
};

struct Grammar {
    std::vector<uint8_t> symbols;  // code i < S stands for symbols[i]
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint32_t> codes;
};

// One round; false when it replaced nothing.
bool ReplaceRound(Grammar& g) {
    const uint32_t symbolCount = static_cast<uint32_t>(g.symbols.size());
    const size_t budget = kPgrMaxPairs - g.pairs.size();
    if (budget == 0 || g.codes.size() < 2) return false;
    PairTable counts(g.codes.size());
    for (size_t i = 0; i + 1 < g.codes.size(); ++i) ++counts.At(PairKey(g.codes[i], g.codes[i + 1]));
    std::vector<std::pair<uint32_t, uint64_t>> candidates;
    counts.ForEach([&](uint64_t key, uint32_t count) {
        if (count >= kMinUses) candidates.emplace_back(count, key);
    });
    if (candidates.empty()) return false;
    std::sort(candidates.begin(), candidates.end(), std::greater<>());

    // Most frequent first; a pair is taken only when no pair taken before can overlap it (its first
    // code ends no taken pair, its second code starts none), so the counts hold after the rewrite.
    PairTable newCodes(candidates.size());
    PairTable ends(candidates.size()), starts(candidates.size());
    size_t taken = 0;
    for (const auto& [count, key] : candidates) {
        if (taken == budget) break;
        const uint32_t first = static_cast<uint32_t>(key >> 32), second = static_cast<uint32_t>(key);
        if (ends.Find(first) || starts.Find(second)) continue;
        starts.At(first) = 1;
        ends.At(second) = 1;
        newCodes.At(key) = symbolCount + static_cast<uint32_t>(g.pairs.size());
        g.pairs.emplace_back(first, second);
        ++taken;
    }
    std::vector<uint32_t> rewritten;
    rewritten.reserve(g.codes.size());
    bool replaced = false;
    for (size_t i = 0; i < g.codes.size();) {
        if (i + 1 < g.codes.size()) {
            if (const uint32_t* code = newCodes.Find(PairKey(g.codes[i], g.codes[i + 1]))) {
                rewritten.push_back(*code);
                replaced = true;
                i += 2;
                continue;
            }
        }
        rewritten.push_back(g.codes[i++]);
    }
    g.codes.swap(rewritten);
    return replaced;
}

// Drops pairs nothing refers to (a dropped pair releases its two codes) and renumbers the rest.
void DropUnusedPairs(Grammar& g) {
    const uint32_t s = static_cast<uint32_t>(g.symbols.size());
    const size_t p = g.pairs.size();
    std::vector<uint32_t> uses(p, 0);
    for (const uint32_t c : g.codes) {
        if (c >= s) ++uses[c - s];
    }
    for (const auto& [first, second] : g.pairs) {
        if (first >= s) ++uses[first - s];
        if (second >= s) ++uses[second - s];
    }
    std::vector<bool> dropped(p, false);
    std::vector<size_t> work;
    for (size_t j = 0; j < p; ++j) {
        if (uses[j] == 0) work.push_back(j);
    }
    while (!work.empty()) {
        const size_t j = work.back();
        work.pop_back();
        dropped[j] = true;
        for (const uint32_t c : {g.pairs[j].first, g.pairs[j].second}) {
            if (c >= s && --uses[c - s] == 0) work.push_back(c - s);
        }
    }
    std::vector<uint32_t> renumber(p, 0);
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (size_t j = 0; j < p; ++j) {
        if (dropped[j]) continue;
        renumber[j] = s + static_cast<uint32_t>(kept.size());
        kept.push_back(g.pairs[j]);
    }
    auto map = [&](uint32_t c) { return c < s ? c : renumber[c - s]; };
    for (auto& [first, second] : kept) first = map(first), second = map(second);
    for (uint32_t& c : g.codes) c = map(c);
    g.pairs.swap(kept);
}

int BitWidth(uint32_t value) {
    int width = 1;
    while (width < 32 && (value >> width) != 0) ++width;
    return width;
}

class BitWriter {
public:
    void Write(uint32_t value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (m_used == 0) m_bytes.push_back(0);
            if ((value >> bit) & 1) m_bytes.back() |= static_cast<uint8_t>(0x80 >> m_used);
            m_used = (m_used + 1) & 7;
        }
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 0;  // bits used in the last byte
};

}  // namespace

std::vector<uint8_t> PgrCompress(const uint8_t* data, size_t size) {
    if (size > kPgrMaxExpandedSize || (!data && size)) return {};
    Grammar g;
    uint32_t codeOf[256] = {};
    bool present[256] = {};
    for (size_t i = 0; i < size; ++i) present[data[i]] = true;
    for (int b = 0; b < 256; ++b) {
        if (!present[b]) continue;
        codeOf[b] = static_cast<uint32_t>(g.symbols.size());
        g.symbols.push_back(static_cast<uint8_t>(b));
    }
    if (g.symbols.empty()) g.symbols.push_back(0);
    g.codes.resize(size);
    for (size_t i = 0; i < size; ++i) g.codes[i] = codeOf[data[i]];
    while (ReplaceRound(g)) {
    }
    DropUnusedPairs(g);

    const uint32_t s = static_cast<uint32_t>(g.symbols.size());
    const uint32_t p = static_cast<uint32_t>(g.pairs.size());
    const int codeWidth = BitWidth(s + p - 1);
    const int symbolWidth = BitWidth(g.symbols.back());
    BitWriter out;
    out.Write(static_cast<uint32_t>(codeWidth), 8);
    out.Write(symbolWidth == 8 ? 0 : static_cast<uint32_t>(symbolWidth), 3);
    out.Write(s == 256 ? 0 : s, 8);
    out.Write(p, 16);
    out.Write(static_cast<uint32_t>(size), 32);
    out.Write(0, 8);
    for (const uint8_t symbol : g.symbols) out.Write(symbol, symbolWidth);
    for (const auto& [first, second] : g.pairs) {
        out.Write(first, codeWidth);
        out.Write(second, codeWidth);
    }
    out.Write(static_cast<uint32_t>(g.codes.size()), 32);
    for (const uint32_t c : g.codes) out.Write(c, codeWidth);
    return out.Take();
}

}  // namespace Corv
