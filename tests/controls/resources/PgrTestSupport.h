// Helpers of the resource container tests: small pictures in the item formats (BMP, JPEG), and
// editing a written container in place (its descrambled directory and tables) with the check made
// right again, so that a hostile container gets past the check and reaches the reader's other tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "controls/resources/PgrFormat.h"
#include "controls/resources/PgrScramble.h"
#include "controls/resources/PgrWriter.h"

namespace PgrTest {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, size_t at, uint32_t v) {
    Corv::PgrStore32(b.data() + at, v);
}

// A BMP file of width x height, 24 or 32 bits; pixel (x, y from the bottom) is (x * 7, y * 11, x + y)
// and, at 32 bits, mask x * 16 + y.
inline Bytes MakeBmp(int width, int height, int bits) {
    const size_t row = bits == 32 ? size_t(width) * 4 : (size_t(width) * 3 + 3) & ~size_t{3};
    Bytes b(54 + row * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = b.data() + 54 + row * y + size_t(x) * (bits / 8);
            p[0] = static_cast<uint8_t>(x + y);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(x * 7);
            if (bits == 32) p[3] = static_cast<uint8_t>(x * 16 + y);
        }
    }
    return b;
}

// A grey JPEG of width x height with a horizontal ramp.
inline Bytes MakeJpeg(int width, int height) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    Bytes result(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return result;
}

// The directory fields of a written container, descrambled.
struct Directory {
    uint32_t dataBase, textCount, itemCount, stringSize;
};

inline uint32_t HeaderLength(const Bytes& c) {
    return c.size() >= Corv::kPgrHeaderSize && Corv::PgrIsValidHeader(c.data()) ? Corv::kPgrHeaderSize : 0;
}

inline Directory ReadDirectory(const Bytes& c) {
    uint8_t dir[Corv::kPgrDirectorySize];
    std::copy(c.begin() + HeaderLength(c), c.begin() + HeaderLength(c) + Corv::kPgrDirectorySize, dir);
    Corv::PgrScrambleBlock(dir + 4, Corv::kPgrDirectorySize - 4, Corv::PgrRegion::Directory, 0);
    return {Corv::PgrLoad32(dir + Corv::kPgrDirDataBase), Corv::PgrLoad32(dir + Corv::kPgrDirTextCount),
            Corv::PgrLoad32(dir + Corv::kPgrDirItemCount), Corv::PgrLoad32(dir + Corv::kPgrDirStringSize)};
}

// Changes the directory header's fields (the tables stay where and as they were).
inline void EditDirectory(Bytes& c, const std::function<void(Directory&)>& edit) {
    const uint32_t h = HeaderLength(c);
    uint8_t* dir = c.data() + h;
    Corv::PgrScrambleBlock(dir + 4, Corv::kPgrDirectorySize - 4, Corv::PgrRegion::Directory, 0);
    Directory d{Corv::PgrLoad32(dir + Corv::kPgrDirDataBase), Corv::PgrLoad32(dir + Corv::kPgrDirTextCount),
                Corv::PgrLoad32(dir + Corv::kPgrDirItemCount),
                Corv::PgrLoad32(dir + Corv::kPgrDirStringSize)};
    edit(d);
    Corv::PgrStore32(dir + Corv::kPgrDirDataBase, d.dataBase);
    Corv::PgrStore32(dir + Corv::kPgrDirTextCount, d.textCount);
    Corv::PgrStore32(dir + Corv::kPgrDirItemCount, d.itemCount);
    Corv::PgrStore32(dir + Corv::kPgrDirStringSize, d.stringSize);
    Corv::PgrScrambleBlock(dir + 4, Corv::kPgrDirectorySize - 4, Corv::PgrRegion::Directory, 0);
    Corv::PgrRewriteCheck(c);
}

// Changes the descrambled item table (12 bytes per item), text table (8 bytes per entry) or string
// block in place.
enum class Table { Items, Texts, Strings };

inline void EditTable(Bytes& c, Table table, const std::function<void(uint8_t*, size_t)>& edit) {
    const Directory d = ReadDirectory(c);
    uint8_t* p = c.data() + HeaderLength(c) + Corv::kPgrDirectorySize;
    size_t length = size_t{d.itemCount} * 12;
    Corv::PgrRegion region = Corv::PgrRegion::ItemTable;
    uint32_t tweak = d.itemCount;
    if (table != Table::Items) {
        p += length;
        length = size_t{d.textCount} * 8;
        region = Corv::PgrRegion::TextTable;
        tweak = d.textCount;
    }
    if (table == Table::Strings) {
        p += length;
        length = d.stringSize;
        region = Corv::PgrRegion::StringBlock;
        tweak = d.stringSize;
    }
    Corv::PgrScrambleBlock(p, length, region, tweak);
    edit(p, length);
    Corv::PgrScrambleBlock(p, length, region, tweak);
    Corv::PgrRewriteCheck(c);
}

// Replaces the stored bytes of item `index` (same length) with `stored`, scrambled as the writer does.
inline void ReplaceItemData(Bytes& c, int index, const Bytes& stored) {
    uint32_t dataOffset = 0, size = 0;
    EditTable(c, Table::Items, [&](uint8_t* t, size_t) {
        size = Corv::PgrLoad32(t + index * 12 + 4);
        dataOffset = Corv::PgrLoad32(t + index * 12 + 8);
    });
    Bytes data = stored;
    data.resize(size, 0);
    Corv::PgrScrambleItem(data.data(), data.size(), dataOffset);
    std::copy(data.begin(), data.end(), c.begin() + HeaderLength(c) + ReadDirectory(c).dataBase + dataOffset);
    Corv::PgrRewriteCheck(c);
}

}  // namespace PgrTest
