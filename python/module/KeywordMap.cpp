/*
 * Turns two tables of keyword rows into the lookup maps that keyword conversion reads. Make wraps
 * node constructors as plain functions whose signatures fit the fields of KeywordNodes, so a row
 * is pure data with function pointers in it. Build enters the spellings of a row as keys and
 * points them at that row's makers, so the tables must stay in place as long as the maps do. Both
 * maps are filled during static initialisation, and two accessors hand out references to them.
 * Border and gradient colours also use the call's slots, because their nodes point at a record
 * there.
 */
#include "python/module/KeywordMap.h"

#include <iterator>

#include "core/FloatNarrowing.h"
#include "options/KeywordConstructors.h"
#include "python/module/Convert.h"
#include "python/module/KeywordTextSlots.h"

namespace Corv {

namespace {

using K = KwValueKind;
using Slots = KeywordTextSlots;

// Makers from the node constructors of one family, by the shape of value they take.
template <class Node>
struct Make {
    using Made = std::optional<Node>;
    // The constructor is a template argument, so each use is a separate plain function with
    // nothing captured, and its address can sit in KeywordNodes. The parameter type of F also
    // picks the overload: Int<kw::Font>, Real<kw::Font> and Text<kw::Font> reach the constructors
    // that take int32_t, double and const char*.
    template <Node (*F)(bool)>
    static Made Bool(bool on, Slots&) {
        return F(on);
    }
    template <Node (*F)(int32_t)>
    static Made Int(int32_t value, Slots&) {
        return F(value);
    }
    // For a constructor that takes a double when the keyword is given an int. An int32_t fits a
    // double exactly, so 16777217 arrives unchanged, whereas single precision would make it
    // 16777216.
    template <Node (*F)(double)>
    static Made IntAsReal(int32_t value, Slots&) {
        return F(static_cast<double>(value));
    }
    // A real keyword value is taken in single precision ...
    template <Node (*F)(double)>
    static Made Real(double value, Slots&) {
        // Widening again after the rounding leaves the float's value in the double: 0.1 reaches
        // the node as about 0.100000001490116.
        return F(static_cast<double>(NarrowToFloat(value)));
    }
    template <Node (*F)(int32_t)>
    static Made RealTruncated(double value, Slots&) {
        // Narrowing comes before truncation, and the order shows near whole numbers: 2.9999999999
        // rounds to 3.0 in single precision and gives 3, while truncating the double first would
        // give 2.
        return F(TruncateToInt(NarrowToFloat(value)));
    }
    // ... except where its node keeps the double given as well.
    template <Node (*F)(double)>
    static Made Given(double value, Slots&) {
        // Skips the narrowing, so 0.1 keeps its full double value; in the tables below only the
        // default keyword uses this.
        return F(value);
    }
    // Passes the pointer on and stores nothing, so the text must live as long as a node that
    // points at it; that is why converted text is held in the slots.
    template <Node (*F)(const char*)>
    static Made Text(const char* text, Slots&) {
        return F(text);
    }
    template <Node (*F)(const RgbColor&)>
    static Made Color(const RgbColor& color, Slots&) {
        return F(color);
    }
    template <Node (*F)(const kwValue::Rect&)>
    static Made Rect(const kwValue::Rect& rect, Slots&) {
        return F(rect);
    }
    // Here x and y are just the first and second number: the same maker serves range, size and at,
    // and it neither sorts nor checks them.
    template <Node (*F)(const kwValue::IntPair&)>
    static Made Pair(int32_t x, int32_t y, Slots&) {
        return F(kwValue::IntPair{x, y});
    }
    // The constructors of the border and gradient colours keep a pointer to their record, so the
    // record is kept in the call's slots.
    template <Node (*F)(const RgbColor2&)>
    static Made KeptColor(const RgbColor& color, Slots& slots) {
        // FromRgb gives a temporary that ends with this statement, so only the copy made by Kept
        // may reach the node.
        return Kept<F>(RgbColor2::FromRgb(color), slots);
    }
    // Only bordercolor uses this form. The two gradient colours have no text maker in their rows,
    // so colour text makes no node for them.
    template <Node (*F)(const RgbColor2&)>
    static Made KeptColorText(const char* text, Slots& slots) {
        return Kept<F>(RgbColor2::FromText(text), slots);
    }
    template <Node (*F)(const RgbColor2&)>
    static Made Kept(const RgbColor2& color, Slots& slots) {
        // The address has to come from the slots, since color may be a temporary of the calling
        // maker.
        const RgbColor2* kept = slots.KeepColor(color);
        // KeepColor gives null once its 50 places are taken. The constructor takes a reference, so
        // the null must be caught before it is dereferenced; the empty optional tells the caller
        // that there is no node.
        if (kept == nullptr) return std::nullopt;
        return F(*kept);
    }
};

using M = Make<ckw>;
using MainRow = KeywordRow<ckw>;

// Serves a rectangle with a fifth number. The value goes on as it arrives and is not narrowed
// here, unlike the single number that Real takes.
template <ckw (*F)(const kwValue::Rect&, double)>
std::optional<ckw> RectWithValue(const kwValue::Rect& rect, double value, Slots&) {
    return F(rect, value);
}
// Serves the form without a fifth number. In the wingradient and winpengradient rows both
// rectangle makers wrap the same constructor, so x, y, w, h gives the same node as x, y, w, h, 0.
template <ckw (*F)(const kwValue::Rect&, double)>
std::optional<ckw> RectAtZero(const kwValue::Rect& rect, Slots&) {
    return F(rect, 0.0);
}

// The record is a temporary and is not put in the slots, so this relies on kw::PenColor keeping no
// pointer to it. A constructor that does keep one has to go through Kept.
std::optional<ckw> PenColorText(const char* text, Slots&) {
    return kw::PenColor(RgbColor2::FromText(text), -1);
}
// Passes the same second argument as the text form, so that a colour value and a colour text lead
// to the same constructor call; change the two together.
std::optional<ckw> PenColor(const RgbColor& color, Slots&) {
    return kw::PenColor(RgbColor2::FromRgb(color), -1);
}
// The int pair maker cannot carry fractions, so a range such as 0.5 to 2.5 comes here. The casts
// spell out the narrowing, because brace initialisation refuses to turn a non-constant double into
// a float.
std::optional<ckw> FloatRange(double low, double high, Slots&) {
    return kw::Range(kwValue::FloatPair{static_cast<float>(low), static_cast<float>(high)});
}

// Rows without makers are written into the option text only: interact, numlines, allowclose and
// normalized make no node (traced at the _debug level); noerror, interactive, peek and corvicon are
// read by the functions themselves.
const MainRow kMainRows[] = {
    {{"kw", "opts"}, K::OptText, {.onText = M::Text<kw::Opts>}},
    {{"resizeok"}, K::Flag, {.onBool = M::Bool<kw::ResizeOk>}},
    {{"aftertitle"}, K::Text, {.onText = M::Text<kw::AfterTitle>}},
    {{"beforetitle"}, K::Text, {.onText = M::Text<kw::BeforeTitle>}},
    {{Writes("xoffset", "offsetx"), "offsetx", "padx"}, K::Int, {.onInt = M::Int<kw::PadX>}},
    {{Writes("yoffset", "offsety"), "offsety", "pady"}, K::Int, {.onInt = M::Int<kw::PadY>}},
    {{"center", "justcenter"}, K::Flag, {.onBool = M::Bool<kw::Center>}},
    {{"centerx", "justcenterx"}, K::Flag, {.onBool = M::Bool<kw::CenterX>}},
    {{"centery", "justcentery"}, K::Flag, {.onBool = M::Bool<kw::CenterY>}},
    {{"centerxy", "justcenterxy"}, K::Flag, {.onBool = M::Bool<kw::CenterXY>}},
    {{Writes("textcenter", "textcenterx"), "justtextcenterx", Writes("justtextcenter", "textcenterx"),
      "textcenterx"},
     K::Flag,
     {.onBool = M::Bool<kw::TextCenter>}},
    {{"horz", Writes("horizontal", "horz")}, K::Flag, {.onBool = M::Bool<kw::Horz>}},
    {{"vert", Writes("vertical", "vert")}, K::Flag, {.onBool = M::Bool<kw::Vert>}},
    {{"labelcolor"}, K::Color, {.onText = M::Text<kw::LabelColor>, .onColor = M::Color<kw::LabelColor>}},
    {{"valuecolor"}, K::Color, {.onText = M::Text<kw::ValueColor>, .onColor = M::Color<kw::ValueColor>}},
    {{"interact", "numlines"}, K::Int, {}},
    {{"wincolors"}, K::Flag, {.onBool = M::Bool<kw::WinColors>}},
    {{"password"}, K::Flag, {.onBool = M::Bool<kw::Password>}},
    {{"readonly"}, K::Flag, {.onBool = M::Bool<kw::ReadOnly>}},
    {{"multiline"}, K::Flag, {.onBool = M::Bool<kw::MultiLine>}},
    {{"numbersonly"}, K::Flag, {.onBool = M::Bool<kw::NumbersOnly>}},
    {{"wantreturn"}, K::Flag, {.onBool = M::Bool<kw::WantReturn>}},
    {{"cbtitlecell", Writes("titlecell", "cbtitlecell")}, K::Text, {.onText = M::Text<kw::TitleCell>}},
    {{"title"}, K::Text, {.onText = M::Text<kw::Title>}},
    {{"realtime"}, K::Flag, {.onBool = M::Bool<kw::RealTime>}},
    {{"directdraw"}, K::Flag, {.onBool = M::Bool<kw::DirectDraw>}},
    {{"range"}, K::Range, {.onPair = M::Pair<kw::Range>, .onFloatRange = FloatRange}},
    {{"textcolor", "fgcolor", "color"},
     K::Color,
     {.onText = M::Text<kw::fgColor>, .onColor = M::Color<kw::fgColor>}},
    {{"bgcolor"}, K::Color, {.onText = M::Text<kw::bgColor>, .onColor = M::Color<kw::bgColor>}},
    {{"pencolor"}, K::Color, {.onText = PenColorText, .onColor = PenColor}},
    {{"bordercolor"},
     K::Color,
     {.onText = M::KeptColorText<kw::BorderColor>, .onColor = M::KeptColor<kw::BorderColor>}},
    {{"gradientcolor"}, K::Color, {.onColor = M::KeptColor<kw::GradientColor>}},
    {{"pengradientcolor"}, K::Color, {.onColor = M::KeptColor<kw::PenGradientColor>}},
    {{"font"},
     K::Font,
     {.onInt = M::Int<kw::Font>, .onFloat = M::Real<kw::Font>, .onText = M::Text<kw::Font>}},
    {{"labelfont"},
     K::Font,
     {.onInt = M::Int<kw::LabelFont>, .onFloat = M::Real<kw::LabelFont>, .onText = M::Text<kw::LabelFont>}},
    {{"label"}, K::Text, {.onText = M::Text<kw::Label>}},
    {{"labelleft"}, K::Flag, {.onBool = M::Bool<kw::LabelLeft>}},
    {{"labelright"}, K::Flag, {.onBool = M::Bool<kw::LabelRight>}},
    {{"labeltop"}, K::Flag, {.onBool = M::Bool<kw::LabelTop>}},
    {{"labelbottom"}, K::Flag, {.onBool = M::Bool<kw::LabelBottom>}},
    {{"justbottomcenter"}, K::Flag, {.onBool = M::Bool<kw::JustBottomCenter>}},
    {{"justbottomleft"}, K::Flag, {.onBool = M::Bool<kw::JustBottomLeft>}},
    {{"justbottomright"}, K::Flag, {.onBool = M::Bool<kw::JustBottomRight>}},
    {{"justtopcenter"}, K::Flag, {.onBool = M::Bool<kw::JustTopCenter>}},
    {{"justtopleft"}, K::Flag, {.onBool = M::Bool<kw::JustTopLeft>}},
    {{"justtopright"}, K::Flag, {.onBool = M::Bool<kw::JustTopRight>}},
    {{"default"}, K::Any, {.onFloat = M::Given<kw::Default>, .onText = M::Text<kw::Default>}},
    {{"style"}, K::Text, {.onText = M::Text<kw::Style>}},
    {{"reversed", Writes("reverse", "Reversed")}, K::Flag, {.onBool = M::Bool<kw::Reversed>}},
    {{"nocancel"}, K::Flag, {.onBool = M::Bool<kw::NoCancel>}},
    {{"noclose"}, K::Flag, {.onBool = M::Bool<kw::NoClose>}},
    {{"allowclose"}, K::Flag, {}},
    {{"corvicon"}, K::TextOnlyFlag, {}},
    {{"noautoupdate"}, K::Flag, {.onBool = M::Bool<kw::NoAutoUpdate>}},
    {{"progressbar"}, K::Flag, {.onBool = M::Bool<kw::ProgressBar>}},
    {{"waitforclose"}, K::Flag, {.onBool = M::Bool<kw::WaitforClose>}},
    {{"border"}, K::Flag, {.onBool = M::Bool<kw::Border>}},
    {{"noborder"}, K::Flag, {.onBool = M::Bool<kw::NoBorder>}},
    {{"thickborder"}, K::Flag, {.onBool = M::Bool<kw::ThickBorder>}},
    {{"recessed", Writes("recessedborder", "recessed")}, K::Flag, {.onBool = M::Bool<kw::Recessed>}},
    {{"vscroll"}, K::Flag, {.onBool = M::Bool<kw::VScroll>}},
    {{"hscroll"}, K::Flag, {.onBool = M::Bool<kw::HScroll>}},
    {{"iconinfo"}, K::Flag, {.onBool = M::Bool<kw::IconInfo>}},
    {{"iconstop"}, K::Flag, {.onBool = M::Bool<kw::IconStop>}},
    {{"iconwarning"}, K::Flag, {.onBool = M::Bool<kw::IconWarning>}},
    {{"percent"}, K::Int, {.onInt = M::Int<kw::Percent>}},
    {{"zoombox"}, K::Flag, {.onBool = M::Bool<kw::ZoomBox>}},
    {{"arrowbox"}, K::Flag, {.onBool = M::Bool<kw::ArrowBox>}},
    {{"noblanks"}, K::Flag, {.onBool = M::Bool<kw::NoBlanks>}},
    {{"cancelok"}, K::Flag, {.onBool = M::Bool<kw::CancelOk>}},
    {{"maximize", "maximized"}, K::Flag, {.onBool = M::Bool<kw::Maximize>}},
    {{"size", Writes("resize", "size"), Writes("setsize", "size"), Writes("winsize", "size")},
     K::Size,
     {.onPair = M::Pair<kw::Size>}},
    {{"at", "pos"}, K::Location, {.onPair = M::Pair<kw::At>}},
    {{Writes("hide", "hidden"), "hidden"}, K::Flag, {.onBool = M::Bool<kw::Hidden>}},
    {{"width"}, K::Int, {.onInt = M::Int<kw::Width>}},
    {{"height"}, K::Int, {.onInt = M::Int<kw::Height>}},
    {{"fullscreen"}, K::Flag, {.onBool = M::Bool<kw::FullScreen>}},
    {{"autocapture"}, K::Flag, {.onBool = M::Bool<kw::AutoCapture>}},
    {{"popup"}, K::Flag, {.onBool = M::Bool<kw::Popup>}},
    {{"normalized", "normalize"}, K::Flag, {}},
    {{"noerror", "interactive", "peek"}, K::TextOnlyFlag, {}},
    {{"asfloat"}, K::Flag, {.onBool = M::Bool<kw::AsFloat>}},
    {{"pensize", "bordersize"}, K::Number, {.onInt = M::Int<kw::PenSize>, .onFloat = M::Real<kw::PenSize>}},
    {{"x"}, K::X, {}},
    {{"y"}, K::Y, {}},
    {{"angledeg"}, K::Number, {.onInt = M::Int<kw::AngleDeg>, .onFloat = M::Real<kw::AngleDeg>}},
    {{"angle"}, K::Number, {.onInt = M::IntAsReal<kw::Angle>, .onFloat = M::Real<kw::Angle>}},
    {{"opacity"}, K::Number, {.onInt = M::Int<kw::Opacity>, .onFloat = M::RealTruncated<kw::Opacity>}},
    {{"setcenter"}, K::CenterName, {.onText = M::Text<kw::SetCenter>}},
    {{"just"}, K::JustName, {.onText = M::Text<kw::Just>}},
    {{"textjust"}, K::JustName, {.onText = M::Text<kw::TextJust>}},
    {{"allowrollover"}, K::Flag, {.onBool = M::Bool<kw::AllowRollover>}},
    {{"updatenow", "update"}, K::Flag, {.onBool = M::Bool<kw::UpdateNow>}},
    {{"filled"}, K::Flag, {.onBool = M::Bool<kw::Filled>}},
    {{"linecaps"}, K::Text, {.onText = M::Text<kw::LineCaps>}},
    {{"autodraw"}, K::Text, {.onText = M::Text<kw::AutoDraw>}},
    {{"bindtowindow"}, K::Flag, {.onBool = M::Bool<kw::BindToWindow>}},
    {{"dontpromote"}, K::Flag, {.onBool = M::Bool<kw::DontPromote>}},
    {{"boundbox"}, K::Rect, {.onRect = M::Rect<kw::BoundBox>}},
    {{"setregion"}, K::Rect, {.onRect = M::Rect<kw::SetRegion>}},
    {{"clipregion"}, K::Rect, {.onRect = M::Rect<kw::ClipRegion>}},
    {{"wingradient"},
     K::NumberOrRect,
     {.onFloat = M::Real<kw::WinGradient>,
      .onRect = RectAtZero<kw::WinGradient>,
      .onRectValue = RectWithValue<kw::WinGradient>}},
    {{"winpengradient"},
     K::NumberOrRect,
     {.onFloat = M::Real<kw::WinPenGradient>,
      .onRect = RectAtZero<kw::WinPenGradient>,
      .onRectValue = RectWithValue<kw::WinPenGradient>}},
    {{"gradientangle"},
     K::Number,
     {.onInt = M::IntAsReal<kw::GradientAngle>, .onFloat = M::Real<kw::GradientAngle>}},
    {{"pengradientangle"},
     K::Number,
     {.onInt = M::IntAsReal<kw::PenGradientAngle>, .onFloat = M::Real<kw::PenGradientAngle>}},
    {{"pengradientanglerad"},
     K::Number,
     {.onInt = M::IntAsReal<kw::PenGradientAngleRad>, .onFloat = M::Real<kw::PenGradientAngleRad>}},
    {{"jointype"}, K::Text, {.onText = M::Text<kw::JoinType>}},
    {{"tension"}, K::Number, {.onInt = M::IntAsReal<kw::Tension>, .onFloat = M::Real<kw::Tension>}},
    {{"id"}, K::Number, {.onInt = M::Int<kw::ID>, .onFloat = M::RealTruncated<kw::ID>}},
};

using L = Make<vkwType::ckw>;
using LineLabelRow = KeywordRow<vkwType::ckw>;

// The point type selects the integer overload of vkw::SetCenter; the version for doubles below
// selects the other one.
std::optional<vkwType::ckw> CenterPoint(int32_t x, int32_t y, Slots&) {
    return vkw::SetCenter(vkwValue::IntPoint{x, y});
}
// Hands both doubles on without a cast, so nothing is rounded here: a centre of 10.5, 20.25 keeps
// its fractions.
std::optional<vkwType::ckw> CenterFloatPoint(double x, double y, Slots&) {
    return vkw::SetCenter(vkwValue::CenterPoint{x, y});
}

// showcenter: a colour marks the centre in that colour; True and False are the family's to read.
const LineLabelRow kLineLabelRows[] = {
    {{"labelup"}, K::Flag, {.onBool = L::Bool<vkw::LabelUp>}},
    {{"color", "linecolor"}, K::Color, {.onText = L::Text<vkw::Color>, .onColor = L::Color<vkw::Color>}},
    {{"labelcolor", "textcolor"},
     K::Color,
     {.onText = L::Text<vkw::LabelColor>, .onColor = L::Color<vkw::LabelColor>}},
    {{"begcapcolor"}, K::Color, {.onText = L::Text<vkw::BegCapColor>, .onColor = L::Color<vkw::BegCapColor>}},
    {{"endcapcolor"}, K::Color, {.onText = L::Text<vkw::EndCapColor>, .onColor = L::Color<vkw::EndCapColor>}},
    {{"begcap", "begcaptype"}, K::Text, {.onText = L::Text<vkw::BegCap>}},
    {{"endcap", "endcaptype"}, K::Text, {.onText = L::Text<vkw::EndCap>}},
    {{"begcapsize"}, K::Number, {.onInt = L::Int<vkw::BegCapSize>, .onFloat = L::Real<vkw::BegCapSize>}},
    {{"endcapsize"}, K::Number, {.onInt = L::Int<vkw::EndCapSize>, .onFloat = L::Real<vkw::EndCapSize>}},
    {{"capsize"}, K::Number, {.onInt = L::Int<vkw::CapSize>, .onFloat = L::Real<vkw::CapSize>}},
    {{"opacity"}, K::Int, {.onInt = L::Int<vkw::Opacity>}},
    {{"title"}, K::Text, {.onText = L::Text<vkw::Title>}},
    {{"angle", "angledeg"}, K::Number, {.onInt = L::Int<vkw::Angle>, .onFloat = L::Real<vkw::Angle>}},
    {{"anglerad"}, K::Number, {.onInt = L::IntAsReal<vkw::AngleRad>, .onFloat = L::Real<vkw::AngleRad>}},
    {{"labelfont", "font"},
     K::Font,
     {.onInt = L::Int<vkw::LabelFont>,
      .onFloat = L::RealTruncated<vkw::LabelFont>,
      .onText = L::Text<vkw::LabelFont>}},
    {{"labeljust"}, K::Font, {.onText = L::Text<vkw::LabelJust>}},
    {{"just"}, K::Text, {.onText = L::Text<vkw::LabelJust>}},
    {{"labelpad", "labelpadx", "padx"}, K::Int, {.onInt = L::Int<vkw::LabelPadX>}},
    {{"labelpady", "pady"}, K::Int, {.onInt = L::Int<vkw::LabelPadY>}},
    {{"textsize"}, K::Text, {.onText = L::Text<vkw::TextSize>}},
    {{"labelopacity", "textopacity"}, K::Int, {.onInt = L::Int<vkw::LabelOpacity>}},
    {{"labelangle"}, K::Text, {.onText = L::Text<vkw::LabelAngle>}},
    {{"setcenter"}, K::Point, {.onPair = CenterPoint, .onFloatPoint = CenterFloatPoint}},
    {{"showcenter"},
     K::BoolOrColor,
     {.onText = L::Text<vkw::ShowCenter>, .onColor = L::Color<vkw::ShowCenter>}},
    {{"linecaps"}, K::Text, {.onText = L::Text<vkw::LineCaps>}},
};

// The first row of a repeated spelling wins.
template <class Node, size_t N>
KwInfoMap<Node> Build(const KeywordRow<Node> (&rows)[N]) {
    // The map stores the address of a row's makers and not a copy, so rows must be an array that
    // lives as long as the map. The reference parameter passes the real table and lets N follow
    // its length when a row is added.
    KwInfoMap<Node> map;
    // The row is taken by reference: a copy would end with its turn of the loop and leave
    // &row.nodes dangling. Places without a name are passed over because a std::string cannot be
    // made from null. For {Writes("hide", "hidden"), "hidden"}, the key hide gets the emitName
    // hidden, the key hidden gets null, both point to the same makers, and the other two places
    // are skipped. Names go in as written, so a spelling with a capital letter would not match a
    // normalised lookup.
    for (const KeywordRow<Node>& row : rows)
        for (const KeywordSpelling& spelling : row.spellings)
            if (spelling.name != nullptr)
                map.emplace(spelling.name, KwInfo<Node>{spelling.emit, row.kind, &row.nodes});
    // Moving the map out does not disturb its entries, since their pointers lead to the rows and
    // string literals, not into the map.
    return map;
}

// Defined after the tables because objects in one source file are initialised in order. Static
// initialisers in other source files must not count on the maps being filled yet.
const KwInfoMap<ckw> mainMap = Build(kMainRows);
// Kept apart from the main map because a spelling can differ between the two: setcenter takes a
// placement name there and a pair of numbers here, and opacity is K::Number there and K::Int here.
const KwInfoMap<vkwType::ckw> lineLabelMap = Build(kLineLabelRows);

}  // namespace

// Callers may hold on to an entry or its makers, since the map is const and its elements stay
// where they are until static objects are destroyed.
const KwInfoMap<ckw>& MainKeywordMap() {
    return mainMap;
}

// There is no fallback between the maps: a spelling found only in the main one, such as width, is
// absent here.
const KwInfoMap<vkwType::ckw>& LineLabelKeywordMap() {
    return lineLabelMap;
}

}  // namespace Corv
