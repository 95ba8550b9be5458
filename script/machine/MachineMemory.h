// The machine's own memory: every address the script machine handles (in registers, on its stack,
// in a built-in's argument) is a 32-bit value naming a region and an offset inside it. The regions
// are the program's global data (its variables and text constants), the main script thread's
// stack and one stack per running script thread. Every access goes through At(), which refuses any
// range that does not lie wholly inside one mapped region; address 0 is never valid.
#pragma once

#include <cstdint>
#include <cstring>

namespace Corv {

class MachineMemory {
public:
    static constexpr int kRegionShift = 24;
    static constexpr uint32_t kOffsetMask = (1u << kRegionShift) - 1;
    static constexpr int kGlobals = 1;
    static constexpr int kMainStack = 2;
    static constexpr int kFirstThreadStack = 3;  // slot n's stack is region kFirstThreadStack + n - 1
    static constexpr int kRegionCount = kFirstThreadStack + 20;

    static constexpr uint32_t Address(int region, uint32_t offset) {
        return (static_cast<uint32_t>(region) << kRegionShift) | offset;
    }

    // Maps (or, with null, unmaps) a region onto memory owned elsewhere.
    void Map(int region, uint8_t* base, uint32_t size) {
        regions[region] = {base, base != nullptr ? size : 0};
    }

    // The bytes [address, address + bytes) when they lie inside one region, else null.
    uint8_t* At(uint32_t address, uint32_t bytes) const {
        uint32_t region = address >> kRegionShift;
        if (region >= kRegionCount) return nullptr;
        const Region& r = regions[region];
        uint32_t offset = address & kOffsetMask;
        if (offset > r.size || r.size - offset < bytes) return nullptr;
        return r.base + offset;
    }

    // The number of bytes from `address` to the end of its region (0 when unmapped or outside).
    uint32_t Remaining(uint32_t address) const {
        uint32_t region = address >> kRegionShift;
        if (region >= kRegionCount) return 0;
        uint32_t offset = address & kOffsetMask;
        return offset < regions[region].size ? regions[region].size - offset : 0;
    }

private:
    struct Region {
        uint8_t* base = nullptr;
        uint32_t size = 0;
    };
    Region regions[kRegionCount];
};

inline uint32_t LoadCell(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
inline void StoreCell(uint8_t* at, uint32_t value) {
    std::memcpy(at, &value, 4);
}

}  // namespace Corv
