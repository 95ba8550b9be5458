// Sharing the rows of a large copy with the helper thread: small copies stay one call on the
// caller; large ones cover every row exactly once whoever takes the bands, the helper takes bands
// while the caller works, from the other end of the rows, two callers may copy at once (one of them
// then alone), and what the bands wrote is there when the call returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/gdi/RowBands.h"

namespace Corv::Platform {
namespace {

// Runs one copy of rows [top, bottom) of `rowBytes` each, each band marking its rows; checks that
// every row was marked once and no row outside.
void ExpectEveryRowOnce(int top, int bottom, size_t rowBytes) {
    std::vector<int> marks(static_cast<size_t>(bottom) + 8, 0);
    ForRowBands(top, bottom, rowBytes, [&](int from, int to) {
        ASSERT_LE(top, from);
        ASSERT_LT(from, to);
        ASSERT_LE(to, bottom);
        for (int y = from; y < to; ++y) ++marks[static_cast<size_t>(y)];
    });
    for (size_t y = 0; y < marks.size(); ++y)
        ASSERT_EQ(marks[y], int(y) >= top && int(y) < bottom ? 1 : 0) << "row " << y;
}

TEST(RowBands, SmallCopiesAreOneCallOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const auto& rowsAndBytes :
         {std::pair{1, size_t{64} << 20}, std::pair{100, size_t{1000}}, std::pair{511, size_t{4096}}}) {
        const int rows = rowsAndBytes.first;
        const size_t rowBytes = rowsAndBytes.second;
        int calls = 0;
        ForRowBands(3, 3 + rows, rowBytes, [&](int from, int to) {
            ++calls;
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(from, 3);
            EXPECT_EQ(to, 3 + rows);
        });
        EXPECT_EQ(calls, 1) << rows << " rows";
    }
    int calls = 0;
    ForRowBands(5, 5, size_t{64} << 20, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0) << "no rows, no call";
}

TEST(RowBands, LargeCopiesCoverEveryRowOnce) {
    // 1080 rows of a 1920-pixel frame stored twice, an odd count of rows, bands of one row.
    for (int round = 0; round < 40; ++round) {
        ExpectEveryRowOnce(0, 1080, 1920 * 8);
        ExpectEveryRowOnce(7, 1000, 4099);
        ExpectEveryRowOnce(2, 40, size_t{1} << 20);
    }
}

TEST(RowBands, TheHelperTakesBandsWhileTheCallerWorks) {
    // The caller's first band waits until another thread has run a band of the same copy.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> helperBands{0};
    std::vector<int> marks(1080, 0);
    bool waited = false;
    ForRowBands(0, 1080, 1920 * 8, [&](int from, int to) {
        if (std::this_thread::get_id() != caller) {
            helperBands.fetch_add(1);
        } else if (!waited) {
            waited = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (helperBands.load() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        for (int y = from; y < to; ++y) ++marks[static_cast<size_t>(y)];
    });
    EXPECT_GT(helperBands.load(), 0);
    for (int mark : marks) ASSERT_EQ(mark, 1);
}

TEST(RowBands, TheCallerTakesRowsFromTheTopAndTheHelperFromTheBottom) {
    // Each thread's rows are one run: the caller's from the top, the helper's up from the bottom.
    // Two passes over the same rows (a picture into a back buffer, then onto the window) then move
    // each row on the same core.
    const std::thread::id caller = std::this_thread::get_id();
    int shared = 0;  // copies both threads took part in
    for (int round = 0; round < 200 && shared < 5; ++round) {
        std::vector<std::thread::id> mover(1080);
        ForRowBands(0, 1080, 1920 * 8, [&](int from, int to) {
            for (int y = from; y < to; ++y) mover[static_cast<size_t>(y)] = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // both threads take several bands
        });
        size_t split = 0;
        while (split < mover.size() && mover[split] == caller) ++split;
        for (size_t y = split; y < mover.size(); ++y) ASSERT_EQ(mover[y], mover[split]) << "row " << y;
        shared += split > 0 && split < mover.size();
    }
    EXPECT_EQ(shared, 5) << "the helper took part";
}

TEST(RowBands, TwoCallersAtOnceEachGetEveryRowOnce) {
    std::vector<std::thread> callers;
    for (int t = 0; t < 2; ++t)
        callers.emplace_back([] {
            for (int round = 0; round < 60; ++round) ExpectEveryRowOnce(0, 1080, 1920 * 8);
        });
    for (std::thread& caller : callers) caller.join();
}

TEST(RowBands, WhatTheBandsWroteIsThereAfterTheCall) {
    std::vector<uint32_t> rows(1080 * 256);
    for (uint32_t round = 1; round <= 30; ++round) {
        ForRowBands(0, 1080, 1920 * 8, [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (size_t x = 0; x < 256; ++x) rows[size_t(y) * 256 + x] = round * 100000 + uint32_t(y);
        });
        for (size_t y = 0; y < 1080; ++y)
            ASSERT_EQ(rows[y * 256 + 255], round * 100000 + y) << "round " << round;
    }
}

}  // namespace
}  // namespace Corv::Platform
