// Mouse-region style texts over the built-in style, malformed ones included, and the option-token
// reader they are split with.
#include "tools/MouseRegionStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/NamedColors.h"

using namespace Corv;

namespace {

using Style = MouseRegionStyle;

// Looks up the colour the built-in way, by name, so the expected values follow the colour table
// instead of repeating its numbers. An unknown name is recorded as a non-fatal failure and the
// test runs on with whatever colour came back. The opacity defaults to fully opaque;
// "color=red(100)" is matched by Named("red", 100).
RgbaColor Named(const char* name, int opacity = 255) {
    bool found = false;
    RgbColor c = RgbColor::FromColorRef(NamedColors::GetRgb(name, &found));
    EXPECT_TRUE(found) << name;
    return {c.r, c.g, c.b, opacity};
}

// Sits in the unnamed namespace, where gtest's own templates do not look for operators, so colours
// are compared inside EXPECT_TRUE rather than handed to EXPECT_EQ.
bool operator==(const RgbaColor& a, const RgbaColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.opacity == b.opacity;
}

// Uses only non-fatal checks, so one call reports each field that differs, and the label tells
// which style text it came from.
void ExpectStyle(const Style& got, const Style& want, const std::string& label) {
    EXPECT_EQ(got.shape, want.shape) << label;
    EXPECT_EQ(got.hidden, want.hidden) << label;
    // The order matches the array index in fill, outline and outlineWidth: 0 normal, 1
    // highlighted, 2 selected.
    const char* states[] = {"normal", "highlighted", "selected"};
    for (int s = 0; s < 3; ++s) {
        const RgbaColor& f = got.fill[s];
        const RgbaColor& o = got.outline[s];
        EXPECT_TRUE(f == want.fill[s]) << label << ": " << states[s] << " fill " << f.r << "," << f.g << ","
                                       << f.b << " at " << f.opacity;
        EXPECT_TRUE(o == want.outline[s]) << label << ": " << states[s] << " outline " << o.r << "," << o.g
                                          << "," << o.b << " at " << o.opacity;
        // The comparison is exact, so expected widths must be the float the text converts to, such
        // as 1.5f. A NaN that slipped into a style would fail here, as it equals nothing.
        EXPECT_EQ(got.outlineWidth[s], want.outlineWidth[s]) << label << ": " << states[s] << " width";
    }
}

void Fills(Style& s, RgbaColor normal, RgbaColor highlighted, RgbaColor selected) {
    s.fill[0] = normal;
    s.fill[1] = highlighted;
    s.fill[2] = selected;
}
// Sets colours only. An outline colour given without a width also raises the built-in width of 0
// to 1, so such cases pair this with Widths.
void Outlines(Style& s, RgbaColor all) {
    s.outline[0] = s.outline[1] = s.outline[2] = all;
}
void Widths(Style& s, float normal, float highlighted, float selected) {
    s.outlineWidth[0] = normal;
    s.outlineWidth[1] = highlighted;
    s.outlineWidth[2] = selected;
}

}  // namespace

