// Mouse state of a window as a program polls it: clicks, drags, the wheel and the capture injected by
// the driver, read back through the flag queries with their peek rules; and the window's mouse
// regions through a stand-in for the composite tools.
#include <atomic>

#include "../WindowTestSupport.h"
#include "engine/windows/EngineWindows.h"

namespace CorvTest {
namespace {

using namespace Corv;
using Platform::MouseButton;

class Mouse : public WindowTest {
protected:
    void SetUp() override {
        w = Open(200, 150);
        hwnd = w->GetWindowHandle();
        w->ResetMouseState();
        CTestDriver::WaitIdle();
    }
    void MoveTo(int x, int y) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::WaitIdle();
    }
    void Button(bool down, MouseButton button = MouseButton::Left) {
        if (down)
            CTestDriver::MouseDown(button);
        else
            CTestDriver::MouseUp(button);
        CTestDriver::WaitIdle();
    }

    CWindow* w = nullptr;
    HWND hwnd = nullptr;
};

// A stand-in for the composite tools' mouse regions: counts its steps.
class CountingRegion : public IMouseRegion {
public:
    static inline std::atomic<int> made{0};
    std::atomic<int> updates{0};
    std::atomic<int> optionCalls{0};
    void SetOptions(const ckw&) override { optionCalls.fetch_add(1); }
    void Update() override { updates.fetch_add(1); }
};

TEST_F(Mouse, ClicksReadBackWithPeekRules) {
    MoveTo(20, 30);
    Button(true);
    Button(false);
    EXPECT_TRUE(w->MouseClicked(1));
    EXPECT_TRUE(w->MouseClicked(1));  // peek keeps it
    EXPECT_TRUE(w->MouseClicked(0));
    EXPECT_FALSE(w->MouseClicked(0));
    EXPECT_EQ(w->GetMouseClickPos(), PackPair(20, 30));
    EXPECT_TRUE(w->MouseMoved(0));

    // A right press reads as pressed until the right button goes up.
    Button(true, MouseButton::Right);
    EXPECT_TRUE(w->MouseRClicked(1));
    Button(false, MouseButton::Right);
    EXPECT_FALSE(w->MouseRClicked(1));
}

TEST_F(Mouse, DragsReportPositionsAndTheirEnd) {
    MoveTo(10, 10);
    Button(true);
    EXPECT_TRUE(w->MouseButtonDown());
    MoveTo(30, 20);
    MoveTo(40, 25);
    EXPECT_EQ(w->MouseDragPos(), PackPair(40, 25));
    EXPECT_EQ(w->GetMouseDragStartPos(), PackPair(10, 10));
    // The drag queries keep their flag only for peek 1.
    EXPECT_TRUE(w->MouseDragEvent(1));
    EXPECT_TRUE(w->MouseDragEvent(2));
    EXPECT_FALSE(w->MouseDragEvent(1));
    // The pending click of the drag's start is reported with includeClick and cleared either way.
    EXPECT_TRUE(w->MouseDragEvent(true, 1));
    EXPECT_FALSE(w->MouseDragEvent(true, 1));

    // The previous position: the old one first, then the current one.
    const PackedPair first = w->MouseDragPrev();
    EXPECT_EQ(w->MouseDragPrev(), PackPair(40, 25));
    EXPECT_EQ(first, PackPair(10, 10));
    Button(false);
    EXPECT_FALSE(w->MouseButtonDown());
    EXPECT_TRUE(w->MouseDragEnded(0));
    EXPECT_FALSE(w->MouseDragEnded(0));
    // After the drag its start stays readable as the drag end, and a right click elsewhere (which
    // moves the click position) doesn't move it.
    MoveTo(70, 60);
    Button(true, MouseButton::Right);
    Button(false, MouseButton::Right);
    EXPECT_EQ(w->GetMouseClickPos(), PackPair(70, 60));
    EXPECT_EQ(w->GetMouseDragStartPos(), PackPair(10, 10));
    EXPECT_TRUE(w->ResetMouseState());
}

TEST_F(Mouse, WheelStepsAndTheirFlag) {
    MoveTo(50, 50);
    int32_t value = 0;
    EXPECT_FALSE(w->MouseWheelMoved(&value, 0));
    CTestDriver::Wheel(-240);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(w->MouseWheelMoved(&value, 1));
    EXPECT_EQ(value, 2);  // notches toward the user count up
    EXPECT_EQ(w->GetMouseWheelMove(0), std::optional<int32_t>(2));
    EXPECT_EQ(w->GetMouseWheelMove(0), std::nullopt);
}

TEST_F(Mouse, CaptureIsTakenOnceAndReleasedWithTheButton) {
    MoveTo(60, 60);
    EXPECT_TRUE(w->CaptureMouse(true));
    EXPECT_FALSE(w->CaptureMouse(true));  // held already: nothing sent
    EXPECT_FALSE(w->CaptureReleased(0));
    Button(true);
    Button(false);  // auto release on the button going up
    EXPECT_TRUE(w->CaptureReleased(1));
    EXPECT_TRUE(w->CaptureReleased(0));
    EXPECT_FALSE(w->CaptureReleased(0));
    EXPECT_TRUE(w->CaptureMouse(false));
    EXPECT_TRUE(w->CaptureRelease());
    EXPECT_TRUE(w->CaptureMouse(false));  // free again after the release
    EXPECT_TRUE(w->CaptureRelease());
    EXPECT_TRUE(w->SetClientDrag(true));
    EXPECT_TRUE(w->GetWindowData()->Input().DragByClient());
}

TEST_F(Mouse, PointerPositionInClientCoordinates) {
    MoveTo(33, 44);
    EXPECT_EQ(w->GetMousePos(), PackPair(33, 44));
}

TEST_F(Mouse, MouseRegionIsMadeOnceAndStepsWithEvents) {
    WindowServices& services = GetWindowServices();
    const WindowServices saved = services;
    static std::atomic<int> registered{0};
    services.newMouseRegion = [](CWindow*, const ckw&) -> IMouseRegion* {
        CountingRegion::made.fetch_add(1);
        return new CountingRegion;
    };
    services.registerWindow = [](CWindow*) { registered.fetch_add(1); };

    const int madeBefore = CountingRegion::made.load(), registeredBefore = registered.load();
    EXPECT_EQ(&EmptyWindow().GetMouseRegion(), &EmptyMouseRegion());
    IMouseRegion& region = w->GetMouseRegion();
    EXPECT_EQ(&w->GetMouseRegion(), &region);
    EXPECT_EQ(CountingRegion::made.load() - madeBefore, 1);
    EXPECT_EQ(registered.load() - registeredBefore, 1);
    auto& counting = static_cast<CountingRegion&>(region);
    EXPECT_EQ(counting.optionCalls.load(), 1);
    w->GetEvent();  // the first call returns at once
    w->SetCloseRequest(true);
    w->SetCloseRequest(false);
    Host()->GetEngine()->Windows().RaiseEvent(0, hwnd, nullptr);
    w->GetEvent();  // waits (the event is pending) and steps the regions
    EXPECT_EQ(counting.updates.load(), 1);
    services = saved;
}

}  // namespace
}  // namespace CorvTest
