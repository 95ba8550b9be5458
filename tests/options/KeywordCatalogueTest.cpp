/*
 * Checks that each option constructor stores the expected id and the expected value in the node it
 * returns. Rows() pairs a finished node with its id and a type-erased check, and one loop compares
 * the ids and hands each check the address from Value(). Values with several fields are tested
 * separately through casts to their struct types. The last test chains nodes with + and flattens
 * them into a kwTable, where a later node replaces an earlier one of the same id. Nodes, text and
 * records used here must stay alive until the last read, because tables and pointer values refer
 * to them by address.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "options/KeywordConstructors.h"

using namespace Corv;

namespace {

using Check = std::function<::testing::AssertionResult(const void*)>;

// Returns a check that copies sizeof(T) bytes from the node's value and compares them with ==. The
// void pointer carries no type, so T has to be the type the constructor really stores. With
// Int(45) on a node holding 45.0f, the bytes 0x42340000 would read as 1110704128 and the check
// would fail.
template <class T>
Check Is(T expected) {
    // The expected value is captured by copy, since the check runs long after the call that made
    // it has returned.
    return [expected](const void* v) -> ::testing::AssertionResult {
        T actual;
        // Copying bytes avoids reading the storage through a pointer of another type; it requires
        // T to be trivially copyable.
        std::memcpy(&actual, v, sizeof actual);
        if (actual == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "stored value differs";
    };
}

// Reads a single bool, so bytes after it in the node play no part in the result.
Check Bool(bool b) {
    return Is<bool>(b);
}
// Also serves the placement constructors, whose bool argument turns into a code: JustTopLeft(true)
// is expected to store 2.
Check Int(int32_t i) {
    return Is<int32_t>(i);
}
// Compares without a tolerance. A constructor called with a double must store exactly the float
// that the matching literal gives, so 30.9 has to narrow to 30.9f.
Check Float(float f) {
    return Is<float>(f);
}
// The node's value is itself a pointer here, so Value() gives the address of that pointer. Only
// the stored address is compared: a node that kept its own copy of equal text would fail.
Check Ptr(const void* p) {
    return Is<const void*>(p);
}

// Compares member by member, so IntPair needs no operator== of its own. The cast requires the node
// to hold a real IntPair.
Check Pair(int32_t x, int32_t y) {
    return [=](const void* v) {
        auto* p = static_cast<const kwValue::IntPair*>(v);
        return ::testing::AssertionResult(p->x == x && p->y == y);
    };
}

// Leaves equality to RgbColor's own operator==. The node must hold the colour itself, not a
// pointer to it.
Check Colour(RgbColor c) {
    return [=](const void* v) { return ::testing::AssertionResult(*static_cast<const RgbColor*>(v) == c); };
}

// A mismatch in one of the four numbers fails the check without saying which; the row name printed
// by the loop is what leads to the failing entry.
Check Rect(kwValue::Rect r) {
    return [=](const void* v) {
        auto* p = static_cast<const kwValue::Rect*>(v);
        return ::testing::AssertionResult(p->x == r.x && p->y == r.y && p->width == r.width &&
                                          p->height == r.height);
    };
}

// One expectation. The node is held by value and a node's value pointer follows it into each copy,
// so Value() must be called on the row's own node, not remembered from the node it was copied
// from. The name appears only in failure messages.
struct Row {
    std::string name;
    ckw node;
    kwId id;
    Check check;
};

// Shared by the text rows so that the address given to a constructor and the one expected by Ptr()
// are the same.
const char* const kText = "some text";
// The gradient and border colour rows expect the address of this object, so it has static
// lifetime; a record built inside Rows() would be gone before the checks run.
const RgbColor2 kRecord = RgbColor2::Init(1, 2, 3);
// Stands for a font by address alone. The row compares the pointer and nothing here reads a
// FontRecord through it.
const FontRecord* const kFont = reinterpret_cast<const FontRecord*>(&kRecord);

// Builds the expectations. Where a constructor has several rows, they pin down overload choice:
// PenSize(3) stores an int under PenSize, while PenSize(2.5) stores a float under PenSizeF. The id
// column is the slot used, which need not share the constructor's name: AngleDeg(90.5) goes to
// Angle and AutoDraw(kText) to LabelFontText. When adding an overload, add a row for its argument
// type, because both id and stored type can change.
std::vector<Row> Rows() {
    // This local is gone when the checks run, so the colour rows also prove that fgColor,
    // ValueColor and LabelColor copy the colour into the node. The temporary record passed to
    // fgColor proves the same for that overload.
    const RgbColor red{255, 0, 0};
    // The vector copies its rows out of the initializer list, so each node tested has been through
    // ckw's copy at least once. The named placement rows share the Just slot and differ only by
    // code: Center(true) gives 1, JustBottomLeft gives 8 and CenterY gives 11. Center(false)
    // stores 0 instead of leaving the slot unset.
    return {
        {"PenSize int", kw::PenSize(3), kwId::PenSize, Int(3)},
        {"PenSize float", kw::PenSize(2.5), kwId::PenSizeF, Float(2.5f)},
        {"AngleRad", kw::AngleRad(1.5), kwId::AngleRad, Float(1.5f)},
        {"AngleDeg int", kw::AngleDeg(90), kwId::AngleDeg, Int(90)},
        {"AngleDeg float", kw::AngleDeg(90.5), kwId::Angle, Float(90.5f)},
        {"Angle", kw::Angle(30.9), kwId::Angle, Float(30.9f)},
        {"Pos", kw::Pos({4, 5}), kwId::Pos, Pair(4, 5)},
        {"Opacity", kw::Opacity(50), kwId::Opacity, Int(50)},
        {"GradientAngle", kw::GradientAngle(45), kwId::GradientAngle, Float(45)},
        {"GradientAngleRad", kw::GradientAngleRad(0.5), kwId::GradientAngleRad, Float(0.5f)},
        {"PenGradientAngle", kw::PenGradientAngle(10.0), kwId::PenGradientAngle, Float(10)},
        {"PenGradientAngleRad", kw::PenGradientAngleRad(0.25), kwId::PenGradientAngleRad, Float(0.25f)},
        {"GradientColor", kw::GradientColor(kRecord), kwId::GradientColor, Ptr(&kRecord)},
        {"PenGradientColor", kw::PenGradientColor(kRecord), kwId::PenGradientColor, Ptr(&kRecord)},
        {"BorderColor", kw::BorderColor(kRecord), kwId::BorderColor, Ptr(&kRecord)},
        {"Filled", kw::Filled(true), kwId::Filled, Bool(true)},
        {"Tension", kw::Tension(0.5), kwId::Tension, Float(0.5f)},
        {"LineCaps", kw::LineCaps(kText), kwId::LineCaps, Ptr(kText)},
        {"JoinType", kw::JoinType(kText), kwId::JoinType, Ptr(kText)},
        {"Keyword250", kw::Keyword250(true), kwId::Keyword250, Bool(true)},
        {"AutoCapture", kw::AutoCapture(true), kwId::AutoCapture, Bool(true)},
        {"DontPromote", kw::DontPromote(false), kwId::DontPromote, Bool(false)},
        {"BoundBox", kw::BoundBox({1, 2, 3, 4}), kwId::BoundBox, Rect({1, 2, 3, 4})},
        {"Hidden", kw::Hidden(true), kwId::Hidden, Bool(true)},
        {"ResizeOk", kw::ResizeOk(true), kwId::ResizeOk, Bool(true)},
        {"DirectDraw", kw::DirectDraw(true), kwId::DirectDraw, Bool(true)},
        {"RealTime", kw::RealTime(true), kwId::RealTime, Bool(true)},
        {"Title", kw::Title(kText), kwId::Title, Ptr(kText)},
        {"Title null", kw::Title(nullptr), kwId::Title, Ptr(nullptr)},
        {"Name", kw::Name(kText), kwId::Name, Ptr(kText)},
        {"ID", kw::ID(12), kwId::ID, Int(12)},
        {"NoBorder", kw::NoBorder(true), kwId::NoBorder, Bool(true)},
        {"Child", kw::Child(true), kwId::Child, Bool(true)},
        {"Border", kw::Border(true), kwId::Border, Bool(true)},
        {"Recessed", kw::Recessed(true), kwId::Recessed, Bool(true)},
        {"Sunken", kw::Sunken(true), kwId::Sunken, Bool(true)},
        {"Transparent", kw::Transparent(true), kwId::Transparent, Bool(true)},
        {"At", kw::At(7, 8), kwId::At, Pair(7, 8)},
        {"At pair", kw::At({-7, 8}), kwId::At, Pair(-7, 8)},
        {"Opts", kw::Opts(kText), kwId::Opts, Ptr(kText)},
        {"AsFloat", kw::AsFloat(true), kwId::AsFloat, Bool(true)},
        {"ToolWindow", kw::ToolWindow(true), kwId::ToolWindow, Bool(true)},
        {"NoTaskbar", kw::NoTaskbar(true), kwId::NoTaskbar, Bool(true)},
        {"NoOwner", kw::NoOwner(true), kwId::NoOwner, Bool(true)},
        {"NoSizing", kw::NoSizing(true), kwId::NoSizing, Bool(true)},
        {"NoClose", kw::NoClose(true), kwId::NoClose, Bool(true)},
        {"NoAutoUpdate", kw::NoAutoUpdate(true), kwId::NoAutoUpdate, Bool(true)},
        {"NoTitle", kw::NoTitle(true), kwId::NoTitle, Bool(true)},
        {"NotResizable", kw::NotResizable(true), kwId::NotResizable, Bool(true)},
        {"Keyword84", kw::Keyword84(-4), kwId::Keyword84, Int(-4)},
        {"PadX", kw::PadX(3), kwId::PadX, Int(3)},
        {"PadY", kw::PadY(-3), kwId::PadY, Int(-3)},
        {"CenterXY", kw::CenterXY(false), kwId::CenterXY, Bool(false)},
        {"AllowDrag", kw::AllowDrag(true), kwId::AllowDrag, Bool(true)},
        {"Popup", kw::Popup(true), kwId::Popup, Bool(true)},
        {"UsingSysMenu", kw::UsingSysMenu(true), kwId::UsingSysMenu, Bool(true)},
        {"Keyword203", kw::Keyword203(true), kwId::Keyword203, Bool(true)},
        {"Keyword204", kw::Keyword204(true), kwId::Keyword204, Bool(true)},
        {"Maximize", kw::Maximize(true), kwId::Maximize, Bool(true)},
        {"FullScreen", kw::FullScreen(true), kwId::FullScreen, Bool(true)},
        {"UpdateNow", kw::UpdateNow(true), kwId::UpdateNow, Bool(true)},
        {"Font int", kw::Font(14), kwId::Font, Int(14)},
        {"Font float", kw::Font(14.5), kwId::FontF, Float(14.5f)},
        {"Font text", kw::Font(kText), kwId::FontText, Ptr(kText)},
        {"Font object", kw::Font(kFont), kwId::FontObject, Ptr(kFont)},
        {"fgColor", kw::fgColor(red), kwId::fgColor, Colour(red)},
        {"fgColor record", kw::fgColor(RgbColor2::Init(9, 8, 7)), kwId::fgColor, Colour({9, 8, 7})},
        {"fgColor text", kw::fgColor(kText), kwId::fgColorText, Ptr(kText)},
        {"WinColors", kw::WinColors(true), kwId::WinColors, Bool(true)},
        {"ValueColor", kw::ValueColor(red), kwId::ValueColor, Colour(red)},
        {"ValueColor text", kw::ValueColor(kText), kwId::ValueColorText, Ptr(kText)},
        {"LabelFont text", kw::LabelFont(kText), kwId::LabelFontText, Ptr(kText)},
        {"LabelFont int", kw::LabelFont(11), kwId::LabelFont, Int(11)},
        {"LabelFont float", kw::LabelFont(11.5), kwId::LabelFontF, Float(11.5f)},
        {"LabelColor text", kw::LabelColor(kText), kwId::LabelColorText, Ptr(kText)},
        {"LabelColor", kw::LabelColor(red), kwId::LabelColor, Colour(red)},
        {"MinValue int", kw::MinValue(-5), kwId::MinValue, Int(-5)},
        {"MinValue float", kw::MinValue(-5.5), kwId::MinValueF, Float(-5.5f)},
        {"MaxValue int", kw::MaxValue(5), kwId::MaxValue, Int(5)},
        {"MaxValue float", kw::MaxValue(5.5), kwId::MaxValueF, Float(5.5f)},
        {"Default int", kw::Default(7), kwId::Default, Int(7)},
        {"Default float", kw::Default(7.25), kwId::DefaultF, Float(7.25f)},
        {"Default text", kw::Default(kText), kwId::DefaultText, Ptr(kText)},
        {"Range", kw::Range(1, 9), kwId::Range, Pair(1, 9)},
        {"Range pair", kw::Range(kwValue::IntPair{2, 8}), kwId::Range, Pair(2, 8)},
        {"Group", kw::Group(kText), kwId::Group, Ptr(kText)},
        {"GroupID", kw::GroupID(4), kwId::GroupID, Int(4)},
        {"Horz", kw::Horz(true), kwId::Horz, Bool(true)},
        {"Vert", kw::Vert(true), kwId::Vert, Bool(true)},
        {"ShowValue", kw::ShowValue(true), kwId::ShowValue, Bool(true)},
        {"Style", kw::Style(kText), kwId::Style, Ptr(kText)},
        {"Label", kw::Label(kText), kwId::Label, Ptr(kText)},
        {"AllowRollover", kw::AllowRollover(true), kwId::AllowRollover, Bool(true)},
        {"Width int", kw::Width(100), kwId::Width, Int(100)},
        {"Width float", kw::Width(100.5), kwId::WidthF, Float(100.5f)},
        {"Height int", kw::Height(50), kwId::Height, Int(50)},
        {"Height float", kw::Height(50.5), kwId::HeightF, Float(50.5f)},
        {"AutoDraw", kw::AutoDraw(kText), kwId::LabelFontText, Ptr(kText)},
        {"ArrowBox", kw::ArrowBox(true), kwId::ArrowBox, Bool(true)},
        {"LabelLeft", kw::LabelLeft(true), kwId::LabelLeft, Bool(true)},
        {"LabelRight", kw::LabelRight(true), kwId::LabelRight, Bool(true)},
        {"LabelTop", kw::LabelTop(true), kwId::LabelTop, Bool(true)},
        {"LabelBottom", kw::LabelBottom(true), kwId::LabelBottom, Bool(true)},
        {"NoExdent", kw::NoExdent(true), kwId::NoExdent, Bool(true)},
        {"TempEmptyOk", kw::TempEmptyOk(true), kwId::TempEmptyOk, Bool(true)},
        {"MultiLine", kw::MultiLine(true), kwId::MultiLine, Bool(true)},
        {"Password", kw::Password(true), kwId::Password, Bool(true)},
        {"BindToWindow", kw::BindToWindow(true), kwId::Password, Bool(true)},
        {"VScroll", kw::VScroll(true), kwId::VScroll, Bool(true)},
        {"HScroll", kw::HScroll(true), kwId::HScroll, Bool(true)},
        {"ThickBorder", kw::ThickBorder(true), kwId::ThickBorder, Bool(true)},
        {"ReadOnly", kw::ReadOnly(true), kwId::ReadOnly, Bool(true)},
        {"FloatsOnly", kw::FloatsOnly(true), kwId::FloatsOnly, Bool(true)},
        {"NumbersOnly", kw::NumbersOnly(true), kwId::NumbersOnly, Bool(true)},
        {"WantReturn", kw::WantReturn(true), kwId::WantReturn, Bool(true)},
        {"AutoScroll", kw::AutoScroll(true), kwId::AutoScroll, Bool(true)},
        {"Checked", kw::Checked(false), kwId::Checked, Bool(false)},
        {"TitleCell", kw::TitleCell(kText), kwId::TitleCell, Ptr(kText)},
        {"Checkbox", kw::Checkbox(true), kwId::Checkbox, Bool(true)},
        {"RadioButton", kw::RadioButton(true), kwId::RadioButton, Bool(true)},
        {"ValidateGroup", kw::ValidateGroup(kText), kwId::ValidateGroup, Ptr(kText)},
        {"NoBlanks", kw::NoBlanks(true), kwId::NoBlanks, Bool(true)},
        {"CancelOk", kw::CancelOk(true), kwId::CancelOk, Bool(true)},
        {"ProgressBar", kw::ProgressBar(true), kwId::ProgressBar, Bool(true)},
        {"NoCancel", kw::NoCancel(true), kwId::NoCancel, Bool(true)},
        {"Keyword223", kw::Keyword223(0, 0), kwId::Keyword223, Pair(0, 0)},
        {"Keyword225", kw::Keyword225(true), kwId::Keyword225, Bool(true)},
        {"Keyword226", kw::Keyword226(true), kwId::Keyword226, Bool(true)},
        {"WinTitle", kw::WinTitle(kText), kwId::WinTitle, Ptr(kText)},
        {"IconWarning", kw::IconWarning(true), kwId::IconWarning, Bool(true)},
        {"IconStop", kw::IconStop(true), kwId::IconStop, Bool(true)},
        {"IconInfo", kw::IconInfo(true), kwId::IconInfo, Bool(true)},
        {"Keyword232", kw::Keyword232(true), kwId::Keyword232, Bool(true)},
        {"Percent", kw::Percent(40), kwId::Percent, Int(40)},
        {"ZoomBox", kw::ZoomBox(true), kwId::ZoomBox, Bool(true)},
        {"Reversed", kw::Reversed(true), kwId::Reversed, Bool(true)},
        {"WaitforClose", kw::WaitforClose(true), kwId::WaitforClose, Bool(true)},
        {"BeforeTitle", kw::BeforeTitle(kText), kwId::BeforeTitle, Ptr(kText)},
        {"AfterTitle", kw::AfterTitle(kText), kwId::AfterTitle, Ptr(kText)},
        {"Center", kw::Center(true), kwId::Just, Int(1)},
        {"Center false", kw::Center(false), kwId::Just, Int(0)},
        {"JustTopLeft", kw::JustTopLeft(true), kwId::Just, Int(2)},
        {"JustTopCenter", kw::JustTopCenter(true), kwId::Just, Int(3)},
        {"JustTopRight", kw::JustTopRight(true), kwId::Just, Int(4)},
        {"JustBottomRight", kw::JustBottomRight(true), kwId::Just, Int(6)},
        {"JustBottomCenter", kw::JustBottomCenter(true), kwId::Just, Int(7)},
        {"JustBottomLeft", kw::JustBottomLeft(true), kwId::Just, Int(8)},
        {"CenterX", kw::CenterX(true), kwId::Just, Int(10)},
        {"CenterY", kw::CenterY(true), kwId::Just, Int(11)},
        {"Just int", kw::Just(5), kwId::Just, Int(5)},
        {"Just text", kw::Just(kText), kwId::JustText, Ptr(kText)},
        {"TextCenter", kw::TextCenter(true), kwId::TextJust, Int(1)},
        {"TextCenter false", kw::TextCenter(false), kwId::TextJust, Int(0)},
        {"TextTopCenter", kw::TextTopCenter(), kwId::TextJust, Int(3)},
        {"TextJust", kw::TextJust(kText), kwId::TextJustText, Ptr(kText)},
        {"SetCenter", kw::SetCenter(kText), kwId::SetCenterText, Ptr(kText)},
    };
}

}  // namespace

TEST(KeywordCatalogue, EachConstructorStoresItsIdAndValue) {
    // The loop keeps the returned vector alive until it ends, so nodes and their values stay valid
    // throughout.
    for (Row& row : Rows()) {
        EXPECT_EQ(row.node.Id(), static_cast<int>(row.id)) << row.name;
        // A null here would be dereferenced by the check, so this assertion ends the test and
        // later rows are not run. The "Title null" row still passes it: Value() is the address of
        // the slot, and the slot holds the null pointer.
        ASSERT_NE(row.node.Value(), nullptr) << row.name;
        EXPECT_TRUE(row.check(row.node.Value())) << row.name;
    }
}

// Covers constructors that fill several fields or add defaults for arguments not given. Most nodes
// are named locals because the cast pointers look into them.
TEST(KeywordCatalogue, CompoundValues) {
    // Both numbers are exact in binary, so narrowing from double to float loses nothing and plain
    // equality holds.
    const ckw pair = kw::Keyword12(1.25, 2.5);
    EXPECT_EQ(pair.Id(), static_cast<int>(kwId::Keyword12));
    const auto* floats = static_cast<const kwValue::FloatPair*>(pair.Value());
    EXPECT_EQ(floats->x, 1.25f);
    EXPECT_EQ(floats->y, 2.5f);

    // The argument type is spelled out because it selects the overload: a FloatPair goes to
    // RangeF, an IntPair to Range.
    const ckw range = kw::Range(kwValue::FloatPair{0.5f, 1.5f});
    EXPECT_EQ(range.Id(), static_cast<int>(kwId::RangeF));

    const ckw size = kw::Size(640, 480);
    const auto* s = static_cast<const kwValue::Size*>(size.Value());
    EXPECT_EQ(size.Id(), static_cast<int>(kwId::Size));
    // The flags tell a reader which fields were given. Two ints set the integer pair only, and the
    // float fields are then 0, so a 0 there must not be taken for a requested size.
    EXPECT_TRUE(s->hasWidth && s->hasHeight && !s->hasWidthF && !s->hasHeightF);
    EXPECT_EQ(s->width, 640);
    EXPECT_EQ(s->height, 480);
    EXPECT_EQ(s->widthF, 0.0f);
    EXPECT_EQ(s->heightF, 0.0f);
    // The temporary node lives to the end of the full expression, which is long enough for this
    // read. Keeping the pointer for a later statement would leave it dangling.
    EXPECT_EQ(static_cast<const kwValue::Size*>(kw::Size({3, 4}).Value())->height, 4);

    const ckw bg = kw::bgColor(RgbColor{10, 20, 30});
    const auto* b = static_cast<const kwValue::BgColor*>(bg.Value());
    EXPECT_EQ(bg.Id(), static_cast<int>(kwId::bgColor));
    EXPECT_EQ(b->first, (RgbColor{10, 20, 30}));
    // With one colour given, the second is filled with -1 in each channel. Black is {0, 0, 0}, so
    // the filler cannot be confused with it.
    EXPECT_EQ(b->second, (RgbColor{-1, -1, -1}));
    EXPECT_EQ(b->extra, 0);

    const ckw bgText = kw::bgColor(kText);
    const auto* t = static_cast<const kwValue::ColorTextPair*>(bgText.Value());
    EXPECT_EQ(bgText.Id(), static_cast<int>(kwId::bgColorText));
    // Equality on char pointers compares addresses, so this expects the caller's own pointer and
    // not merely equal text. The second text, not given, is null.
    EXPECT_EQ(t->first, kText);
    EXPECT_EQ(t->second, nullptr);

    const ckw pen = kw::PenColor(kRecord, -1);
    const auto* p = static_cast<const kwValue::PenColor*>(pen.Value());
    // Compares the record's contents, unlike the gradient colour rows, which compare its address.
    EXPECT_EQ(p->color, kRecord);
    EXPECT_EQ(p->reserved, 0);
    EXPECT_EQ(p->width, -1);
    // This literal is the largest finite float. It fills widthF when the width came as an int, so
    // an unused float width is not 0 here, in contrast to Size.
    EXPECT_EQ(p->widthF, 3.4028235e38f);

    const ckw gradient = kw::WinGradient(45.0);
    const auto* g = static_cast<const kwValue::GradientArea*>(gradient.Value());
    // An angle without a rectangle leaves -1 in the rectangle's fields; the first and last are
    // sampled.
    EXPECT_EQ(g->rect.x, -1);
    EXPECT_EQ(g->rect.height, -1);
    EXPECT_EQ(g->angle, 45.0f);
    const ckw penGradient = kw::WinPenGradient({1, 2, 3, 4}, 10.0);
    EXPECT_EQ(penGradient.Id(), static_cast<int>(kwId::WinPenGradient));
    // The braces fill x, y, width and height in that order, so width is the third number.
    EXPECT_EQ(static_cast<const kwValue::GradientArea*>(penGradient.Value())->rect.width, 3);

    const ckw autoDraw = kw::AutoDraw(nullptr);
    // A null text becomes an empty string here, whereas Title(nullptr) keeps the null. The value
    // is the address of a char pointer, hence the extra dereference.
    EXPECT_STREQ(*static_cast<const char* const*>(autoDraw.Value()), "");
}

// Constructors that share an id compete for one table slot, and position in the chain decides
// which is kept.
TEST(KeywordCatalogue, LaterPlacementAndRegionNodesWin) {
    // The nodes are named because + links them by address; they must outlive both Fill and the
    // reads from the table.
    ckw topLeft = kw::JustTopLeft(true), center = kw::Center(false);
    kwTable table;
    kwTable::Fill(topLeft + center, table);
    // The slot first receives 2 from topLeft and then 0 from center. False is a stored value that
    // overrides, not a request to skip the option.
    EXPECT_EQ(*table.Get<int32_t>(kwId::Just), 0);

    // Both constructors use the SetRegion id and are told apart by the clip flag. The later node
    // replaces the whole value, so x becomes 5 together with clip.
    ckw set = kw::SetRegion({1, 2, 3, 4}), clip = kw::ClipRegion({5, 6, 7, 8});
    kwTable::Fill(set + clip, table);
    const auto* region = table.Get<kwValue::Region>(kwId::SetRegion);
    EXPECT_TRUE(region->clip);
    EXPECT_EQ(region->rect.x, 5);

    ckw bg = kw::bgColor(RgbColor{10, 20, 30});
    kwTable::Fill(bg, table);
    // Colour and text forms of the background have separate slots, so a reader has to look at both
    // ids.
    EXPECT_FALSE(table.Has(kwId::bgColorText));
}
