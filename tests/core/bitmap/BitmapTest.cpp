#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include "core/Bitmap.h"
#include "platform/base/PixelMemory.h"
#include "platform/gdi/Bitmap.h"

using namespace Corv;

namespace {

// Pixel (x, y) with y in memory rows, as (r, g, b).
RgbColor At(const CBitmap& b, int x, int y) {
    const uint8_t* p = b.pixels + int64_t{y} * b.stride + x * 3;
    return {p[2], p[1], p[0]};
}

void Set(CBitmap& b, int x, int y, RgbColor c) {
    uint8_t* p = b.pixels + int64_t{y} * b.stride + x * 3;
    p[0] = static_cast<uint8_t>(c.b), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.r);
}

CBitmap Solid(int w, int h, RgbColor c) {
    CBitmap b = CBitmap::Create(w, h);
    b.Fill(c);
    return b;
}

// A bitmap whose pixel (x, y) is (x, y, x + y) and whose mask byte is 10 * x + y.
CBitmap Gradient(int w, int h) {
    CBitmap b = CBitmap::Create(w, h);
    b.AllocMask();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Set(b, x, y, {x, y, x + y});
            b.mask[y * w + x] = static_cast<uint8_t>(10 * x + y);
        }
    }
    return b;
}

}  // namespace

TEST(Bitmap, GeometryOfCreatedBitmaps) {
    const CBitmap b = CBitmap::Create(5, 2);
    EXPECT_EQ(b.stride, 16);
    EXPECT_EQ(b.overhang, 1);
    EXPECT_EQ(b.size, 32);
    EXPECT_EQ(b.pixels2, b.pixels);
    EXPECT_EQ(b.mask, nullptr);
    EXPECT_FALSE(b.isInvalid());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(b.pixels[i], 0) << i;  // black, padding included

    struct {
        int w, h;
    } refused[] = {{0, 10}, {10, -1}, {-3, -3}, {100000, 100000}, {0x7FFFFFFF, 1}};
    for (const auto& r : refused) {
        bool failed = false;
        const CBitmap e = CBitmap::Create(r.w, r.h, &failed);
        EXPECT_TRUE(e.isEmpty()) << r.w << "x" << r.h;
        EXPECT_TRUE(failed);
    }
}

TEST(Bitmap, ValidityStates) {
    CBitmap onlyWidth;
    onlyWidth.width = 4;
    EXPECT_TRUE(onlyWidth.isValid());
    EXPECT_TRUE(onlyWidth.isInvalid());
    onlyWidth.Clear();
    EXPECT_TRUE(onlyWidth.isEmpty());
    EXPECT_FALSE(onlyWidth.isValid());
}

TEST(Bitmap, MovesTransferOwnershipAndViewsDoNotOwn) {
    CBitmap a = Gradient(3, 3);
    uint8_t* memory = a.pixels;
    a.extra = 7;
    CBitmap b(std::move(a));
    EXPECT_EQ(b.pixels, memory);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.extra, 7);  // a moved-from bitmap keeps its extra word

    CBitmap view;
    b.FlipCopy(view);
    EXPECT_EQ(view.height, -3);
    EXPECT_EQ(view.pixels, memory);
    view.Free();  // forgets, never frees another bitmap's memory
    EXPECT_EQ(At(b, 2, 1), (RgbColor{2, 1, 3}));

    CBitmap c = Solid(2, 2, {1, 2, 3});
    c.MoveAssign(b);
    EXPECT_EQ(c.pixels, memory);
    EXPECT_TRUE(b.isEmpty());
}

// A retained block outlives its bitmap's Free and a resize; the last release frees it (ASan sees a
// use after free or a leak otherwise).
TEST(Bitmap, RetainedPixelsOutliveTheBitmap) {
    CBitmap b = Solid(4, 3, {10, 20, 30});
    uint8_t* kept = CBitmap::RetainPixels(b.pixels);
    ASSERT_NE(kept, nullptr);
    b.Resize(8, 8);
    EXPECT_NE(b.pixels, kept);
    b.Free();
    EXPECT_EQ(kept[0], 30);
    kept[1] = 99;
    CBitmap::ReleasePixels(kept);
    EXPECT_EQ(CBitmap::RetainPixels(nullptr), nullptr);
    CBitmap::ReleasePixels(nullptr);
}

