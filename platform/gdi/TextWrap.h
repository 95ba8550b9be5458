// Line breaking of DrawText: explicit line ends, and word wrapping at a width. Internal.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/gdi/TextLayout.h"

namespace Corv::Platform {

struct CTextLine {
    size_t begin = 0;  // characters [begin, end) of the text are drawn on the line
    size_t end = 0;
    int width = 0;
};

// Splits `text` (laid out in `run`) into lines. Unless `singleLine`, CR, LF and CR LF end lines (a
// line end at the very end of the text adds no empty line; an empty text is one empty line). With
// `wordBreak`, a line also ends before a word that would pass `maxWidth`; the blanks at such a
// break belong to no line, and a word wider than `maxWidth` stands alone on its line, unbroken.
std::vector<CTextLine> BreakLines(std::wstring_view text, const CTextRun& run, int maxWidth, bool wordBreak,
                                  bool singleLine);

}  // namespace Corv::Platform
