// The code area of a program: 32-bit words written one after the other. Offsets (code positions,
// jump and call targets) are byte offsets from the first word. The area holds at most 1 MB; a
// word beyond that raises -2 "Code area is full." instead of writing past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corv {

class CodeArea {
public:
    static constexpr int kCapacity = 1 << 20;  // bytes

    // Appends a word at the write position; returns the word's byte offset.
    int Emit(uint32_t word);
    // Rewrites the word at a byte offset that was written before.
    void Patch(int offset, uint32_t word) { words[static_cast<size_t>(offset) / 4] = word; }
    uint32_t Word(int offset) const { return words[static_cast<size_t>(offset) / 4]; }

    // The code size in bytes: the offset the next word is written at.
    int Size() const { return static_cast<int>(words.size() * 4); }
    int Capacity() const { return kCapacity; }
    const std::vector<uint32_t>& Words() const { return words; }
    // Drops the words from a byte offset on (the write position goes back there).
    void Truncate(int offset) { words.resize(static_cast<size_t>(offset) / 4); }

private:
    std::vector<uint32_t> words;
};

}  // namespace Corv
