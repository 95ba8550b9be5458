// Where a top-level panel stands on the desktop: the toolkit's place kept on a desktop too narrow or
// too short for it, also as the panel grows; a place the program gives, or the user drags it to,
// kept as it is.
#include <algorithm>
#include <string>

#include "DevPanelTestSupport.h"

namespace CorvTest {
namespace {

// The desktop at a given size for one test.
struct ScreenOfSize {
    ScreenOfSize(int width, int height) { CTestDriver::SetScreenSize(width, height); }
    ~ScreenOfSize() { CTestDriver::SetScreenSize(1920, 1080); }
};

RECT Outer(CDevControls* panel) {
    RECT r{};
    GetWindowRect(panel->GetWindow()->GetWindowHandle(), &r);
    return r;
}

int Height(CDevControls* panel) {
    const RECT r = Outer(panel);
    return r.bottom - r.top;
}

// Adds text rows until the panel's window is `height` pixels tall, or a little more.
void GrowTo(CDevControls* panel, int height) {
    for (int i = 0; i < 20 && Height(panel) < height; ++i) {
        const int row = std::clamp(height - Height(panel) - 10, 10, 300);
        ASSERT_NE(panel->AddText(row, ("Row " + std::to_string(i)).c_str()), nullptr);
    }
    ASSERT_GE(Height(panel), height);
    ASSERT_LE(Height(panel), height + 30);
}

// The toolkit puts a panel at (1000, 100): on a desktop narrower than that place and the panel's
// 410 pixels it is moved left just far enough, and up just far enough once it grows past the
// bottom; a panel taller than the desktop keeps its bar on it. A wide desktop leaves it where it
// was put.
TEST_F(DevPanelTest, TheToolkitsPanelIsKeptOnTheDesktopAsItGrows) {
    const struct {
        int screenWidth, screenHeight;
        int grownHeight;  // the panel's height after growing
        int left, top;    // where it stands then (-1: the screen's size less the panel's)
    } cases[] = {
        {1280, 1024, 500, -1, 100},  // moved left only
        {1366, 768, 900, -1, 0},     // taller than the screen: its top on the screen's top
        {1280, 1024, 960, -1, -1},   // moved left and up
        {1920, 1080, 500, 1000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight) + ", " +
                     std::to_string(c.grownHeight) + " tall");
        ScreenOfSize screen(c.screenWidth, c.screenHeight);
        CDevControls* panel = Panel("Placed");
        ASSERT_NE(panel->AddButton("First"), nullptr);
        RECT r = Outer(panel);
        EXPECT_EQ(r.top, 100);
        EXPECT_EQ(r.right, std::min(c.screenWidth, 1000 + int(r.right - r.left)));
        GrowTo(panel, c.grownHeight);
        r = Outer(panel);
        const int width = r.right - r.left, height = r.bottom - r.top;
        EXPECT_EQ(r.left, c.left >= 0 ? c.left : c.screenWidth - width);
        EXPECT_EQ(r.top, c.top >= 0 ? c.top : c.screenHeight - height);
        // The close mark is on the screen.
        POINT mark{panel->CloseMarkRect().x + panel->CloseMarkRect().width - 1, 0};
        ClientToScreen(panel->GetWindow()->GetWindowHandle(), &mark);
        EXPECT_LT(mark.x, c.screenWidth);
        EXPECT_GE(mark.y, 0);
    }
}

// A place the program gives stands, off the desktop's edge or not, also as the panel grows; so does
// one the user dragged the panel to.
TEST_F(DevPanelTest, APlaceTheProgramGivesOrTheUserDragsToIsKeptAsThePanelGrows) {
    ScreenOfSize screen(1280, 1024);
    CDevControls* given = Panel("Given");
    ASSERT_NE(given->AddButton("First"), nullptr);
    ASSERT_TRUE(given->SetLocation(1100, 50));
    GrowTo(given, 1000);
    EXPECT_EQ(Outer(given).left, 1100);
    EXPECT_EQ(Outer(given).top, 50);

    CDevControls* dragged = Panel("Dragged");
    ASSERT_NE(dragged->AddButton("First"), nullptr);
    const RECT before = Outer(dragged);
    ASSERT_TRUE(CTestDriver::DragClient(dragged->GetWindow()->GetWindowHandle(), 100, 8, 40, 150));
    ASSERT_EQ(Outer(dragged).left, before.left + 40);
    ASSERT_EQ(Outer(dragged).top, before.top + 150);
    GrowTo(dragged, 1000);
    EXPECT_EQ(Outer(dragged).left, before.left + 40);
    EXPECT_EQ(Outer(dragged).top, before.top + 150);
}

}  // namespace
}  // namespace CorvTest
