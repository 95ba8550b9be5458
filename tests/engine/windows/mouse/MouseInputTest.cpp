// Mouse input of engine windows: synthetic input through the platform's test driver, checked by the
// status and drag bits, the positions, the capture and the wheel.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

using Platform::CTestDriver;
using Platform::MouseButton;

using CorvTest::Engine;

// Answers the test's choice per event code and counts the calls.
class AnsweringHandler : public CWindowHandler {
public:
    // Each slot starts out answering "normal", so an attached handler only counts until a test
    // changes one entry.
    AnsweringHandler() {
        for (auto& a : answers) a = kHandlerNormal;
    }
    // Both arrays are indexed by event code, so a code has to stay below 32; the highest one
    // answered here is 21.
    int answers[32];
    std::atomic<int> calls[32] = {};

    int OnLButtonDown(int, int) override { return Answer(10); }
    int OnLButtonUp(int, int) override { return Answer(9); }
    int OnRButtonDown(int, int) override { return Answer(13); }
    int OnRButtonUp(int, int) override { return Answer(12); }
    int OnMouseMove(int, int) override { return Answer(5); }
    int OnMouseWheel(int, int, int) override { return Answer(16); }
    int OnCaptureChanged() override { return Answer(15); }
    int OnEvent() override { return Answer(21); }

private:
    // The call is counted before the answer is looked up, so calls answered "skip" or "handled"
    // are counted too.
    int Answer(int code) {
        calls[code].fetch_add(1);
        return answers[code];
    }
};

class MouseInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The returned number is 1-based and 0 or less means failure. Record lookups and the
        // engine's window calls take the 0-based id, hence number - 1 throughout.
        number = Engine()->Windows().CreateWindowFromOptions(0, 100, 100, 200, 150, "mouse", "");
        ASSERT_GT(number, 0);
        CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        // Only the raw pointer and handle outlive the pin, which ends with SetUp; they are usable
        // because the window exists until TearDown destroys it.
        w = record->win.engineWindow;
        hwnd = record->handle;
        ASSERT_TRUE(Engine()->Windows().AttachHandler(number - 1, &handler, nullptr));
        SetForegroundWindow(hwnd);
        CTestDriver::MoveMouse(5, 5);  // off the window
        // Input left over from creating and activating the window has to be processed before
        // Clear, or its bits would turn up in the test's first check.
        CTestDriver::WaitIdle();
        Clear();
    }
    // Buttons and capture are let go first, so that no pressed state reaches the next test. The
    // handler is detached before the window is destroyed, so messages of the destruction no longer
    // reach this fixture's member.
    void TearDown() override {
        CTestDriver::MouseUp();
        CTestDriver::MouseUp(MouseButton::Right);
        ReleaseCapture();
        CTestDriver::WaitIdle();
        Engine()->Windows().AttachHandler(number - 1, nullptr, nullptr);
        SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }
    // Only the status bits are reset. Positions, dragEvent and the capture fields keep their
    // values, so a test that checks one of those for "unchanged" resets it itself.
    void Clear() { w->Input().Mouse().status = 0; }
    uint16_t Status() const { return w->Input().Mouse().status.load(); }
    void Idle() { CTestDriver::WaitIdle(); }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    HWND hwnd = nullptr;
    AnsweringHandler handler;
};

TEST_F(MouseInput, AClickSetsTheClickBitsUntilClearedByAQuery) {
    CTestDriver::Click(hwnd, 30, 40);
    Idle();
    EXPECT_EQ(w->Input().Mouse().clickX.load(), 30);
    EXPECT_EQ(w->Input().Mouse().clickY.load(), 40);
    EXPECT_TRUE(Status() & kMouseLeftReleased);
    EXPECT_TRUE(Status() & kMouseLeftPressed);
    EXPECT_FALSE(Status() & kMouseDragging);  // the release ended the press's drag
    EXPECT_TRUE(Status() & kMouseDragEnded);
    EXPECT_TRUE(w->MouseClicked(true));   // peek keeps it
    EXPECT_TRUE(w->MouseClicked(false));  // read and cleared
    EXPECT_FALSE(w->MouseClicked(false));
    EXPECT_FALSE(w->LeftButtonDown());
}

