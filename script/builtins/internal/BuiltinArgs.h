// Reading a built-in's arguments from the machine's stack and writing its String result; every
// access is checked against the machine's memory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "script/builtins/Builtins.h"

namespace Corv {

constexpr uint32_t kStringSize = 256;  // a String value: a length byte, the characters, a NUL
constexpr uint32_t kCell = 4;

[[noreturn]] void BuiltinFault(BuiltinCall& call, const char* text);

// The text of the String at `address` (its characters up to its length byte).
std::string ReadStringAt(BuiltinCall& call, uint32_t address);
// The NUL-terminated text at `address`; the NUL must lie inside the same memory region.
std::string ReadTextAt(BuiltinCall& call, uint32_t address);
// Writes a String value of `text` (cut at `limit` characters, at most 255) at `address`.
void WriteStringAt(BuiltinCall& call, uint32_t address, std::string_view text, size_t limit);
// The String result: built in the 256 bytes below SP, its address in RS.
void ReturnString(BuiltinCall& call, std::string_view text, size_t limit = 254);

// The arguments of one call, given their sizes in order (first argument first).
class BuiltinArgs {
public:
    BuiltinArgs(BuiltinCall& call, std::initializer_list<uint32_t> sizes);

    uint32_t Cell(int i) const;
    int32_t Int(int i) const { return static_cast<int32_t>(Cell(i)); }
    float Float(int i) const;
    std::string String(int i) const { return ReadStringAt(call, at[i]); }  // a String value
    std::string Text(int i) const { return ReadTextAt(call, Cell(i)); }    // a char *
    uint32_t Bytes() const { return total; }

private:
    BuiltinCall& call;
    uint32_t at[4] = {};
    uint32_t total = 0;
};

// Joins two texts into a result of at most `limit` characters, shortening the first so that both fit.
std::string JoinTexts(std::string_view first, std::string_view second, size_t limit = 254);

}  // namespace Corv