// A picture of 36 MB, as a 4000 x 3000 photo gives, takes the path for large blocks: its pixels keep
// what is written through every row, and the last release hands the memory to the pixel memory's
// cache, which gives it back to the system. Each round's memory is the last one's, left dirty
// (padding included): a plain allocation comes cleared all the same, one for a writer that fills
// every pixel comes with its row padding cleared.
TEST(Bitmap, LargePicturesComeClearedKeepTheirPixelsAndAreFreed) {
    Platform::ReleaseCachedPixelMemory();
    const bool rounds[] = {false, true, false};
    for (const bool& forWriting : rounds) {
        SCOPED_TRACE(forWriting);
        CBitmap b;
        ASSERT_TRUE(forWriting ? CBitmap::AllocForWriting(4001, 3000, b) : CBitmap::Alloc(4001, 3000, b));
        ASSERT_EQ(b.overhang, 1);
        bool clear = true;
        if (forWriting)
            for (int y = 0; y < b.height && clear; ++y)
                clear = b.pixels[int64_t{y} * b.stride + b.width * 3] == 0;
        else
            for (int64_t i = 0; i < b.size && clear; ++i) clear = b.pixels[i] == 0;
        EXPECT_TRUE(clear);
        std::memset(b.pixels, 0x5A, static_cast<size_t>(b.size));
        for (int y = 0; y < b.height; ++y) Set(b, y % b.width, y, {y & 255, 7, 9});
        for (int y = 0; y < b.height; y += 499) EXPECT_EQ(At(b, y % b.width, y), (RgbColor{y & 255, 7, 9}));

        const int64_t bytes = b.size;
        uint8_t* kept = CBitmap::RetainPixels(b.pixels);
        b.Free();
        EXPECT_EQ(kept[0], 9);  // still ours after the bitmap's Free: pixel (0, 0), blue first
        const auto page = reinterpret_cast<uintptr_t>(kept + 20000000) & ~uintptr_t{4095};
        CBitmap::ReleasePixels(kept);
        // A mapping of its own waits in the cache, then is gone (under the sanitizers it is a heap
        // block, which their leak checker watches instead).
        if (Platform::IsMappedPixelBlock(static_cast<size_t>(bytes))) {
            EXPECT_GE(Platform::CachedPixelBytes(), static_cast<size_t>(bytes));
            if (&forWriting == &rounds[2]) {
                unsigned char resident = 0;
                Platform::ReleaseCachedPixelMemory();
                EXPECT_EQ(mincore(reinterpret_cast<void*>(page), 4096, &resident), -1);
                EXPECT_EQ(errno, ENOMEM);
            }
        }
    }
    Platform::ReleaseCachedPixelMemory();
}

TEST(Bitmap, FillAndFillRect) {
    CBitmap b = Solid(4, 3, {10, 20, 30});
    EXPECT_EQ(b.pixels[0], 30);  // blue first in memory
    EXPECT_EQ(b.pixels[2], 10);

    EXPECT_TRUE(b.FillRect(0x0000FF));  // (0,0): the whole bitmap, packed r | g << 8 | b << 16
    EXPECT_EQ(At(b, 3, 2), (RgbColor{255, 0, 0}));
    EXPECT_FALSE(b.FillRect(0xFF0000, 0, 0, 0, 5));
    EXPECT_FALSE(b.FillRect(0xFF0000, 0, 0, 2, 0));
    EXPECT_FALSE(b.FillRect(0xFF0000, -1, 0, 2, 2));
    EXPECT_FALSE(b.FillRect(0xFF0000, 3, 0, 2, 2));  // leaves the bitmap: refused whole
    EXPECT_TRUE(b.FillRect(0xFF0000, 1, 1, 2, 2));
    EXPECT_EQ(At(b, 0, 0), (RgbColor{255, 0, 0}));
    EXPECT_EQ(At(b, 1, 1), (RgbColor{0, 0, 255}));
    EXPECT_EQ(At(b, 2, 2), (RgbColor{0, 0, 255}));
    EXPECT_EQ(At(b, 3, 2), (RgbColor{255, 0, 0}));

    CBitmap empty;
    EXPECT_FALSE(empty.Fill({1, 1, 1}));
    EXPECT_FALSE(empty.FillRect(0));
}

