// The frame clock behind DwmFlush, and the small dwmapi, winmm and DirectDraw answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/dwm/DirectDraw.h"
#include "platform/dwm/Dwm.h"
#include "platform/dwm/FrameClock.h"
#include "platform/dwm/TimerPeriod.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

// Waits (a short sleep at a time) until the condition holds; false after 30 s, a guard against a
// hang only: every caller expects the condition to come.
template <typename Condition>
bool WaitUntil(Condition condition) {
    for (int i = 0; i < 30000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

// The frame a flush called at `nowUs` waits for: the next multiple of the period after it.
int64_t NextFrame(int64_t nowUs, int64_t periodUs) {
    return (nowUs / periodUs + 1) * periodUs;
}

class FrameClock : public ::testing::Test {
protected:
    void TearDown() override {
        CFrameClock& clock = CFrameClock::Instance();
        clock.SetExternalSource(false);
        clock.SetRealTime();
        clock.SetPeriodMicroseconds(CFrameClock::kDefaultPeriodUs);
    }
};

// On virtual time a flush returns exactly at its frame, so the pacing is checked to the
// microsecond; the wall-clock figures are in bench/platform/dwm.
TEST_F(FrameClock, FlushesPaceAtTheClocksPeriod) {
    CFrameClock& clock = CFrameClock::Instance();
    struct Case {
        int64_t periodUs;  // 0: the default, never set
        int64_t startUs;
    };
    const Case cases[] = {
        {0, 0},                        // at a frame: a whole period to the next one
        {0, 3 * 16667 + 5000},         // mid-frame: the rest of the frame, not a whole period
        {5000, 123'456},               // a set period is used
        {1, 7},                        // the shortest period
        {10'000'000, 10'000'000 - 1},  // the longest, one microsecond before its frame
    };
    for (const Case& c : cases) {
        if (c.periodUs != 0) {
            ASSERT_TRUE(clock.SetPeriodMicroseconds(c.periodUs));
        }
        const int64_t period = clock.PeriodMicroseconds();
        EXPECT_EQ(period, c.periodUs != 0 ? c.periodUs : 16667);
        clock.SetVirtualTime(c.startUs);
        EXPECT_EQ(DwmFlush(), S_OK);
        int64_t last = clock.NowMicroseconds();
        EXPECT_EQ(last, NextFrame(c.startUs, period)) << "period " << period << ", from " << c.startUs;
        // Each later flush starts on a frame and has the next one of its own.
        for (int i = 0; i < 5; ++i) {
            DwmFlush();
            EXPECT_EQ(clock.NowMicroseconds() - last, period) << "period " << period << ", flush " << i;
            last = clock.NowMicroseconds();
        }
    }
}

TEST_F(FrameClock, ASetPeriodTakesOverFromTheNextFlush) {
    CFrameClock& clock = CFrameClock::Instance();
    clock.SetVirtualTime(0);
    DwmFlush();
    EXPECT_EQ(clock.NowMicroseconds(), 16667);
    ASSERT_TRUE(clock.SetPeriodMicroseconds(5000));
    DwmFlush();
    EXPECT_EQ(clock.NowMicroseconds(), 20000);  // the next multiple of the new period
    DwmFlush();
    EXPECT_EQ(clock.NowMicroseconds(), 25000);
    // Out of range: refused, and the period stays.
    for (int64_t refused : {int64_t{0}, int64_t{-5000}, int64_t{10'000'001}})
        EXPECT_FALSE(clock.SetPeriodMicroseconds(refused)) << refused;
    EXPECT_EQ(clock.PeriodMicroseconds(), 5000);
    DwmFlush();
    EXPECT_EQ(clock.NowMicroseconds(), 30000);
}

// On CLOCK_MONOTONIC a flush never returns before its frame: a busy machine can only make it
// later, so this holds however loaded the machine is.
TEST_F(FrameClock, RealFlushesNeverReturnBeforeTheirFrame) {
    CFrameClock& clock = CFrameClock::Instance();
    for (int64_t period : {CFrameClock::kDefaultPeriodUs, int64_t{5000}}) {
        ASSERT_TRUE(clock.SetPeriodMicroseconds(period));
        for (int i = 0; i < 6; ++i) {
            const int64_t before = clock.NowMicroseconds();
            EXPECT_EQ(DwmFlush(), S_OK);
            EXPECT_GE(clock.NowMicroseconds(), NextFrame(before, period)) << "period " << period;
        }
    }
}

TEST_F(FrameClock, ExternalSourceWaitsForEachSignal) {
    CFrameClock& clock = CFrameClock::Instance();
    clock.SetExternalSource(true);
    std::atomic<int> flushed{0};
    std::thread waiter([&] {
        for (int i = 0; i < 2; ++i) {
            DwmFlush();
            ++flushed;
        }
    });
    // EXPECT, not ASSERT, while the waiter runs: the end of the test releases and joins it.
    EXPECT_TRUE(WaitUntil([&] { return clock.WaitingForSignal() == 1; }));
    // Time passing is no frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(flushed.load(), 0);
    EXPECT_EQ(clock.WaitingForSignal(), 1);
    clock.SignalFrame();
    // The signal counted the waiter out at once, so waiting again means the first flush returned.
    EXPECT_TRUE(WaitUntil([&] { return clock.WaitingForSignal() == 1; }));
    EXPECT_EQ(flushed.load(), 1);
    // Back to the timer: the waiting flush returns without a signal.
    clock.SetExternalSource(false);
    waiter.join();
    EXPECT_EQ(flushed.load(), 2);
    EXPECT_EQ(clock.WaitingForSignal(), 0);
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(Dwm, CompositionIsOnAndAttributesAreAccepted) {
    BOOL enabled = FALSE;
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, TRUE);
    EXPECT_EQ(DwmIsCompositionEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(DwmEnableComposition(DWM_EC_DISABLECOMPOSITION), S_OK);
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, TRUE);
    EXPECT_EQ(DwmEnableComposition(7), E_INVALIDARG);

    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"CorvDwmTest";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, L"CorvDwmTest", L"dwm", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);
    BOOL value = TRUE;
    RECT bounds{1, 2, 3, 4};
    EXPECT_EQ(DwmSetWindowAttribute(hwnd, DWMWA_TRANSITIONS_FORCEDISABLED, &value, sizeof value), S_OK);
    EXPECT_EQ(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
    EXPECT_EQ(bounds.left + bounds.top + bounds.right + bounds.bottom, 0);
    EXPECT_EQ(DwmSetWindowAttribute(hwnd, DWMWA_TRANSITIONS_FORCEDISABLED, nullptr, 4), E_INVALIDARG);
    EXPECT_EQ(DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &value, 0), E_INVALIDARG);
    DestroyWindow(hwnd);
    EXPECT_EQ(DwmSetWindowAttribute(hwnd, DWMWA_TRANSITIONS_FORCEDISABLED, &value, sizeof value), E_HANDLE);
    EXPECT_EQ(DwmGetWindowAttribute(nullptr, DWMWA_CLOAKED, &value, sizeof value), E_HANDLE);
}

TEST(Dwm, TimerPeriodAndDirectDrawProbe) {
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);

    LPDIRECTDRAW first = nullptr, second = nullptr;
    EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(DirectDrawCreate(nullptr, &second, nullptr), DD_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(DirectDrawCreate(nullptr, &second, reinterpret_cast<IUnknown*>(first)), CLASS_E_NOAGGREGATION);
}

}  // namespace
}  // namespace Corv::Platform::Testing
