// Windows destroyed by the GUI thread while other threads still draw into them, write text and ask
// for updates: no crash, no race, and every call on a destroyed window returns at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;

namespace {

using Clock = std::chrono::steady_clock;

// A call on a destroyed window returns at once. Wall-clock limits with room for a loaded machine:
// the typical (median) call stays under 10 ms, and the quickest of a repeated call under 100 us
// (a call that waits or retries on a destroyed window takes far longer every time).
constexpr auto kCallLimit = std::chrono::milliseconds(10);
constexpr auto kQuickestLimit = std::chrono::microseconds(100);

Clock::duration Median(std::vector<Clock::duration> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One drawing thread's loop over every kind of cross-thread drawing call; the record pin keeps the
// engine window's memory while the GUI thread destroys it.
class CDrawingThread {
public:
    CDrawingThread(CRecordPin pin, int variant) : pin(std::move(pin)), variant(variant) {
        thread = std::thread([this] { Run(); });
    }
    ~CDrawingThread() { Join(); }
    void Join() {
        if (thread.joinable()) thread.join();
    }
    void Stop() { stop = true; }
    void MarkDestroyed() { destroyedAt = Clock::now().time_since_epoch().count(); }

    int succeededAfterDestroy = 0;              // calls that claimed to draw after the window was gone
    std::vector<Clock::duration> afterDestroy;  // how long each call took once the window was gone

private:
    void Run() {
        CEngineWindow* w = pin->win.engineWindow;
        int loop = 0;
        while (!stop) {
            const bool gone = destroyedAt.load() != 0 && w->IsDestroyed();
            const Clock::time_point start = Clock::now();
            const bool drew = Step(*w, loop++);
            const Clock::duration took = Clock::now() - start;
            if (gone) {
                if (drew) ++succeededAfterDestroy;
                afterDestroy.push_back(took);
                if (afterDestroy.size() > 200) break;
            }
        }
    }

    bool Step(CEngineWindow& w, int loop) {
        switch ((loop + variant) % 8) {
            case 0:
                return w.DrawLine(0, loop % 50, 60, 30, 0x00FF00);
            case 1:
                w.UpdateNow();
                return false;
            case 2:
                return w.LineTo(loop % 40, 20, 0xFF0000);
            case 3:
                return w.DrawEllipse(5, 5, 20, 15, 0x0000FF, -1, false);
            case 4:
                w.WriteText("{red}Hello{/red} world\nnext line", false);
                return false;
            case 5:
                return w.PacedUpdate(0, true, false);
            case 6:
                w.ClearClient(0x202020, -1);
                return false;
            default: {
                const POINT points[3] = {{1, 1}, {30, 4}, {12, 25}};
                return w.DrawPolygon(points, 3, 0xFFFF00, -1, false);
            }
        }
    }

    CRecordPin pin;
    int variant;
    std::atomic<bool> stop{false};
    std::atomic<Clock::rep> destroyedAt{0};
    std::thread thread;
};

CRecordPin PinWindow(int32_t number) {
    return Engine()->FindControl(number - 1);
}

}  // namespace

TEST(DestroyWhileDrawing, AParentDestroyedUnderDrawingChildrenTakesThemAlongSafely) {
    std::mt19937 random(12345);
    for (int round = 0; round < 25; ++round) {
        const int32_t parent = NewWindow("", 240, 160);
        ASSERT_GT(parent, 0);
        std::vector<std::unique_ptr<CDrawingThread>> drawers;
        for (int i = 0; i < 3; ++i) {
            const int32_t child =
                Engine()->Windows().CreateWindowFromOptions(parent, 10 + 30 * i, 10, 60, 50, "c", "child");
            ASSERT_GT(child, 0);
            CRecordPin pin = PinWindow(child);
            ASSERT_TRUE(pin);
            drawers.push_back(std::make_unique<CDrawingThread>(std::move(pin), i * 3 + round));
        }
        CRecordPin parentPin = PinWindow(parent);
        drawers.push_back(std::make_unique<CDrawingThread>(std::move(parentPin), round));

        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        DestroyEngineWindow(parent);
        for (auto& d : drawers) d->MarkDestroyed();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (auto& d : drawers) d->Stop();
        for (auto& d : drawers) {
            d->Join();
            EXPECT_EQ(d->succeededAfterDestroy, 0) << "round " << round;
            EXPECT_LT(Median(d->afterDestroy), kCallLimit) << "round " << round;
        }
    }
}

TEST(DestroyWhileDrawing, CallsOnADestroyedWindowFailAtOnce) {
    const int32_t number = NewWindow("", 120, 90);
    CRecordPin pin = PinWindow(number);
    ASSERT_TRUE(pin);
    CEngineWindow* w = pin->win.engineWindow;
    DestroyEngineWindow(number);
    ASSERT_TRUE(w->IsDestroyed());

    const POINT points[3] = {{1, 1}, {30, 4}, {12, 25}};
    const uint8_t pixels[4 * 4 * 4] = {};
    struct Call {
        const char* name;
        std::function<bool()> call;
    };
    const Call calls[] = {
        {"MoveTo", [&] { return w->MoveTo(3, 4, -1); }},
        {"LineTo", [&] { return w->LineTo(30, 40, 0xFF); }},
        {"DrawLine", [&] { return w->DrawLine(0, 0, 30, 40, 0xFF); }},
        {"DrawEllipse", [&] { return w->DrawEllipse(0, 0, 30, 40, 0xFF, -1, false); }},
        {"DrawPolygon", [&] { return w->DrawPolygon(points, 3, 0xFF, -1, false); }},
        {"BlitDIB", [&] { return w->BlitDIB(0, 0, 4, -4, pixels); }},
        {"GradientFillRect", [&] { return w->GradientFillRect(0, 0, 10, 10, 0xFF, 0xFF00, true); }},
        {"PacedUpdate", [&] { return w->PacedUpdate(0, true, false); }},
        {"Update", [&] { return w->Update(true, true); }},
        {"GrowBackBuffer", [&] { return w->GrowBackBuffer(500, 500); }},
        {"WriteText", [&] { return w->WriteText("text\nmore", false), false; }},
        {"UpdateNow", [&] { return w->UpdateNow(), false; }},
        {"ClearClient", [&] { return w->ClearClient(0xFF, -1), false; }},
        {"FinishPaint", [&] { return w->FinishPaint(), false; }},
        {"SetAutoUpdate",
         [&] { return w->SetAutoUpdate(true, true), Engine()->Windows().InAutoUpdateList(w); }},
    };
    for (const Call& c : calls) {
        std::vector<Clock::duration> took;
        for (int repeat = 0; repeat < 20; ++repeat) {
            const Clock::time_point start = Clock::now();
            EXPECT_FALSE(c.call()) << c.name;
            took.push_back(Clock::now() - start);
        }
        EXPECT_LT(Median(took), kCallLimit) << c.name;
        EXPECT_LT(*std::min_element(took.begin(), took.end()), kQuickestLimit) << c.name;
    }
}

TEST(DestroyWhileDrawing, ManyThreadsDrawWhileWindowsComeAndGo) {
    // Four windows at a time, each drawn into by two threads, replaced as fast as the GUI thread
    // destroys them, for about a second.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(1000);
    int windows = 0;
    while (Clock::now() < end) {
        std::vector<int32_t> numbers;
        std::vector<std::unique_ptr<CDrawingThread>> drawers;
        for (int i = 0; i < 4; ++i) {
            const int32_t number = NewWindow(i % 2 ? "noautoupdate" : "", 100, 80);
            ASSERT_GT(number, 0);
            numbers.push_back(number);
            for (int k = 0; k < 2; ++k)
                drawers.push_back(std::make_unique<CDrawingThread>(PinWindow(number), i + 4 * k));
        }
        for (int32_t number : numbers) DestroyEngineWindow(number);
        for (auto& d : drawers) d->MarkDestroyed();
        for (auto& d : drawers) d->Stop();
        for (auto& d : drawers) {
            d->Join();
            EXPECT_EQ(d->succeededAfterDestroy, 0);
            EXPECT_LT(Median(d->afterDestroy), kCallLimit);
        }
        windows += 4;
    }
    EXPECT_GT(windows, 0);
}

TEST(DestroyWhileDrawing, WindowsClosedUnderDrawingGiveTheirPixelsBackSafely) {
    // Closed by the close button (on the GUI thread) or by the program (on this thread) while two
    // threads draw into each: their drawing goes on into nothing, never into the pixels given back.
    std::mt19937 random(777);
    for (int round = 0; round < 10; ++round) {
        std::vector<CRecordPin> windows;
        std::vector<std::unique_ptr<CDrawingThread>> drawers;
        for (int i = 0; i < 4; ++i) {
            const int32_t number = NewWindow(i % 2 ? "noautoupdate" : "", 100, 80);
            ASSERT_GT(number, 0);
            windows.push_back(PinWindow(number));
            CEngineWindow* w = windows.back()->win.engineWindow;
            w->CloseState().SetAutoHide(true);
            CEngineWindow::ShowWindowZ(w, true);
            for (int k = 0; k < 2; ++k)
                drawers.push_back(std::make_unique<CDrawingThread>(PinWindow(number), i + 4 * k + round));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        for (size_t i = 0; i < windows.size(); ++i) {
            if (i % 2 == 0) {
                SendMessageW(windows[i]->handle, WM_CLOSE, 0, 0);
            } else {
                CEngineWindow::ShowWindowZ(windows[i]->win.engineWindow, false);
                Engine()->Windows().DeleteControl(windows[i].get());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (auto& d : drawers) d->Stop();
        for (auto& d : drawers) d->Join();
        for (const CRecordPin& window : windows) {
            CEngineWindow* w = window->win.engineWindow;
            EXPECT_TRUE(w->PixelsReleased()) << "round " << round;
            EXPECT_EQ(w->Surface().PixelWidth(), 0) << "round " << round;
            SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(window->handle));
        }
    }
}
