// The registry of live objects: an object is held once, free entries are reused.
#include <gtest/gtest.h>

#include "engine/records/LiveObjectRegistry.h"
#include "engine/windows/WindowHandler.h"

namespace Corv {
namespace {

TEST(LiveObjectRegistry, ObjectsAreHeldOnceAndFreeEntriesReused) {
    LiveObjectRegistry registry;
    CWindowHandler a, b, c;
    const HWND keyA = reinterpret_cast<HWND>(uintptr_t{0x10}), keyB = reinterpret_cast<HWND>(uintptr_t{0x20}),
               keyC = reinterpret_cast<HWND>(uintptr_t{0x30});
    EXPECT_FALSE(registry.Register(keyA, &a));  // empty before the call
    EXPECT_TRUE(registry.Register(keyB, &b));
    EXPECT_TRUE(registry.Register(keyA, &a));  // held already: not added again
    ASSERT_EQ(registry.Entries().size(), 2u);

    registry.Entries()[0].inUse = 0;  // cleared by its user
    EXPECT_TRUE(registry.Register(keyC, &c));
    ASSERT_EQ(registry.Entries().size(), 2u);
    EXPECT_EQ(registry.Entries()[0].object, &c);

    registry.valid = 0;
    EXPECT_TRUE(registry.Register(keyA, &a));
    EXPECT_EQ(registry.Entries().size(), 2u);
}

}  // namespace
}  // namespace Corv
