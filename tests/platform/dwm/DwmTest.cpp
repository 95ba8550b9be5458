// The frame clock behind DwmFlush, and the small dwmapi, winmm and DirectDraw answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/dwm/DirectDraw.h"
#include "platform/dwm/Dwm.h"
#include "platform/dwm/FrameClock.h"
#include "platform/dwm/TimerPeriod.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Intervals between the returns of `count` consecutive flushes, in milliseconds.
std::vector<double> FlushIntervals(int count) {
    std::vector<double> intervals;
    EXPECT_EQ(DwmFlush(), S_OK);
    Clock::time_point last = Clock::now();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(DwmFlush(), S_OK);
        Clock::time_point now = Clock::now();
        intervals.push_back(Ms(now - last));
        last = now;
    }
    return intervals;
}

double Sum(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class FrameClock : public ::testing::Test {
protected:
    void TearDown() override {
        CFrameClock::Instance().SetExternalSource(false);
        CFrameClock::Instance().SetPeriodMicroseconds(CFrameClock::kDefaultPeriodUs);
    }
};

TEST_F(FrameClock, FlushPacesAtSixtyHertz) {
    std::vector<double> intervals = FlushIntervals(12);
    EXPECT_NEAR(Median(intervals), 1000.0 / 60, 2.0);
    // Every flush waits for a frame after its call, so twelve intervals span more than eleven
    // frames. (A single interval can be short when a waiter woke late and called again just
    // before the next frame.)
    EXPECT_GT(Sum(intervals), 11 * 1000.0 / 60 - 1.0);
}

TEST_F(FrameClock, PeriodCanBeSet) {
    ASSERT_TRUE(CFrameClock::Instance().SetPeriodMicroseconds(5000));
    std::vector<double> intervals = FlushIntervals(12);
    // Far below the 60 Hz default; each flush still has a frame of its own.
    EXPECT_LT(Median(intervals), 12.0);
    EXPECT_GT(Sum(intervals), 11 * 5.0 - 1.0);
    EXPECT_FALSE(CFrameClock::Instance().SetPeriodMicroseconds(0));
    EXPECT_EQ(CFrameClock::Instance().PeriodMicroseconds(), 5000);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(flushed.load(), 0) << "no frame without a signal, however long it takes";
    for (int i = 0; i < 2000 && clock.WaitingForSignal() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(clock.WaitingForSignal(), 1);  // a signal reaches only a waiting flush
    clock.SignalFrame();
    for (int i = 0; i < 200 && flushed.load() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(flushed.load(), 1);
    // Back to the timer: the waiting flush returns without a signal.
    clock.SetExternalSource(false);
    waiter.join();
    EXPECT_EQ(flushed.load(), 2);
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
