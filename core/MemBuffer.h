// MemBuffer: a block of bytes read from a file, and the whole-file readers that fill it.
#pragma once

#include <cstdint>

namespace Corv {

struct MemBuffer {
    int32_t size = 0;         // bytes
    uint8_t* data = nullptr;  // owned (C heap); may be null
    int32_t reserved = 0;     // 0 as the readers fill it
};

// Frees data (when set) and empties the buffer; safe on an empty buffer.
void FreeMemBuffer(MemBuffer& buffer);

// Reads a whole file. *resultCode: 0 success (data null when no memory was to be had, size the
// file length); 2 the file cannot be opened, is empty or is not a regular readable file; 3 the limit
// is positive and below the file length, or the file is larger than 2 GiB. On 2 and 3 the buffer is
// empty.
MemBuffer ReadWholeFile(const char* path, int64_t sizeLimit, int* resultCode);

// Reads a whole file into a block of its length plus extra bytes; with extra > 0 the byte behind the
// contents is 0 (a terminator for text files). A file that cannot be opened or is empty gives an
// empty buffer and *ok false. When the block cannot be had while a terminator is wanted, the memory
// array's range error is reported (box, then a thrown exception).
MemBuffer ReadFileToMemory(const char* path, int extra, bool* ok);

}  // namespace Corv
