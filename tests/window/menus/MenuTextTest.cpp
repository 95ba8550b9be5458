// Reading menu texts into item trees: ids, submenus, errors, and hostile texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "window/menus/MenuText.h"

namespace {

using Corv::MenuTextItem;
using Corv::ParseMenuText;

// The tree written back compactly: Text=id, a submenu in brackets; "-" for no menu.
std::string Render(const std::vector<MenuTextItem>& items) {
    std::string out;
    for (const MenuTextItem& item : items) {
        if (!out.empty()) out += ",";
        out += item.text + "=" + std::to_string(item.id);
        if (item.hasSubmenu) out += "[" + Render(item.submenu) + "]";
    }
    return out;
}

struct Parsed {
    std::string tree;
    std::vector<std::string> errors;
};

Parsed Parse(const std::string& text) {
    int32_t counter = Corv::kFirstMenuId;
    Parsed parsed;
    const auto items = ParseMenuText(text, counter, parsed.errors);
    parsed.tree = items ? Render(*items) : "-";
    return parsed;
}

TEST(MenuText, BuildsTheTreeAndIdsTheTextDescribes) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"File[Open,Save],Help", "File=5000[Open=5001,Save=5002],Help=5003"},
        {"File[Open=100,Save],Help", "File=5000[Open=100,Save=101],Help=102"},
        {"File[Open,Save,Exit=99],Help", "File=5000[Open=5001,Save=5002,Exit=99],Help=100"},
        {"A,,B", "A=5000"},                      // an empty item ends the list
        {"A,B,", "A=5000,B=5001"},               // a trailing comma is harmless
        {"File[],Help", "File=5000,Help=5001"},  // an empty submenu opens nothing
        {"  Edit = 7 junk [ Cut ] tail , Help ", "Edit=7[Cut=8],Help=9"},
        {"A[B[C,D],E],F", "A=5000[B=5001[C=5002,D=5003],E=5004],F=5005"},
        // Without its "]" a "[" opens nothing and the text goes on after it.
        {"File[Open,Save", "File=5000,Open=5001,Save=5002"},
        {"A[B[C],D", "A=5000,B=5001[C=5002],D=5003"},
        {"A]b,C", "A]b=5000,C=5001"},
        // A negative id leaves plain items one above the level's last positive id.
        {"A=-5,B", "A=1,B=2"},
        {"X=9,A=-5,B", "X=9,A=10,B=11"},
        {"[x],B", "-"},
        {"", "-"},
        {" \t\r\n", "-"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.tree, c.tree) << c.text;
        EXPECT_TRUE(parsed.errors.empty()) << c.text;
    }
}

TEST(MenuText, AnErrorStopsItsLevelOnly) {
    const struct {
        const char* text;
        const char* tree;
        const char* error;
    } cases[] = {
        {"A=,B", "-", Corv::kMenuErrorNoValue},
        {"A=  [x]", "-", Corv::kMenuErrorNoValue},
        {"A=0", "-", Corv::kMenuErrorZeroValue},
        {"A=abc,B", "-", Corv::kMenuErrorZeroValue},
        {"B,A=0", "-", Corv::kMenuErrorZeroValue},
        // Inside a submenu the item that should have opened it becomes plain; the counter kept
        // where the failed level left it.
        {"File[Open=0],Help", "File=5000,Help=5001", Corv::kMenuErrorZeroValue},
        {"File[Open,Save=],Help", "File=5000,Help=5002", Corv::kMenuErrorNoValue},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.tree, c.tree) << c.text;
        ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
        EXPECT_EQ(parsed.errors[0], c.error) << c.text;
    }
}

TEST(MenuText, IdsAtTheEndsOfTheRangeNeverOverflow) {
    EXPECT_EQ(Parse("A=2147483647,B").tree, "A=2147483647,B=2147483647");
    EXPECT_EQ(Parse("A=99999999999").tree, "A=2147483647");
    EXPECT_EQ(Parse("A=-99999999999,B").tree, "A=1,B=2");
}

TEST(MenuText, HostileTextsGiveTheirResultWithoutCrashing) {
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "I" + std::to_string(i) + ",";
    int32_t counter = Corv::kFirstMenuId;
    std::vector<std::string> errors;
    auto items = ParseMenuText(many, counter, errors);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 10000u);
    EXPECT_EQ(items->back().text, "I9999");
    EXPECT_EQ(items->back().id, 14999);

    // Unbalanced brackets by the thousand: every "[" opens nothing.
    std::string open;
    for (int i = 0; i < 10000; ++i) open += "a[";
    items = ParseMenuText(open, counter = Corv::kFirstMenuId, errors);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 10000u);
    EXPECT_FALSE(items->front().hasSubmenu);

    // Deep nesting stops at the depth limit: the deepest item stays plain, the error said once.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "a[";
    deep += "z" + std::string(10000, ']');
    errors.clear();
    items = ParseMenuText(deep, counter = Corv::kFirstMenuId, errors);
    ASSERT_TRUE(items);
    int depth = 1;
    for (const MenuTextItem* item = &items->front(); item->hasSubmenu; item = &item->submenu.front()) ++depth;
    EXPECT_EQ(depth, Corv::kMaxMenuDepth);
    EXPECT_EQ(errors, std::vector<std::string>{Corv::kMenuErrorTooDeep});
}

// A text nested to the depth limit reads its items once: its cost is about that of the same items
// at the top level. (Reading each submenu's text over again at every level around it cost some 30
// times as much here, with a table of the whole text held at every level.)
TEST(MenuText, NestedTextCostsAboutWhatTheSameItemsFlatDo) {
    const std::string items(1 << 20, 'x');
    const int levels = Corv::kMaxMenuDepth - 1;
    std::string nested;
    for (int i = 0; i < levels; ++i) nested += "a[";
    nested += items + std::string(levels, ']');
    auto bestTime = [](const std::string& text) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            int32_t counter = Corv::kFirstMenuId;
            std::vector<std::string> errors;
            const auto start = std::chrono::steady_clock::now();
            const auto parsed = ParseMenuText(text, counter, errors);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_TRUE(parsed && errors.empty());
            best = std::min(best, took.count());
        }
        return best;
    };
    int32_t counter = Corv::kFirstMenuId;
    std::vector<std::string> errors;
    const auto tree = ParseMenuText(nested, counter, errors);
    ASSERT_TRUE(tree);
    int depth = 1;
    const MenuTextItem* item = &tree->front();
    for (; item->hasSubmenu; item = &item->submenu.front()) ++depth;
    EXPECT_EQ(depth, levels + 1);
    EXPECT_EQ(item->text, items);
    const double flat = bestTime(items);
    EXPECT_LT(bestTime(nested), 4 * flat) << "flat " << flat << " s";
}

}  // namespace