TEST_F(MouseInput, DraggingSetsStartedAndEndedBits) {
    // The move comes before the press because the press takes its position from the cursor: the
    // drag then starts at (10, 10).
    CTestDriver::MoveMouseTo(hwnd, 10, 10);
    CTestDriver::MouseDown();
    Idle();
    EXPECT_TRUE(Status() & kMouseDragging);
    EXPECT_TRUE(w->LeftButtonDown());
    EXPECT_EQ(w->Input().Mouse().dragEvent.load(), 1);
    // Two moves tell the start from the previous position: after 10, 20, 30 dragX is 30, while
    // dragPrevX is still 10 and not 20.
    CTestDriver::MoveMouseTo(hwnd, 20, 25);
    CTestDriver::MoveMouseTo(hwnd, 30, 35);
    Idle();
    EXPECT_EQ(w->Input().Mouse().dragX.load(), 30);
    EXPECT_EQ(w->Input().Mouse().dragY.load(), 35);
    EXPECT_EQ(w->Input().Mouse().dragPrevX.load(), 10);  // where the drag started
    EXPECT_TRUE(w->MouseDragEvent(true));
    EXPECT_TRUE(w->MouseDragEvent(true));  // peek 1 keeps the drag-started bit
    EXPECT_TRUE(w->MouseDragEvent(false));
    EXPECT_FALSE(w->MouseDragEvent(false));
    // The button is still down, so there is no end to report yet; the release below supplies it.
    EXPECT_FALSE(w->MouseDragEnded(true));
    CTestDriver::MouseUp();
    Idle();
    EXPECT_FALSE(Status() & kMouseDragging);
    EXPECT_TRUE(w->MouseDragEnded(false));
    EXPECT_FALSE(w->MouseDragEnded(false));
}

TEST_F(MouseInput, APressAnsweredHandledStartsTheDragButSetsNoClick) {
    handler.answers[10] = kHandlerHandled;
    CTestDriver::MoveMouseTo(hwnd, 50, 60);
    Idle();
    // The move set bits of its own; clearing them after Idle leaves only what the press adds.
    Clear();
    CTestDriver::MouseDown();
    Idle();
    EXPECT_EQ(w->Input().Mouse().clickX.load(), 50);
    EXPECT_EQ(w->Input().Mouse().dragX.load(), 50);
    EXPECT_FALSE(w->MouseClicked(true));
    // "Handled" withholds both the clicked and the dragging bit, although the press has already
    // stored its position in clickX and dragX and set the down bit.
    EXPECT_FALSE(Status() & kMouseDragging);
    EXPECT_TRUE(Status() & kMouseLeftDown);

    // Answered 0 (skip): nothing beyond the position and the down bit.
    CTestDriver::MouseUp();
    handler.answers[10] = kHandlerSkip;
    CTestDriver::MoveMouseTo(hwnd, 70, 80);
    Idle();
    // The earlier press may have left a value here, and Clear does not touch it. Starting from 0
    // makes the check below prove that a skipped press starts no drag.
    w->Input().Mouse().dragEvent = 0;
    CTestDriver::MouseDown();
    Idle();
    EXPECT_EQ(w->Input().Mouse().clickX.load(), 70);
    EXPECT_EQ(w->Input().Mouse().dragEvent.load(), 0);
}

