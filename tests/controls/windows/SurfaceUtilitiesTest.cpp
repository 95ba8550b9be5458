// The surface utilities: compatible bitmaps and DCs made directly or on a window's thread, and
// 1-bit masks from a bitmap's 8-bit mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controls/windows/SurfaceUtilities.h"
#include "core/Bitmap.h"
#include "engine/host/EngineCore.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

CEngineCore* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

// The set bits of a 1-bit bitmap, row by row ('1' set, '.' clear), read back through a memory DC.
std::vector<std::string> MaskRows(HBITMAP mask, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += GetPixel(dc, x, y) == RGB(255, 255, 255) ? '1' : '.';
        rows.push_back(row);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

TEST(SurfaceUtilities, MaskBitsAreSetAboveTheClampedThresholdFromTheHighBit) {
    CBitmap bitmap = CBitmap::Create(18, 2);
    ASSERT_TRUE(bitmap.AllocMask());
    std::memset(bitmap.mask, 0, 18 * 2);
    bitmap.mask[0] = 255;                            // row 0, x 0: above 254
    bitmap.mask[1] = 254;                            // not above 254
    bitmap.mask[17] = 200;                           // row 0, x 17: in the row's second word
    bitmap.mask[18 + 9] = 255;                       // row 1, x 9
    HBITMAP strict = CreateMaskBitmap(bitmap, 300);  // 300 is taken as 254
    ASSERT_NE(strict, nullptr);
    BITMAP info{};
    GetObjectW(strict, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 18);
    EXPECT_EQ(MaskRows(strict, 18, 2),
              (std::vector<std::string>{"1.................", ".........1........"}));
    DeleteObject(strict);

    HBITMAP loose = CreateMaskBitmap(bitmap, -5);  // clamped to 0: every value above 0
    EXPECT_EQ(MaskRows(loose, 18, 2), (std::vector<std::string>{"11...............1", ".........1........"}));
    DeleteObject(loose);

    CBitmap noMask = CBitmap::Create(4, 4);
    EXPECT_EQ(CreateMaskBitmap(noMask, 10), nullptr);
    CBitmap empty;
    EXPECT_EQ(CreateMaskBitmap(empty, 10), nullptr);
}

TEST(SurfaceUtilities, BitmapsAndDcsAreMadeDirectlyOrOnTheWindowsThread) {
    CEngineCore* engine = Engine();
    HWND gui = engine->Status().Window();
    HDC screen = GetDC(nullptr);
    int32_t tries = 0;
    HBITMAP direct = CreateCompatibleBitmapRetry(nullptr, screen, 20, 10, &tries);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(tries, 1);
    DeleteObject(direct);

    tries = -1;  // the window's thread at once
    HBITMAP onGui = CreateCompatibleBitmapRetry(gui, screen, 20, 10, &tries);
    ASSERT_NE(onGui, nullptr);
    EXPECT_EQ(tries, 0);
    BITMAP info{};
    GetObjectW(onGui, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 20);
    DeleteObject(onGui);
    tries = -1;
    EXPECT_EQ(CreateCompatibleBitmapRetry(nullptr, screen, 20, 10, &tries), nullptr);  // no window to ask

    tries = 5;
    HDC dc = CreateCompatibleDCOnGui(gui, screen, &tries);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(tries, 0);
    DeleteDC(dc);
    dc = CreateCompatibleDCOnGui(nullptr, screen, nullptr);
    ASSERT_NE(dc, nullptr);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace Corv
