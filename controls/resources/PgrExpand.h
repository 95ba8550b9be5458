// The pair-expansion form of container items, read (PgrExpand) and written (PgrCompress).
//
// A bit stream, most significant bit of each byte first, every field most significant bit first:
//   code width W (8 bits, at most 20), symbol width (3 bits, 0 means 8), symbol count S (8 bits,
//   0 means 256), pair count P (16), output size N (32, at most 3,145,728), spare (8),
//   S symbols, P pairs of two W-bit codes (pair j stands for code S + j), code count C (32),
//   C codes of W bits.
// Expanding replaces every code of S or more by its pair until only symbols remain; output byte j
// is the symbol of code j.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Corv {

// Expands a compressed item into an owned buffer of N + 1 bytes (*sizeOut = N; bytes after the
// last symbol, when fewer than N came out, are 0). Null when the data is no valid compressed item:
// a header field out of range, input that ends before the fields it declares, a code that names
// no pair, or an expansion that would grow beyond N codes (cycles included).
std::unique_ptr<uint8_t[]> PgrExpand(const uint8_t* data, uint32_t storedSize, uint32_t* sizeOut);

// Compresses data (at most 3,145,728 bytes) into the form above; the result always expands back
// to data. Empty when the data is too large.
std::vector<uint8_t> PgrCompress(const uint8_t* data, size_t size);

}  // namespace Corv
