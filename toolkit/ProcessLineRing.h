// CProcessLineRing: the last 2000 lines of the process window's text, compiled from a brace-tag
// markup of its own into compact item streams.
//
// Markup: "{r}" "{green}" "{Blue}" ... set the text colour, "{bold}" "{italic}" "{bi}" the font,
// "{/}" and "{}" restore the colour or font before the last such tag, "{lbg=blue}" colours the
// whole line's background, "{div}" draws a divider across the line, "{x=120}" moves to pixel column
// 120 and "{tp=3}" to tab stop 3; "{{" is a "{". A line holds at most 300 bytes of items; the rest
// of a longer line is dropped up to the next line break. A lone carriage return starts the line
// over. Bytes below 32 other than tab, line feed and carriage return are stored as "?", so a stream
// holds no item codes the compiler did not write; a UTF-8 character is stored whole or not at all.
//
// Threads: Append runs on the writer's thread, Copy on the window thread; both take the ring's lock,
// which is held for a whole text, so a reader never sees half a text.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/RgbColor.h"

namespace Corv {

enum ProcessLineItemCode : uint8_t {
    kLineEnd = 0,
    kLineColor = 1,    // then red, green, blue
    kLineColumn = 3,   // then a 16-bit little-endian pixel column 1..65534
    kLineTabStop = 4,  // then a 16-bit little-endian tab stop: N x 4 average character widths
    kLineBold = 6,
    kLineItalic = 7,
    kLineBoldItalic = 8,
    kLineTab = 10,
    kLineRestore = 11,
};

struct ProcessLine {
    static constexpr int kBudget = 300;

    int32_t length = 0;  // where the next text of this line continues, 0..kBudget
    bool divider = false;
    RgbColor background;  // no value (-1, -1, -1) unless an "lbg" tag set it
    uint8_t items[kBudget + 1] = {};

    void Clear();
};

// The text and line-background colours a colour name selects (compared without regard to case);
// false for any other name.
bool ProcessTextColor(const char* name, RgbColor* text, RgbColor* lineBackground);

class CProcessLineRing {
public:
    static constexpr int kLines = 2000;

    // Allocates the lines. False when memory ran out; the ring then stores nothing.
    bool Allocate();
    bool IsAllocated() const;

    // Compiles a text into the ring. False without lines, or for a null or empty text.
    bool Append(const char* text);

    // Every line ever started (not limited to kLines); 0 before the first text.
    int32_t Count() const;

    // The lines a view shows: at most `visible` lines ending `scrollOffset` lines before the newest.
    struct View {
        int32_t count = 0;        // Count() at the time of the copy
        int32_t firstNumber = 0;  // the line number of lines[0] (1 for the first line ever)
        std::vector<ProcessLine> lines;
    };
    void Copy(int32_t visible, int32_t scrollOffset, View& out) const;
    // One line by its line number (1-based); false when it is not in the ring.
    bool CopyLine(int32_t number, ProcessLine& out) const;

private:
    class Compiler;
    struct FreeLines {
        void operator()(ProcessLine* lines) const;
    };

    mutable std::mutex m_lock;
    // Zeroed memory the system hands out as it is first written: a line is cleared when it starts,
    // and only started lines are ever read.
    std::unique_ptr<ProcessLine[], FreeLines> m_lines;
    int32_t m_current = -1;  // ring index of the newest line; -1 before the first text
    int32_t m_count = 0;
    bool m_newLinePending = false;  // the next character starts a new line
};

}  // namespace Corv