TEST(Bitmap, CopyRectCopiesPixelsAndMaskAndRefusesWhatDoesNotFit) {
    const CBitmap source = Gradient(4, 4);
    CBitmap target = Solid(3, 3, {0, 0, 0});
    EXPECT_TRUE(source.CopyRect(1, 2, target, 1, 0, 2, 2));
    EXPECT_EQ(At(target, 1, 0), (RgbColor{1, 2, 3}));
    EXPECT_EQ(At(target, 2, 1), (RgbColor{2, 3, 5}));
    EXPECT_EQ(At(target, 0, 0), (RgbColor{0, 0, 0}));
    ASSERT_NE(target.mask, nullptr);
    EXPECT_EQ(target.mask[0 * 3 + 1], 12);
    EXPECT_EQ(target.mask[1 * 3 + 2], 23);

    EXPECT_FALSE(source.CopyRect(3, 3, target, 0, 0, 2, 2));
    EXPECT_FALSE(source.CopyRect(0, 0, target, 2, 2, 2, 2));
    EXPECT_FALSE(source.CopyRect(0, 0, target, -1, 0, 1, 1));
    EXPECT_FALSE(source.CopyRect(0, 0, target, 0, 0, 0, 1));
}

TEST(Bitmap, CopyFromCopiesWholeBitmapsOfTheSameSizeAndRectanglesOtherwise) {
    const CBitmap source = Gradient(4, 3);
    CBitmap same = Solid(4, 3, {9, 9, 9});
    EXPECT_TRUE(same.CopyFrom(source, 2, 1, 1, 1, 1, 1));  // positions ignored for equal sizes
    EXPECT_EQ(std::memcmp(same.pixels, source.pixels, static_cast<size_t>(source.size)), 0);
    ASSERT_NE(same.mask, nullptr);
    EXPECT_EQ(same.mask[11], source.mask[11]);

    CBitmap empty;
    EXPECT_TRUE(empty.CopyFrom(source));
    EXPECT_EQ(empty.width, 4);
    EXPECT_EQ(At(empty, 3, 2), (RgbColor{3, 2, 5}));

    CBitmap smaller = Solid(2, 2, {9, 9, 9});
    EXPECT_TRUE(smaller.CopyFrom(source, 0, 0, 2, 1));  // size 0 x 0: as much as fits
    EXPECT_EQ(At(smaller, 0, 0), (RgbColor{2, 1, 3}));
    EXPECT_EQ(At(smaller, 1, 1), (RgbColor{3, 2, 5}));
    EXPECT_FALSE(smaller.CopyFrom(source, 0, 0, 5, 0));

    CBitmap into;
    EXPECT_TRUE(source.CopyInto(into));
    EXPECT_NE(into.pixels, source.pixels);
    EXPECT_EQ(into.mask[5], source.mask[5]);

    CBitmap to = Solid(1, 1, {0, 0, 0});
    EXPECT_TRUE(source.CopyTo(to));
    EXPECT_EQ(to.width, 4);
    EXPECT_EQ(At(to, 1, 2), (RgbColor{1, 2, 3}));

    CBitmap withMask = Gradient(4, 3);
    const CBitmap plain = Solid(4, 3, {5, 6, 7});
    EXPECT_TRUE(plain.CopyWithMask(withMask));
    EXPECT_EQ(withMask.mask, nullptr);  // the source has none, so the target loses its own
}

TEST(Bitmap, FlipVerticalTwiceRestoresPictureAndMask) {
    CBitmap b = Gradient(3, 4);
    EXPECT_TRUE(b.FlipVertical());
    EXPECT_EQ(At(b, 2, 0), (RgbColor{2, 3, 5}));
    EXPECT_EQ(b.mask[0 * 3 + 2], 23);
    EXPECT_EQ(b.pixels2, b.pixels);
    EXPECT_TRUE(b.FlipVertical());
    const CBitmap original = Gradient(3, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(b, x, y), At(original, x, y));
    }
    EXPECT_EQ(std::memcmp(b.mask, original.mask, 12), 0);
    CBitmap empty;
    EXPECT_FALSE(empty.FlipVertical());
}

TEST(Bitmap, ResizeKeepsOrRemakes) {
    CBitmap b = Solid(3, 3, {1, 2, 3});
    uint8_t* memory = b.pixels;
    EXPECT_TRUE(b.Resize(3, 3));
    EXPECT_EQ(b.pixels, memory);
    EXPECT_TRUE(b.Resize((uint64_t{7} << 32) | 5));
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 7);
    EXPECT_FALSE(b.Resize(0, 4));
    EXPECT_TRUE(b.isEmpty());
}

