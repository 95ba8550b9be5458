/*
 * Tests the node, table and list types beneath the option constructors. Nodes carry an id and an
 * inline value and are chained by address; Fill walks the chain and leaves the table pointing at
 * the last value for each id. Nodes must therefore outlive the table reads. The list types copy
 * nodes into fixed storage and link them there, so temporaries can be added.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "options/Keyword.h"

using namespace Corv;

namespace {

// Takes any id, including ones outside the table, which the skipping test depends on.
ckw IntNode(int id, int32_t value) {
    ckw node;
    ckw::Init(node, id, [&](ckw& n) { n.Store(value); });
    return node;
}

// Dereferences without a check, so the id must be set in the table.
int32_t IntAt(const kwTable& table, int id) {
    return *table.Get<int32_t>(id);
}

int CountSet(const kwTable& table) {
    int set = 0;
    for (int id = 0; id < kwType::kKeywordSlots; ++id) set += table.Has(id);
    return set;
}

}  // namespace

// The table is filled before each empty Fill, so a count of 0 shows that old entries were dropped.
TEST(KeywordNode, NullHeadAndEmptyNodeFlattenToAllNulls) {
    kwTable table;
    kwTable::Fill(IntNode(40, 1), table);
    kwTable::Fill(nullptr, table);
    EXPECT_EQ(CountSet(table), 0);
    kwTable::Fill(IntNode(40, 1), table);
    kwTable::Fill(kwNone, table);
    EXPECT_EQ(CountSet(table), 0);
}

TEST(KeywordNode, TableReadsOnlyWhatTheLastFillSetAcrossEveryId) {
    kwTable fresh;
    EXPECT_EQ(CountSet(fresh), 0);
    // Ids 0 and the last slot test the ends of the range; 63 and 64 lie on either side of a
    // multiple of 64.
    ckw a = IntNode(0, 1), b = IntNode(63, 2), c = IntNode(64, 3), d = IntNode(kwType::kKeywordSlots - 1, 4);
    kwTable table;
    kwTable::Fill(a + b + c + d, table);
    EXPECT_EQ(CountSet(table), 4);
    EXPECT_EQ(IntAt(table, 63) * 10 + IntAt(table, 64), 23);
    table.Remove(64);
    EXPECT_FALSE(table.Has(64));
    EXPECT_EQ(IntAt(table, kwType::kKeywordSlots - 1), 4);
    const ckw again = IntNode(64, 5);
    kwTable::Fill(again, table);
    EXPECT_EQ(CountSet(table), 1);
    EXPECT_EQ(IntAt(table, 64), 5);
}

TEST(KeywordNode, LastOccurrenceWinsAndFormsKeepOwnSlots) {
    ckw font12 = IntNode(41, 12), text = IntNode(43, 7), font14 = IntNode(41, 14);
    kwTable table;
    kwTable::Fill(font12 + text + font14, table);
    EXPECT_EQ(IntAt(table, 41), 14);
    EXPECT_EQ(IntAt(table, 43), 7);
    EXPECT_EQ(CountSet(table), 2);
}

TEST(KeywordNode, EmptyAndOutOfRangeNodesAreSkippedButChainGoesOn) {
    // Id 273 is accepted while 274 and -3 are skipped, and none of the skipped nodes ends the
    // walk.
    ckw first = IntNode(2, 1), empty, beyond = IntNode(274, 5), negative = IntNode(-3, 6),
        last = IntNode(273, 9);
    kwTable table;
    kwTable::Fill(first + empty + beyond + negative + last, table);
    EXPECT_EQ(IntAt(table, 2), 1);
    EXPECT_EQ(IntAt(table, 273), 9);
    EXPECT_EQ(CountSet(table), 2);
}

TEST(KeywordNode, NestedChainKeepsEveryNode) {
    ckw a = IntNode(2, 1), b = IntNode(3, 2), c = IntNode(4, 3), d = IntNode(5, 4);
    kwTable table;
    // Appending goes to the end of the whole chain. Linking d directly after b would lose c.
    kwTable::Fill(a + (b + c) + d, table);
    EXPECT_EQ(CountSet(table), 4);
    EXPECT_EQ(IntAt(table, 4), 3);
    EXPECT_EQ(IntAt(table, 5), 4);
    EXPECT_EQ(a.Last(), &d);
}

TEST(KeywordNode, CopyPointsValueIntoTheCopy) {
    const ckw source = IntNode(40, 77);
    ckw copy = source;
    // The value sits at the start of the node itself. A copied pointer to the source's storage
    // would dangle once the source died.
    EXPECT_EQ(copy.Value(), static_cast<const void*>(&copy));
    EXPECT_NE(copy.Value(), source.Value());
    EXPECT_EQ(*static_cast<const int32_t*>(copy.Value()), 77);
    ckw cleared = source;
    ckw::Clear(cleared);
    EXPECT_EQ(cleared.Id(), -1);
    EXPECT_EQ(cleared.Value(), nullptr);
}

TEST(KeywordNode, SelfAppendDoesNotLoop) {
    ckw a = IntNode(2, 1);
    // Linking a node to itself would make a cycle that Fill never leaves.
    a + a;
    kwTable table;
    kwTable::Fill(a, table);
    EXPECT_EQ(CountSet(table), 1);
}

TEST(KeywordList, DropsNodesBeyondCapacityAndStaysChained) {
    ckwList<50> list;
    for (int i = 0; i < 51; ++i) list.Add(IntNode(i, i * 10));
    EXPECT_EQ(list.count, 50);
    kwTable table;
    kwTable::Fill(list, table);
    EXPECT_EQ(CountSet(table), 50);
    EXPECT_EQ(IntAt(table, 49), 490);
    EXPECT_FALSE(table.Has(50));
}

TEST(KeywordList, EmptyListFlattensToNothing) {
    ckwList<5> list;
    kwTable table;
    kwTable::Fill(list, table);
    EXPECT_EQ(CountSet(table), 0);
}

TEST(KeywordList, EmptyListHeadIsTheEmptyNodeAndAssignmentReplacesALongerList) {
    ckwList<5> empty;
    EXPECT_EQ(&empty.Head(), &kwNone);
    ckwList<5> longer;
    longer.Add(IntNode(1, 1)).Add(IntNode(2, 2)).Add(IntNode(3, 3));
    ckwList<5> shorter;
    shorter.Add(IntNode(7, 70));
    // Going from three nodes to one must also cut the links to the old second and third.
    longer = shorter;
    kwTable table;
    kwTable::Fill(longer, table);
    EXPECT_EQ(CountSet(table), 1);
    EXPECT_EQ(IntAt(table, 7), 70);
    longer = empty;
    EXPECT_EQ(&longer.Head(), &kwNone);
}

TEST(KeywordList, CopyRelinksIntoTheCopy) {
    auto copy = [] {
        ckwList<20> list;
        list.Add(IntNode(10, 1)).Add(IntNode(11, 2)).Add(IntNode(12, 3));
        return ckwList<20>(list);  // the source dies here
    }();
    for (int i = 0; i + 1 < copy.count; ++i) EXPECT_EQ(copy.nodes[i].Next(), &copy.nodes[i + 1]);
    EXPECT_EQ(copy.nodes[0].Last(), &copy.nodes[2]);
    kwTable table;
    kwTable::Fill(copy, table);
    EXPECT_EQ(IntAt(table, 12), 3);
    // The table hands out the address inside the list's node, not a copy of the value.
    EXPECT_EQ(table.Get<int32_t>(12), copy.nodes[2].Value());
}

TEST(KeywordList, AppendKeyword10IgnoresTheEleventh) {
    ckw nodes[10];
    // Calls 0 to 9 return true and call 10 returns false, leaving id 109 with value 9 as the last.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(AppendKeyword10(nodes, IntNode(100 + i, i)), i < 10);
    kwTable table;
    kwTable::Fill(nodes[0], table);
    EXPECT_EQ(CountSet(table), 10);
    EXPECT_EQ(IntAt(table, 109), 9);
}
