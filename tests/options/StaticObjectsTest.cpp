/*
 * Checks that registered builders run in rank order and once each, and that the shared colours and
 * the empty keyword have their expected values after the build.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/RgbColor.h"
#include "options/Keyword.h"
#include "options/StaticObjects.h"

using namespace Corv;

namespace {

std::vector<int> g_order;

}  // namespace

TEST(StaticObjects, BuildInRankOrderOnce) {
    // The list is global and would keep entries if the test were repeated in one process.
    g_order.clear();
    CStaticObjectList list;
    // Registered as 3, 1, 2 so that the expected 1, 2, 3 can come only from the ranks. The second
    // BuildAll must add nothing.
    list.Register(StaticObjectRank::OptionWordPool, [] { g_order.push_back(3); });
    list.Register(StaticObjectRank::EmptyTextWidget, [] { g_order.push_back(1); });
    list.Register(StaticObjectRank::EmptyWindow, [] { g_order.push_back(2); });
    EXPECT_FALSE(list.Built());
    list.BuildAll();
    list.BuildAll();
    EXPECT_TRUE(list.Built());
    EXPECT_EQ(g_order, (std::vector<int>{1, 2, 3}));
    // A late registration builds its object at once.
    list.Register(StaticObjectRank::EmptyButton, [] { g_order.push_back(4); });
    EXPECT_EQ(g_order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(StaticObjects, SharedObjectsAreBuiltAndStable) {
    BuildStaticObjects();
    EXPECT_EQ(StaticGrey(), (RgbColor{64, 64, 64}));
    EXPECT_EQ(StaticWhite(), (RgbColor{255, 255, 255}));
    EXPECT_EQ(&StaticGrey(), &StaticGrey());
    EXPECT_EQ(kwNone.Id(), -1);
    EXPECT_EQ(kwNone.Value(), nullptr);
    EXPECT_EQ(kwNone.Next(), nullptr);
}