TEST_F(MouseInput, AMoveToTheSamePositionRaisesNothingAndIsNotRepeated) {
    CTestDriver::MoveMouseTo(hwnd, 15, 15);
    Idle();
    // This read clears the moved bit, so the peeks below can only see moves sent after it.
    EXPECT_TRUE(w->MouseMoved(false));
    handler.answers[5] = kHandlerCallAgain;
    const int before = handler.calls[5].load();
    // The position is packed with y in the high word and x in the low word. SendMessageW returns
    // after the window has processed the message, so no Idle is needed before the checks.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, (15 << 16) | 15);
    // The handler is still called for an unchanged position, but its "call again" answer is not
    // followed: one call, not two.
    EXPECT_EQ(handler.calls[5].load(), before + 1);
    EXPECT_FALSE(w->MouseMoved(true));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, (16 << 16) | 15);
    // One call came from the unchanged move and two from this one, since y went from 15 to 16:
    // before + 1 + 2.
    EXPECT_EQ(handler.calls[5].load(), before + 3);  // answer 3: the slot once more
    EXPECT_TRUE(w->MouseMoved(true));
    EXPECT_EQ(w->Input().Mouse().x.load(), 15);
    EXPECT_EQ(w->Input().Mouse().y.load(), 16);
}

TEST_F(MouseInput, PressingOutsideAndMovingInStartsADragAtTheEntryPoint) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The cursor is 20 pixels left of the window, so the press does not go to it and the window
    // has seen no button-down when the move arrives.
    CTestDriver::MoveMouse(r.left - 20, r.top + 40);
    CTestDriver::MouseDown();
    Idle();
    // MK_LBUTTON in the message is the window's only sign that the button is held; the drag starts
    // at this move's point, (3, 40).
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, (40 << 16) | 3);
    EXPECT_TRUE(Status() & kMouseDragging);
    EXPECT_EQ(w->Input().Mouse().dragPrevX.load(), 3);
    EXPECT_EQ(w->Input().Mouse().dragPrevY.load(), 40);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, (41 << 16) | 9);
    EXPECT_TRUE(w->MouseDragEvent(true));
    // With MK_LBUTTON gone from the message the drag ends, although the window never received a
    // button-up.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, (42 << 16) | 9);  // the button came up outside
    EXPECT_FALSE(Status() & kMouseDragging);
    EXPECT_TRUE(w->MouseDragEnded(true));
}

TEST_F(MouseInput, RightButtonBits) {
    CTestDriver::MoveMouseTo(hwnd, 25, 26);
    CTestDriver::MouseDown(MouseButton::Right);
    Idle();
    EXPECT_TRUE(w->MouseRClicked(true));
    EXPECT_TRUE(Status() & kMouseRightPressed);
    // A right press stores its position in the same clickX that a left press uses.
    EXPECT_EQ(w->Input().Mouse().clickX.load(), 25);
    EXPECT_TRUE(RightButtonDown());
    CTestDriver::MouseUp(MouseButton::Right);
    Idle();
    EXPECT_FALSE(w->MouseRClicked(true));        // the release clears the right-clicked bit ...
    EXPECT_TRUE(Status() & kMouseRightPressed);  // ... the right-pressed bit stays
    EXPECT_TRUE(Status() & kMouseRightReleased);
}

TEST_F(MouseInput, WheelStepsCountNotchesTowardTheUser) {
    CTestDriver::MoveMouseTo(hwnd, 20, 20);
    Idle();
    const int32_t id = number - 1;
    struct Case {
        int delta;
        int steps;
    } cases[] = {{120, -1}, {-120, 1}, {-360, 3}, {60, 0}, {-119, 0}};
    for (const Case& c : cases) {
        // The cast to uint16_t keeps only the low 16 bits of a negative delta, so that its sign
        // bits do not spill past the high word: -120 becomes 0xFF88.
        SendMessageW(hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(c.delta)) << 16, 0);
        // No case expects 99, so a result of 0 shows that the query really wrote the value.
        int32_t steps = 99;
        // A wheel message counts as an event even when it amounts to no full step.
        EXPECT_TRUE(Engine()->Windows().MouseWheelMoved(id, &steps, true)) << c.delta;
        EXPECT_EQ(steps, c.steps) << c.delta;
        EXPECT_TRUE(Engine()->Windows().MouseWheelMoved(id, &steps, false));
        EXPECT_FALSE(Engine()->Windows().MouseWheelMoved(id, &steps, false));
    }
    // Through real input to the window under the mouse.
    CTestDriver::Wheel(-240);
    Idle();
    int32_t steps = 0;
    // Whether the real input arrived is not asserted; only if it did must the count be 2.
    if (Engine()->Windows().MouseWheelMoved(id, &steps, false)) {
        EXPECT_EQ(steps, 2);
    }
    EXPECT_FALSE(Engine()->Windows().MouseWheelMoved(-1, &steps, false));
}

