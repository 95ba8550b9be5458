/*
 * Checks the life of GDI objects and the state a DC holds: what is selected by default, what the
 * setters return, when a deletion takes effect, and how wrong handles and sizes are refused.
 * Handles are the thread through the tests, since an object outlives DeleteObject for as long as a
 * DC has it selected, and a stale handle must then be recognised. The last tests make creation
 * calls fail on request, by a count that must be used up exactly, even when threads compete for
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/base/HandleTable.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/DcTarget.h"
#include "platform/gdi/GdiObject.h"
#include "platform/testing/FailureInjection.h"

using namespace GdiTest;
using Corv::Platform::CHandleTable;

TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfEachKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 3, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A new DC starts with these stock objects selected, so they are what the first SelectObject
    // of each kind returns.
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(oldFont, GetStockObject(SYSTEM_FONT));
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(oldBitmap, sizeof bm, &bm), int(sizeof bm));  // the 1 x 1 monochrome default
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Putting the defaults back returns the test's own objects and leaves them deselected, so the
    // deletions below take effect at once.
    EXPECT_EQ(SelectObject(dc, oldPen), pen);
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, DeleteObjectIsDeferredWhileSelectedAndIgnoredForStockObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(dc, brush);
    // Reports success at once, but the brush lives on until the DC lets go of it.
    EXPECT_TRUE(DeleteObject(brush));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), int(sizeof lb)) << "still selected: still alive";
    EXPECT_EQ(lb.lbColor, kRed);
    SelectObject(dc, old);
    EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), 0) << "deselected: gone";
    EXPECT_FALSE(DeleteObject(brush));

    // A DC deleted with the object selected lets go of it too.
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    SelectObject(dc, pen);
    DeleteObject(pen);
    DeleteDC(dc);
    // For a live object a null buffer makes GetObjectW return the size needed, so 0 means the pen
    // is gone.
    EXPECT_EQ(GetObjectW(pen, 0, nullptr), 0);

    HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success and leaves it usable.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetObjectW(stock, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, kBlack);
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 2, 2);
    HGDIOBJ oldA = SelectObject(a, bitmap);
    EXPECT_NE(oldA, nullptr);
    // Refused while the first DC holds the bitmap, and accepted once that DC has its old bitmap
    // back.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    SelectObject(a, oldA);
    HGDIOBJ oldB = SelectObject(b, bitmap);
    EXPECT_NE(oldB, nullptr);
    SelectObject(b, oldB);
    DeleteObject(bitmap);
    DeleteDC(a);
    DeleteDC(b);
}

TEST(GdiObjects, StockObjectsDescribeThemselves) {
    struct Case {
        int index;
        UINT style;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, BS_SOLID, kWhite},
                   {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},
                   {BLACK_BRUSH, BS_SOLID, kBlack},
                   {NULL_BRUSH, BS_NULL, 0}};
    for (const auto& c : brushes) {
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectW(GetStockObject(c.index), sizeof lb, &lb), int(sizeof lb)) << c.index;
        EXPECT_EQ(lb.lbStyle, c.style) << c.index;
        EXPECT_EQ(lb.lbColor, c.color) << c.index;
    }
    LOGPEN lp{};
    ASSERT_EQ(GetObjectW(GetStockObject(NULL_PEN), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_NULL));
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_GT(lf.lfHeight, 0);
    // The stock numbering has a hole at 9; indices outside the range give null as well.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
}

TEST(GdiObjects, DcStateSettersReturnThePreviousValue) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, kRed), kBlack);
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(SetBkColor(dc, kBlue), kWhite);
    EXPECT_EQ(GetBkColor(dc), kBlue);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // An unknown mode is refused with 0, which is neither OPAQUE nor TRANSPARENT.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    // Preset to -1 so that reading 0 afterwards proves MoveToEx wrote the old position.
    POINT previous{-1, -1}, now{};
    EXPECT_TRUE(MoveToEx(dc, 5, 6, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(GetCurrentPositionEx(dc, &now));
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, 6);
    DeleteDC(dc);
}

TEST(GdiObjects, DcSeenByTheTextCodeCarriesFontAndColours) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SelectObject(dc, font);
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    auto object = Corv::Platform::CDcObject::Find(dc);
    ASSERT_NE(object, nullptr);
    auto state = object->Snapshot();
    // The snapshot holds a font object rather than a handle, so the two are compared through the
    // object's handle value.
    EXPECT_EQ(state.font->HandleValue(), reinterpret_cast<uintptr_t>(font));
    EXPECT_EQ(state.textColor, kRed);
    EXPECT_EQ(state.bkMode, TRANSPARENT);
    DeleteDC(dc);
}

TEST(GdiBadInput, NullDeletedAndForeignHandlesFailCleanly) {
    HDC dc = CreateCompatibleDC(nullptr);
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT r{0, 0, 1, 1};
    // Three ways to be wrong: null, a handle already deleted, and a live handle of another kind.
    // The last needs a check of the type, since the brush itself is valid.
    for (HDC bad : {HDC(nullptr), deleted, reinterpret_cast<HDC>(brush)}) {
        EXPECT_EQ(SelectObject(bad, brush), nullptr);
        EXPECT_FALSE(DeleteDC(bad));
        EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
        EXPECT_EQ(FillRect(bad, &r, brush), 0);
        EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
        EXPECT_EQ(CreateCompatibleBitmap(bad, 4, 4), nullptr);
        EXPECT_FALSE(MoveToEx(bad, 0, 0, nullptr));
    }
    // A null DC is accepted as the model for a new one, but a deleted DC is not.
    EXPECT_EQ(CreateCompatibleDC(deleted), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    // A DC is released by DeleteDC; DeleteObject refuses it, and the DC stays usable for the calls
    // below.
    EXPECT_FALSE(DeleteObject(dc));
    EXPECT_EQ(GetObjectW(dc, 0, nullptr), 0);
    EXPECT_EQ(FillRect(dc, nullptr, brush), 0);
    EXPECT_EQ(FillRect(dc, &r, nullptr), 0);
    DeleteObject(brush);
    DeleteDC(dc);
}

TEST(GdiBadInput, NegativeAndHugeBitmapSizesAreRefusedWithoutAllocating) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Baseline for the later check that refused creations leave no handle behind.
    size_t handles = CHandleTable::Count();
    struct Case {
        // The cases cover negative sides, one side that is too long, and 32767 x 32767, which asks
        // for more than a thousand million pixels.
        int w, h;
    } cases[] = {{-1, 10}, {10, -1}, {INT32_MIN, 5}, {40000, 10}, {32767, 32767}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(CreateCompatibleBitmap(dc, c.w, c.h), nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(CreateBitmap(c.w, c.h, 1, 1, nullptr), nullptr) << c.w << "x" << c.h;
    }
    // A negative DIB height only means top-down rows.
    Case dibCases[] = {{-1, 10}, {10, INT32_MIN}, {40000, 10}, {32767, -32767}, {INT32_MAX, INT32_MAX}};
    // The height INT32_MIN cannot be negated into a row count, and -32767 must be measured by its
    // size, not taken as small because it is negative.
    for (const auto& c : dibCases) {
        BITMAPINFO info{};
        info.bmiHeader = {40, c.w, c.h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // A non-null start value shows that the failing call clears the pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.w << "x" << c.h;
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CHandleTable::Count(), handles);
    // GDI's answer to a zero size: a 1 x 1 monochrome bitmap.
    HBITMAP tiny = CreateCompatibleBitmap(dc, 0, 7);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(tiny, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(tiny);
    DeleteDC(dc);
}

TEST(GdiFailureInjection, CreationFailsTheRequestedNumberOfTimes) {
    using namespace Corv::Platform;
    // The next two calls fail and use up the count, so the third succeeds.
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleDC, 2);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    // A negative count does not run out: creation keeps failing until it is set back to 0. Without
    // that reset the creation below would fail too.
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleBitmap, -1);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleBitmap, 0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(GdiFailureInjection, ThreadsRacingForTheInjectedFailuresUseUpExactlyTheCount) {
    using namespace Corv::Platform;
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 100;
    constexpr int kInjected = 150;
    // 400 calls compete for 150 failures. Taking one must be a single atomic step: if the count
    // were read and lowered separately, two threads could take the same one and more than 150
    // calls would fail. Since 400 exceeds 150, the count also runs out before the test ends.
    InjectGdiFailures(GdiFailurePoint::CreateCompatibleDC, kInjected);
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&failed] {
            for (int i = 0; i < kCallsEach; ++i) {
                HDC dc = CreateCompatibleDC(nullptr);
                if (dc)
                    DeleteDC(dc);
                else
                    failed.fetch_add(1);
            }
        });
    }
    // Joining first makes the total final before it is read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), kInjected);
}
