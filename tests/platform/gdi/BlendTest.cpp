/*
 * Checks AlphaBlend and GradientFill on small memory DCs by reading single pixels back. A new DC
 * is expected to be white, which lets the tests tell untouched pixels from drawn ones. Blended and
 * interpolated colours may be off by one per channel, while edges and untouched pixels must match
 * exactly. The rest covers refused arguments and fetching both functions by name from the library.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GdiTestSupport.h"
#include "platform/runtime/Modules.h"

using namespace GdiTest;

namespace {
// Channels within 1 of each other (integer rounding).
void ExpectNear(COLORREF actual, COLORREF expected, const char* what) {
    EXPECT_LE(std::abs(int(GetRValue(actual)) - int(GetRValue(expected))), 1) << what;
    EXPECT_LE(std::abs(int(GetGValue(actual)) - int(GetGValue(expected))), 1) << what;
    EXPECT_LE(std::abs(int(GetBValue(actual)) - int(GetBValue(expected))), 1) << what;
}
}  // namespace

TEST(AlphaBlend, ConstantAlphaMixesSourceAndDestination) {
    CMemoryDc src(4, 4), dst(4, 4);
    src.Fill(RGB(200, 100, 0));
    dst.Fill(RGB(0, 50, 255));
    for (int alpha : {0, 64, 128, 255}) {
        // Each blend changes the destination, so it is refilled for every alpha; otherwise a round
        // would mix with the result of the one before.
        dst.Fill(RGB(0, 50, 255));
        ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 4, 4,
                               BLENDFUNCTION{AC_SRC_OVER, 0, BYTE(alpha), 0}));
        // For alpha 64, red is 200 * 64 / 255 = 50, green (100 * 64 + 50 * 191) / 255 = 62 and
        // blue 191. Alpha 0 keeps the destination and 255 gives the source.
        auto mix = [&](int s, int d) { return (s * alpha + d * (255 - alpha)) / 255; };
        ExpectNear(dst.at(2, 2), RGB(mix(200, 0), mix(100, 50), mix(0, 255)), "constant alpha");
    }
}

TEST(AlphaBlend, PerPixelAlphaTreatsTheSourceAsPremultiplied) {
    CMemoryDc src(2, 1, true), dst(2, 1);
    dst.Fill(RGB(100, 100, 100));
    src.bits()[0] = 0x80400000;  // alpha 128, red 64 (premultiplied 128 * 0.5)
    src.bits()[1] = 0x00000000;  // fully transparent
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1,
                           BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    // The source red of 64 is added as it is to 100 * 127 / 255 = 49, giving 113. Multiplying it
    // by alpha once more would give only about 81.
    ExpectNear(dst.at(0, 0), RGB(64 + 100 * 127 / 255, 100 * 127 / 255, 100 * 127 / 255), "half transparent");
    EXPECT_EQ(dst.at(1, 0), RGB(100, 100, 100));
}

TEST(AlphaBlend, RefusesSourceRectanglesOutsideTheSourceAndBadArguments) {
    CMemoryDc src(4, 4), dst(4, 4);
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    // Columns 1 to 4 of a source that ends at column 3.
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 1, 0, 4, 4, half));
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), -1, 0, 2, 2, half));
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, -4, 4, src.dc(), 0, 0, 4, 4, half));
    // The first field is the blend operation, and 1 is not AC_SRC_OVER.
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 4, 4, BLENDFUNCTION{1, 0, 128, 0}));
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, 4, 4, half));
}

TEST(GradientFill, RectanglesRunFromTheFirstToTheSecondColourRightAndBottomExclusive) {
    CMemoryDc m(300, 300);
    // Vertex colours have 16 bits per channel, with the 8-bit value in the high byte: 0x8000 is
    // 128 and 0xFF00 is 255. The rectangle is 256 columns wide, so the colour moves by just under
    // 1 per column.
    TRIVERTEX v[2] = {{10, 20, 0x0000, 0x8000, 0xFF00, 0}, {266, 30, 0xFF00, 0x8000, 0x0000, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(m.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(m.at(10, 20), RGB(0, 128, 255));
    EXPECT_EQ(m.at(10, 29), RGB(0, 128, 255));
    ExpectNear(m.at(138, 25), RGB(128, 128, 127), "middle");
    // Column 265 is step 255 of 256: red is 255 * 255 / 256, about 254, and blue is about 1. The
    // full end colour belongs to column 266, which is not drawn.
    ExpectNear(m.at(265, 25), RGB(254, 128, 1), "last column");
    EXPECT_EQ(m.at(266, 25), kWhite);
    EXPECT_EQ(m.at(100, 30), kWhite);
    EXPECT_EQ(m.at(9, 25), kWhite);
    // Vertical, with the vertices given bottom-right first: the colour still starts at vertex 0.
    TRIVERTEX w[2] = {{0, 0, 0, 0, 0, 0}, {5, 100, 0xFF00, 0xFF00, 0xFF00, 0}};
    ASSERT_TRUE(GradientFill(m.dc(), w, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(m.at(2, 0), RGB(0, 0, 0));
    ExpectNear(m.at(2, 50), RGB(127, 127, 127), "half way down");
    // Column 5 is the exclusive right edge, and the first gradient began at column 10, so this
    // pixel is still white.
    EXPECT_EQ(m.at(5, 50), kWhite);
}

TEST(GradientFill, BadMeshesAndModesAreRefused) {
    CMemoryDc m(4, 4);
    // Both corners are black, so anything drawn by mistake would show on the white DC.
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0}};
    // Index 2 is one past the two vertices.
    GRADIENT_RECT bad{0, 2};
    GRADIENT_RECT good{0, 1};
    EXPECT_FALSE(GradientFill(m.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(m.dc(), v, 2, &good, 1, 2)) << "triangles are not drawn";
    EXPECT_FALSE(GradientFill(m.dc(), nullptr, 2, &good, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(m.dc(), v, 0, &good, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(nullptr, v, 2, &good, 1, GRADIENT_FILL_RECT_H));
    // All 4 by 4 pixels are still white: the refused calls drew nothing.
    EXPECT_EQ(m.Count(kWhite), 16);
}

TEST(GradientFill, TheImageBlendingLibraryHandsOutBothFunctions) {
    HMODULE library = LoadLibraryW(L"Msimg32.dll");
    ASSERT_NE(library, nullptr);
    auto gradient = reinterpret_cast<BOOL (*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG)>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "GradientFill")));
    ASSERT_NE(gradient, nullptr);
    EXPECT_NE(GetProcAddress(library, "AlphaBlend"), nullptr);
    CMemoryDc m(4, 4);
    // Both ends have the same red, so the fill is flat and its last pixel can be compared exactly.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {4, 4, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    EXPECT_TRUE(gradient(m.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(m.at(3, 3), kRed);
}
