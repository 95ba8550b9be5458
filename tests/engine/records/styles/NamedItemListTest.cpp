// The style registry: groups found by kind and name without regard to case, options selecting items.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "engine/records/NamedItemList.h"

namespace Corv {
namespace {

struct StyleData {
    int width;
    int height;
};

class NamedItemListTest : public ::testing::Test {
protected:
    void SetUp() override {
        StyleData data{40, 20};
        first = list.AddGroup(1, 0, "plain", &data, sizeof data);
        myStyle = list.AddGroup(1, 7, "mystyle", &data, sizeof data);
        ASSERT_TRUE(first && myStyle);
        for (const char* name : {"bold", "small", "large"}) {
            ASSERT_TRUE(NamedItemList::AddItem(myStyle, 3, name, 99));
        }
    }

    bool Selected(const char* name) const {
        for (const NamedItem& item : myStyle->items) {
            if (std::strcmp(item.name, name) == 0) return item.selected != 0;
        }
        ADD_FAILURE() << "no item " << name;
        return false;
    }

    NamedItemList list;
    NamedGroup* first = nullptr;
    NamedGroup* myStyle = nullptr;
};

TEST_F(NamedItemListTest, GroupsAreFoundByKindAndNameWithoutCase) {
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Find(1, "MYSTYLE"), myStyle);
    EXPECT_EQ(list.Find(1, "MyStyle:bold"), myStyle);
    EXPECT_EQ(list.Find(2, "mystyle"), nullptr);  // a slider style of that name does not exist
    EXPECT_EQ(list.Find(1, "mystyl"), nullptr);
    EXPECT_EQ(list.Find(1, ""), nullptr);
    EXPECT_EQ(list.Find(1, nullptr), nullptr);
    EXPECT_EQ(myStyle->subKind, 7);
    ASSERT_EQ(myStyle->data.size(), sizeof(StyleData));
    EXPECT_EQ(reinterpret_cast<const StyleData*>(myStyle->data.data())->height, 20);

    NamedItemList empty;
    EXPECT_EQ(empty.Find(1, "mystyle"), nullptr);
}

TEST_F(NamedItemListTest, OptionsSelectItemsAndReportUnmatched) {
    ASSERT_EQ(list.Find(1, "MyStyle:BOLD:small"), myStyle);
    EXPECT_TRUE(Selected("bold"));
    EXPECT_TRUE(Selected("small"));
    EXPECT_FALSE(Selected("large"));
    EXPECT_EQ(myStyle->unmatchedOption, 0);

    ASSERT_EQ(list.Find(1, "MyStyle:nosuch"), myStyle);
    EXPECT_FALSE(Selected("bold"));
    EXPECT_FALSE(Selected("small"));
    EXPECT_EQ(myStyle->unmatchedOption, 1);

    // One option that matches is enough to clear the flag.
    ASSERT_EQ(list.Find(1, "mystyle:nosuch:large"), myStyle);
    EXPECT_TRUE(Selected("large"));
    EXPECT_EQ(myStyle->unmatchedOption, 0);

    // The flags describe the last look-up only, also for a group that is not the list's first.
    list.Find(1, "MyStyle:nosuch");
    ASSERT_EQ(list.Find(1, "MyStyle"), myStyle);
    EXPECT_EQ(myStyle->unmatchedOption, 0);
    EXPECT_FALSE(Selected("large"));
}

TEST_F(NamedItemListTest, NamesAreCutOnCharacterBoundaries) {
    // 97 ASCII bytes and a two-byte character: the character does not fit into 98 bytes.
    const std::string longName = std::string(97, 'g') + "\xC3\xA9" + "tail";
    NamedGroup* group = list.AddGroup(2, 0, longName.c_str(), nullptr, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::string(group->name), std::string(97, 'g'));
    EXPECT_TRUE(group->data.empty());
    // A request name is cut to 99 bytes before it is compared.
    EXPECT_EQ(list.Find(2, (std::string(97, 'G') + ":x").c_str()), group);

    const std::string itemName = std::string(48, 'i') + "\xC3\xA9";
    ASSERT_TRUE(NamedItemList::AddItem(group, 1, itemName.c_str(), -5));
    EXPECT_EQ(std::string(group->items[0].name), std::string(48, 'i'));
    EXPECT_EQ(group->items[0].value, -5);
    EXPECT_EQ(group->itemCount, 1);
    EXPECT_FALSE(NamedItemList::AddItem(nullptr, 1, "x", 0));
}

TEST(NamedItemList, FreeGroupsEmptiesTheList) {
    NamedItemList list;
    list.AddGroup(1, 0, "a", nullptr, 0);
    list.FreeGroups();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(1, "a"), nullptr);
    EXPECT_NE(list.AddGroup(1, 0, "a", nullptr, 0), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

// Two controls of one style rendered on two threads at once, each with its own option: each
// look-up answers the option its own request selected, whatever the other thread looks up meanwhile.
TEST(NamedItemList, LookUpsOnTwoThreadsEachGetTheOptionTheyAskedFor) {
    NamedItemList list;
    NamedGroup* style = list.AddGroup(1, 0, "shared", nullptr, 0);
    ASSERT_TRUE(NamedItemList::AddItem(style, 1, "red", 0) && NamedItemList::AddItem(style, 2, "blue", 0));
    std::atomic<int> wrong{0};
    auto lookUps = [&](const char* request, int32_t expected) {
        for (int i = 0; i < 20000; ++i) {
            int32_t key = 0;
            if (list.Find(1, request, &key) != style || key != expected) wrong.fetch_add(1);
        }
    };
    std::thread red(lookUps, "Shared:red", 1), blue(lookUps, "shared:blue", 2), none(lookUps, "shared", -1);
    red.join();
    blue.join();
    none.join();
    EXPECT_EQ(wrong.load(), 0);
    int32_t key = 0;
    EXPECT_EQ(list.Find(1, "", &key), nullptr);
    EXPECT_EQ(key, -1);
}

}  // namespace
}  // namespace Corv
