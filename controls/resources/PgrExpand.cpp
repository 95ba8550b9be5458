#include "controls/resources/PgrExpand.h"

#include <cstring>
#include <new>

#include "controls/resources/PgrFormat.h"

namespace Corv {

namespace {

// Reads fields most significant bit first; a read past the end fails and reads nothing.
class BitReader {
public:
    BitReader(const uint8_t* data, uint32_t size) : m_data(data), m_bits(uint64_t{size} * 8) {}

    uint64_t Remaining() const { return m_bits - m_position; }

    bool Read(int width, uint32_t& value) {
        value = 0;
        if (static_cast<uint64_t>(width) > Remaining()) return false;
        int need = width;
        while (need > 0) {
            const int offset = static_cast<int>(m_position & 7);
            const int available = 8 - offset;
            const int take = available < need ? available : need;
            const uint32_t bits = (m_data[m_position >> 3] >> (available - take)) & ((1u << take) - 1);
            value = (value << take) | bits;
            need -= take;
            m_position += take;
        }
        return true;
    }

private:
    const uint8_t* m_data;
    uint64_t m_bits;
    uint64_t m_position = 0;
};

struct ExpandHeader {
    uint32_t codeWidth = 0;
    uint32_t symbolWidth = 0;
    uint32_t symbolCount = 0;
    uint32_t pairCount = 0;
    uint32_t outputSize = 0;
};

bool ReadHeader(BitReader& bits, ExpandHeader& header) {
    uint32_t spare = 0;
    if (!bits.Read(8, header.codeWidth) || !bits.Read(3, header.symbolWidth) ||
        !bits.Read(8, header.symbolCount) || !bits.Read(16, header.pairCount) ||
        !bits.Read(32, header.outputSize) || !bits.Read(8, spare)) {
        return false;
    }
    if (header.symbolWidth == 0) header.symbolWidth = 8;
    if (header.symbolCount == 0) header.symbolCount = 256;
    return header.codeWidth <= static_cast<uint32_t>(kPgrMaxCodeWidth) &&
           header.outputSize <= kPgrMaxExpandedSize;
}

// Expands every code depth first. A pair expanded once is copied from its first expansion in the
// output after that, so each later use costs one copy. The result equals that of repeated
// whole-list passes: whenever the output so far, the codes pending on the stack and the codes still
// to come add up to more than N, the list would have grown beyond N codes at some pass, and the data
// is refused (which also ends every cycle).
class Expander {
public:
    Expander(const ExpandHeader& header, const uint8_t* symbols, const uint32_t* pairs, uint8_t* out)
        : m_header(header),
          m_symbols(symbols),
          m_pairs(pairs),
          m_out(out),
          m_start(header.pairCount, kNotExpanded),
          m_length(header.pairCount, 0) {}

    bool ExpandCode(uint32_t code, uint64_t codesToCome) {
        m_stack.clear();
        m_stack.push_back(code);
        uint64_t pending = 1;  // codes on the stack (end marks aside)
        while (!m_stack.empty()) {
            const uint32_t entry = m_stack.back();
            m_stack.pop_back();
            if (entry & kEndMark) {  // every code of pair j is out
                const uint32_t j = entry & ~kEndMark;
                m_length[j] = m_produced - m_start[j];
                continue;
            }
            --pending;
            if (entry < m_header.symbolCount) {
                if (m_produced >= m_header.outputSize) return false;
                m_out[m_produced++] = m_symbols[entry];
                continue;
            }
            const uint32_t j = entry - m_header.symbolCount;
            if (j >= m_header.pairCount) return false;
            if (m_start[j] != kNotExpanded && m_length[j] != 0) {
                if (m_produced + uint64_t{m_length[j]} + pending + codesToCome > m_header.outputSize)
                    return false;
                std::memcpy(m_out + m_produced, m_out + m_start[j], m_length[j]);
                m_produced += m_length[j];
                continue;
            }
            m_start[j] = m_produced;
            m_stack.push_back(kEndMark | j);
            m_stack.push_back(m_pairs[2 * j + 1]);
            m_stack.push_back(m_pairs[2 * j]);
            pending += 2;
            if (m_produced + pending + codesToCome > m_header.outputSize) return false;
        }
        return true;
    }

    uint32_t Produced() const { return m_produced; }

private:
    static constexpr uint32_t kEndMark = 0x80000000u;  // codes are at most 20 bits wide
    static constexpr uint32_t kNotExpanded = 0xFFFFFFFFu;

    const ExpandHeader& m_header;
    const uint8_t* m_symbols;
    const uint32_t* m_pairs;
    uint8_t* m_out;
    uint32_t m_produced = 0;
    std::vector<uint32_t> m_start;   // where pair j's first expansion begins in the output
    std::vector<uint32_t> m_length;  // its length once it is complete (0 until then)
    std::vector<uint32_t> m_stack;
};

}  // namespace

std::unique_ptr<uint8_t[]> PgrExpand(const uint8_t* data, uint32_t storedSize, uint32_t* sizeOut) {
    if (sizeOut) *sizeOut = 0;
    if (!data) return nullptr;
    BitReader bits(data, storedSize);
    ExpandHeader header;
    if (!ReadHeader(bits, header)) return nullptr;

    // Every table must be there before anything is allocated for it.
    const int w = static_cast<int>(header.codeWidth);
    if (uint64_t{header.symbolCount} * header.symbolWidth + uint64_t{header.pairCount} * 2 * w + 32 >
        bits.Remaining()) {
        return nullptr;
    }
    uint8_t symbols[256];
    for (uint32_t i = 0; i < header.symbolCount; ++i) {
        uint32_t symbol = 0;
        bits.Read(static_cast<int>(header.symbolWidth), symbol);
        symbols[i] = static_cast<uint8_t>(symbol);
    }
    std::vector<uint32_t> pairs(size_t{header.pairCount} * 2);
    for (uint32_t& code : pairs) bits.Read(w, code);
    uint32_t codeCount = 0;
    bits.Read(32, codeCount);
    if (codeCount > header.outputSize || uint64_t{codeCount} * w > bits.Remaining()) return nullptr;

    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[size_t{header.outputSize} + 1]);
    if (!out) return nullptr;
    Expander expander(header, symbols, pairs.data(), out.get());
    for (uint32_t i = 0; i < codeCount; ++i) {
        uint32_t code = 0;
        bits.Read(w, code);
        if (!expander.ExpandCode(code, codeCount - i - 1)) return nullptr;
    }
    std::memset(out.get() + expander.Produced(), 0, header.outputSize - expander.Produced() + 1);
    if (sizeOut) *sizeOut = header.outputSize;
    return out;
}

}  // namespace Corv
