/*
 * Tests the line-label options, which have their own node, id and table types but flatten by the
 * same rules as the option keywords. Constructors are checked by id and by copying the stored
 * value out; the last test chains nodes and reads the table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "options/LineLabelKeywords.h"

using namespace Corv;

namespace {

// The line-label node type (the option keywords have their own ckw).
using vckw = vkwType::ckw;

// T must match the stored type exactly, since its size decides how many bytes are copied.
template <class T>
T ValueOf(const vckw& node) {
    T value;
    std::memcpy(&value, node.Value(), sizeof value);
    return value;
}

int Id(vkwId id) {
    return static_cast<int>(id);
}

}  // namespace

TEST(LineLabelKeywords, ConstructorsStoreTheirKinds) {
    EXPECT_EQ(vkw::CapSize(3).Id(), Id(vkwId::CapSize));
    // Cap sizes are widened to double whatever the argument type, so reading an int or float here
    // would be wrong.
    EXPECT_EQ(ValueOf<double>(vkw::CapSize(3)), 3.0);
    EXPECT_EQ(ValueOf<double>(vkw::CapSize(2.5f)), 2.5);
    EXPECT_EQ(ValueOf<double>(vkw::BegCapSize(4)), 4.0);
    EXPECT_EQ(vkw::EndCapSize(1.5).Id(), Id(vkwId::EndCapSize));

    const auto center = ValueOf<vkwValue::CenterPoint>(vkw::SetCenter(vkwValue::IntPoint{10, 20}));
    EXPECT_EQ(center.x, 10.0);
    EXPECT_EQ(center.y, 20.0);
    EXPECT_EQ(ValueOf<vkwValue::CenterPoint>(vkw::SetCenter(vkwValue::CenterPoint{0.5, 1.5})).y, 1.5);

    const auto caps = ValueOf<vkwValue::CapColorPair>(vkw::BegCapColor(RgbColor{255, 0, 0}));
    EXPECT_EQ(caps.first, (RgbColor{255, 0, 0}));
    EXPECT_EQ(caps.second, (RgbColor{-1, -1, -1}));
    EXPECT_EQ(vkw::EndCapColor(RgbColor{0, 0, 1}).Id(), Id(vkwId::EndCapColor));
    EXPECT_EQ(vkw::EndCapColor("red").Id(), Id(vkwId::EndCapColorText));

    EXPECT_EQ(vkw::Angle(30).Id(), Id(vkwId::Angle));
    // Angle keeps separate ids for int and floating arguments, unlike CapSize.
    EXPECT_EQ(vkw::Angle(30.5).Id(), Id(vkwId::AngleF));
    EXPECT_EQ(ValueOf<float>(vkw::AngleRad(1)), 1.0f);
    EXPECT_EQ(vkw::LabelFont(12).Id(), Id(vkwId::LabelFont));
    EXPECT_EQ(vkw::LabelFont("arial,9").Id(), Id(vkwId::LabelFontText));
    EXPECT_EQ(ValueOf<bool>(vkw::LabelUp(true)), true);
}

TEST(LineLabelKeywords, CapNamesNeverStoreNull) {
    // Null cap names are replaced by a visible placeholder string, while a null Title stays null.
    EXPECT_STREQ(ValueOf<const char*>(vkw::BegCap(nullptr)), "<nullptr>");
    EXPECT_EQ(vkw::EndCap("arrow").Id(), Id(vkwId::EndCap));
    EXPECT_STREQ(ValueOf<const char*>(vkw::EndCap(nullptr)), "<nullptr>");
    EXPECT_EQ(ValueOf<const char*>(vkw::Title(nullptr)), nullptr);
}

TEST(LineLabelKeywords, FlatteningFollowsTheKeywordRules) {
    vckw first = vkw::Opacity(10), second = vkw::Opacity(20), empty, title = vkw::Title("t");
    vkwTable table;
    // The empty node is passed over, and the second opacity, 20, replaces 10.
    vkwTable::Fill(first + empty + second + title, table);
    EXPECT_EQ(*table.Get<int32_t>(Id(vkwId::Opacity)), 20);
    EXPECT_STREQ(*table.Get<const char*>(Id(vkwId::Title)), "t");

    vkwTable::Fill(nullptr, table);
    // Checks each slot, so neither Opacity nor Title may survive a Fill from null.
    for (int id = 0; id < vkwTable::kSlotCount; ++id) EXPECT_FALSE(table.Has(id));
    vkwTable::Fill(vckw(), table);
    for (int id = 0; id < vkwTable::kSlotCount; ++id) EXPECT_FALSE(table.Has(id));
    EXPECT_EQ(vkwTable::kSlotCount, 41);
}