TEST(Bitmap, IntegerBlendsAtKnownPixels) {
    const CBitmap white = Solid(2, 1, {255, 255, 255});
    const CBitmap black = Solid(2, 1, {0, 0, 0});
    CBitmap mask = CBitmap::Create(2, 1);
    Set(mask, 0, 0, {0, 0, 255});  // m = 255 (blue byte)
    Set(mask, 1, 0, {0, 0, 128});  // m = 128
    CBitmap out = CBitmap::Create(2, 1);
    EXPECT_TRUE(white.BlendMaskRect(black, out, mask));
    EXPECT_EQ(At(out, 0, 0), (RgbColor{255, 255, 255}));
    EXPECT_EQ(At(out, 1, 0), (RgbColor{128, 128, 128}));
    Set(mask, 0, 0, {0, 0, 0});
    EXPECT_TRUE(mask.BlendMaskCopy(white, black, out));
    EXPECT_EQ(At(out, 0, 0), (RgbColor{0, 0, 0}));

    // Tint: (this * (255 - m) + colour * m) / 255.
    CBitmap tinted = CBitmap::Create(2, 1);
    EXPECT_TRUE(black.BlendMask(tinted, mask, {200, 100, 50}));
    EXPECT_EQ(At(tinted, 0, 0), (RgbColor{0, 0, 0}));
    EXPECT_EQ(At(tinted, 1, 0), (RgbColor{100, 50, 25}));

    // Operands of another size are refused.
    CBitmap wide = Solid(3, 1, {1, 1, 1});
    EXPECT_FALSE(white.BlendMaskRect(wide, out, mask));
    EXPECT_FALSE(white.BlendMaskRect(black, wide, mask));
    EXPECT_FALSE(wide.BlendMask(tinted, mask, {1, 1, 1}));
}

TEST(Bitmap, BlendOverUsesItsOwnMaskOrItsBlueBytes) {
    CBitmap top = Solid(2, 2, {200, 200, 200});
    top.AllocMask();
    std::memcpy(top.mask, "\xFF\x00\x80\x40", 4);
    const CBitmap background = Solid(2, 2, {0, 100, 0});
    CBitmap out;  // empty: allocated at the top's size
    EXPECT_TRUE(top.BlendOver(background, out));
    EXPECT_EQ(At(out, 0, 0), (RgbColor{200, 200, 200}));
    EXPECT_EQ(At(out, 1, 0), (RgbColor{0, 100, 0}));
    EXPECT_EQ(At(out, 0, 1), (RgbColor{100, 150, 100}));  // (200*128 + 0*127)/255, (200*128+100*127)/255
    EXPECT_NE(out.pixels, top.pixels);

    CBitmap holder = Solid(2, 2, {0, 0, 0});
    holder.AllocMask();
    std::memcpy(holder.mask, "\x00\xFF\x00\xFF", 4);
    CBitmap out2 = CBitmap::Create(2, 2);
    EXPECT_TRUE(top.BlendWithMaskPlane(background, out2, holder));
    EXPECT_EQ(At(out2, 0, 0), (RgbColor{0, 100, 0}));
    EXPECT_EQ(At(out2, 1, 0), (RgbColor{200, 200, 200}));

    const CBitmap noMask = Solid(2, 2, {0, 0, 255});  // blue byte 255 everywhere
    CBitmap out3;
    EXPECT_TRUE(noMask.BlendOver(background, out3));
    EXPECT_EQ(At(out3, 1, 1), (RgbColor{0, 0, 255}));
    CBitmap noPixels;
    CBitmap out4;
    EXPECT_FALSE(top.BlendOver(noPixels, out4));
}

