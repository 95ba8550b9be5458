// Packed positions and sizes: one 64-bit value with x (or the width) in the low 32 bits and y (or
// the height) in the high 32 bits, both signed. Window calls take and return them where a caller
// passes a point or a size as one value.
#pragma once

#include <cstdint>

namespace Corv {

using PackedPair = uint64_t;

constexpr PackedPair PackPair(int32_t low, int32_t high) {
    return static_cast<PackedPair>(static_cast<uint32_t>(low)) |
           (static_cast<PackedPair>(static_cast<uint32_t>(high)) << 32);
}
constexpr int32_t PackedLow(PackedPair pair) {
    return static_cast<int32_t>(static_cast<uint32_t>(pair & 0xFFFFFFFFu));
}
constexpr int32_t PackedHigh(PackedPair pair) {
    return static_cast<int32_t>(static_cast<uint32_t>(pair >> 32));
}

// The "unset" coordinate of positions that are to stay unchanged and of stored points not yet set.
inline constexpr int32_t kUnsetCoordinate = INT32_MIN;

}  // namespace Corv
