// Reference-counted handles keyed by engine record ids and temporary keys.
#include <gtest/gtest.h>

#include <set>

#include "engine/records/EngineHandleTable.h"

namespace Corv {
namespace {

// Checks the life of a handle entry from Add to its last release, with this set of ids standing in
// for the engine's records. A key from 0 up has to name a live record, while a negative one is
// temporary and needs none. Add gives an entry one creation reference, AddRef and Release move the
// count, and ReleaseAfterWait drops the creation reference at most once. An entry that reaches 0
// is marked free but stays in the table for the next Add.
class FakeRecords : public IEngineRecordCheck {
public:
    bool IsLiveRecord(int32_t id) const override { return live.count(id) != 0; }
    std::set<int32_t> live{0, 3, 4};
};

class EngineHandleTableTest : public ::testing::Test {
protected:
    FakeRecords records;
    // Given the address of records, so it has to be declared after them.
    EngineHandleTable table{&records};
};

TEST_F(EngineHandleTableTest, AddIsIdempotentAndNeedsALiveRecord) {
    EngineHandle* entry = table.Add(3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->handle, 1);
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_EQ(entry->releaseAfterWait, 1);
    // Adding a key that is in use hands back its entry without another reference, so the count is
    // still 1.
    EXPECT_EQ(table.Add(3), entry);
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_EQ(table.Find(3), entry);

    EXPECT_EQ(table.Add(7), nullptr);  // no record 7
    EXPECT_EQ(table.Find(7), nullptr);
    EngineHandle* temporary = table.Add(-12);  // negative keys need no record
    ASSERT_NE(temporary, nullptr);
    // The refused key 7 used up no handle: the next one after 1 is 2.
    EXPECT_EQ(temporary->handle, 2);
}

TEST_F(EngineHandleTableTest, LastReleaseFreesAndAddReusesWithANewHandle) {
    EngineHandle* entry = table.Add(3);
    ASSERT_TRUE(table.AddRef(3));
    EXPECT_EQ(entry->refCount, 2);
    // The count goes from 2 to 1 and the entry stays; the next release takes it to 0 and frees it.
    ASSERT_TRUE(table.Release(3));
    EXPECT_EQ(table.Find(3), entry);
    ASSERT_TRUE(table.Release(3));
    EXPECT_EQ(entry->inUse, 0);
    EXPECT_EQ(table.Find(3), nullptr);
    EXPECT_TRUE(table.Release(3));  // no entry with the key: still true

    EngineHandle* reused = table.Add(4);
    // The same entry serves the new key but gets handle 2, so the old handle 1 does not name the
    // new user.
    EXPECT_EQ(reused, entry);
    EXPECT_EQ(reused->key, 4);
    EXPECT_EQ(reused->handle, 2);
    EXPECT_EQ(reused->refCount, 1);

    // Entry forms: the none entry and key 0 are refused.
    EXPECT_TRUE(table.AddRefEntry(reused));
    EXPECT_TRUE(table.ReleaseEntry(reused));
    EXPECT_FALSE(table.AddRefEntry(nullptr));
    EXPECT_FALSE(table.ReleaseEntry(table.NoneEntry()));
    EXPECT_FALSE(table.AddRef(0));
    EXPECT_FALSE(table.Release(0));
    EXPECT_TRUE(table.ReleaseEntry(reused));
    EXPECT_EQ(reused->inUse, 0);
}

TEST_F(EngineHandleTableTest, ReleaseAfterWaitDropsTheCreationReferenceOnce) {
    EngineHandle* entry = table.Add(3);
    table.AddRef(3);
    EXPECT_TRUE(table.ReleaseAfterWait(3));
    // The first call takes the count from 2 to 1. The second still answers true but finds the
    // creation reference gone and changes nothing.
    EXPECT_TRUE(table.ReleaseAfterWait(3));
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_EQ(entry->inUse, 1);
    table.Release(3);
    EXPECT_EQ(entry->inUse, 0);
    EXPECT_FALSE(table.ReleaseAfterWait(3));  // no entry in use
    EXPECT_TRUE(table.ReleaseAfterWait(0));   // the none entry

    // ReleaseEntryAndWait clears the flag, so the record's removal drops nothing more.
    EngineHandle* temporary = table.Add(-1);
    // The count goes to 2 here and to 1 with ReleaseEntryAndWait, where it stays.
    table.AddRefEntry(temporary);
    EXPECT_TRUE(table.ReleaseEntryAndWait(temporary));
    EXPECT_EQ(temporary->releaseAfterWait, 0);
    EXPECT_TRUE(table.ReleaseAfterWait(-1));
    EXPECT_EQ(temporary->refCount, 1);
}

TEST_F(EngineHandleTableTest, TemporaryKeysAreRecycledFromFreedEntries) {
    const int32_t a = table.NewTemporaryKey();
    const int32_t b = table.NewTemporaryKey();
    EXPECT_LT(a, 0);
    EXPECT_EQ(b, a - 1);
    EngineHandle* entry = table.Add(a);
    // The entry had one reference, so this frees it and makes its key available again.
    table.ReleaseEntryAndWait(entry);
    ASSERT_EQ(entry->inUse, 0);
    EXPECT_EQ(table.NewTemporaryKey(), a);  // the freed entry's key comes back first
    // Handing the key out again clears it from the free entry, so the next call goes on counting
    // down: a, a - 1, a, a - 2.
    EXPECT_EQ(entry->key, 0);
    EXPECT_EQ(table.NewTemporaryKey(), b - 1);
}

TEST_F(EngineHandleTableTest, TakeByHandleFreesAtOnce) {
    EngineHandle* entry = table.Add(3);
    table.AddRef(3);
    table.AddRef(3);
    // Three references are dropped in one step, unlike Release, which takes one at a time.
    EXPECT_EQ(table.TakeByHandle(entry->handle, false), entry);
    EXPECT_EQ(entry->inUse, 0);
    EXPECT_EQ(entry->refCount, 0);
    EXPECT_EQ(table.TakeByHandle(entry->handle, false), nullptr);
    // The second argument chooses the answer for a handle not in use: the none entry if true, null
    // if false.
    EXPECT_EQ(table.TakeByHandle(entry->handle, true), table.NoneEntry());
    EXPECT_EQ(table.TakeByHandle(0, true), table.NoneEntry());
}

TEST_F(EngineHandleTableTest, NoneEntryTakesTheHandleOfRecordZero) {
    EXPECT_EQ(table.Find(0), table.NoneEntry());
    table.InitNoneEntry();
    // Record 0 is live, so it gets the first handle; below, with 5 as the one live id, the none
    // entry keeps handle 0.
    EXPECT_EQ(table.NoneEntry()->handle, 1);
    EXPECT_EQ(table.NoneEntry()->key, 0);
    EXPECT_EQ(table.NoneEntry()->refCount, 1);

    FakeRecords noRecordZero;
    noRecordZero.live = {5};
    EngineHandleTable other(&noRecordZero);
    other.InitNoneEntry();
    EXPECT_EQ(other.Find(0)->handle, 0);
}

TEST(EngineHandleTable, WithoutAnEngineEverythingIsRefused) {
    // Without a record check even negative keys are refused, and key 0 finds no none entry.
    EngineHandleTable table;
    EXPECT_EQ(table.Add(-1), nullptr);
    EXPECT_EQ(table.NewTemporaryKey(), 0);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_FALSE(table.AddRef(-1));
    EXPECT_FALSE(table.Release(-1));
    EXPECT_FALSE(table.ReleaseAfterWait(-1));
    EXPECT_EQ(table.TakeByHandle(1, false), nullptr);
}

}  // namespace
}  // namespace Corv
