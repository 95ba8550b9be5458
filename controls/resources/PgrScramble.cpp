/*
 * Scrambles and restores the parts of a container with a keystream that depends only on region and
 * tweak. Blocks and item pieces are XORed, so one call serves both directions, while single
 * strings use addition modulo 255 and need a separate inverse. Each call builds its own Keystream,
 * so no state passes between calls.
 */
#include "controls/resources/PgrScramble.h"

#include "controls/resources/PgrFormat.h"

namespace Corv {

namespace {

constexpr uint32_t kKey = 0x7C3A91E5;

class Keystream {
public:
    Keystream(PgrRegion region, uint32_t tweak) {
        uint32_t s = kKey ^ (static_cast<uint32_t>(region) * 0x9E3779B9u) ^ (tweak * 0x85EBCA6Bu);
        s ^= s >> 16;  // spread nearby tweaks over the whole word
        s *= 0x7FEB352Du;
        s ^= s >> 15;
        s *= 0x846CA68Bu;
        s ^= s >> 16;
        m_state = s ? s : 0x6D2B79F5u;  // xorshift must not start at 0
    }
    uint32_t NextWord() {
        // Existing containers depend on these exact shifts and their order; a change here makes
        // them unreadable.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

private:
    uint32_t m_state;
};

}  // namespace

void PgrScrambleBlock(uint8_t* data, size_t length, PgrRegion region, uint32_t tweak) {
    if (!data) return;
    Keystream stream(region, tweak);
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint32_t word = stream.NextWord();
        data[i] ^= static_cast<uint8_t>(word);
        data[i + 1] ^= static_cast<uint8_t>(word >> 8);
        data[i + 2] ^= static_cast<uint8_t>(word >> 16);
        data[i + 3] ^= static_cast<uint8_t>(word >> 24);
    }
    // The 1 to 3 bytes left over take the low bytes of one more word: a length of 6 uses one full
    // word and two bytes of the next.
    const uint32_t last = stream.NextWord();
    for (int shift = 0; i < length; ++i, shift += 8) data[i] ^= static_cast<uint8_t>(last >> shift);
}

// Each piece starts its own keystream, so it can be restored without the ones before it. 5000
// bytes at offset 8192 become 4096 bytes with tweak 8192 and 904 with tweak 12288.
void PgrScrambleItem(uint8_t* data, size_t length, uint32_t dataOffset) {
    for (size_t start = 0; start < length; start += kPgrPieceSize) {
        const size_t piece = length - start < kPgrPieceSize ? length - start : kPgrPieceSize;
        PgrScrambleBlock(data + start, piece, PgrRegion::ItemPiece,
                         dataOffset + static_cast<uint32_t>(start));
    }
}

bool PgrScrambleString(const std::string& text, uint8_t variant, std::string& out) {
    if (text.size() > static_cast<size_t>(kPgrMaxString)) return false;
    variant &= 0x7F;
    Keystream stream(PgrRegion::String, variant);
    out.push_back(static_cast<char>(0x80 | variant));
    for (const char c : text) {
        const unsigned p = static_cast<uint8_t>(c);
        if (p == 0) break;  // a string ends at its first terminator
        const unsigned k = stream.NextWord() & 0xFF;
        // For p = 65 and k = 200, (64 + 200) % 255 + 1 stores 10; the inverse takes 10 - 1 - 200 =
        // -191, adds 255 and returns 65.
        out.push_back(static_cast<char>((p - 1 + k) % 255 + 1));
    }
    out.push_back('\0');
    return true;
}

bool PgrDescrambleString(const uint8_t* source, size_t available, char* out) {
    out[0] = '\0';
    if (!source || available < 1) return false;
    Keystream stream(PgrRegion::String, source[0] & 0x7Fu);
    for (size_t i = 1; i < available; ++i) {
        const unsigned c = source[i];
        const size_t length = i - 1;
        if (c == 0) {
            out[length] = '\0';
            return true;
        }
        // The terminator is tested first, so a text of exactly 511 characters still passes.
        if (length >= static_cast<size_t>(kPgrMaxString)) break;
        // Reducing k first keeps p at -254 or above, so a single addition of 255 is enough.
        const int k = static_cast<int>(stream.NextWord() & 0xFF) % 255;
        int p = static_cast<int>(c) - 1 - k;  // (c - 1 - k) mod 255, then back to 1..255
        if (p < 0) p += 255;
        out[length] = static_cast<char>(p + 1);
    }
    out[0] = '\0';
    return false;
}

}  // namespace Corv