TEST(Bitmap, ColourBlendsInDoublePrecisionAndMaskPlacementFromTheTop) {
    CBitmap dest = Solid(4, 4, {100, 100, 100});
    CBitmap mask = Solid(2, 2, {0, 0, 255});
    Set(mask, 0, 0, {0, 0, 128});  // v = 128 / 255
    EXPECT_TRUE(dest.BlendColorAt({255, 0, 50}, mask, 1, 1));
    EXPECT_EQ(At(dest, 1, 1), (RgbColor{177, 49, 74}));  // trunc(100 * (1 - v) + v * c)
    EXPECT_EQ(At(dest, 2, 2), (RgbColor{255, 0, 50}));
    EXPECT_EQ(At(dest, 0, 0), (RgbColor{100, 100, 100}));
    EXPECT_FALSE(dest.BlendColorAt({1, 1, 1}, mask, 3, 0));

    // BlendMaskAt: the mask's top-left corner at (x, y from the top); a full-height mask at y = 0 fits.
    CBitmap d2 = Solid(3, 3, {0, 0, 0});
    const CBitmap fullMask = Solid(1, 3, {0, 0, 255});
    EXPECT_TRUE(d2.BlendMaskAt({255, 255, 255}, fullMask, 1, 0));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(At(d2, 1, y), (RgbColor{255, 255, 255})) << y;

    CBitmap d3 = Solid(3, 3, {0, 0, 0});
    const CBitmap dot = Solid(1, 1, {0, 0, 255});
    EXPECT_TRUE(d3.BlendMaskAt({9, 9, 9}, dot, 0, 0));  // the top row is the last memory row
    EXPECT_EQ(At(d3, 0, 2), (RgbColor{9, 9, 9}));
    EXPECT_EQ(At(d3, 0, 0), (RgbColor{0, 0, 0}));
    // Clipped at the edges instead of refused.
    const CBitmap big = Solid(2, 2, {0, 0, 255});
    EXPECT_TRUE(d3.BlendMaskAt({7, 7, 7}, big, 2, 2));
    EXPECT_EQ(At(d3, 2, 0), (RgbColor{7, 7, 7}));
    EXPECT_EQ(At(d3, 1, 0), (RgbColor{0, 0, 0}));
    EXPECT_FALSE(d3.BlendMaskAt({7, 7, 7}, big, 5, 0));
}

TEST(Bitmap, Bitmap32AndDibHeader) {
    Bitmap32 work;
    ASSERT_TRUE(Bitmap32::Create(3, 2, work));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(work.data) % 128, 0u);
    EXPECT_EQ(work.stride, 12);
    for (int i = 0; i < work.size; ++i) work.data[i] = static_cast<uint8_t>(i);
    CBitmap b;
    EXPECT_TRUE(work.ToCBitmap(b));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.pixels[3], 4);              // second pixel starts at byte 4 of the work buffer
    EXPECT_EQ(b.pixels[b.stride + 0], 12);  // second row
    work.Free();
    EXPECT_EQ(work.data, nullptr);
    EXPECT_FALSE(work.ToCBitmap(b));
    Bitmap32 refused;
    EXPECT_FALSE(Bitmap32::Create(0, 5, refused));

    BITMAPINFOHEADER header;
    MakeDibHeader(header, 5, -2);
    EXPECT_EQ(header.biSize, 44u);
    EXPECT_EQ(header.biHeight, -2);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biSizeImage, 32u);
}

TEST(Bitmap, DefaultIconIsA32x32PictureWithAMask) {
    CBitmap icon;
    CBitmap::InitDefault(icon);
    ASSERT_FALSE(icon.isInvalid());
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    ASSERT_NE(icon.mask, nullptr);
    EXPECT_EQ(icon.mask[0], 0);               // a corner is transparent
    EXPECT_EQ(icon.mask[16 * 32 + 16], 255);  // the centre is opaque
}

TEST(Bitmap, IntegerBlendMatchesTheFormulaForEveryByteAndMask) {
    // Pixel (x, y): first operand x, second 255 - x (blue, green) and 37 (red), mask y.
    CBitmap first = CBitmap::Create(256, 256), second = CBitmap::Create(256, 256),
            mask = CBitmap::Create(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            Set(first, x, y, {x, x, x});
            Set(second, x, y, {37, 255 - x, 255 - x});
            Set(mask, x, y, {0, 0, y});
        }
    }
    CBitmap out = CBitmap::Create(256, 256);
    ASSERT_TRUE(first.BlendMaskRect(second, out, mask));
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const RgbColor c = At(out, x, y);
            const int mixed = (x * y + (255 - x) * (255 - y)) / 255;
            if (c.b != mixed || c.g != mixed || c.r != (x * y + 37 * (255 - y)) / 255) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}
