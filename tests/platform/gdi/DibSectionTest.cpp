/*
 * Checks that a 32-bit DIB section and the GDI calls on it share one block of pixels, whichever
 * row order the section has. The tests write on one side and read on the other: FillRect then the
 * raw memory, the raw memory then GetPixel. They also cover when the Cairo surface behind a bitmap
 * comes into being, what GetObjectW reports, which formats CreateDIBSection turns down, and how a
 * DC's surface and clip are handed out by AcquireDcTarget and given back by ReleaseDcTarget.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/DcTarget.h"

using namespace GdiTest;

namespace {
// The pixel at logical (x, y) read straight from a DIB section's memory.
uint32_t DibPixel(const CMemoryDc& m, int x, int y, bool topDown) {
    // Bottom-up sections store the last row first: with height 6, logical y 0 is memory row 5.
    int row = topDown ? y : m.height() - 1 - y;
    // A 32-bit row needs no padding, so the width serves as stride. The mask drops the top byte,
    // which holds no colour.
    return m.bits()[row * m.width() + x] & 0xFFFFFF;
}
}  // namespace

TEST(DibSection, DrawingLandsInTheBitsInTheSectionsRowOrder) {
    for (bool topDown : {true, false}) {
        CMemoryDc m(8, 6, topDown);
        ASSERT_NE(m.bits(), nullptr);
        HBRUSH red = CreateSolidBrush(kRed);
        RECT top{0, 0, 8, 1};
        FillRect(m.dc(), &top, red);
        // GDI may batch drawing, so it is flushed before the memory is read directly.
        GdiFlush();
        EXPECT_EQ(DibPixel(m, 3, 0, topDown), 0xFF0000u)
            << "red is 0x00FF0000 in memory; topDown=" << topDown;
        EXPECT_EQ(DibPixel(m, 3, 1, topDown), 0xFFFFFFu);
        // Writing the bits directly is seen by GDI at once.
        int row = topDown ? 5 : 0;  // the bottom row
        // Top-down this is index 42, bottom-up index 2; both are logical (2, 5). Memory keeps blue
        // in the low byte, while a COLORREF keeps red there.
        m.bits()[row * 8 + 2] = 0x0000FF;
        EXPECT_EQ(m.at(2, 5), kBlue) << topDown;
        DeleteObject(red);
    }
}

// A bitmap only read and written through its rows (a closed window's 1 x 1 buffer) keeps no Cairo
// surface; the first drawing that needs one makes it, over the same pixels.
TEST(DibSection, TheCairoSurfaceIsMadeWhenADrawingFirstNeedsIt) {
    BITMAPINFO info{};
    // The negative height makes the rows top-down, so bits[2] below is logical (2, 0).
    info.bmiHeader = {40, 8, -6, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto bitmap =
        std::dynamic_pointer_cast<Corv::Platform::CBitmapObject>(Corv::Platform::FindGdiObject(section));
    ASSERT_TRUE(bitmap);
    auto* bits = static_cast<uint32_t*>(memory);
    bits[2] = 0x0000FF;
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectW(section, sizeof ds, &ds), int(sizeof ds));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    // Neither the direct write, GetObjectW nor selecting the section has needed a surface.
    EXPECT_FALSE(bitmap->HasSurface());
    HBRUSH red = CreateSolidBrush(kRed);
    RECT bottom{0, 5, 8, 6};
    FillRect(dc, &bottom, red);
    GdiFlush();
    EXPECT_TRUE(bitmap->HasSurface());
    // Blue survives only if the new surface wraps the existing memory instead of starting blank.
    EXPECT_EQ(GetPixel(dc, 2, 0), kBlue);  // the row written before
    EXPECT_EQ(GetPixel(dc, 2, 5), kRed);
    EXPECT_EQ(bits[5 * 8 + 2] & 0xFFFFFF, 0xFF0000u);
    SelectObject(dc, old);
    DeleteObject(red);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(DibSection, GetObjectDescribesTheSection) {
    CMemoryDc m(5, 3, false);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(m.bitmap(), sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 5);
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBm.bmBits, m.bits());
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(m.bitmap(), sizeof bm, &bm), int(sizeof bm));
    // 5 pixels of 4 bytes each. The size passed to GetObjectW picks between the short BITMAP and
    // the full DIBSECTION.
    EXPECT_EQ(bm.bmWidthBytes, 20);
}

TEST(DibSection, FormatsOtherThan32BitRgbAreRefused) {
    struct Case {
        WORD bits;
        DWORD compression;
        LONG width, height;
    } cases[] = {
        {24, BI_RGB, 4, 4}, {8, BI_RGB, 4, 4}, {32, 1, 4, 4}, {32, BI_RGB, 0, 4}, {32, BI_RGB, 4, 0}};
    // Each case breaks one thing: the bit depth, the compression, the width or the height.
    for (const auto& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader = {40, c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.bits;
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(DcTarget, AcquireGivesTheSelectedBitmapWithItsClipAndRowOrder) {
    for (bool topDown : {true, false}) {
        CMemoryDc m(10, 10, topDown);
        HRGN clip = CreateRectRgn(2, 1, 6, 3);
        SelectClipRgn(m.dc(), clip);
        Corv::Platform::CDcTarget target;
        ASSERT_TRUE(Corv::Platform::AcquireDcTarget(m.dc(), &target));
        EXPECT_EQ(target.flipY, !topDown);
        ASSERT_NE(target.clip, nullptr);
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(target.clip, &extents);
        EXPECT_EQ(extents.x, 2);
        EXPECT_EQ(extents.width, 4);
        // Logical rows 1 and 2 of 10 are memory rows 8 and 7 when bottom-up, so the flipped clip
        // starts at 10 - 3 = 7.
        EXPECT_EQ(extents.y, topDown ? 1 : 7) << "surface coordinates: memory rows";
        EXPECT_EQ(extents.height, 2);
        // Paint the whole surface red with Cairo: only the surface itself is given, the clip is
        // for the caller to apply.
        cairo_t* cr = cairo_create(target.surface);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        Corv::Platform::ReleaseDcTarget(m.dc(), &target, nullptr);
        EXPECT_EQ(target.pin, nullptr);
        // GetPixel fails outside the clip, so the clip goes before (0, 0) is read. That point lies
        // outside the clip box, so red there shows that the surface itself was unclipped.
        SelectClipRgn(m.dc(), nullptr);
        EXPECT_EQ(m.at(0, 0), kRed);
        DeleteObject(clip);
    }
    Corv::Platform::CDcTarget target;
    EXPECT_FALSE(Corv::Platform::AcquireDcTarget(nullptr, &target));
}
