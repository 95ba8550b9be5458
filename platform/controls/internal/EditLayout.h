// The lines of an edit box's text and the x position of every character, for one font and one
// wrap width. Built again whenever the text, the font or the width changes; asking it is cheap.
// Internal to the controls.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace Corv::Platform {

class CEditLayout {
public:
    struct Line {
        size_t start;  // first character
        size_t end;    // one past the last character drawn (before the line break)
        size_t next;   // start of the next line (after the line break)
    };

    // multiline false: one line whatever the text holds. wrapWidth <= 0: no wrapping. Line
    // breaks are "\r\n", "\n" and "\r"; wrapping breaks after blanks, or inside a word that is
    // wider than the line.
    void Build(HDC dc, std::wstring_view text, bool multiline, int wrapWidth);

    const std::vector<Line>& Lines() const { return m_lines; }
    size_t LineCount() const { return m_lines.size(); }
    // The line of a character index (an index where a wrapped line starts belongs to that line).
    size_t LineOf(size_t index) const;
    // x of a character index from the start of its line.
    int X(size_t index) const;
    int LineWidth(size_t line) const;
    int MaxWidth() const { return m_maxWidth; }
    // The character boundary of the line nearest to x (x from the start of the line).
    size_t IndexAtX(size_t line, int x) const;

private:
    void WrapParagraph(std::wstring_view text, size_t start, size_t end, size_t next, int wrapWidth);
    std::vector<Line> m_lines;
    std::vector<int> m_x;  // m_x[i]: x of index i from the start of the text (line breaks take no room)
    int m_maxWidth = 0;
};

}  // namespace Corv::Platform
