/*
 * Turns marked-up text into item streams in a ring of 2000 lines and copies lines back out by
 * number. Append takes the lock and runs a Compiler, which continues where the previous text
 * stopped in the newest line. A line break just sets a pending flag, and the next character moves
 * the ring on. Line n sits at index (n - 1) % kLines, so m_current and m_count must advance
 * together. Nothing is stored until Allocate has succeeded, and readers get copies, so they hold
 * no pointer into the ring after the lock is released.
 */
#include "toolkit/ProcessLineRing.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace Corv {

namespace {

constexpr int kMaxTagName = 40;

struct ColorRow {
    const char* name;
    int value;
};

// ProcessColorNames, kind 1: the value indexes the two colour tables below.
constexpr ColorRow kColorNames[] = {
    {"g", 0},     {"green", 0},  {"m", 1}, {"magenta", 1}, {"p", 1},    {"purple", 1},   {"r", 2},
    {"red", 2},   {"yellow", 3}, {"y", 3}, {"Blue", 4},    {"b", 4},    {"c", 5},        {"cyan", 5},
    {"Black", 6}, {"White", 7},  {"W", 7}, {"Gray", 8},    {"Grey", 8}, {"Default", 10}, {"d", 10},
};

// ColorRow::value picks the row, so the order is tied to kColorNames: "red" has value 2 and gives
// 255, 0, 0. No name selects row 9.
constexpr uint8_t kTextColors[11][3] = {
    {0, 255, 0}, {255, 0, 255},   {255, 0, 0},     {255, 255, 0},   {70, 100, 255},  {0, 255, 255},
    {0, 0, 0},   {255, 255, 255}, {128, 128, 128}, {220, 220, 220}, {220, 220, 220},
};
constexpr uint8_t kLineBackgrounds[11][3] = {
    {0, 170, 0}, {170, 0, 170},   {170, 0, 0},     {170, 170, 0},   {10, 50, 170},   {0, 170, 170},
    {0, 0, 0},   {255, 255, 255}, {128, 128, 128}, {220, 220, 220}, {220, 220, 220},
};

enum class TagKind { None, Div, Bold, Italic, BoldItalic };

struct WordRow {
    const char* name;
    TagKind kind;
};

constexpr WordRow kTagWords[] = {
    {"div", TagKind::Div},
    {"bold", TagKind::Bold},
    {"bld", TagKind::Bold},
    {"italic", TagKind::Italic},
    {"i", TagKind::Italic},
    {"bi", TagKind::BoldItalic},
    {"bolditalic", TagKind::BoldItalic},
};

// ProcessTagKeywords: tags that take a value after "=" (or directly after the name, before a digit).
enum class TagKeyword { None, LineBackground, Column, TabStop };

struct KeywordRow {
    const char* name;
    TagKeyword keyword;
};

constexpr KeywordRow kTagKeywords[] = {
    {"lbg", TagKeyword::LineBackground},
    {"x", TagKeyword::Column},
    {"tp", TagKeyword::TabStop},
};

// The lengths are compared first, since strncasecmp alone would accept a prefix and take "re" for
// "red".
bool SameWord(const std::string& a, const char* b) {
    return a.size() == strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// -1 stands for an unknown name and must be tested before the result reaches FromTable, which
// indexes without a check.
int ColorValue(const std::string& name) {
    for (const ColorRow& row : kColorNames)
        if (SameWord(name, row.name)) return row.value;
    return -1;
}

RgbColor FromTable(const uint8_t (&table)[11][3], int value) {
    return RgbColor{table[value][0], table[value][1], table[value][2]};
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 character that starts at p, or 0 when p does not start a well-formed one
// (its bytes are then stored one by one and drawn as single characters).
int Utf8Length(const unsigned char* p) {
    // Bytes below 0xC2 give 0, ASCII included, which is why Character() asks only from 0x80 up. A
    // lead byte above 0xF4 first falls into the 3-byte case and is put back to 0 by the next line.
    int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : 0;
    if (p[0] > 0xF4) n = 0;
    // The terminating zero is not a continuation byte, so a character cut off at the end of the
    // text stops the check there and nothing past it is read.
    for (int k = 1; k < n; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

// Needed even on the zeroed memory of a fresh ring, where the background would read as black
// instead of as no value. Old item bytes stay behind the end code.
void ProcessLine::Clear() {
    length = 0;
    divider = false;
    background = RgbColor();
    items[0] = kLineEnd;
}

bool ProcessTextColor(const char* name, RgbColor* text, RgbColor* lineBackground) {
    if (name == nullptr) return false;
    int value = ColorValue(name);
    if (value < 0) return false;
    if (text != nullptr) *text = FromTable(kTextColors, value);
    if (lineBackground != nullptr) *lineBackground = FromTable(kLineBackgrounds, value);
    return true;
}

// One text compiled into the ring; lives for one Append, under the ring's lock.
class CProcessLineRing::Compiler {
public:
    Compiler(CProcessLineRing& ring, const char* text)
        : m_ring(ring), m_text(reinterpret_cast<const unsigned char*>(text)) {}

    void Run() {
        if (m_ring.m_current < 0) {
            m_ring.m_current = 0;
            m_ring.m_count = 1;
            Line().Clear();
        }
        // Text without a line break goes on where the previous Append stopped: after "ab" the
        // length is 2, and a following "c" is stored at index 2.
        m_pos = std::clamp(Line().length, 0, ProcessLine::kBudget);
        bool endedOnLoneReturn = false;
        while (m_text[m_i] != 0) {
            endedOnLoneReturn = false;
            // A line break takes effect when another character arrives, possibly in a later
            // Append. Thus "a", line feed, "b", line feed gives a count of 2 and no empty line at
            // the bottom.
            if (m_ring.m_newLinePending) StartNewLine();
            unsigned char c = m_text[m_i];
            if (c == '\n') {
                EndText();
                m_ring.m_newLinePending = true;
                ++m_i;
                if (m_text[m_i] == '\r') ++m_i;
            } else if (c == '\r') {
                EndText();
                ++m_i;
                if (m_text[m_i] == '\n') continue;  // the line feed acts next
                m_pos = 0;  // a lone carriage return: the next characters replace the line
                endedOnLoneReturn = true;
            } else if (Budget() <= 0) {
                SkipToLineBreak();
            } else if (c == '\t') {
                Put(kLineTab);
                ++m_i;
            } else if (c == '{') {
                Brace();
            } else {
                Character();
            }
        }
        Line().length = m_pos;
        // After a lone carriage return m_pos is 0, and an end code there would blank the line at
        // once. Without it the old text stays readable until new characters replace it, and length
        // 0 makes the next Append begin at the front.
        if (!endedOnLoneReturn) Line().items[m_pos] = kLineEnd;
    }

private:
    ProcessLine& Line() { return m_ring.m_lines[m_ring.m_current]; }
    int Budget() const { return ProcessLine::kBudget - m_pos; }
    // Does not check the budget: callers make sure of room first. With all 300 bytes used, the
    // extra byte of items still holds the end code at index 300.
    void Put(uint8_t byte) { Line().items[m_pos++] = byte; }
    void EndText() { Line().items[m_pos] = kLineEnd; }

    void StartNewLine() {
        m_ring.m_newLinePending = false;
        m_ring.m_current = (m_ring.m_current + 1) % kLines;
        ++m_ring.m_count;
        Line().Clear();
        m_pos = 0;
    }

    void SkipToLineBreak() {
        while (m_text[m_i] != 0 && m_text[m_i] != '\n' && m_text[m_i] != '\r') ++m_i;
    }

    void Character() {
        unsigned char c = m_text[m_i];
        if (c < 32) {  // no raw item codes in a stream
            Put('?');
            ++m_i;
            return;
        }
        int n = c >= 0x80 ? Utf8Length(m_text + m_i) : 1;
        if (n == 0) n = 1;
        if (n > Budget()) {  // a character is kept whole or not at all
            SkipToLineBreak();
            return;
        }
        for (int k = 0; k < n; ++k) Put(m_text[m_i++]);
    }

    // Run() has made sure of one free byte, enough for the single bytes put here; tags check their
    // own room when they are resolved. The second byte ahead is read only after a "/", so the
    // look-ahead stays within the text.
    void Brace() {
        unsigned char next = m_text[m_i + 1];
        if (next == '{') {
            Put('{');
            m_i += 2;
        } else if (next == '}') {
            Put(kLineRestore);
            m_i += 2;
        } else if (next == '/' && m_text[m_i + 2] == '}') {
            Put(kLineRestore);
            m_i += 3;
        } else if (IsLetter(static_cast<char>(next))) {
            ++m_i;
            Tag();
        } else {
            Put('{');
            ++m_i;
        }
    }

    // A tag from its first letter: collects the name (and after a keyword its value) until a "}"
    // resolves it. A "}" that resolves nothing is consumed and collection goes on; the tag is
    // abandoned when the name reaches kMaxTagName characters, at a line break or at the end of the
    // text. Collected characters produce no output.
    void Tag() {
        std::string name;
        TagKeyword keyword = TagKeyword::None;
        for (;;) {
            unsigned char c = m_text[m_i];
            if (c == 0 || c == '\n' || c == '\r') return;
            if (c == ' ' || c == '\t') {
                ++m_i;
                continue;
            }
            if (c == '}') {
                ++m_i;
                if (Resolve(name, keyword)) return;
                continue;
            }
            // In "x120" the name "x" is matched at the digit 1, the name is cleared and 120 is
            // collected as the value. In "r2" no keyword matches, so the 2 is dropped and the tag
            // is still "r".
            if ((c == '=' || IsDigit(static_cast<char>(c))) && keyword == TagKeyword::None) {
                keyword = FindKeyword(name);
                if (keyword != TagKeyword::None) {
                    name.clear();
                    if (c == '=') ++m_i;  // a digit is read again as the value's first character
                } else {
                    ++m_i;  // dropped
                }
                continue;
            }
            name += static_cast<char>(c);
            ++m_i;
            if (name.size() >= kMaxTagName) return;
        }
    }

    static TagKeyword FindKeyword(const std::string& name) {
        for (const KeywordRow& row : kTagKeywords)
            if (SameWord(name, row.name)) return row.keyword;
        return TagKeyword::None;
    }

    // False makes Tag() go on collecting, so a case that fails must leave the line unchanged.
    bool Resolve(const std::string& name, TagKeyword keyword) {
        switch (keyword) {
            case TagKeyword::None:
                return ResolveWord(name);
            case TagKeyword::LineBackground: {
                int value = ColorValue(name);
                if (value < 0) return false;
                Line().background = FromTable(kLineBackgrounds, value);
                return true;
            }
            case TagKeyword::Column:
            case TagKeyword::TabStop: {
                if (name.empty()) return false;
                int value = 0;
                for (char c : name) {
                    if (!IsDigit(c)) return false;
                    // The cap keeps a long row of digits from overflowing: 100000 * 10 + 9 still
                    // fits in an int, and a capped value fails the range test below.
                    value = std::min(value * 10 + (c - '0'), 100000);
                }
                // The item takes three bytes and the test keeps one more free. Column 300 is
                // stored as 44, then 1, since 300 = 1 * 256 + 44.
                if (value < 1 || value > 65534 || Budget() <= 3) return false;
                Put(keyword == TagKeyword::Column ? kLineColumn : kLineTabStop);
                Put(static_cast<uint8_t>(value & 0xFF));
                Put(static_cast<uint8_t>(value >> 8));
                return true;
            }
        }
        return false;
    }

    bool ResolveWord(const std::string& name) {
        int value = ColorValue(name);
        if (value >= 0) {
            if (Budget() <= 4) return false;
            Put(kLineColor);
            for (uint8_t channel : kTextColors[value]) Put(channel);
            return true;
        }
        TagKind kind = TagKind::None;
        for (const WordRow& row : kTagWords)
            if (SameWord(name, row.name)) kind = row.kind;
        switch (kind) {
            case TagKind::Div:
                Line().divider = true;
                return true;
            case TagKind::Bold:
            case TagKind::Italic:
            case TagKind::BoldItalic:
                if (Budget() <= 0) return false;
                Put(kind == TagKind::Bold     ? kLineBold
                    : kind == TagKind::Italic ? kLineItalic
                                              : kLineBoldItalic);
                return true;
            case TagKind::None:
                break;
        }
        return false;
    }

    CProcessLineRing& m_ring;
    const unsigned char* m_text;
    size_t m_i = 0;
    int m_pos = 0;
};

// A second call keeps the existing lines. calloc runs no constructors, hence the check on the
// type; each line is cleared when it is started.
bool CProcessLineRing::Allocate() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_lines) return true;
    static_assert(std::is_trivially_copyable_v<ProcessLine> && std::is_trivially_destructible_v<ProcessLine>);
    m_lines.reset(static_cast<ProcessLine*>(std::calloc(kLines, sizeof(ProcessLine))));
    return m_lines != nullptr;
}

void CProcessLineRing::FreeLines::operator()(ProcessLine* lines) const {
    std::free(lines);
}

bool CProcessLineRing::IsAllocated() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines != nullptr;
}

bool CProcessLineRing::Append(const char* text) {
    if (text == nullptr || text[0] == 0) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_lines) return false;
    Compiler(*this, text).Run();
    return true;
}

int32_t CProcessLineRing::Count() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

void CProcessLineRing::Copy(int32_t visible, int32_t scrollOffset, View& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    out.lines.clear();
    out.count = m_count;
    out.firstNumber = 0;
    if (!m_lines || m_current < 0 || m_count <= 0 || visible <= 0) return;
    int32_t n = std::min(m_count, visible);
    // Scrolling ends with the oldest kept line on top. With 2500 lines started and 20 visible the
    // limit is 1980, and the first number becomes 2500 - 20 - 1980 + 1 = 501.
    int32_t maxOffset = std::max(0, std::min(m_count, kLines) - visible);
    int32_t offset = std::clamp(scrollOffset, 0, maxOffset);
    out.firstNumber = m_count - n - offset + 1;
    out.lines.reserve(n);
    for (int32_t k = 0; k < n; ++k) {
        int32_t number = out.firstNumber + k;
        out.lines.push_back(m_lines[(number - 1) % kLines]);
    }
}

bool CProcessLineRing::CopyLine(int32_t number, ProcessLine& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_lines || number < 1 || number > m_count || number <= m_count - kLines) return false;
    out = m_lines[(number - 1) % kLines];
    return true;
}

}  // namespace Corv
