// CPng: the PNG reader, through libpng. Every decoded picture carries a mask (its alpha channel, or
// 255 everywhere); palette, grey and 16-bit pictures are converted to 8-bit blue, green, red. The
// bitmap is stored bottom-up. A picture whose header declares more than kMaxReadPixels pixels is
// refused before anything is allocated for it. A reader object holds the state of one decode at a
// time; separate readers may decode on separate threads.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/Bitmap.h"
#include "core/MemBuffer.h"
#include "core/TextString.h"

namespace Corv {

class CPng {
public:
    CPng() { Init(); }
    CPng(const CPng&) = delete;
    CPng& operator=(const CPng&) = delete;

    void Init();
    // Decodes a PNG held in memory into target (its previous picture released). On failure *success
    // is false, errorText says why and the target may hold a partly written picture, which the
    // caller frees.
    bool ReadMemory(CBitmap& target, const void* data, int64_t length, bool* success);
    // ReadMemory on a buffer; a buffer without data gives false and an empty target.
    bool ReadBuffer(CBitmap& target, const MemBuffer& buffer, bool* success);

    int status = 1;
    void* readStruct = nullptr;  // reserved: each decode keeps its own library structures
    void* infoStruct = nullptr;
    CTextString fileName;
    CTextString errorText;
    FILE* file = nullptr;
    bool fileMode = false;
    bool hasAlpha = false;  // the last picture had an alpha channel in its colour type
    const uint8_t* start = nullptr;
    const uint8_t* current = nullptr;
    int64_t length = 0;
    CBitmap* lastBitmap = nullptr;  // the bitmap of the last successful decode

    // Hands length bytes of input to the library (libpng's read callback).
    void Read(void* libraryState, uint8_t* out, size_t count);

private:
    bool Decode(CBitmap& target);
};

using CPngReader = CPng;

}  // namespace Corv
