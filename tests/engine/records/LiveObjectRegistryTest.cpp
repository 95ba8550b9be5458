// The registry of live objects: an object is held once, free entries are reused.
#include <gtest/gtest.h>

#include "engine/records/LiveObjectRegistry.h"

namespace Corv {
namespace {

TEST(LiveObjectRegistry, ObjectsAreHeldOnceAndFreeEntriesReused) {
    LiveObjectRegistry registry;
    int a = 0, b = 0, c = 0;
    EXPECT_FALSE(registry.Register(&a, &a));  // empty before the call
    EXPECT_TRUE(registry.Register(&b, &b));
    EXPECT_TRUE(registry.Register(&a, &a));  // held already: not added again
    ASSERT_EQ(registry.Entries().size(), 2u);

    registry.Entries()[0].inUse = 0;  // cleared by its user
    EXPECT_TRUE(registry.Register(&c, &c));
    ASSERT_EQ(registry.Entries().size(), 2u);
    EXPECT_EQ(registry.Entries()[0].object, &c);

    registry.valid = 0;
    EXPECT_TRUE(registry.Register(&a, &a));
    EXPECT_EQ(registry.Entries().size(), 2u);
}

}  // namespace
}  // namespace Corv