TEST_F(MouseInput, CaptureTakenReleasedOnLeftUpAndLost) {
    EXPECT_TRUE(Engine()->Windows().CaptureMouse(number - 1, true));
    // GetCapture reports the capture of the calling thread, so this comparison relies on the
    // window sharing the test thread's input.
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_FALSE(w->CaptureMouse(true));  // held already
    EXPECT_FALSE(Engine()->Windows().CaptureMouse(-1, true));

    // Released by the engine on left-up: the capture is lost but no capture-lost event is raised
    // (the release itself is answered "handled", so it raises nothing either).
    handler.answers[9] = kHandlerHandled;
    CTestDriver::MoveMouseTo(hwnd, 10, 10);
    Idle();
    // Taken after the move has been processed, because the move raises events of its own.
    const int events = handler.calls[21].load();
    SendMessageW(hwnd, WM_LBUTTONUP, 0, (10 << 16) | 10);
    Idle();
    EXPECT_EQ(GetCapture(), nullptr);
    // The capture-changed slot runs even for the engine's own release; what is left out is the
    // event, code 21.
    EXPECT_EQ(handler.calls[15].load(), 1);
    EXPECT_EQ(handler.calls[21].load(), events);
    EXPECT_EQ(w->Input().Mouse().captureChanged.load(), 1);
    EXPECT_EQ(w->Input().Mouse().captured.load(), 0);

    // Taken away by another window: capture-lost.
    ASSERT_TRUE(w->CaptureMouse(false));
    int32_t other = Engine()->Windows().CreateWindowFromOptions(0, 400, 100, 100, 100, "other", "");
    ASSERT_GT(other, 0);
    CRecordPin otherRecord = Engine()->FindControl(other - 1);
    ASSERT_TRUE(otherRecord);
    w->Input().Mouse().captureLost = 0;
    const int before = handler.calls[21].load();
    // Windows tells the old holder when another window takes the capture, which is how the first
    // window learns of its loss.
    ASSERT_TRUE(otherRecord->win.engineWindow->CaptureMouse(false));
    Idle();
    EXPECT_EQ(w->Input().Mouse().captureLost.load(), 1);
    EXPECT_EQ(handler.calls[21].load(), before + 1);
    EXPECT_EQ(w->Input().Mouse().captured.load(), 0);
    // The handle is copied out before the pin is released, since the record cannot be reached
    // through the pin afterwards.
    HWND otherHandle = otherRecord->handle;
    otherRecord.Release();
    ReleaseCapture();
    SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(otherHandle));
}

TEST_F(MouseInput, AutoCaptureTakesTheMouseOnAPress) {
    w->Input().SetAutoCapture(true);
    CTestDriver::MoveMouseTo(hwnd, 12, 12);
    CTestDriver::MouseDown();
    Idle();
    // No capture call was made here: the press alone took it.
    EXPECT_EQ(GetCapture(), hwnd);
    CTestDriver::MouseUp();
    Idle();
    EXPECT_EQ(GetCapture(), nullptr);  // released on left-up
    w->Input().SetAutoCapture(false);
}

}  // namespace
}  // namespace Corv