TEST(MouseRegionStyle, BuiltInStyle) {
    const Style& s = Style::BuiltIn();
    EXPECT_EQ(s.shape, Style::kRectangle);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_TRUE((s.fill[0] == RgbaColor{0, 255, 255, 170}));
    EXPECT_TRUE((s.fill[1] == RgbaColor{40, 100, 255, 212}));
    EXPECT_TRUE((s.fill[2] == RgbaColor{40, 100, 255, 212}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE((s.outline[i] == RgbaColor{255, 255, 255, 200}));
        EXPECT_EQ(s.outlineWidth[i], 0);
    }
    EXPECT_FALSE(s.hidden);
}

// When a list is shorter than the three states, its last value carries on: "color=red,green" gives
// red, green, green and "pensize=2,3" gives 2, 3, 3. An empty place keeps the base value, so
// "pensize=,4" gives 0, 4, 4. An explicit width wins over the implied 1 in either order:
// "pencolor=red;pensize=0" stays at 0 and "pensize=3;bordercolor=red" at 3.
TEST(MouseRegionStyle, StyleTextsOverTheBuiltInStyle) {
    const RgbaColor red = Named("red");
    const RgbaColor green = Named("green");
    const RgbaColor blue = Named("blue");
    const RgbaColor white = Named("white");
    const Style& builtIn = Style::BuiltIn();
    struct Case {
        const char* text;
        std::function<void(Style&)> change;  // applied to a copy of the built-in style
    } cases[] = {
        {"", [](Style&) {}},
        {"pencolor=red", [&](Style& s) { Outlines(s, red), Widths(s, 1, 1, 1); }},
        {"pencolor=red;pensize=0", [&](Style& s) { Outlines(s, red), Widths(s, 0, 0, 0); }},
        {"pensize=3;bordercolor=red", [&](Style& s) { Outlines(s, red), Widths(s, 3, 3, 3); }},
        {"color=red,green", [&](Style& s) { Fills(s, red, green, green); }},
        {"color=red,green,blue", [&](Style& s) { Fills(s, red, green, blue); }},
        {"blue", [&](Style& s) { Fills(s, blue, blue, blue); }},
        {"red,green", [&](Style& s) { Fills(s, red, green, green); }},
        {"color=none",
         [&](Style& s) {
             // "none" is a colour of zero opacity, unlike "default", which takes the base style's
             // fill for that state.
             Fills(s, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
         }},
        {"color=red,default,blue", [&](Style& s) { Fills(s, red, builtIn.fill[1], blue); }},
        {"color=red(100)",
         [&](Style& s) { Fills(s, Named("red", 100), Named("red", 100), Named("red", 100)); }},
        {"circle;pensize=2,3", [&](Style& s) { s.shape = Style::kCircle, Widths(s, 2, 3, 3); }},
        {"pensize=,4", [&](Style& s) { Widths(s, 0, 4, 4); }},
        {"pensize=1.5,2,2.5", [&](Style& s) { Widths(s, 1.5f, 2, 2.5f); }},
        {"hide", [](Style& s) { s.hidden = true; }},
        {"hide;on", [](Style&) {}},
        {"disabled,enable", [](Style&) {}},
        {"size=5", [](Style&) {}},
        {"{255,0,0}",
         [](Style& s) {
             // The braces hold the three numbers together as one colour. Without them, "255,0,0"
             // falls apart at the commas and changes nothing.
             Fills(s, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255});
         }},
        {"255,0,0", [](Style&) {}},
        {"circle,color=red", [&](Style& s) { s.shape = Style::kCircle, Fills(s, red, red, red); }},
        {"pencolor=white,pensize=2", [&](Style& s) { Outlines(s, white), Widths(s, 2, 2, 2); }},
        {"color=red,circle", [&](Style& s) { Fills(s, red, red, red), s.shape = Style::kCircle; }},
        {"color=red,green,blue,white", [&](Style& s) { Fills(s, white, white, white); }},
        {"Shape = Circle", [](Style& s) { s.shape = Style::kCircle; }},
        {"shape=none", [](Style& s) { s.shape = Style::kNone; }},
        {"none", [](Style&) {}},  // the keyword, not the shape
        {"square;circle;rectangle", [](Style&) {}},
        {"PEN_COLOR = RED", [&](Style& s) { Outlines(s, red), Widths(s, 1, 1, 1); }},
        {";; ;pensize=2;", [](Style& s) { Widths(s, 2, 2, 2); }},
        {"size=5,circle", [](Style& s) { s.shape = Style::kCircle; }},
        // Malformed: applied as far as they can be read.
        {"shape=triangle", [](Style&) {}},
        {"shape=", [](Style&) {}},
        {"color=", [](Style&) {}},
        {"=red", [](Style&) {}},
        {"color=nosuchcolour,red", [&](Style& s) { Fills(s, red, red, red); }},  // "red" is read as an item
        {"pensize=abc", [](Style&) {}},
        {"pensize=2,x", [](Style& s) { Widths(s, 2, 2, 2); }},
        {"pensize=-1", [](Style& s) { Widths(s, -1, -1, -1); }},
        {"color=(((", [](Style&) {}},
        {"{", [](Style&) {}},
        {"color=\"red,blue\"", [](Style&) {}},
        {"circle,255,0,0", [](Style& s) { s.shape = Style::kCircle; }},
        {"nosuchword;circle", [](Style& s) { s.shape = Style::kCircle; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's changes do not leak into the next.
        Style want = builtIn;
        c.change(want);
        ExpectStyle(ParseStyle(c.text, &builtIn), want, c.text);
    }
    ExpectStyle(ParseStyle(nullptr, &builtIn), builtIn, "null text");
}

// A width that is not a finite number keeps the width the state had; finite ones are taken.
TEST(MouseRegionStyle, WidthsThatAreNotFiniteNumbersLeaveTheWidth) {
    // Three different non-zero widths, so a kept width can be told from a reset to 0 or from a
    // neighbour's value. In "pensize=5,-inf" the rejected value also stands for the selected
    // state, which therefore keeps 4 rather than taking 5.
    Style base = Style::BuiltIn();
    Widths(base, 2, 3, 4);
    struct Case {
        const char* text;
        float normal, highlighted, selected;
    } cases[] = {
        {"pensize=inf", 2, 3, 4},
        {"pensize=+inf", 2, 3, 4},
        {"pensize=-inf", 2, 3, 4},
        {"pensize=+infinity", 2, 3, 4},
        {"pensize=nan", 2, 3, 4},
        {"pensize=-nan", 2, 3, 4},
        {"pensize=+nan", 2, 3, 4},
        {"pensize=1e39", 2, 3, 4},   // beyond the float range
        {"pensize=-1e39", 2, 3, 4},
        {"pensize=5,-inf", 5, 3, 4},  // the other states keep theirs
        {"pensize=-nan,6,+inf", 2, 6, 4},
        {"pensize=1e30", 1e30f, 1e30f, 1e30f},  // huge but finite
        {"pensize=7.5", 7.5f, 7.5f, 7.5f},
    };
    for (const Case& c : cases) {
        Style want = base;
        Widths(want, c.normal, c.highlighted, c.selected);
        ExpectStyle(ParseStyle(c.text, &base), want, c.text);
    }
}

TEST(MouseRegionStyle, WorkingDefaultIsTheBaseWhenNoneIsGiven) {
    Style circle = ParseStyle("circle;color={1,2,3}", &Style::BuiltIn());
    // This default is shared beyond the test, so it has to be put back before the test ends.
    SetWorkingDefaultStyle(circle);
    Style got = ParseStyle("pensize=4");
    // Had the parse started from the built-in style, the shape would be a rectangle and the fill
    // not {1,2,3}, so this tells the two bases apart.
    Style want = circle;
    Widths(want, 4, 4, 4);
    ExpectStyle(got, want, "over the working default");
    ExpectStyle(GetWorkingDefaultStyle(), circle, "the working default itself is unchanged");
    // The checks above are non-fatal, so a failure there still reaches this reset.
    SetWorkingDefaultStyle(Style::BuiltIn());
    ExpectStyle(ParseStyle(""), Style::BuiltIn(), "reset");
}

// Separators inside quotes or matched brackets do not end a token, and a bracket inside quotes
// does not count as an opener. An opener left unclosed takes the rest of the text.
TEST(MouseRegionStyle, ReadOptionTokenKeepsPairsTogether) {
    struct Case {
        const char* text;
        const char* token;
        // The cursor stops on the separator, not past it, so a caller must step over it. For ",x"
        // the token is empty and the cursor does not move.
        const char* rest;  // where the cursor is left
    } cases[] = {
        {"  a , b", "a", ", b"},
        {"{1,2},x", "{1,2}", ",x"},
        {"'a,b',c", "'a,b'", ",c"},
        {"\"a,(b\",c", "\"a,(b\"", ",c"},
        {"(a,[b,{c,d}]),e", "(a,[b,{c,d}])", ",e"},
        {"a),b", "a)", ",b"},  // a stray closer closes nothing
        {"(unclosed,x", "(unclosed,x", ""},
        {"last", "last", ""},
        {"", "", ""},
        {",x", "", ",x"},
    };
    for (const Case& c : cases) {
        // A separate variable, because the call moves the pointer it is given and c.text is still
        // needed for the failure message.
        const char* cursor = c.text;
        EXPECT_EQ(ReadOptionToken(cursor, ','), c.token) << c.text;
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
    const char* none = nullptr;
    EXPECT_EQ(ReadOptionToken(none, ','), "");
}
