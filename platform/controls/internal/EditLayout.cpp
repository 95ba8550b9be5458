/*
 * Measures the text once into a table of running x positions, one entry per character boundary,
 * then cuts it into lines that hold only indices into that text. X, LineWidth and IndexAtX answer
 * later by subtracting or searching in the table, so they need no DC. The lines stay sorted by
 * start, and each `next` is the start of the line after it, which the binary search in LineOf
 * depends on.
 */
#include "platform/controls/internal/EditLayout.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/TextOut.h"

namespace Corv::Platform {

void CEditLayout::Build(HDC dc, std::wstring_view text, bool multiline, int wrapWidth) {
    m_lines.clear();
    m_maxWidth = 0;
    size_t n = std::min<size_t>(text.size(), INT_MAX - 1);
    // Entry 0 stays 0 and the measurement fills entries 1 to n, so m_x[i] is the width of the
    // first i characters.
    m_x.assign(n + 1, 0);
    if (n > 0) {
        // Control characters (the line breaks) take no room, so one pass measures every line.
        SIZE size{};
        GetTextExtentExPointW(dc, text.data(), static_cast<int>(n), 0, nullptr, m_x.data() + 1, &size);
    }
    if (!multiline) {
        m_lines.push_back(Line{0, n, n});
        m_maxWidth = m_x[n];
        return;
    }
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < n && text[end] != L'\r' && text[end] != L'\n') ++end;
        size_t next = end;
        // In "a\r\nb" the first line ends at 1 and the next starts at 3; a lone "\r" or "\n" skips
        // one character.
        if (end < n) next += (text[end] == L'\r' && end + 1 < n && text[end + 1] == L'\n') ? 2 : 1;
        WrapParagraph(text, start, end, next, wrapWidth);
        // Tested after the line is added, so empty text and text ending in a break both get an
        // empty last line for the caret.
        if (end >= n) break;
        start = next;
    }
    for (size_t i = 0; i < m_lines.size(); ++i) m_maxWidth = std::max(m_maxWidth, LineWidth(i));
}

void CEditLayout::WrapParagraph(std::wstring_view text, size_t start, size_t end, size_t next,
                                int wrapWidth) {
    if (wrapWidth <= 0 || m_x[end] - m_x[start] <= wrapWidth) {
        m_lines.push_back(Line{start, end, next});
        return;
    }
    size_t lineStart = start;
    while (lineStart < end) {
        if (m_x[end] - m_x[lineStart] <= wrapWidth) {
            m_lines.push_back(Line{lineStart, end, next});
            return;
        }
        // The last boundary that still fits, at least one character on the line.
        auto first = m_x.begin() + static_cast<long>(lineStart) + 1,
             last = m_x.begin() + static_cast<long>(end) + 1;
        // With 10-pixel characters and a width of 35, the search stops at 40 (index 4), so fit is
        // 3.
        size_t fit =
            static_cast<size_t>(std::upper_bound(first, last, m_x[lineStart] + wrapWidth) - m_x.begin()) - 1;
        // Without this minimum, a first character wider than the line would leave lineStart where
        // it is and the loop would never end.
        fit = std::max(fit, lineStart + 1);
        size_t cut = fit;
        while (cut > lineStart && text[cut - 1] != L' ') --cut;
        if (cut == lineStart) cut = fit;               // one word wider than the line: break inside it
        while (cut < end && text[cut] == L' ') ++cut;  // blanks hang at the end of the line
        m_lines.push_back(Line{lineStart, cut, cut});
        lineStart = cut;
    }
    // The paragraph ended right at a wrap point: its break belongs to the last line.
    m_lines.back().next = next;
    m_lines.back().end = std::min(m_lines.back().end, end);
}

size_t CEditLayout::LineOf(size_t index) const {
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                               [](size_t i, const Line& line) { return i < line.start; });
    return it == m_lines.begin() ? 0 : static_cast<size_t>(it - m_lines.begin()) - 1;
}

int CEditLayout::X(size_t index) const {
    if (m_lines.empty()) return 0;
    index = std::min(index, m_x.size() - 1);
    const Line& line = m_lines[LineOf(index)];
    return m_x[index] - m_x[line.start];
}

int CEditLayout::LineWidth(size_t line) const {
    if (line >= m_lines.size()) return 0;
    return m_x[m_lines[line].end] - m_x[m_lines[line].start];
}

size_t CEditLayout::IndexAtX(size_t line, int x) const {
    if (m_lines.empty()) return 0;
    const Line& l = m_lines[std::min(line, m_lines.size() - 1)];
    int target = m_x[l.start] + std::max(x, 0);
    auto first = m_x.begin() + static_cast<long>(l.start), last = m_x.begin() + static_cast<long>(l.end) + 1;
    auto it = std::lower_bound(first, last, target);
    if (it == last) return l.end;
    size_t index = static_cast<size_t>(it - m_x.begin());
    // With boundaries at 0, 10 and 20, x 14 steps back to 10; x 15 is a tie and stays at 20.
    if (index > l.start && target - m_x[index - 1] < m_x[index] - target) --index;
    return index;
}

}  // namespace Corv::Platform
