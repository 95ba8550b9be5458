// What a person sees of a control, checked on its pixels (read back through the test driver or from
// the X server's screen): where there is ink on a background, and the look of a vertical slider
// with texts and of a radio button's round mark.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

namespace CorvTest {

using Corv::Platform::CPixelImage;

// Whether a pixel (0x00RRGGBB) differs from the background by more than the tolerance in any
// channel.
inline bool Inked(uint32_t pixel, uint32_t background, int tolerance = 60) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((background >> shift) & 0xFF)) > tolerance) return true;
    return false;
}

// The runs of rows [first, last] of an area (right and bottom exclusive) that hold ink.
inline std::vector<std::pair<int, int>> InkedRowRuns(const CPixelImage& image, RECT area, uint32_t background) {
    std::vector<std::pair<int, int>> runs;
    area.right = std::min<LONG>(area.right, image.width);
    area.bottom = std::min<LONG>(area.bottom, image.height);
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom; ++y) {
        bool ink = false;
        for (int x = std::max<LONG>(area.left, 0); x < area.right && !ink; ++x)
            ink = Inked(image.At(x, y), background);
        if (!ink) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

inline int InkedPixels(const CPixelImage& image, RECT area, uint32_t background) {
    int count = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, image.height); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, image.width); ++x)
            count += Inked(image.At(x, y), background) ? 1 : 0;
    return count;
}

// A vertical slider that shows a label and its value, as its pixels (the slider's client area,
// `image` at `origin`) show it: the channel whole from the thumb down to its end, ticks beside it
// above the thumb as below it, and below the channel two separate lines of text, nothing else.
inline void ExpectCleanVerticalSlider(const CPixelImage& image, POINT origin, HWND slider, uint32_t background) {
    RECT client{}, thumb{}, channel{};
    GetClientRect(slider, &client);
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    auto at = [&](int x, int y) { return image.At(origin.x + x, origin.y + y); };
    auto shifted = [&](const RECT& r) {
        return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    };
    ASSERT_LT(thumb.bottom + 4, channel.bottom) << "the thumb should sit above the channel's end";
    const int middle = (channel.left + channel.right) / 2;
    int bare = 0;
    for (int y = thumb.bottom + 1; y < channel.bottom - 1; ++y) bare += Inked(at(middle, y), background) ? 0 : 1;
    EXPECT_EQ(bare, 0) << "rows of the channel below the thumb show the background";
    // Ticks: right of the thumb's reach, in the rows above it and below it.
    const RECT tickColumn{thumb.right, channel.top, client.right, channel.bottom};
    EXPECT_GT(InkedPixels(image, shifted(RECT{tickColumn.left, tickColumn.top, tickColumn.right, thumb.top}),
                          background),
              3)
        << "no ticks above the thumb";
    EXPECT_GT(InkedPixels(image, shifted(RECT{tickColumn.left, thumb.bottom, tickColumn.right, tickColumn.bottom}),
                          background),
              3)
        << "no ticks below the thumb";
    // The thumb reaches at most 5 pixels past the channel's end: below that, the texts' band.
    const RECT band = shifted(RECT{0, channel.bottom + 5, client.right, client.bottom});
    const auto lines = InkedRowRuns(image, band, background);
    ASSERT_EQ(lines.size(), 2u) << "the label and the value should be two lines below the channel";
    EXPECT_LT(lines[0].second + 1, lines[1].first);
}

// The mark at the left of a check box or radio button (the first run of inked columns of the
// control's area, in image coordinates): whether it is round, its box's corners left bare while
// the middles of its sides are inked. A square box inks its corners.
inline ::testing::AssertionResult RoundMark(const CPixelImage& image, RECT area, uint32_t background) {
    int left = -1, right = -1;
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, image.width); ++x) {
        const bool ink = InkedPixels(image, RECT{x, area.top, x + 1, area.bottom}, background) > 0;
        if (ink && left < 0) left = x;
        if (!ink && left >= 0) break;
        if (ink) right = x;
    }
    if (left < 0) return ::testing::AssertionFailure() << "no mark";
    const auto rows = InkedRowRuns(image, RECT{left, area.top, right + 1, area.bottom}, background);
    const int top = rows.front().first, bottom = rows.back().second;
    if (right - left < 6 || bottom - top < 6)
        return ::testing::AssertionFailure() << "a mark of " << right - left + 1 << " x " << bottom - top + 1;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    int corners = 0, sides = 0;
    for (const POINT p : {POINT{left, top}, POINT{right, top}, POINT{left, bottom}, POINT{right, bottom}})
        corners += Inked(image.At(p.x, p.y), background) ? 1 : 0;
    for (const POINT p : {POINT{cx, top}, POINT{cx, bottom}, POINT{left, cy}, POINT{right, cy}})
        sides += Inked(image.At(p.x, p.y), background) ? 1 : 0;
    if (corners == 0 && sides == 4) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a mark of " << right - left + 1 << " x " << bottom - top + 1
                                         << " at " << left << "," << top << " with " << corners
                                         << " corners and " << sides << " sides inked";
}

}  // namespace CorvTest
