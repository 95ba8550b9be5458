/*
 * Checks the option text that each kwTable translator makes from a chain of keywords. Translate
 * fills a table from the chain, runs one translator on it and returns the text, so every case
 * states a chain and the exact string expected. The translator fixes the order of the words, not
 * the chain, and the same keyword can take a different form for a button, an input box, a slider
 * or a window.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/KeywordConstructors.h"
#include "options/OptionText.h"

using namespace Corv;

namespace {

using Translator = void (kwTable::*)(COptionText&) const;

// The translator is passed as a member pointer so that one helper serves all four. The table and
// the text are new for each call, so nothing carries over between cases.
std::string Translate(const ckw& chain, Translator translator) {
    kwTable table;
    kwTable::Fill(chain, table);
    COptionText text;
    (table.*translator)(text);
    return text.GetText();
}

// Nodes for ids that have no constructor.
ckw Raw(kwId id, bool value) {
    ckw node;
    ckw::Init(node, static_cast<int>(id), [&](ckw& n) { n.Store(value); });
    return node;
}
// Without this overload a string literal would convert to bool and pick the one above, storing
// true instead of the text.
ckw Raw(kwId id, const char* value) {
    ckw node;
    ckw::Init(node, static_cast<int>(id), [&](ckw& n) { n.Store(value); });
    return node;
}

}  // namespace

TEST(OptionTranslators, EmptyTableGivesEmptyText) {
    // An empty chain must give no text at all, not even a separator.
    for (Translator t : {&kwTable::ButtonOptions, &kwTable::InputBoxOptions, &kwTable::SliderOptions,
                         &kwTable::WindowOptions})
        EXPECT_EQ(Translate(kwNone, t), "");
}

TEST(OptionTranslators, Button) {
    // ValueFont comes last in the chain but is written ahead of TextLeft, which shows that the
    // translator sets the order. NoBorder(false) still writes its word, whereas Checked(false)
    // writes nothing. Font(0) becomes 2, Default is quoted, Range splits into MinValue and
    // MaxValue, and Vert writes two words. The left justification appears twice, as _Just=0 on the
    // label and as TextLeft.
    const std::string text = Translate(
        kw::Hidden(true) + kw::Name("b1") + kw::ID(7) + kw::Font(0) + kw::bgColor(RgbColor{16, 32, 48}) +
            kw::fgColor("red") + kw::NoBorder(false) + kw::Opts("Raised") + kw::WinColors(true) +
            kw::Default(7) + kw::Range(1, 9) + kw::Vert(true) + kw::Label("Go") + kw::TextJust("left") +
            kw::Center(true) + kw::Checked(false) + kw::Checkbox(true) + kw::ValidateGroup("g") +
            Raw(kwId::ValueFontText, "arial,9"),
        &kwTable::ButtonOptions);
    EXPECT_EQ(
        text,
        " Hidden, Name=\"b1\", ControlID=7, Font=\"2\", bgColor=\\x302010, fgColor=\"red\", NoBorder,Raised,"
        " WinColors, Default=\"7\", MinValue=1, MaxValue=9, Vertical, Vert, Label=\"Go\",_Just=0,"
        " ValueFont=\"arial,9\", TextLeft, CenterX,checkbox, ValidateGroup=\"g\",");
}

TEST(OptionTranslators, InputBox) {
    // Hidden(false) and an empty colour name write nothing. The two colour flags are each written
    // twice, once as a word and once in the colors= form, and Default is a bare number here,
    // unlike on a button.
    const std::string text = Translate(
        kw::Hidden(false) + kw::Font("arial,12") + kw::bgColor("red") + kw::fgColor("") + kw::Default(7) +
            kw::MultiLine(true) + kw::Password(true) + kw::TextCenter(true) + kw::Center(true) +
            kw::ReadOnly(true) + kw::WinColors(true) + Raw(kwId::DefaultColors, true) + kw::TitleCell("t\"x"),
        &kwTable::InputBoxOptions);
    EXPECT_EQ(text,
              " Font=\"arial,12\", bgColor=\"red\",DefaultColors, WinColors, Default=7, MultiLine,password,"
              " TextCenterX, ReadOnly,colors=default,colors=window, cbTitleCell=\"t\"\"x\",");
}

TEST(OptionTranslators, Slider) {
    // A range does not replace the separate limits: its pair is written after them, so MinValue
    // and MaxValue both appear twice. Whole numbers are written without decimals, the others with
    // eight.
    const std::string text = Translate(
        kw::ResizeOk(false) + kw::DirectDraw(false) + kw::Title("S") + kw::Font(12) +
            kw::bgColor(RgbColor{1, 2, 3}) + kw::ToolWindow(true) + kw::NoTitle(true) + kw::MinValue(0.1) +
            kw::MaxValue(10) + kw::Default(2.5) + kw::Range(kwValue::FloatPair{1.5f, 2.5f}) + kw::Horz(true) +
            kw::ShowValue(true) + kw::AsFloat(true) + kw::AllowRollover(true) + kw::Opacity(80),
        &kwTable::SliderOptions);
    EXPECT_EQ(
        text,
        " Title=\"S\", Font=\"12\", bgColor=\\x30201,Toolwindow, Resizeable,NoTitle, MinValue=0.10000000,"
        " MaxValue=10, Default=2.50000000, MinValue=1.50000000, MaxValue=2.50000000, Horz, ShowValue, "
        "AsFloat,"
        " AllowRollover, Opacity=80,");
}

TEST(OptionTranslators, Window) {
    // NoClose(false) writes its word just as true would. An empty Opts leaves a marker word in the
    // text, and NotResizable writes two spellings.
    const std::string text = Translate(
        kw::AutoCapture(true) + kw::Hidden(true) + kw::ResizeOk(true) + kw::Title("Main") +
            kw::fgColor(RgbColor{-1, -1, -1}) + kw::Sunken(true) + kw::NotResizable(true) +
            kw::AllowDrag(true) + kw::Opts("") + kw::Opacity(50) + kw::NoClose(false) + kw::Child(true),
        &kwTable::WindowOptions);
    EXPECT_EQ(text,
              "autocapture, Hidden, ResizeOk, Title=\"Main\", fgColor=\\xffffffff,Child,Sunken, Resizeable, "
              "NoClose,"
              "notresizable, noresize, AllowDrag,<EmptyString>, Opacity=50,");
}

TEST(OptionTranslators, FormsThatDependOnTheTranslator) {
    struct Case {
        std::string actual, expected;
    };
    // Font sizes 0 and -5 both become 2, while 14 passes through. A button keeps 2.5 short and in
    // quotes. The input box adds a digit for 1e-9, which eight decimals would show as zero, and
    // the slider's 12.6 becomes 12.60000038, the nearest single-precision value. A text default on
    // a slider is dropped, as is topleft on a button, but a null title still writes an empty pair
    // of quotes.
    const Case cases[] = {
        {Translate(kw::Font(-5), &kwTable::WindowOptions), " Font=\"2\","},
        {Translate(kw::LabelFont(14), &kwTable::ButtonOptions), " Font=\"14\","},
        {Translate(kw::Default(2.5), &kwTable::ButtonOptions), " Default=\"2.5\","},
        {Translate(kw::Default(7), &kwTable::SliderOptions), " Default=7,"},
        // A box shows its default as the double given; a slider takes it in single precision.
        {Translate(kw::Default(12.6), &kwTable::InputBoxOptions), " Default=12.60000000,"},
        {Translate(kw::Default(1e-9), &kwTable::InputBoxOptions), " Default=0.000000001,"},
        {Translate(kw::Default(1.23456789), &kwTable::InputBoxOptions), " Default=1.23456789,"},
        {Translate(kw::Default(12.6), &kwTable::SliderOptions), " Default=12.60000038,"},
        {Translate(kw::Default("x"), &kwTable::SliderOptions), ""},
        {Translate(kw::JustTopLeft(true) + kw::TextJust("topleft"), &kwTable::ButtonOptions), ""},
        {Translate(kw::CenterX(true) + kw::TextJust("centerx"), &kwTable::ButtonOptions),
         " TextCenterX, CenterX,"},
        {Translate(kw::TextJust("right"), &kwTable::InputBoxOptions), " TextRight,"},
        {Translate(kw::Checked(true), &kwTable::ButtonOptions), " Checked,"},
        {Translate(kw::bgColor("red") + kw::Hidden(true), &kwTable::SliderOptions),
         " Hidden, bgColor=\"red\","},
        {Translate(kw::Opts(std::string(251, 'o').c_str()), &kwTable::WindowOptions), "<StringTooLong>,"},
        {Translate(kw::Title("x\",localwindow,\""), &kwTable::WindowOptions),
         " Title=\"x\"\",localwindow,\"\"\","},
        {Translate(kw::Title(nullptr), &kwTable::WindowOptions), " Title=\"\","},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(OptionTranslators, BackgroundTextPairsJoinIntoOneWord) {
    // The pair is stored straight into a node. The comma sits inside the quotes, so both names
    // form one value of a single word.
    ckw node;
    const kwValue::ColorTextPair pair{"red", "blue"};
    ckw::Init(node, static_cast<int>(kwId::bgColorText), [&](ckw& n) { n.Store(pair); });
    EXPECT_EQ(Translate(node, &kwTable::WindowOptions), " bgColor=\"red,blue\",");
}
