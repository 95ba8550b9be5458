/*
 * Fetches a built-in's arguments from the machine's memory and writes string results back to it.
 * BuiltinArgs turns the argument sizes into stack addresses once, and its accessors read the
 * values when asked. Each address passes a range check before it is read or written; a failed
 * check records a message on the call's frame and throws. Strings come in two forms, a length byte
 * followed by characters, and text that ends at a NUL.
 */
#include "script/builtins/internal/BuiltinArgs.h"

#include <algorithm>
#include <cstring>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/machine/MachineMemory.h"

namespace Corv {

void BuiltinFault(BuiltinCall& call, const char* text) {
    RaiseScriptText(call.frame, text);
    throw CCorvScript::ErrType{kErrCustom};
}

namespace {

// BuiltinFault always leaves by a throw, so the pointer returned here is never null and callers
// don't test it.
uint8_t* Checked(BuiltinCall& call, uint32_t address, uint32_t bytes) {
    uint8_t* at = call.memory.At(address, bytes);
    if (at == nullptr) BuiltinFault(call, "Address outside the machine's memory.");
    return at;
}

}  // namespace

std::string ReadStringAt(BuiltinCall& call, uint32_t address) {
    // The length byte has to be checked and read first, because it decides how much to check next:
    // a length of 5 needs 6 bytes.
    const uint8_t* value = Checked(call, address, 1);
    uint32_t length = value[0];
    value = Checked(call, address, 1 + length);
    return std::string(reinterpret_cast<const char*>(value + 1), length);
}

std::string ReadTextAt(BuiltinCall& call, uint32_t address) {
    uint32_t room = call.memory.Remaining(address);
    // With no room left, one byte is asked for instead of none, so the address can't pass as an
    // empty range.
    const uint8_t* text = Checked(call, address, room > 0 ? room : 1);
    const void* end = std::memchr(text, 0, room);
    if (end == nullptr) BuiltinFault(call, "Text outside the machine's memory.");
    return std::string(reinterpret_cast<const char*>(text), static_cast<const uint8_t*>(end) - text);
}

void WriteStringAt(BuiltinCall& call, uint32_t address, std::string_view text, size_t limit) {
    // Longer text is cut silently; 255 is the most that the length byte can hold.
    size_t length = std::min({text.size(), limit, size_t{255}});
    // A 255-character value ends at its length: its NUL would fall on the byte after the value.
    uint8_t* value = Checked(call, address, static_cast<uint32_t>(length < 255 ? length + 2 : 256));
    value[0] = static_cast<uint8_t>(length);
    std::memcpy(value + 1, text.data(), length);
    if (length < 255) value[1 + length] = 0;
}

void ReturnString(BuiltinCall& call, std::string_view text, size_t limit) {
    uint32_t address = call.SP - kStringSize;
    // The subtraction above may wrap, but this test comes before the address is used. The string
    // is placed just below SP, which isn't moved, and RS receives its address.
    if (call.SP < kStringSize) BuiltinFault(call, "Stack overflow.");
    Checked(call, address, kStringSize);
    WriteStringAt(call, address, text, limit);
    call.RS = address;
}

BuiltinArgs::BuiltinArgs(BuiltinCall& c, std::initializer_list<uint32_t> sizes) : call(c) {
    for (uint32_t size : sizes) total += size;
    uint32_t offset = total;
    int i = 0;
    for (uint32_t size : sizes) {
        // The first argument lies highest and the last at SP: three 4-byte cells get SP + 8, SP +
        // 4 and SP.
        offset -= size;
        at[i++] = call.SP + offset;
    }
}

uint32_t BuiltinArgs::Cell(int i) const {
    return LoadCell(Checked(call, at[i], kCell));
}

float BuiltinArgs::Float(int i) const {
    uint32_t bits = Cell(i);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::string JoinTexts(std::string_view first, std::string_view second, size_t limit) {
    size_t keep = std::min(first.size(), limit);
    // The second text wins over the first. With limit 10 and lengths 8 and 5, the first keeps 5; a
    // second text beyond the limit drops the first entirely and is itself cut below.
    if (keep + second.size() > limit) keep = second.size() >= limit ? 0 : limit - second.size();
    std::string joined(first.substr(0, keep));
    joined += second;
    if (joined.size() > limit) joined.resize(limit);
    return joined;
}

}  // namespace Corv
