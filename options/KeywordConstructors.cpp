/*
 * Turns option arguments into single keyword nodes, which callers join with `+` and the called
 * routine flattens into a CKeywordTable. A public constructor picks the id and the value kind,
 * then reaches Make directly or through a small helper, and Make writes the value into a fresh
 * node. The functions share no state and check no ranges, so order matters only inside the chain:
 * where two nodes carry one id, the later one wins. The kind stored must match the one readers
 * cast that id's slot to, because a node records no type.
 */
#include "options/KeywordConstructors.h"

#include "core/FloatNarrowing.h"
#include "options/Placement.h"

namespace Corv::kw {

namespace {

// The stored type is whatever T is deduced to, so callers convert the argument to the id's kind
// first; an int passed for a float id would be stored as int bits. If returning the node makes a
// copy, the copy constructor re-points the value pointer at the new node's own area. Store rejects
// at compile time a kind that is too large or not trivially copyable.
template <class T>
ckw Make(kwId id, const T& value) {
    ckw node;
    ckw::Init(node, static_cast<int>(id), [&](ckw& n) { n.Store(value); });
    return node;
}

// A false flag still makes a node with a value, so the table's Has is true for Hidden(false) and a
// reader must look at the stored bool. This is how a later Hidden(false) overrides an earlier
// Hidden(true).
ckw Flag(kwId id, bool on) {
    return Make(id, on);
}
// The cast fixes T to float; without it a double would be stored and a float reader would see the
// wrong bits. Precision beyond a float is lost: 16777217.0 is kept as 16777216.0f.
ckw Real(kwId id, double value) {
    return Make(id, static_cast<float>(value));
}
// The `const char*` parameter makes a literal decay to a pointer before Make deduces T; given the
// literal itself, T would be a char array. A null pointer is stored as it is: the slot counts as
// present and the pointer read from it is null.
ckw Text(kwId id, const char* text) {
    return Make(id, text);
}
// The placement constructors share the Just id, so they replace each other rather than combine: in
// JustTopLeft(true) + CenterX(false) the second node wins and the result is no placement, not top
// left.
ckw Placed(bool on, int32_t placement) {
    return Make(kwId::Just, on ? placement : int32_t{Placement::None});
}

// The second colour stays default-built, since the bgColor overloads pass on one colour only.
kwValue::BgColor Background(const RgbColor& color) {
    return {color, RgbColor{}, 0};
}

// Marks the int pair as given and the float pair as not given: Size(300, 200) becomes {300, true,
// 200, true, 0, false, 0, false}. The flags do not depend on the numbers, so a zero or negative
// width is marked as given too.
kwValue::Size SizeOf(int32_t width, int32_t height) {
    return {width, true, height, true, 0.0f, false, 0.0f, false};
}

kwValue::GradientArea Gradient(const kwValue::Rect& area, double degrees) {
    return {area, static_cast<float>(degrees)};
}

// Fills the area of gradients made from an angle alone, so both overloads store the same
// GradientArea kind.
constexpr kwValue::Rect kNoArea{-1, -1, -1, -1};

}  // namespace

// Int and real sizes go to separate ids, so PenSize(2) + PenSize(2.5) fills two slots instead of
// the later replacing the earlier, and the reader has to choose. The same holds for the int and
// double overloads of Font, LabelFont, MinValue, MaxValue, Default, Width and Height.
ckw PenSize(int32_t size) {
    return Make(kwId::PenSize, size);
}
ckw PenSize(double size) {
    return Real(kwId::PenSizeF, size);
}
// Copies the colour record into the node, unlike GradientColor below, which keeps only its
// address. The float width is set to kNoPenWidth to show that only the int width was given.
ckw PenColor(const RgbColor2& color, int32_t width) {
    return Make(kwId::PenColor, kwValue::PenColor{color, 0, width, kwValue::kNoPenWidth});
}
ckw AngleRad(double radians) {
    return Real(kwId::AngleRad, radians);
}
ckw AngleDeg(int32_t degrees) {
    return Make(kwId::AngleDeg, degrees);
}
// Shares its id with Angle, so the later of the two wins, while the int overload has a slot of its
// own: AngleDeg(45) stores the int 45, Angle(45) the float 45.0f.
ckw AngleDeg(double degrees) {
    return Real(kwId::Angle, degrees);
}
ckw Angle(double degrees) {
    return Real(kwId::Angle, degrees);
}
ckw Pos(const kwValue::IntPair& position) {
    return Make(kwId::Pos, position);
}
// The casts are required, because brace initialisation refuses to narrow a double to a float.
ckw Keyword12(double x, double y) {
    return Make(kwId::Keyword12, kwValue::FloatPair{static_cast<float>(x), static_cast<float>(y)});
}
// There is no double overload, so a fraction is dropped in the call itself: Opacity(0.5) stores 0.
ckw Opacity(int32_t opacity) {
    return Make(kwId::Opacity, opacity);
}
ckw GradientAngle(double degrees) {
    return Real(kwId::GradientAngle, degrees);
}
ckw GradientAngleRad(double radians) {
    return Real(kwId::GradientAngleRad, radians);
}
ckw PenGradientAngle(double degrees) {
    return Real(kwId::PenGradientAngle, degrees);
}
ckw PenGradientAngleRad(double radians) {
    return Real(kwId::PenGradientAngleRad, radians);
}
// Stores the address, so the slot is read as `const RgbColor2*`. A node kept in a variable needs a
// colour that outlives it, as a temporary colour dies at the end of the full expression.
// PenGradientColor and BorderColor follow the same rule.
ckw GradientColor(const RgbColor2& color) {
    return Make(kwId::GradientColor, &color);
}
ckw PenGradientColor(const RgbColor2& color) {
    return Make(kwId::PenGradientColor, &color);
}
ckw BorderColor(const RgbColor2& color) {
    return Make(kwId::BorderColor, &color);
}
// Uses the same id as the overload with an area, so a later WinGradient(degrees) also discards an
// area given earlier in the chain.
ckw WinGradient(double degrees) {
    return Make(kwId::WinGradient, Gradient(kNoArea, degrees));
}
ckw WinGradient(const kwValue::Rect& area, double degrees) {
    return Make(kwId::WinGradient, Gradient(area, degrees));
}
ckw WinPenGradient(double degrees) {
    return Make(kwId::WinPenGradient, Gradient(kNoArea, degrees));
}
ckw WinPenGradient(const kwValue::Rect& area, double degrees) {
    return Make(kwId::WinPenGradient, Gradient(area, degrees));
}
ckw Filled(bool on) {
    return Flag(kwId::Filled, on);
}
ckw Tension(double tension) {
    return Real(kwId::Tension, tension);
}
ckw LineCaps(const char* caps) {
    return Text(kwId::LineCaps, caps);
}
ckw JoinType(const char* join) {
    return Text(kwId::JoinType, join);
}
ckw Keyword250(bool on) {
    return Flag(kwId::Keyword250, on);
}

ckw AutoCapture(bool on) {
    return Flag(kwId::AutoCapture, on);
}
ckw DontPromote(bool on) {
    return Flag(kwId::DontPromote, on);
}
ckw BoundBox(const kwValue::Rect& box) {
    return Make(kwId::BoundBox, box);
}
ckw Hidden(bool on) {
    return Flag(kwId::Hidden, on);
}
ckw ResizeOk(bool on) {
    return Flag(kwId::ResizeOk, on);
}
ckw DirectDraw(bool on) {
    return Flag(kwId::DirectDraw, on);
}
ckw RealTime(bool on) {
    return Flag(kwId::RealTime, on);
}
ckw Title(const char* title) {
    return Text(kwId::Title, title);
}
ckw Name(const char* name) {
    return Text(kwId::Name, name);
}
ckw ID(int32_t id) {
    return Make(kwId::ID, id);
}
// Border has an id of its own, so neither flag clears the other: NoBorder(true) + Border(true)
// leaves both set for the reader to settle.
ckw NoBorder(bool on) {
    return Flag(kwId::NoBorder, on);
}
ckw Child(bool on) {
    return Flag(kwId::Child, on);
}
ckw Border(bool on) {
    return Flag(kwId::Border, on);
}
ckw Recessed(bool on) {
    return Flag(kwId::Recessed, on);
}
ckw Sunken(bool on) {
    return Flag(kwId::Sunken, on);
}
ckw Transparent(bool on) {
    return Flag(kwId::Transparent, on);
}
ckw At(int32_t x, int32_t y) {
    return Make(kwId::At, kwValue::IntPair{x, y});
}
ckw At(const kwValue::IntPair& position) {
    return Make(kwId::At, position);
}
ckw Opts(const char* options) {
    return Text(kwId::Opts, options);
}
ckw AsFloat(bool on) {
    return Flag(kwId::AsFloat, on);
}
ckw ToolWindow(bool on) {
    return Flag(kwId::ToolWindow, on);
}
ckw NoTaskbar(bool on) {
    return Flag(kwId::NoTaskbar, on);
}
ckw NoOwner(bool on) {
    return Flag(kwId::NoOwner, on);
}
ckw NoSizing(bool on) {
    return Flag(kwId::NoSizing, on);
}
ckw NoClose(bool on) {
    return Flag(kwId::NoClose, on);
}
ckw NoAutoUpdate(bool on) {
    return Flag(kwId::NoAutoUpdate, on);
}
ckw NoTitle(bool on) {
    return Flag(kwId::NoTitle, on);
}
ckw NotResizable(bool on) {
    return Flag(kwId::NotResizable, on);
}
ckw Keyword84(int32_t value) {
    return Make(kwId::Keyword84, value);
}
ckw PadX(int32_t pad) {
    return Make(kwId::PadX, pad);
}
ckw PadY(int32_t pad) {
    return Make(kwId::PadY, pad);
}
ckw CenterXY(bool on) {
    return Flag(kwId::CenterXY, on);
}
ckw AllowDrag(bool on) {
    return Flag(kwId::AllowDrag, on);
}
ckw Popup(bool on) {
    return Flag(kwId::Popup, on);
}
ckw UsingSysMenu(bool on) {
    return Flag(kwId::UsingSysMenu, on);
}
ckw Keyword203(bool on) {
    return Flag(kwId::Keyword203, on);
}
ckw Keyword204(bool on) {
    return Flag(kwId::Keyword204, on);
}
ckw Size(int32_t width, int32_t height) {
    return Make(kwId::Size, SizeOf(width, height));
}
// Takes x as the width and y as the height.
ckw Size(const kwValue::IntPair& size) {
    return Make(kwId::Size, SizeOf(size.x, size.y));
}
ckw Maximize(bool on) {
    return Flag(kwId::Maximize, on);
}
ckw FullScreen(bool on) {
    return Flag(kwId::FullScreen, on);
}
ckw UpdateNow(bool on) {
    return Flag(kwId::UpdateNow, on);
}
ckw SetRegion(const kwValue::Rect& area) {
    return Make(kwId::SetRegion, kwValue::Region{area, false});
}
// Uses the SetRegion id with clip set, so a table can carry a region to set or one to clip by, not
// both; the later node decides.
ckw ClipRegion(const kwValue::Rect& area) {
    return Make(kwId::SetRegion, kwValue::Region{area, true});
}

ckw Font(int32_t size) {
    return Make(kwId::Font, size);
}
ckw Font(double size) {
    return Real(kwId::FontF, size);
}
ckw Font(const char* description) {
    return Text(kwId::FontText, description);
}
// Keeps the pointer to the record, not its contents. A bare nullptr cannot choose between this
// overload and the text one, so such a call needs a cast to compile.
ckw Font(const FontRecord* font) {
    return Make(kwId::FontObject, font);
}
ckw bgColor(const RgbColor& color) {
    return Make(kwId::bgColor, Background(color));
}
// The record's other colour is not carried over into BgColor::second.
ckw bgColor(const RgbColor2& color) {
    return Make(kwId::bgColor, Background(color.colour1));
}
// Stored as a pair, whereas the fgColor text is a plain pointer, so the two slots must be read as
// different kinds.
ckw bgColor(const char* colorText) {
    return Make(kwId::bgColorText, kwValue::ColorTextPair{colorText, nullptr});
}
ckw fgColor(const RgbColor& color) {
    return Make(kwId::fgColor, color);
}
ckw fgColor(const RgbColor2& color) {
    return Make(kwId::fgColor, color.colour1);
}
ckw fgColor(const char* colorText) {
    return Text(kwId::fgColorText, colorText);
}
ckw WinColors(bool on) {
    return Flag(kwId::WinColors, on);
}
ckw ValueColor(const RgbColor& color) {
    return Make(kwId::ValueColor, color);
}
ckw ValueColor(const char* colorText) {
    return Text(kwId::ValueColorText, colorText);
}
ckw LabelFont(const char* description) {
    return Text(kwId::LabelFontText, description);
}
ckw LabelFont(int32_t size) {
    return Make(kwId::LabelFont, size);
}
ckw LabelFont(double size) {
    return Real(kwId::LabelFontF, size);
}
ckw LabelColor(const char* colorText) {
    return Text(kwId::LabelColorText, colorText);
}
ckw LabelColor(const RgbColor& color) {
    return Make(kwId::LabelColor, color);
}

ckw MinValue(int32_t value) {
    return Make(kwId::MinValue, value);
}
ckw MinValue(double value) {
    return Real(kwId::MinValueF, value);
}
ckw MaxValue(int32_t value) {
    return Make(kwId::MaxValue, value);
}
ckw MaxValue(double value) {
    return Real(kwId::MaxValueF, value);
}
ckw Default(int32_t value) {
    return Make(kwId::Default, value);
}
// For 0.1 the float can hold only a nearby number, so a reader that shows the value takes the
// double. Reading the slot as a plain float still works because the float comes first.
ckw Default(double value) {
    return Make(kwId::DefaultF, kwValue::GivenReal{NarrowToFloat(value), value});
}
ckw Default(const char* text) {
    return Text(kwId::DefaultText, text);
}
// Two real bounds bind to this overload and lose their fractions: Range(0.5, 1.5) stores {0, 1}.
// Real bounds need a FloatPair, which goes to RangeF. The order of min and max is not checked.
ckw Range(int32_t min, int32_t max) {
    return Make(kwId::Range, kwValue::IntPair{min, max});
}
ckw Range(const kwValue::IntPair& range) {
    return Make(kwId::Range, range);
}
ckw Range(const kwValue::FloatPair& range) {
    return Make(kwId::RangeF, range);
}
ckw Group(const char* name) {
    return Text(kwId::Group, name);
}
ckw GroupID(int32_t id) {
    return Make(kwId::GroupID, id);
}
ckw Horz(bool on) {
    return Flag(kwId::Horz, on);
}
ckw Vert(bool on) {
    return Flag(kwId::Vert, on);
}
ckw ShowValue(bool on) {
    return Flag(kwId::ShowValue, on);
}
ckw Style(const char* style) {
    return Text(kwId::Style, style);
}
ckw Label(const char* label) {
    return Text(kwId::Label, label);
}
ckw AllowRollover(bool on) {
    return Flag(kwId::AllowRollover, on);
}
ckw Width(int32_t width) {
    return Make(kwId::Width, width);
}
ckw Width(double width) {
    return Real(kwId::WidthF, width);
}
ckw Height(int32_t height) {
    return Make(kwId::Height, height);
}
ckw Height(double height) {
    return Real(kwId::HeightF, height);
}
ckw AutoDraw(const char* text) {
    return Text(kwId::LabelFontText, text ? text : "");
}
ckw ArrowBox(bool on) {
    return Flag(kwId::ArrowBox, on);
}
// The label sides are separate flags, so unlike the placement constructors they can be set
// together in one chain.
ckw LabelLeft(bool on) {
    return Flag(kwId::LabelLeft, on);
}
ckw LabelRight(bool on) {
    return Flag(kwId::LabelRight, on);
}
ckw LabelTop(bool on) {
    return Flag(kwId::LabelTop, on);
}
ckw LabelBottom(bool on) {
    return Flag(kwId::LabelBottom, on);
}
ckw NoExdent(bool on) {
    return Flag(kwId::NoExdent, on);
}
ckw TempEmptyOk(bool on) {
    return Flag(kwId::TempEmptyOk, on);
}
ckw MultiLine(bool on) {
    return Flag(kwId::MultiLine, on);
}
ckw Password(bool on) {
    return Flag(kwId::Password, on);
}
ckw BindToWindow(bool on) {
    return Flag(kwId::Password, on);
}
ckw VScroll(bool on) {
    return Flag(kwId::VScroll, on);
}
ckw HScroll(bool on) {
    return Flag(kwId::HScroll, on);
}
ckw ThickBorder(bool on) {
    return Flag(kwId::ThickBorder, on);
}
ckw ReadOnly(bool on) {
    return Flag(kwId::ReadOnly, on);
}
ckw FloatsOnly(bool on) {
    return Flag(kwId::FloatsOnly, on);
}
ckw NumbersOnly(bool on) {
    return Flag(kwId::NumbersOnly, on);
}
ckw WantReturn(bool on) {
    return Flag(kwId::WantReturn, on);
}
ckw AutoScroll(bool on) {
    return Flag(kwId::AutoScroll, on);
}
ckw Checked(bool on) {
    return Flag(kwId::Checked, on);
}
ckw TitleCell(const char* text) {
    return Text(kwId::TitleCell, text);
}
ckw Checkbox(bool on) {
    return Flag(kwId::Checkbox, on);
}
ckw RadioButton(bool on) {
    return Flag(kwId::RadioButton, on);
}
ckw ValidateGroup(const char* group) {
    return Text(kwId::ValidateGroup, group);
}
ckw NoBlanks(bool on) {
    return Flag(kwId::NoBlanks, on);
}

ckw CancelOk(bool on) {
    return Flag(kwId::CancelOk, on);
}
ckw ProgressBar(bool on) {
    return Flag(kwId::ProgressBar, on);
}
ckw NoCancel(bool on) {
    return Flag(kwId::NoCancel, on);
}
ckw Keyword223(int32_t a, int32_t b) {
    return Make(kwId::Keyword223, kwValue::IntPair{a, b});
}
ckw Keyword225(bool on) {
    return Flag(kwId::Keyword225, on);
}
ckw Keyword226(bool on) {
    return Flag(kwId::Keyword226, on);
}
ckw WinTitle(const char* title) {
    return Text(kwId::WinTitle, title);
}
// The icon flags have an id each, so the chain does not make them exclusive: a later
// IconStop(true) leaves an earlier IconWarning(true) in the table.
ckw IconWarning(bool on) {
    return Flag(kwId::IconWarning, on);
}
ckw IconStop(bool on) {
    return Flag(kwId::IconStop, on);
}
ckw IconInfo(bool on) {
    return Flag(kwId::IconInfo, on);
}
ckw Keyword232(bool on) {
    return Flag(kwId::Keyword232, on);
}
ckw Percent(int32_t percent) {
    return Make(kwId::Percent, percent);
}
ckw ZoomBox(bool on) {
    return Flag(kwId::ZoomBox, on);
}
ckw Reversed(bool on) {
    return Flag(kwId::Reversed, on);
}
ckw WaitforClose(bool on) {
    return Flag(kwId::WaitforClose, on);
}
ckw BeforeTitle(const char* title) {
    return Text(kwId::BeforeTitle, title);
}
ckw AfterTitle(const char* title) {
    return Text(kwId::AfterTitle, title);
}

ckw Center(bool on) {
    return Placed(on, Placement::Center);
}
ckw JustTopLeft(bool on) {
    return Placed(on, Placement::TopLeft);
}
ckw JustTopCenter(bool on) {
    return Placed(on, Placement::TopCenter);
}
ckw JustTopRight(bool on) {
    return Placed(on, Placement::TopRight);
}
ckw JustBottomRight(bool on) {
    return Placed(on, Placement::BottomRight);
}
ckw JustBottomCenter(bool on) {
    return Placed(on, Placement::BottomCenter);
}
ckw JustBottomLeft(bool on) {
    return Placed(on, Placement::BottomLeft);
}
ckw CenterX(bool on) {
    return Placed(on, Placement::CenterX);
}
ckw CenterY(bool on) {
    return Placed(on, Placement::CenterY);
}
// Takes the code unchecked and shares the slot of the constructors above, so a later Just replaces
// their placement.
ckw Just(int32_t placement) {
    return Make(kwId::Just, placement);
}
// A name goes to an id of its own, so it does not replace a placement code given in the same
// chain.
ckw Just(const char* name) {
    return Text(kwId::JustText, name);
}
// The braces convert to int32_t before Make deduces T, so the slot holds a plain placement code.
// False stores None, which overrides an earlier TextTopCenter().
ckw TextCenter(bool on) {
    return Make(kwId::TextJust, int32_t{on ? Placement::Center : Placement::None});
}
ckw TextTopCenter() {
    return Make(kwId::TextJust, int32_t{Placement::TopCenter});
}
ckw TextJust(const char* name) {
    return Text(kwId::TextJustText, name);
}
ckw SetCenter(const char* name) {
    return Text(kwId::SetCenterText, name);
}

}  // namespace Corv::kw
