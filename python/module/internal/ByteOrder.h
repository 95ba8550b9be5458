// Loading one array element of type T from memory that need not be aligned, in the machine's byte
// order or in the other one (a numpy array whose dtype is byte-swapped, as big-endian data read
// from files is).
#pragma once

#include <cstddef>
#include <cstring>

namespace Corv {

template <class T>
T LoadElement(const void* at, bool swapped) {
    T value;
    if (!swapped) {
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    const auto* from = static_cast<const unsigned char*>(at);
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = from[sizeof(T) - 1 - i];
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace Corv
