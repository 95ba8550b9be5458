// Packed positions and sizes: one 64-bit value with x (or the width) in the low 32 bits and y (or
// the height) in the high 32 bits, both signed. Window calls take and return them where a caller
// passes a point or a size as one value. A type of its own, so that an unrelated integer does not
// pass where a position or a size is meant: PackPair makes one, PackedLow and PackedHigh read it,
// and a default-made pair is (0, 0).
#pragma once

#include <cstdint>

namespace Corv {

struct PackedPair {
    uint64_t bits = 0;

    constexpr PackedPair() = default;
    constexpr explicit PackedPair(uint64_t value) : bits(value) {}
    friend constexpr bool operator==(PackedPair, PackedPair) = default;
};

constexpr PackedPair PackPair(int32_t low, int32_t high) {
    return PackedPair(static_cast<uint64_t>(static_cast<uint32_t>(low)) |
                      (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32));
}
constexpr int32_t PackedLow(PackedPair pair) {
    return static_cast<int32_t>(static_cast<uint32_t>(pair.bits & 0xFFFFFFFFu));
}
constexpr int32_t PackedHigh(PackedPair pair) {
    return static_cast<int32_t>(static_cast<uint32_t>(pair.bits >> 32));
}

// The "unset" coordinate of positions that are to stay unchanged and of stored points not yet set.
inline constexpr int32_t kUnsetCoordinate = INT32_MIN;

}  // namespace Corv
