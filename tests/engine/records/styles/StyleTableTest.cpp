// The style-name table: values by key, one level of fallback to "default", the request's suffix.
#include <gtest/gtest.h>

#include <string>

#include "core/SmallText.h"
#include "engine/records/StyleTable.h"

namespace Corv {
namespace {

std::string Lookup(StyleTable& table, const char* request, int key) {
    CSmallText text;
    LookupStyleValue(table, request, key, text);
    return text.GetText() ? text.GetText() : "";
}

class StyleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.AddStyle("Default", true));
        ASSERT_TRUE(table.AddStyle("Small", true));
        ASSERT_TRUE(table.AddStyle("Orphan", false));
        ASSERT_TRUE(table.AddStyle("Grandchild", false));
        ASSERT_TRUE(table.SetValue("Default", 0, "ButtonDefault"));
        ASSERT_TRUE(table.SetValue("Default", 1, "CheckDefault"));
        ASSERT_TRUE(table.SetValue("Small", 0, "ButtonSmall"));
        ASSERT_TRUE(table.SetValue("Orphan", 0, "ButtonOrphan"));
    }

    StyleTable table;
};

TEST_F(StyleTableTest, LookUpFallsBackOneLevelThenToTheSuffix) {
    struct Case {
        const char* request;
        int key;
        const char* expected;
    } cases[] = {
        {"Default", 0, "ButtonDefault"},
        {"SMALL", 0, "ButtonSmall"},        // names without case
        {"small:gray", 1, "CheckDefault"},  // no value for key 1: the parent "default" has one
        {"Small,12", 0, "ButtonSmall"},     // "," separates when there is no ":"
        {"Orphan", 1, ""},                  // no parent
        {"Small", 7, ""},                   // neither the style nor its parent has the key
        {"default:x", 7, ":x"},             // "default" itself has no parent
        {"Orphan:gray", 1, ":gray"},        // nothing found: the suffix with its separator
        {"Unregistered:gray", 0, ":gray"},
        {"Unregistered,x:y", 0, ":y"},  // ":" is looked for first
        {"Unregistered", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Lookup(table, c.request, c.key), c.expected) << c.request;
}

TEST_F(StyleTableTest, AddingStylesAndValuesIsBounded) {
    EXPECT_FALSE(table.AddStyle("small", true));  // present, without case
    EXPECT_FALSE(table.AddStyle("", true));
    EXPECT_FALSE(table.AddStyle(nullptr, true));
    EXPECT_EQ(table.Count(), 4);

    EXPECT_FALSE(table.SetValue("NoSuchStyle", 0, "x"));
    EXPECT_FALSE(table.SetValue("Small", 0, ""));
    EXPECT_FALSE(table.SetValue(nullptr, 0, "x"));

    for (int key = 1; key < 10; ++key) ASSERT_TRUE(table.SetValue("Small", key, "v"));
    EXPECT_TRUE(table.SetValue("Small", 0, "BUTTONSMALL"));  // held already: nothing added
    EXPECT_FALSE(table.SetValue("Small", 10, "v"));          // the 11th value
    EXPECT_EQ(Lookup(table, "Small", 10), "");
}

}  // namespace
}  // namespace Corv
