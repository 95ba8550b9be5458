/*
 * Checks that typed getters over option text return the parsed value, or the caller's default, for
 * good, malformed and absent input. The fixture owns one window that acts as the option source;
 * Reader sets its text and hands back a reader built on that window, so each call to Reader
 * replaces the text for the whole test. The global NoneMeansAbsent also shapes the results, which
 * is why the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RgbColor.h"
#include "options/OptionReader.h"

using namespace Corv;

namespace {

struct Window : COptionSource {
    const char* text = nullptr;
    bool valid = true;
    const char* GetOptionText() const override { return text; }
    bool IsOptionSourceValid() const override { return valid; }
};

class OptionReaderTest : public ::testing::Test {
protected:
    OptionReader Reader(const char* text) {
        window.text = text;
        return OptionReader(&window);
    }
    // The flag outlives the fixture, so without this reset the setting made in Texts would carry
    // over into whichever test runs next.
    void TearDown() override { NoneMeansAbsent = false; }
    Window window;
};

}  // namespace

TEST_F(OptionReaderTest, GetBool) {
    struct Case {
        const char* text;
        bool defaultValue;
        bool expected;
    };
    // An explicit 0 does not force false: "Hidden=0" gives back the default, true or false. A bare
    // flag counts when a comma or the end follows, but not when another word does, and a match
    // inside a quoted title is ignored.
    const Case cases[] = {
        {"Hidden", false, true},
        {"Hidden=0", true, true},
        {"Hidden=0", false, false},
        {"Hidden=True", false, true},
        {"Hidden NoBorder", false, false},
        {"Hidden, NoBorder", false, true},
        {"Title=\"Hidden\"", false, false},
        {nullptr, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reader(c.text).GetBool("hidden", c.defaultValue), c.expected) << c.text;
    // A reader built without a source falls back to the default.
    EXPECT_FALSE(OptionReader().GetBool("hidden", false));
}

TEST_F(OptionReaderTest, GetPair) {
    struct Case {
        const char* text;
        bool valid;
        int32_t a, b;
    };
    // Reading a number stops at the first other character, so "7x8,9" gives 7 and then the 9 after
    // the comma. A third number is ignored. A minus sign in either place, a semicolon as
    // separator, or quotes around the pair make the whole pair invalid.
    const Case cases[] = {
        {"Size=19,20", true, 19, 20}, {"Size=9,5", true, 9, 5},        {"Size=10 , 20", true, 10, 20},
        {"Size=7x8,9", true, 7, 9},   {"Size=10,20,30", true, 10, 20}, {"Size=12,-3", false, 0, 0},
        {"Size=-10,20", false, 0, 0}, {"Size=10", false, 0, 0},        {"Size=10;20", false, 0, 0},
        {"Size=10,x", false, 0, 0},   {"Size=\"10,20\"", false, 0, 0}, {"Size=", false, 0, 0},
    };
    for (const Case& c : cases) {
        const IntPairResult pair = Reader(c.text).GetPair("Size");
        EXPECT_EQ(pair.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(std::make_pair(pair.a, pair.b), std::make_pair(c.a, c.b)) << c.text;
        }
    }
    // The fallback replaces the pair as a whole: "1,x" yields 3, not the 1 that was already
    // readable.
    const IntPairResult fallback{3, 4, true};
    EXPECT_EQ(Reader("Size=1,x").GetPair("Size", fallback).a, 3);
    EXPECT_EQ(Reader("Size=1,2").GetPair(nullptr, fallback).b, 4);
    window.valid = false;
    EXPECT_FALSE(Reader("Size=1,2").GetPair("Size").valid);
}

TEST_F(OptionReaderTest, Integers) {
    bool found = false;
    // The found flag reports that the keyword has a value, not that the value is a number, so
    // "abc" gives 0 with found set.
    EXPECT_EQ(Reader("Count=abc").GetIntEx("Count", found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(Reader("Count=-12px").GetIntEx("Count"), -12);
    EXPECT_EQ(Reader("Count=99999999999").GetIntEx("Count"), INT32_MAX);
    // GetIntEx takes a list of alternatives split by semicolons, while GetInt treats the same
    // string as one keyword, finds nothing and leaves out at 7.
    EXPECT_EQ(Reader("X=5").GetIntEx(";LocX;X"), 5);
    int32_t out = 7;
    EXPECT_FALSE(Reader("X=5").GetInt(";LocX;X", out));
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(Reader("X=5").GetInt("X", out));
    EXPECT_EQ(out, 5);
    EXPECT_FALSE(Reader("Y=5").GetIntEx("X", out));
    EXPECT_EQ(out, 5);
    EXPECT_EQ(Reader("Y=5").GetIntOr("X", 42), 42);
    EXPECT_EQ(Reader("X='8'").GetIntOr("X", 42), 8);
    EXPECT_EQ(Reader(nullptr).GetIntEx("X", found), 0);
    EXPECT_FALSE(found);
}

TEST_F(OptionReaderTest, Texts) {
    bool found = true;
    EXPECT_TRUE(Reader(nullptr).GetString("Title", &found).IsEmpty());
    EXPECT_FALSE(found);
    EXPECT_STREQ(Reader("Title='a, b'").GetString("Title", &found).GetText(), "a, b");
    EXPECT_TRUE(found);
    EXPECT_STREQ(Reader("Title=None").GetString("Title").GetText(), "None");
    EXPECT_STREQ(Reader("X=1").GetStringOr("Title", "dflt").GetText(), "dflt");
    EXPECT_STREQ(Reader("X=1").GetStringOr("Title", nullptr).GetText(), "");

    // With the flag set, a value that is "none" in any letter case reads as absent and the target
    // stays untouched. The whole value must match, so "Nones" is still ordinary text.
    NoneMeansAbsent = true;
    CTextString target("keep");
    EXPECT_FALSE(Reader("Title=None").GetText("Title", target));
    EXPECT_FALSE(Reader("Title=NONE").GetText("Title", target));
    EXPECT_STREQ(target.GetText(), "keep");
    EXPECT_TRUE(Reader("Title=Nones").GetText("Title", target));
    EXPECT_STREQ(target.GetText(), "Nones");
    EXPECT_STREQ(Reader("Title=none").GetStringOr("Title", "d").GetText(), "d");
}

TEST_F(OptionReaderTest, Colors) {
    RgbColor colour{1, 2, 3};
    // Hex colours hold blue in the high byte and red in the low one, so ff0000 is pure blue.
    EXPECT_TRUE(Reader("c=\\xff0000").GetColor("c", colour));
    EXPECT_EQ(colour, (RgbColor{0, 0, 255}));
    EXPECT_TRUE(Reader("x=1, Colour='10,20,30'").GetColor(";Color;Colour", colour));
    EXPECT_EQ(colour, (RgbColor{10, 20, 30}));
    EXPECT_TRUE(Reader("c=aliceblue").GetColor("c", colour));
    EXPECT_EQ(colour, (RgbColor{240, 248, 255}));
    // Failed reads must leave the colour alone; the last check still sees aliceblue.
    EXPECT_FALSE(Reader("c=nocolour").GetColor("c", colour));
    EXPECT_FALSE(Reader("c=").GetColor("c", colour));
    EXPECT_FALSE(Reader("c=red").GetColor("", colour));
    EXPECT_EQ(colour, (RgbColor{240, 248, 255}));
}
