/*
 * Drives engine windows through requests that the GUI thread carries out, then checks the state
 * and notifications they leave behind. Requests go in either as calls on the engine's window list
 * or as kEngineMessage sent with a sub-code in wParam and a pointer or handle in lParam. Both ways
 * hold the test until the work is done, so results can be read straight afterwards; only the timer
 * test has to wait. Window numbers from NewWindow are one higher than the ids that AttachHandler,
 * DestroyControl and RunOnGuiThread take, hence the repeated "number - 1".
 */
#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/FailureInjection.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// Written by the callback on the GUI thread and read by the test thread. Plain fields are enough
// because the test reads them only after the call has returned.
struct CallProbe {
    DWORD thread = 0;
    int ran = 0;
};

}  // namespace

TEST(EngineMessage, RunOnGuiThreadHoldsTheCallerUntilDone) {
    CEngineCore* engine = Engine();
    CallProbe probe;
    int seven = 7;
    // Both pointers must arrive unchanged: the probe as the first argument and the address of
    // seven as the second, so ran turns from 0 into 7.
    int before = engine->Windows().RunOnGuiThread(
        0,
        [](void* object, void* data) {
            auto* p = static_cast<CallProbe*>(object);
            Sleep(30);  // the caller must not go on meanwhile
            p->thread = GetCurrentThreadId();
            p->ran = *static_cast<int*>(data);
        },
        &probe, &seven);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(probe.ran, 7);
    EXPECT_EQ(probe.thread, GetEngineGlobals().guiThreadId.load());

    auto value =
        engine->Windows().RunValueOnGuiThread([](void*) -> int64_t { return GetCurrentThreadId(); }, nullptr);
    EXPECT_EQ(static_cast<DWORD>(value), GetEngineGlobals().guiThreadId.load());
}

// An id can fail in several ways: it belongs to a control that is a button, it is negative, it is
// far beyond the ids in use, or its window has been destroyed. In each case the callback must not
// run.
TEST(EngineMessage, RunOnGuiThreadRefusesIdsThatNameNoWindow) {
    CEngineCore* engine = Engine();
    ControlRecord button{};
    button.type = kControlButton;
    ControlRecord* control = engine->Windows().AddControlRecord(button, nullptr);
    // Static, so that the lambda needs no capture and can still be passed as a plain function
    // pointer.
    static int calls = 0;
    auto count = [](void*, void*) { ++calls; };
    for (int32_t id : {control->id, -1, 1000000})
        EXPECT_EQ(engine->Windows().RunOnGuiThread(id, count, nullptr, nullptr), 0);
    EXPECT_EQ(calls, 0);
    int32_t gone = NewWindow("hidden");
    engine->Windows().DestroyControl(gone - 1, nullptr);
    engine->Windows().RunOnGuiThread(gone - 1, count, nullptr, nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(EngineMessage, DeviceContextRequestGivesUpWithinItsBound) {
    CEngineCore* engine = Engine();
    HDC screen = GetDC(nullptr);
    // The count is far larger than the handler can use up in the time allowed, so creation keeps
    // failing until it gives up.
    Platform::InjectGdiFailures(Platform::GdiFailurePoint::CreateCompatibleDC, 10000);
    int32_t start = Platform::ClockMs();
    LRESULT dc = SendMessageW(engine->Status().Window(), kEngineMessage, kSubCreateDc,
                              reinterpret_cast<LPARAM>(screen));
    int32_t elapsed = Platform::ClockMs() - start;
    // Failures are switched off before the checks, since the second request needs a working
    // CreateCompatibleDC.
    Platform::InjectGdiFailures(Platform::GdiFailurePoint::CreateCompatibleDC, 0);
    EXPECT_EQ(dc, 0);
    EXPECT_LT(elapsed, 400);
    LRESULT good = SendMessageW(engine->Status().Window(), kEngineMessage, kSubCreateDc,
                                reinterpret_cast<LPARAM>(screen));
    EXPECT_NE(good, 0);
    // The created context belongs to the sender and is deleted, while the screen context came from
    // GetDC and is released.
    DeleteDC(reinterpret_cast<HDC>(good));
    ReleaseDC(nullptr, screen);
}

TEST(EngineMessage, ResizeRequestTellsHandlersOnlyWhenAsked) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("", 100, 80);
    CRecordingHandler handler;
    ASSERT_TRUE(engine->Windows().AttachHandler(number - 1, &handler, nullptr));
    HWND hwnd = HandleOf(number);
    SizeRequest quiet{150, 120};
    EXPECT_EQ(SendMessageW(hwnd, kEngineMessage, kSubResize, reinterpret_cast<LPARAM>(&quiet)), 1);
    // WM_SIZE reports the client size; only the notification reports the requested window size.
    for (const SlotCall& call : handler.Calls())
        EXPECT_FALSE(call.code == 25 && call.a == 150 && call.b == 120) << "told without being asked";
    handler.Clear();
    int resizes = WindowOf(number)->Size().ResizeCount();
    // A negative height asks for the notification; its magnitude is the height. Here -130 gives a
    // window 130 high and handlers are told 160 by 130.
    SizeRequest told{160, -130};
    EXPECT_EQ(SendMessageW(hwnd, kEngineMessage, kSubResize, reinterpret_cast<LPARAM>(&told)), 1);
    bool heard = false;
    for (const SlotCall& call : handler.Calls())
        if (call.code == 25 && call.a == 160 && call.b == 130) heard = true;
    EXPECT_TRUE(heard);
    EXPECT_EQ(WindowOf(number)->Size().ResizeCount(), resizes + 1);  // counted once, not by WM_SIZE too
    RECT window{};
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.bottom - window.top, 130);
    // The handler lives on this stack frame, so it is detached before the test ends.
    engine->Windows().AttachHandler(number - 1, nullptr, nullptr);
    DestroyEngineWindow(number);
}

