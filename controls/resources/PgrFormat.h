// The layout of a resource container, shared by the reader (CReadPGR, PgrHandle) and the writer
// (WritePgrContainer). Every multi-byte number is a little-endian unsigned 32-bit value.
//
//   [header, 16 bytes, optional]  magic "XRGP", 0x00020000, total size, byte sum of bytes 0..11
//   directory header, 48 bytes     at H (16 with a header, else 0): the check, then 44 scrambled bytes
//   item table                     12 bytes per item: name offset, stored size, data offset
//   text table                     8 bytes per text entry: key offset, value offset
//   string block                   zero-terminated strings; one starting with 0x80 or above is
//                                  scrambled on its own (PgrScramble.h)
//   data area                      at H + data base; item data scrambled in 4096-byte pieces
//
// The check is the byte sum of everything from H + 4 to the end, XOR the magic; a container of at
// most 200 bytes beyond H sums to 0, so its check is the magic itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv {

constexpr uint32_t kPgrMagic = 0x50475258;  // the bytes "XRGP"
constexpr uint32_t kPgrHeaderVersion = 0x00020000;
constexpr uint32_t kPgrHeaderSize = 16;
constexpr uint32_t kPgrDirectorySize = 48;
constexpr uint32_t kPgrScrambledDirectoryOffset = 4;  // bytes 4..47 of the directory header
constexpr uint32_t kPgrSmallContainer = 200;          // at most this many bytes beyond H: sum is 0
constexpr size_t kPgrCheckChunk = 102400;
constexpr size_t kPgrPieceSize = 4096;
constexpr int kPgrMaxString = 511;  // characters of a scrambled string, and of a key
constexpr uint32_t kPgrItemEntrySize = 12;
constexpr uint32_t kPgrTextEntrySize = 8;

// Fields of the directory header, as offsets from H (after descrambling).
constexpr uint32_t kPgrDirDataBase = 16;
constexpr uint32_t kPgrDirTextCount = 20;
constexpr uint32_t kPgrDirItemCount = 24;
constexpr uint32_t kPgrDirStringSize = 32;
// Our own fields inside the scrambled part: a format tag (the reader does not need it) and a word
// the writer may change so that no directory's first 16 bytes ever read as a valid header.
constexpr uint32_t kPgrDirFormatTag = 4;
constexpr uint32_t kPgrDirSpare = 12;
constexpr uint32_t kPgrFormatTag = 0x31524750;  // "PGR1"

// The compressed item form (PgrExpand): limits of its header fields.
constexpr int kPgrMaxCodeWidth = 20;
constexpr uint32_t kPgrMaxExpandedSize = 0x300000;  // 3,145,728 bytes
constexpr uint32_t kPgrMaxPairs = 0xFFFF;

inline uint32_t PgrLoad32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

inline void PgrStore32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t PgrByteSum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum += data[i];
    return sum;
}

// A valid 16-byte header: the magic, and bytes 12..15 holding the byte sum of bytes 0..11.
inline bool PgrIsValidHeader(const uint8_t* first16) {
    return PgrLoad32(first16) == kPgrMagic && PgrLoad32(first16 + 12) == PgrByteSum(first16, 12);
}

}  // namespace Corv
