/*
 * Checks that a handle table gives out small numeric handles that find their object until it is
 * removed, and nothing afterwards. Objects go in as shared pointers, so one found earlier outlives
 * its removal. The table is reached through static calls, so the tests take out what they insert.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/HandleTable.h"

using namespace Corv::Platform;

namespace {
struct Thing : CHandleObject {
    explicit Thing(HandleKind kind) : CHandleObject(kind) {}
};
}  // namespace

TEST(HandleTable, HandlesResolveOnlyToTheirOwnKindAndFitIn31Bits) {
    uintptr_t pen = CHandleTable::Insert(std::make_shared<Thing>(HandleKind::Pen));
    ASSERT_NE(pen, 0u);
    EXPECT_LT(pen, uintptr_t{1} << 31);
    EXPECT_NE(CHandleTable::Find(pen, HandleKind::Pen), nullptr);
    EXPECT_EQ(CHandleTable::Find(pen, HandleKind::Window), nullptr);
    EXPECT_NE(CHandleTable::Remove(pen), nullptr);
}

TEST(HandleTable, StaleAndForeignValuesFindNothing) {
    uintptr_t first = CHandleTable::Insert(std::make_shared<Thing>(HandleKind::Brush));
    ASSERT_NE(CHandleTable::Remove(first), nullptr);
    EXPECT_EQ(CHandleTable::Find(first), nullptr);
    EXPECT_EQ(CHandleTable::Remove(first), nullptr);  // removing twice fails
    // Reusing the slot gives a different value; the old one stays dead.
    std::vector<uintptr_t> more;
    // 64 inserts make it likely that the freed slot is used again; none of the new values may
    // equal the old handle.
    for (int i = 0; i < 64; ++i) more.push_back(CHandleTable::Insert(std::make_shared<Thing>(HandleKind::Brush)));
    for (uintptr_t h : more) EXPECT_NE(h, first);
    EXPECT_EQ(CHandleTable::Find(first), nullptr);
    for (uintptr_t h : more) CHandleTable::Remove(h);
    for (uintptr_t bogus : {uintptr_t{0}, uintptr_t{1}, uintptr_t{0xff}, ~uintptr_t{0}, uintptr_t{0x7fffff00}})
        EXPECT_EQ(CHandleTable::Find(bogus), nullptr) << bogus;
}

TEST(HandleTable, LookupPinsTheObjectAgainstConcurrentRemoval) {
    uintptr_t h = CHandleTable::Insert(std::make_shared<Thing>(HandleKind::Region));
    auto pinned = CHandleTable::Find(h);
    // Joined at once, so the removal is complete before the checks.
    std::thread([h] { CHandleTable::Remove(h); }).join();
    EXPECT_EQ(CHandleTable::Find(h), nullptr);
    EXPECT_EQ(pinned->Kind(), HandleKind::Region);  // still alive for the holder
    // Removal resets the object's own handle value to 0, even while a holder keeps it alive.
    EXPECT_EQ(pinned->HandleValue(), 0u);
}
