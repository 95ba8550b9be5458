/*
 * Files masks under the exact bits of their keys in 64 sets of four entries. Find hashes a key to
 * its set, then returns the mask held there or notes the key; Keep copies the caller's fresh mask
 * into the entry Find left pending. Past the unnoted look-ups, a key is noted at its first, filled
 * after its second and answered from its third, unless its entry gives way in between.
 */
#include "platform/gdiplus/raster/ShortLineMasks.h"

#include <array>
#include <cstring>
#include <vector>

namespace Corv::Platform {

namespace {

constexpr int kSetBits = 6;
constexpr int kWays = 4;
constexpr int kEntries = kWays << kSetBits;

// A key's bits, compared exactly (+0 and -0 are different keys: harmless, as only equal keys
// must share a mask).
using CKeyBits = std::array<uint64_t, 5>;

CKeyBits BitsOf(const CShortLineKey& key) {
    const double parts[5] = {key.dx, key.dy, key.fx, key.fy, key.half};
    CKeyBits bits;
    std::memcpy(bits.data(), parts, sizeof parts);
    return bits;
}

bool Same(const CKeyBits& a, const CKeyBits& b) {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (a[4] ^ b[4])) == 0;
}

int SetOf(const CKeyBits& bits) {
    uint64_t h = bits[0] * 0x9E3779B97F4A7C15u + bits[1] * 0xC2B2AE3D27D4EB4Fu +
                 bits[2] * 0x165667B19E3779F9u + bits[3] * 0xD6E8FEB86659FD93u +
                 bits[4] * 0xFF51AFD7ED558CCDu;
    // A multiply carries bits only upwards, so the high ones are folded down before the set, 0 to
    // 63, is read from the top six.
    h ^= h >> 31;
    h *= 0x94D049BB133111EBu;
    return static_cast<int>(h >> (64 - kSetBits));
}

}  // namespace

struct CShortLineMasks::CEntry {
    std::array<uint64_t, 5> key{};
    uint64_t used = 0;  // 0: never
    bool held = false;  // view and bytes hold the key's mask
    CShortLineMaskView view;
    std::vector<uint8_t> bytes;  // the spans, then the masks
};

CShortLineMasks::CShortLineMasks() = default;
CShortLineMasks::~CShortLineMasks() = default;

const CShortLineMaskView* CShortLineMasks::Find(const CShortLineKey& key, bool* keep) {
    *keep = false;
    m_pending = nullptr;
    // The first 16 calls stop here, so a noted entry's `used` is at least 17 and never the 0 of an
    // unused one.
    if (m_clock++ < kUnnoted) return nullptr;
    if (!m_entries) m_entries = std::make_unique<CEntry[]>(kEntries);
    const CKeyBits bits = BitsOf(key);
    CEntry* set = &m_entries[SetOf(bits) * kWays];
    CEntry* oldest = set;
    for (CEntry* e = set; e < set + kWays; ++e) {
        if (e->used != 0 && Same(e->key, bits)) {
            e->used = m_clock;
            if (e->held) return &e->view;
            m_pending = e;
            *keep = true;
            return nullptr;
        }
        // Unused entries hold 0 and so give way before any noted key.
        if (e->used < oldest->used) oldest = e;
    }
    oldest->key = bits;
    oldest->used = m_clock;
    oldest->held = false;
    return nullptr;
}

void CShortLineMasks::Keep(const CShortLineMaskView& mask) {
    CEntry* e = m_pending;
    if (e == nullptr) return;
    m_pending = nullptr;
    const size_t spans = 2 * static_cast<size_t>(mask.rows), size = static_cast<size_t>(mask.size);
    e->bytes.resize(spans + size);
    if (spans > 0) std::memcpy(e->bytes.data(), mask.spans, spans);
    if (size > 0) std::memcpy(e->bytes.data() + spans, mask.masks, size);
    e->view = mask;
    // The copied view still points at the caller's arrays, a local mask in StrokeShortRound, so
    // both pointers move to the entry's own bytes.
    e->view.spans = e->bytes.data();
    e->view.masks = e->bytes.data() + spans;
    e->held = true;
}

int CShortLineMasks::KeptCount() const {
    int count = 0;
    for (int i = 0; m_entries && i < kEntries; ++i) count += m_entries[i].held;
    return count;
}

size_t CShortLineMasks::KeptBytes() const {
    if (!m_entries) return 0;
    size_t bytes = sizeof(CEntry) * kEntries;
    // Capacity, since an entry given to another key still owns its old buffer.
    for (int i = 0; i < kEntries; ++i) bytes += m_entries[i].bytes.capacity();
    return bytes;
}

}  // namespace Corv::Platform
