/*
 * Splits text into lines as index ranges with widths, without copying or measuring anew.
 * BreakLines cuts at explicit line ends and, when wrapping, passes each piece to WrapParagraph,
 * which adds one or more lines. Text and run must match character for character.
 */
#include "platform/gdi/TextWrap.h"

namespace Corv::Platform {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}
bool IsLineEnd(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// An empty paragraph still adds one empty line, which keeps blank lines in the text visible.
void WrapParagraph(std::wstring_view text, const CTextRun& run, size_t begin, size_t end, int maxWidth,
                   std::vector<CTextLine>* lines) {
    size_t lineStart = begin;
    for (;;) {
        size_t lineEnd = lineStart;
        bool haveWord = false;
        size_t pos = lineStart;
        while (pos < end) {
            size_t wordEnd = pos;
            while (wordEnd < end && IsBlank(text[wordEnd])) ++wordEnd;
            while (wordEnd < end && !IsBlank(text[wordEnd])) ++wordEnd;
            // The first word is taken whatever its width, so every pass moves forward and the loop
            // ends. At 10 pixels per character and a maximum of 50, "ab cd ef" breaks after "ab
            // cd": exactly 50 fits, 80 does not, and the next line starts at index 6.
            if (haveWord && run.Width(lineStart, wordEnd) > maxWidth) break;
            haveWord = true;
            lineEnd = pos = wordEnd;
        }
        lines->push_back({lineStart, lineEnd, run.Width(lineStart, lineEnd)});
        size_t next = lineEnd;
        while (next < end && IsBlank(text[next])) ++next;
        if (next >= end) return;
        lineStart = next;
    }
}

}  // namespace

std::vector<CTextLine> BreakLines(std::wstring_view text, const CTextRun& run, int maxWidth, bool wordBreak,
                                  bool singleLine) {
    std::vector<CTextLine> lines;
    const size_t n = text.size();
    // Line ends get no special treatment here and remain part of the one line.
    if (singleLine) {
        lines.push_back({0, n, run.Width(0, n)});
        return lines;
    }
    size_t start = 0;
    for (;;) {
        size_t stop = start;
        while (stop < n && !IsLineEnd(text[stop])) ++stop;
        if (wordBreak) {
            WrapParagraph(text, run, start, stop, maxWidth, &lines);
        } else {
            lines.push_back({start, stop, run.Width(start, stop)});
        }
        if (stop == n) break;
        stop += (text[stop] == L'\r' && stop + 1 < n && text[stop + 1] == L'\n') ? 2 : 1;
        // Stops before a final line end can open another line: "a\n" gives one line, while
        // "a\n\nb" gives three.
        if (stop == n) break;
        start = stop;
    }
    return lines;
}

}  // namespace Corv::Platform
