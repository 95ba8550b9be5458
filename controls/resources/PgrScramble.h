// The scrambling step of resource containers. It keeps the directory and the pictures from reading
// as plain data in the program's image; it is no protection against anyone who reads this file.
//
// Blocks (the directory header's last 44 bytes, the item table, the text table, the string block
// and every 4096-byte piece of item data) are XORed with a keystream, so scrambling and
// descrambling are the same call. The keystream is a 32-bit xorshift generator whose seed mixes a
// fixed key with the block's region and a tweak the reader knows when it reaches the block:
//
//   region        tweak
//   Directory     0
//   ItemTable     the item count
//   TextTable     the text-entry count
//   StringBlock   the string block's size
//   ItemPiece     the piece's offset in the data area (item data offset + 4096 * piece number)
//
// A string scrambled on its own starts with a marker byte 0x80 | v (v: 0..127, the string's
// variant); each following byte p (1..255) is stored as ((p - 1 + k) mod 255) + 1, k the next
// keystream byte of region String with tweak v. Stored bytes are never 0, so the terminator still
// ends the string. No table is set up; the step has no state, so readers on any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corv {

enum class PgrRegion : uint32_t {
    Directory = 1,
    ItemTable = 2,
    TextTable = 3,
    StringBlock = 4,
    ItemPiece = 5,
    String = 6,
};

// XORs the block with the keystream of (region, tweak); applying it twice restores the block.
void PgrScrambleBlock(uint8_t* data, size_t length, PgrRegion region, uint32_t tweak);

// Scrambles (or descrambles) item data of the given data offset in place, piece by piece.
void PgrScrambleItem(uint8_t* data, size_t length, uint32_t dataOffset);

// Appends the marked, scrambled form of text (without its terminator) to out, then a 0 byte.
// False when the text is longer than kPgrMaxString characters.
bool PgrScrambleString(const std::string& text, uint8_t variant, std::string& out);

// Descrambles the marked string at source (first byte 0x80 or above), reading at most `available`
// bytes, into out (at least kPgrMaxString + 1 bytes). False when no terminator comes within the
// available bytes or the text is longer than kPgrMaxString characters; out is then empty.
bool PgrDescrambleString(const uint8_t* source, size_t available, char* out);

}  // namespace Corv
