// CParseText: splits text with brace-tag markup ("{Arial,20}Title{}", "{red}warning{}", "{14}small")
// into runs and lays the runs out into lines, measuring each line with the fonts its tags select,
// so that lines can be centred or right-justified by the window's text output.
//
// Runs and lines share one record array owned by the caller: Parse writes run records from record 0
// on, LayoutLines then overwrites them from record 0 with line records (it always reads ahead of
// what it writes). Runs on the thread that writes the text.
//
// The parser has its own reading of tags ("{255,0,0}" is a size, "{fg=red}", "{/}" and "{bold}"
// are nothing). A window whose drawing reads tags otherwise can say how it reads each one
// (IMarkupWindow::ReadTagAsDrawn); the parser then takes that reading, so that text placed by this
// measure lands where it is drawn. Quotes, "{{" and unclosed braces keep the parser's own reading.
#pragma once

#include <cstdint>

#include "core/MarkupWindow.h"
#include "core/MemClass.h"
#include "core/RgbColor.h"
#include "platform/base/Types.h"

namespace Corv {

class CParseText {
public:
    enum Kind : int32_t {
        kText = 0,  // a run of plain text
        kColourTag = 1,
        kFontTag = 3,
        kClose = 4,  // "{}" or "{\}"
        kLineEnd = 5,
        kOtherTag = 6,  // neither a font nor a colour
        kEnd = 7,
        kNoOpenTag = 8,  // layout: a close that found no open tag
        // Only from tags read as the window's drawing reads them:
        kNoChange = 9,   // a tag that opens nothing a close would undo
        kStyleTag = 10,  // bold or italic: the variant of the font in use when the layout reaches it
    };

    struct TextData {
        int32_t kind = kText;
        int32_t offset = 0;  // run: its first character; line end: the next line's first character
        int32_t length = 0;  // run: its characters
        bool isBreak = false;
        int32_t lineStart = 0;
        int32_t lineLength = 0;
        int32_t lineWidth = 0;
        int32_t lineHeight = 0;
        HFONT font = nullptr;          // font tag
        HFONT previousFont = nullptr;  // font tag: the font current when the layout applied it
        RgbColor colour;               // colour tag
        bool bold = false;             // style tag: bold, else italic
    };

    struct ParseResult {
        CMemClass<TextData>* records = nullptr;
        int32_t recordCount = 0;  // the layout replaces it by the number of lines
        int32_t lineRecords = 0;
        int32_t textLines = 0;  // 1 + line ends
        int32_t widest = 0;
        int32_t totalHeight = 0;
    };

    CParseText(CMemClass<TextData>& records, IMarkupWindow* window) : m_records(records), m_window(window) {}

    ParseResult Parse(const char* text);
    // Measures the lines of a parsed text and writes the line records. An array with no records raises
    // the memory array's range error.
    void LayoutLines(const char* text, ParseResult& result);

private:
    void Append(const TextData& record);
    void AppendRun(const char* textStart, const char* spanStart, const char* current);
    TextData ResolveTag(const char* tag);
    // Reads the tag from the brace at `current` to the closing brace at `end` as the window's drawing
    // reads it: appends its record and moves `spanStart` and `current` on. False when the window
    // leaves tags to the parser.
    bool AppendTagAsDrawn(const char* end, const char*& spanStart, const char*& current);

    CMemClass<TextData>& m_records;
    IMarkupWindow* m_window;
    int32_t m_count = 0;
};

}  // namespace Corv