// Growing to 300x200 and then shrinking to 120x60 leaves a resizable window's canvas at 300x200,
// while the other window's canvas follows down to 120x60.
TEST(EngineMessage, ResizeNeverShrinksAUserResizableCanvas) {
    for (bool resizable : {true, false}) {
        int32_t number = NewWindow(resizable ? "resizeable" : "", 100, 80);
        HWND hwnd = HandleOf(number);
        CEngineWindow* w = WindowOf(number);
        SizeRequest big{300, 200}, small{120, 60};
        SendMessageW(hwnd, kEngineMessage, kSubResize, reinterpret_cast<LPARAM>(&big));
        SendMessageW(hwnd, kEngineMessage, kSubResize, reinterpret_cast<LPARAM>(&small));
        EXPECT_EQ(w->Size().CanvasWidth(), resizable ? 300 : 120) << resizable;
        EXPECT_EQ(w->Size().CanvasHeight(), resizable ? 200 : 60) << resizable;
        DestroyEngineWindow(number);
    }
}

TEST(EngineMessage, AutoUpdateTimerStartsOnceAndTicksOnlyDueWindows) {
    CEngineCore* engine = Engine();
    int32_t a = NewWindow(""), b = NewWindow("");
    CRecordingHandler handlerA(1), handlerB(2);
    for (CRecordingHandler* h : {&handlerA, &handlerB}) {
        // The hook picks out the tick message alone, so hookMessages counts ticks and nothing else
        // sent to the window.
        h->hookMessage = kEngineMessage;
        h->hookWParam = kSubAutoUpdateTick;
    }
    engine->Windows().AttachHandler(a - 1, &handlerA, nullptr);
    engine->Windows().AttachHandler(b - 1, &handlerB, nullptr);
    WindowOf(a)->SetAutoUpdate(true, true);
    EXPECT_TRUE(engine->Windows().AutoUpdateTimerRunning());
    WindowOf(b)->SetAutoUpdate(true, true);
    WindowOf(a)->SetAutoUpdate(true, true);  // already listed: once
    EXPECT_TRUE(engine->Windows().InAutoUpdateList(WindowOf(a)));
    EXPECT_TRUE(engine->Windows().InAutoUpdateList(WindowOf(b)));
    // Both windows are listed, and only the drawn mark differs: a is due for a tick, b is not.
    WindowOf(a)->Updates().MarkDrawn();
    WindowOf(b)->Updates().ClearDrawn();
    Sleep(120);
    CTestDriver::WaitIdle();
    // Only a lower bound, because the number of ticks within the sleep depends on timing.
    EXPECT_GE(handlerA.hookMessages.load(), 1);
    EXPECT_EQ(handlerB.hookMessages.load(), 0);
    // Window a was added twice, yet one removal must take it off the list; a second entry would
    // also keep the timer running.
    WindowOf(a)->SetAutoUpdate(false, false);
    WindowOf(b)->SetAutoUpdate(false, false);
    EXPECT_FALSE(engine->Windows().InAutoUpdateList(WindowOf(a)));
    EXPECT_FALSE(engine->Windows().AutoUpdateTimerRunning());  // the list is empty: the timer stops
    engine->Windows().AttachHandler(a - 1, nullptr, nullptr);
    engine->Windows().AttachHandler(b - 1, nullptr, nullptr);
    DestroyEngineWindow(a);
    DestroyEngineWindow(b);
}

TEST(EngineMessage, HoldWindowPaintHandshake) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("");
    CEngineWindow* w = WindowOf(number);
    EXPECT_TRUE(engine->Windows().HoldWindowPaint(ControlNumber(number), true));
    EXPECT_TRUE(w->Updates().PaintHeld());  // set by the GUI thread before the call returned
    EXPECT_TRUE(engine->Windows().HoldWindowPaint(ControlNumber(number), true));  // already held: at once
    EXPECT_TRUE(engine->Windows().HoldWindowPaint(ControlNumber(number), false));
    EXPECT_FALSE(w->Updates().PaintHeld());
    // A hold is refused for number 0, for one beyond the windows in use and, below, for a window
    // already destroyed.
    EXPECT_FALSE(engine->Windows().HoldWindowPaint(ControlNumber(0), true));
    EXPECT_FALSE(engine->Windows().HoldWindowPaint(ControlNumber(1000000), true));
    DestroyEngineWindow(number);
    EXPECT_FALSE(engine->Windows().HoldWindowPaint(ControlNumber(number), true));
}
