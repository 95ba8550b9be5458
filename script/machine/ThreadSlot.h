// One script thread's complete state: its register banks with the register windows of its calls,
// its stack pointer, frame pointer, return-value register and condition flag. Slot 0 is the main
// script; slots 1 to 20 hold threads started with callThr.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corv {

struct ThreadSlot {
    static constexpr int kBankSize = 1000;  // registers a routine's window may start at
    // An operand names up to 0x3FFF registers above its window's base; the bank is long enough
    // that no operand reaches past it while the base stays below kBankSize.
    static constexpr int kBankLength = kBankSize + 0x4000;
    static constexpr int kMaxDepth = 1000;
    static constexpr uint32_t kMainStackSize = 102400;
    static constexpr uint32_t kThreadStackSize = 40960;
    static constexpr uint32_t kThreadBlockSize = 41060;

    // Zeroes every register and sizes the banks (allocated once per slot).
    void Reset() {
        data.assign(kBankLength, 0);
        address.assign(kBankLength, 0);
        dataBase = addressBase = 0;
        lastData = lastAddress = -1;
        lastKind = 0;
        depth = 0;
        pc = 0;
        SP = BP = RS = 0;
        flag = 0;
    }

    // The register windows' starts in their banks, and the last data and address registers named
    // (bank indices, -1: none); a call's windows start after the last registers.
    int dataBase = 0;
    int addressBase = 0;
    int lastData = -1;
    int lastAddress = -1;
    // The bank (1 data, 2 address, 0 none) of the register named first by the most recent
    // instruction whose first operand was a register.
    int lastKind = 0;
    int depth = 0;
    bool inUse = false;
    uint32_t stackLow = 0;   // the lowest address SP may take
    uint32_t stackHigh = 0;  // SP at start: the end of the stack
    uint32_t pc = 0;         // word index of the next instruction
    uint32_t SP = 0;
    uint32_t BP = 0;
    uint32_t RS = 0;
    uint32_t flag = 0;
    std::vector<uint32_t> data;
    std::vector<uint32_t> address;
    // Per call depth: the caller's register windows, and where a call's windows would have
    // started in its banks (after its last registers), at the call. While the slot runs, the
    // instruction loop keeps its windows and last registers itself and writes them back above
    // whenever it hands the slot over.
    struct CallRecord {
        uint32_t* data;
        uint32_t* address;
        uint32_t* nextData;
        uint32_t* nextAddress;
    };
    std::array<CallRecord, kMaxDepth> calls{};
    std::unique_ptr<uint8_t[]> stackBlock;  // a thread's own stack (slot 0 uses the engine's)
};

}  // namespace Corv
