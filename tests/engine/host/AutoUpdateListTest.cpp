// The auto-update list on its own: a window is listed once, a refused window is never listed, the
// list says when it runs empty, and the timer flag is taken once.
#include <gtest/gtest.h>

#include "engine/host/AutoUpdateList.h"

namespace Corv {
namespace {

CEngineWindow* Window(uintptr_t n) {
    return reinterpret_cast<CEngineWindow*>(n * 64);  // never dereferenced by the list
}

TEST(AutoUpdateList, WindowsAreListedOnceUnlessRefusedAndEmptinessIsReported) {
    CAutoUpdateList list;
    auto accept = [] { return false; };
    EXPECT_TRUE(list.Add(Window(1), accept));
    EXPECT_TRUE(list.Add(Window(1), accept));  // listed already
    EXPECT_FALSE(list.Add(Window(2), [] { return true; }));
    EXPECT_TRUE(list.Add(Window(3), accept));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_FALSE(list.Contains(Window(2)));

    EXPECT_FALSE(list.Remove(Window(2)));  // not listed: nothing changes
    EXPECT_FALSE(list.Remove(Window(1)));
    EXPECT_TRUE(list.Remove(Window(3))) << "the last window leaves the list empty";
    EXPECT_EQ(list.Count(), 0u);

    list.SetTimerRunning(true);
    EXPECT_TRUE(list.TakeTimerRunning());
    EXPECT_FALSE(list.TakeTimerRunning());
    EXPECT_FALSE(list.TimerRunning());
}

TEST(AutoUpdateList, AFullListRefusesMoreWindows) {
    CAutoUpdateList list;
    for (uintptr_t n = 1; n <= CAutoUpdateList::kMax; ++n)
        ASSERT_TRUE(list.Add(Window(n), [] { return false; }));
    EXPECT_FALSE(list.Add(Window(CAutoUpdateList::kMax + 1), [] { return false; }));
    EXPECT_TRUE(list.Add(Window(5), [] { return false; }));  // one already listed is still accepted
}

}  // namespace
}  // namespace Corv
