// The process window's line ring: how texts are compiled into lines of items, and which lines the
// ring keeps. No window is involved.
#include "toolkit/ProcessLineRing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Corv {
namespace {

// A line's item stream as readable text: characters as they are, items in angle brackets.
std::string Show(const ProcessLine& line) {
    std::string out;
    const uint8_t* p = line.items;
    const uint8_t* end = line.items + ProcessLine::kBudget + 1;
    while (p < end && *p != kLineEnd) {
        switch (*p) {
            case kLineColor:
                out += "<" + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]) +
                       ">";
                p += 4;
                continue;
            case kLineColumn:
            case kLineTabStop:
                out +=
                    std::string(*p == kLineColumn ? "<x" : "<tp") + std::to_string(p[1] | (p[2] << 8)) + ">";
                p += 3;
                continue;
            case kLineBold:
                out += "<b>";
                break;
            case kLineItalic:
                out += "<i>";
                break;
            case kLineBoldItalic:
                out += "<bi>";
                break;
            case kLineTab:
                out += "<tab>";
                break;
            case kLineRestore:
                out += "</>";
                break;
            default:
                out += static_cast<char>(*p);
        }
        ++p;
    }
    return out;
}

// Every line still in the ring, oldest first.
std::vector<std::string> Lines(const CProcessLineRing& ring) {
    CProcessLineRing::View view;
    ring.Copy(CProcessLineRing::kLines, 0, view);
    std::vector<std::string> out;
    for (const ProcessLine& line : view.lines) out.push_back(Show(line));
    return out;
}

std::vector<std::string> Compile(const std::vector<std::string>& texts) {
    CProcessLineRing ring;
    EXPECT_TRUE(ring.Allocate());
    for (const std::string& text : texts) ring.Append(text.c_str());
    return Lines(ring);
}

using Texts = std::vector<std::string>;

TEST(ProcessLineRing, TextsContinueTheLineUntilALineBreak) {
    struct Case {
        Texts texts;
        Texts lines;
    } cases[] = {
        {{"a", "b\n", "c"}, {"ab", "c"}},
        {{"one\r\ntwo\n\rthree"}, {"one", "two", "three"}},  // CR LF and LF CR are one break each
        {{"x\n", "\n", "y"}, {"x", "", "y"}},
        {{"abc\rX"}, {"X"}},      // a lone CR starts the line over
        {{"abc\r", "Z"}, {"Z"}},  // ... and the old text stays until more arrives
        {{"abc\r"}, {"abc"}},
        {{"a\tb"}, {"a<tab>b"}},
        {{"\x01\x03\x1f ok"}, {"??? ok"}},  // no raw item codes in a stream
        {{"caf\xC3\xA9"}, {"caf\xC3\xA9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Compile(c.texts), c.lines) << c.texts[0];
}

TEST(ProcessLineRing, TagsBecomeItems) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"{r}red{/} plain", "<255,0,0>red</> plain"},
        {"{B}x{}y", "<70,100,255>x</>y"},  // names without regard to case
        {"{Grey}{d}{purple}", "<128,128,128><220,220,220><255,0,255>"},
        {"{bold}{I}{bolditalic}{bld}{bi}", "<b><i><bi><b><bi>"},
        {"{x=120}a{tp=3}b", "<x120>a<tp3>b"},
        {"{x 7}{TP9}", "<x7><tp9>"},  // blanks are skipped; a digit starts the value
        {"a{{b{5{/x", "a{b{5{/x"},
        {"{zz}abc", ""},                                     // an unknown name keeps the tag open to the end
        {"{re}d}x", "<255,0,0>x"},                           // ... collecting on until a "}" resolves it
        {"{x=0}a}b", ""},                                    // a bad number keeps it open too
        {"{zz}" + std::string(38, 'a') + " tail", " tail"},  // abandoned at 40 characters
        {"{zz}a\nb", "b"},                                   // and at a line break
    };
    for (const Case& c : cases) {
        Texts lines = Compile({c.text});
        ASSERT_FALSE(lines.empty()) << c.text;
        EXPECT_EQ(lines.back(), c.shown) << c.text;
    }
}

TEST(ProcessLineRing, LineSettingsAndBudget) {
    CProcessLineRing ring;
    ASSERT_TRUE(ring.Allocate());
    ring.Append("{lbg=blue}{div}\n");
    ring.Append("{lbg=nope}x\n");
    ring.Append(std::string(400, 'a').c_str());
    ring.Append("more\nnext");
    CProcessLineRing::View view;
    ring.Copy(10, 0, view);
    ASSERT_EQ(view.lines.size(), 4u);
    EXPECT_TRUE(view.lines[0].divider);
    EXPECT_EQ(view.lines[0].background, (RgbColor{10, 50, 170}));
    EXPECT_EQ(Show(view.lines[0]), "");
    EXPECT_FALSE(view.lines[1].divider);
    EXPECT_FALSE(view.lines[1].background.isValid());
    EXPECT_EQ(Show(view.lines[1]), "");  // the open tag swallowed the x
    EXPECT_EQ(Show(view.lines[2]), std::string(300, 'a'));
    EXPECT_EQ(Show(view.lines[3]), "next");

    // An item or character that does not fit whole is not stored: a colour needs 4 bytes.
    EXPECT_EQ(Compile({std::string(297, 'a') + "{r}b"}), Texts{std::string(297, 'a')});
    EXPECT_EQ(Compile({std::string(299, 'a') + "\xC3\xA9"}), Texts{std::string(299, 'a')});
}

TEST(ProcessLineRing, KeepsTheLast2000Lines) {
    CProcessLineRing ring;
    EXPECT_FALSE(ring.Append("before allocation"));
    ASSERT_TRUE(ring.Allocate());
    EXPECT_FALSE(ring.Append(""));
    EXPECT_FALSE(ring.Append(nullptr));
    EXPECT_EQ(ring.Count(), 0);
    for (int i = 1; i <= 2005; ++i) ring.Append(("line " + std::to_string(i) + "\n").c_str());
    EXPECT_EQ(ring.Count(), 2005);

    ProcessLine line;
    EXPECT_FALSE(ring.CopyLine(5, line));
    ASSERT_TRUE(ring.CopyLine(6, line));
    EXPECT_EQ(Show(line), "line 6");
    ASSERT_TRUE(ring.CopyLine(2005, line));
    EXPECT_EQ(Show(line), "line 2005");

    CProcessLineRing::View view;
    ring.Copy(10, 0, view);  // the newest ten
    EXPECT_EQ(view.firstNumber, 1996);
    EXPECT_EQ(Show(view.lines.back()), "line 2005");
    ring.Copy(10, 5000, view);  // scrolled back as far as the ring goes
    EXPECT_EQ(view.firstNumber, 6);
    EXPECT_EQ(Show(view.lines.front()), "line 6");

    // The next text starts line 2006, which takes the ring slot of line 6.
    ring.Append("x");
    EXPECT_EQ(ring.Count(), 2006);
    EXPECT_FALSE(ring.CopyLine(6, line));
}

TEST(ProcessLineRing, ReadersNeverSeeHalfAText) {
    CProcessLineRing ring;
    ASSERT_TRUE(ring.Allocate());
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i) ring.Append("{g}first half, {r}second half\n");
    });
    CProcessLineRing::View view;
    for (int i = 0; i < 2000; ++i) {
        ring.Copy(20, 0, view);
        for (const ProcessLine& line : view.lines)
            ASSERT_EQ(Show(line), "<0,255,0>first half, <255,0,0>second half");
    }
    writer.join();
}

}  // namespace
}  // namespace Corv
