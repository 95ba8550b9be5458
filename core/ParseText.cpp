/*
 * Splits marked-up text into records and then turns these into measured lines. Parse comes first:
 * it fills m_records with text runs, tags and line ends, closed by a kEnd record, and its result
 * points at that member array, so the next Parse overwrites it. LayoutLines replays the font and
 * style tags on the window to measure each line and writes its line records over the front of the
 * same array, so it can run once per Parse. Without a window the lines are still found, but their
 * widths and heights stay 0.
 */
#include "core/ParseText.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TextHelpers.h"
#include "core/TextString.h"
#include "core/internal/CharClass.h"

namespace Corv {

namespace {

constexpr int kGrowth = 20;
// Tags nested deeper still take effect, but they have no entry that a closing brace could undo.
constexpr int kMaxOpenTags = 200;

// Where a tag's closing brace is, before the end of the line or the text; null when there is none.
const char* FindTagEnd(const char* p) {
    for (; *p && *p != '\n'; ++p) {
        if (*p == '}') return p;
    }
    return nullptr;
}

}  // namespace

void CParseText::Append(const TextData& record) {
    const int n = m_count;
    int capacity = m_records.capacity;
    // Room is added at multiples of kGrowth: with capacity 20, the append at n = 20 grows it to
    // 40. The last condition skips this while kGrowth elements are still free, as when Parse
    // reuses a larger array.
    if (((n > 0 && n % kGrowth == 0) || capacity < kGrowth || capacity < n) && capacity - n < kGrowth) {
        // After a failed growth the capacity is 0 and the count is ahead of it: n = 21 asks for
        // (21 + 19) / 20 * 20 + 20 = 60.
        const int grown = capacity < n ? (n + kGrowth - 1) / kGrowth * kGrowth + kGrowth : capacity + kGrowth;
        m_records.Reallocate(grown);  // a failure leaves the array empty; later appends try again
    }
    // Records appended while the array cannot hold them are lost; the count still advances.
    if (m_records.elements && n < m_records.capacity) m_records.elements[n] = record;
    ++m_count;
}

void CParseText::AppendRun(const char* textStart, const char* spanStart, const char* current) {
    // Adjacent tags leave nothing between them, and no empty run is stored.
    if (current <= spanStart) return;
    TextData run;
    run.kind = kText;
    // Kept as an offset, so LayoutLines must be given the same text that Parse read.
    run.offset = static_cast<int32_t>(spanStart - textStart);
    run.length = static_cast<int32_t>(current - spanStart);
    Append(run);
}

CParseText::TextData CParseText::ResolveTag(const char* tag) {
    TextData record;
    // An unrecognised tag keeps this kind. LayoutLines still counts it as open, so its closing
    // brace does not undo an outer font.
    record.kind = kOtherTag;
    // A tag that starts with a digit is tried only as a font, so "10,20,30" does not reach the
    // colour look-up below.
    if (Internal::IsAsciiDigit(static_cast<unsigned char>(tag[0]))) {
        if (std::atol(tag) != 0 && m_window) {
            record.font = m_window->GetFont(tag);
            if (record.font) record.kind = kFontTag;
        }
        return record;
    }
    if (m_window) {
        record.font = m_window->FindRegisteredFont(tag);
        if (record.font) {
            record.kind = kFontTag;
            return record;
        }
    }
    RgbColor colour;
    const bool known = m_window ? m_window->GetColor(tag, &colour) : LookUpColourName(tag, &colour);
    if (known) {
        record.kind = kColourTag;
        record.colour = colour;
        return record;
    }
    // A face and a size ("Arial,30") that name no registered font and no colour: the font the window
    // makes for that description, so the line is measured in the font it is drawn with.
    if (m_window && std::strchr(tag, ',')) {
        record.font = m_window->GetFont(tag);
        if (record.font) record.kind = kFontTag;
    }
    return record;
}

bool CParseText::AppendTagAsDrawn(const char* end, const char*& spanStart, const char*& current) {
    const char* inside = current + 1;
    TagAsDrawn drawn;
    // On false both pointers are unchanged, and Parse goes on to read the tag by its own rules.
    if (m_window == nullptr || !m_window->ReadTagAsDrawn(inside, static_cast<size_t>(end - inside), &drawn))
        return false;
    TextData record;
    switch (drawn.kind) {
        case TagAsDrawn::kClose:
            record.kind = kClose;
            break;
        case TagAsDrawn::kColour:
            record.kind = kColourTag;
            record.colour = drawn.colour;
            break;
        case TagAsDrawn::kNoMeasure:
            record.kind = kOtherTag;
            break;
        case TagAsDrawn::kFont:
            // LayoutLines does not count kNoChange as an open tag, so a later closing brace acts
            // on the tag opened before this one.
            record.kind = drawn.font ? kFontTag : kNoChange;
            record.font = drawn.font;
            break;
        case TagAsDrawn::kBold:
        case TagAsDrawn::kItalic:
            record.kind = kStyleTag;
            record.bold = drawn.kind == TagAsDrawn::kBold;
            break;
        case TagAsDrawn::kEndsMarkup: {
            // The rest of the line, from the brace on, is text.
            const char* lineEnd = std::strchr(inside, '\n');
            // Parse has already stored the text before the brace. The span restarts on the brace
            // itself, so the next AppendRun takes it in as text.
            spanStart = current;
            current = lineEnd ? lineEnd : inside + std::strlen(inside);
            return true;
        }
        case TagAsDrawn::kNothing:
            record.kind = kNoChange;
            break;
    }
    Append(record);
    spanStart = current = end + 1;
    return true;
}

CParseText::ParseResult CParseText::Parse(const char* text) {
    ParseResult result;
    result.records = &m_records;
    // Only the count restarts; the array keeps its memory and the old records are overwritten.
    m_count = 0;
    int lines = 1;
    if (!text) text = "";
    const char* spanStart = text;
    const char* current = text;
    while (*current) {
        const char c = *current;
        if (c == '"' || c == '\'') {
            // A quote and the character after it are plain text; a quote at the very end ends the text.
            if (!current[1]) {
                ++current;
                break;
            }
            // A brace behind a quote therefore opens no tag and a newline behind one ends no line;
            // both characters stay in the run.
            current += 2;
            continue;
        }
        if (c == '\n') {
            ++lines;
            AppendRun(text, spanStart, current);
            TextData lineEnd;
            lineEnd.kind = kLineEnd;
            // Points behind the newline, where the next line starts.
            lineEnd.offset = static_cast<int32_t>(current + 1 - text);
            Append(lineEnd);
            spanStart = current = current + 1;
            continue;
        }
        if (c != '{') {
            ++current;
            continue;
        }
        // The run is stored before the tag's record because LayoutLines measures text with the
        // font set by the records before it.
        AppendRun(text, spanStart, current);
        const char* end = FindTagEnd(current + 1);
        if (end && AppendTagAsDrawn(end, spanStart, current)) continue;
        const char* inside = SkipBlanks(current + 1);
        if (*inside == '}' || (inside[0] == '\\' && inside[1] == '}')) {
            TextData close;
            close.kind = kClose;
            Append(close);
            spanStart = current = inside + (*inside == '}' ? 1 : 2);
            continue;
        }
        end = FindTagEnd(inside);
        if (!end) {
            // An unterminated brace swallows the rest of its line.
            const char* lineEnd = std::strchr(inside, '\n');
            spanStart = current = lineEnd ? lineEnd : inside + std::strlen(inside);
            continue;
        }
        CTextString tag;
        tag.AppendN(inside, static_cast<int>(end - inside));
        tag.Trim();
        Append(ResolveTag(tag.GetText()));
        spanStart = current = end + 1;
    }
    AppendRun(text, spanStart, current);
    TextData endRecord;
    endRecord.kind = kEnd;
    Append(endRecord);
    // Counts every record including kEnd; LayoutLines replaces it with the number of text lines.
    result.recordCount = m_count;
    result.textLines = lines;
    return result;
}

void CParseText::LayoutLines(const char* text, ParseResult& result) {
    if (!result.records) {
        result.recordCount = 0;
        result.textLines = 0;
        return;
    }
    CMemClass<TextData>& records = *result.records;
    if (!text) text = "";
    const int64_t textLength = static_cast<int64_t>(std::strlen(text));

    std::string lineBuffer;
    bool unmeasured = false;
    bool lineHasText = false;
    int32_t lineWidth = 0, lineHeight = 0, lineStart = 0, lineEnd = 0, lastHeight = 0;
    int32_t totalHeight = 0, widest = 0, lineBreaks = 0, lineRecords = 0;
    TextData openTags[kMaxOpenTags];
    int openCount = 0;
    const HFONT remembered = m_window ? m_window->GetCurrentFont() : nullptr;
    // Armed with no font at first. The kEnd record always passes the selection below, so the
    // remembered font is always reselected at the end.
    bool selectionArmed = true;
    HFONT pendingFont = nullptr;
    bool bold = false, italic = false;  // styles a style tag switched on in this line

    const auto writeLine = [&](const TextData& line) {
        // Line records are written behind the record being read, never over one still to be read.
        records[lineRecords] = line;
        ++lineRecords;
    };

    // Only kEnd ends the loop; if none is met, the checked index throws once it leaves the array.
    for (int64_t index = 0;; ++index) {
        const TextData record = records[index];  // a copy: a line record may be written at this index
        bool lineChanges = false;
        bool lineCloses = false;
        TextData* pushed = nullptr;

        if (record.kind == kClose) {
            TextData popped;
            popped.kind = kNoOpenTag;
            // A closing brace with no open tag keeps kNoOpenTag and changes nothing.
            if (openCount > 0) popped = openTags[--openCount];
            if (popped.kind == kStyleTag) (popped.bold ? bold : italic) = false;
            if (popped.kind == kFontTag || popped.kind == kStyleTag) {
                selectionArmed = true;
                pendingFont = popped.previousFont;
                lineChanges = true;
            }
        } else if (record.kind != kText && record.kind != kNoChange && openCount < kMaxOpenTags) {
            // Line ends are pushed here too, but their case below empties the stack again.
            pushed = &openTags[openCount++];
            *pushed = record;
        }

        switch (record.kind) {
            case kText:
                // The sum is taken in 64 bits so that it cannot overflow; a run that does not fit
                // the text is skipped.
                if (record.offset >= 0 && record.length >= 0 &&
                    int64_t{record.offset} + record.length <= textLength) {
                    // Runs gather until the font changes or the line closes, so text split only by
                    // a colour tag is measured in one call.
                    lineBuffer.append(text + record.offset, static_cast<size_t>(record.length));
                    lineEnd = record.offset + record.length;
                    unmeasured = true;
                }
                break;
            case kFontTag:
            case kStyleTag: {
                const HFONT previous = m_window ? m_window->GetCurrentFont() : nullptr;
                records[index].previousFont = previous;
                if (pushed) pushed->previousFont = previous;  // a 201st open tag is not remembered
                HFONT font = record.font;
                if (record.kind == kStyleTag) {
                    // The drawing switches a style on only when the font has that variant.
                    font = m_window ? m_window->StyleFont(record.bold, record.bold ? italic : bold) : nullptr;
                    // Nothing changes without the variant, yet the tag stays open and its closing
                    // brace reselects the font noted above.
                    if (!font) break;
                    (record.bold ? bold : italic) = true;
                }
                selectionArmed = true;
                pendingFont = font;
                lineChanges = true;
                break;
            }
            case kLineEnd:
            case kEnd:
                lineCloses = true;
                bold = italic = false;
                // Unwinding goes from the innermost tag outwards, so the font kept last is the one
                // from before the line's first font or style tag, and no tag reaches into the next
                // line.
                while (openCount > 0) {
                    const TextData& popped = openTags[--openCount];
                    if (popped.kind == kFontTag || popped.kind == kStyleTag) {
                        selectionArmed = true;
                        pendingFont = popped.previousFont;
                    }
                }
                break;
            default:
                break;
        }

        if (record.kind == kText) continue;

        // Measuring has to come before the selection at the end of the loop, because the gathered
        // text belongs to the font that is still selected.
        if ((lineChanges || lineCloses) && unmeasured) {
            if (!lineBuffer.empty() && m_window) {
                const SIZE extent = m_window->GetTextExtent(lineBuffer.c_str());
                // Widths add up and the tallest part sets the height: parts of 40 x 16 and 25 x 20
                // make a line of 65 x 20.
                lineWidth += extent.cx;
                if (extent.cy > lineHeight) lineHeight = extent.cy;
            }
            lineBuffer.clear();
            unmeasured = false;
            lineHasText = true;
        }
        if (lineCloses && lineHasText) {
            TextData line;
            line.isBreak = false;
            line.lineStart = lineStart;
            // Covers the tags between the runs too: "ab{red}cd" has length 9.
            line.lineLength = lineEnd - lineStart;
            line.lineWidth = lineWidth;
            line.lineHeight = lineHeight;
            writeLine(line);
            if (lineWidth > widest) widest = lineWidth;
            lineStart = record.offset;
            lastHeight = lineHeight;
            lineWidth = lineHeight = 0;
            openCount = 0;
            lineHasText = false;
        }
        if (record.kind == kLineEnd) {
            lineStart = record.offset;
            totalHeight += lastHeight;
            ++lineBreaks;
            TextData lineBreak;
            lineBreak.isBreak = true;
            lineBreak.lineStart = record.offset;
            lineBreak.lineLength = 1;
            lineBreak.lineWidth = 0;
            lineBreak.lineHeight = lastHeight;
            writeLine(lineBreak);
        }
        if (selectionArmed) {
            if (m_window) m_window->SelectFont(pendingFont);
            selectionArmed = false;
            pendingFont = nullptr;
        }
        if (record.kind == kEnd) break;
    }

    if (m_window) m_window->SelectFont(remembered);
    // A newline at the very end opens no further line: "a\n" counts one break and one line, and
    // "a" no break and one line, both with the height of one line.
    const bool endsWithLineEnd = textLength > 0 && text[textLength - 1] == '\n';
    result.recordCount = lineBreaks + (endsWithLineEnd ? 0 : 1);
    result.lineRecords = lineRecords;
    result.widest = widest;
    result.totalHeight = totalHeight + (endsWithLineEnd ? 0 : lastHeight);
}

}  // namespace Corv
