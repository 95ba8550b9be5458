// Debug mode: the process window is prepared, and windows made afterwards copy the cleared debug
// defaults (a failing GDI line is tried once, without pauses) while earlier windows keep theirs. It
// changes process-wide settings, so it runs in a process of its own.
#include <gtest/gtest.h>

#include "engine/windows/EngineWindow.h"
#include "engine/windows/WindowDebugDefaults.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {
namespace {

using namespace Corv;

class DebugMode : public WindowTest {};

TEST_F(DebugMode, WindowsMadeAfterwardsDrawWithoutRetries) {
    CWindow* before = Open();
    const CDrawingSurface& earlier = before->GetWindowData()->Surface();
    EXPECT_EQ(earlier.LineAttempts(), WindowDebugDefaults::kLineAttempts);
    EXPECT_EQ(earlier.LinePauseMs(), WindowDebugDefaults::kLinePauseMs);

    CCorvane::EnterDebugMode();
    EXPECT_TRUE(CCorvane::GetStaticCorvane()->processWindow->IsStarted());
    EXPECT_FALSE(CCorvane::IsDebugWindowVisible());  // started hidden
    EXPECT_EQ(WindowDebugDefaults::LineAttempts(), 0);
    EXPECT_EQ(WindowDebugDefaults::LinePauseMs(), 0);

    CWindow* after = Open();
    const CDrawingSurface& later = after->GetWindowData()->Surface();
    EXPECT_EQ(later.LineAttempts(), 0);
    EXPECT_EQ(later.LinePauseMs(), 0);
    EXPECT_EQ(earlier.LineAttempts(), WindowDebugDefaults::kLineAttempts);

    // Without retries a line is still drawn: the first try always happens.
    ASSERT_TRUE(after->GetWindowData()->DrawLine(10, 20, 100, 20, RGB(255, 0, 0)));
    const Platform::CPixelImage shown = Shown(after);
    EXPECT_EQ(At(shown, 50, 20), RGB(255, 0, 0));
    EXPECT_EQ(At(shown, 50, 40), kWhite);
}

}  // namespace
}  // namespace CorvTest
