// The toolkit's forwarders to the main window: a further dev panel, bitmap windows, resizing and
// container bitmaps reach the main window's operations.
#include <gtest/gtest.h>

#include "controls/resources/BuiltinContainers.h"
#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "platform/testing/TestDriver.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

// CCorvane::Create runs once, before the suite's first test, so both tests work on the same
// toolkit instance and neither sets it up itself.
class MainWindowFunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CCorvane::Create(); }
};

TEST_F(MainWindowFunctionsTest, PanelsAndBitmapWindowsAreMadeOnTheMainWindow) {
    CDevControls* panel = CCorvane::NewDevWindow(PackPair(300, 200));
    ASSERT_NE(panel, nullptr);
    // A plain null check would let the shared empty panel pass as a real one, so it is ruled out
    // separately.
    EXPECT_NE(panel, &EmptyDevControls());
    EXPECT_NE(CCorvane::NewDevWindow(), panel);  // a further panel each time

    const CBitmap picture = CBitmap::Create(40, 30);
    CWindow* shown = CCorvane::BitmapWindow(PackPair(120, 90), picture);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isValid());
    EXPECT_NE(shown, &EmptyWindow());
    // The result is dereferenced unchecked: with nothing to show, the call must still return a
    // window object, one that reports itself invalid.
    EXPECT_FALSE(CCorvane::BitmapWindow(CBitmap())->isValid());  // nothing to show
    CTestDriver::WaitIdle();
}

TEST_F(MainWindowFunctionsTest, BitmapsAreResizedAndReadFromContainers) {
    // The width decides the scale: 100 / 40 = 2.5, and 20 * 2.5 = 50 stays within the box.
    const CBitmap resized = CCorvane::ResizeBitmap(CBitmap::Create(40, 20), PackPair(100, 100), 2);
    EXPECT_EQ(resized.width, 100);  // fit inside 100 x 100, keeping 2:1
    EXPECT_EQ(resized.height, 50);
    EXPECT_TRUE(CCorvane::ResizeBitmap(CBitmap(), PackPair(10, 10), 0).isEmpty());

    const BuiltinContainer* arrows = FindBuiltinContainer("ArrowBox");
    ASSERT_NE(arrows, nullptr);
    bool found = false;
    EXPECT_EQ(CCorvane::ReadPgrBitmap("Bitmaps:UpMask", arrows->data, &found).width, 12);
    EXPECT_TRUE(found);
    // The flag still holds true from the lookup above, so a miss has to write false into it.
    EXPECT_TRUE(CCorvane::ReadPgrBitmap("Bitmaps:Nothing", arrows->data, &found).isEmpty());
    EXPECT_FALSE(found);
}

}  // namespace
