/*
 * A growable string that keeps short text in an inline buffer and longer text in a heap block;
 * text points at the one in use, and heapBlock is null while the string is inline. Plain appends
 * run through AppendBytes and GrowFor, while AssignN, AppendN and ReplaceAll get their room from
 * Reserve. A failed allocation goes to BecomeAllocationError, whose flag makes later assignments
 * and appends of plain text return without effect. Trimming, stripping and case changes never
 * lengthen the text and work in the present buffer. The token and split functions return copies
 * and leave the string unchanged.
 */
#include "core/TextString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/TextSearch.h"
#include "core/internal/CharClass.h"
#include "core/internal/TextAlloc.h"
#include "platform/base/Text.h"

namespace Corv {

namespace Internal {
// The default is plain realloc. Blocks are released with std::free, so a replacement has to return
// memory that free accepts.
TextReallocFn g_textRealloc = [](void* block, size_t bytes) { return std::realloc(block, bytes); };
}  // namespace Internal

using Internal::IsBlank;
using Internal::IsSpaceClass;

namespace {

// Copies [begin, end) trimmed as Trim does: leading space class, trailing blanks.
std::string TrimmedPart(const char* begin, const char* end) {
    while (begin < end && IsSpaceClass(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && IsBlank(static_cast<unsigned char>(end[-1]))) --end;
    return std::string(begin, end);
}

// A format accepted by SetNumberFormat: literal text (with "%%") around exactly one conversion of a
// double: flags, width and precision as digits only, an optional 'l', then one of aAeEfFgG.
bool IsSingleDoubleFormat(const char* format) {
    // The format is later given to snprintf with one double as its only argument, so whatever
    // would read something else must be refused. "%.2f mm" passes, "%d" and "%*f" fail on their
    // last test, and "100%%" fails for having no conversion.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (Internal::IsAsciiDigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '.') {
            ++p;
            while (Internal::IsAsciiDigit(static_cast<unsigned char>(*p))) ++p;
        }
        if (*p == 'l') ++p;
        // The test for the end comes first because strchr also finds the terminating zero, and a
        // format ending in '%' would otherwise count as a conversion.
        if (!*p || !std::strchr("aAeEfFgG", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

CTextString::CTextString() {
    // Construct reaches Free through Init, and Free would release whatever this pointer held, so
    // it must be null first.
    heapBlock = nullptr;
    heapCapacity = 0;
    Construct();
}

void CTextString::Construct() {
    // The capacity has to be set before Init, which writes a terminator at that index of the
    // inline buffer.
    inlineCapacity = kInlineCapacity;
    growStep = kGrowStep;
    allocationFailed = false;
    Init();
}

CTextString::CTextString(const char* source) : CTextString() {
    *this += source;
}

CTextString::CTextString(const CTextString& source) : CTextString() {
    CopyConstruct(source);
}

// On a string just constructed (empty and inline).
void CTextString::CopyConstruct(const CTextString& source) {
    std::memcpy(numberFormat, source.numberFormat, sizeof numberFormat);
    defaultFormat = source.defaultFormat;
    allocationFailed = source.allocationFailed;
    std::memcpy(inlineBuffer, source.inlineBuffer, sizeof inlineBuffer);
    length = source.length;
    // The text pointer itself is not copied: it already points at this object's own inline buffer
    // and changes only when a heap block is needed.
    if (source.heapBlock) {
        auto* block = static_cast<char*>(Internal::TextRealloc(nullptr, source.heapCapacity));
        if (!block) {
            BecomeAllocationError();
            return;
        }
        std::memcpy(block, source.heapBlock, source.heapCapacity);
        heapBlock = text = block;
        heapCapacity = source.heapCapacity;
    }
}

CTextString::CTextString(CTextString&& source) noexcept : CTextString() {
    CopyConstructMove(source);
}

CTextString& CTextString::operator=(const CTextString& source) {
    if (this != &source) {
        // The copy is complete before the old content is released. MoveAssign clears the failure
        // flag, so it is taken over from the copy afterwards.
        CTextString copy(source);
        MoveAssign(copy);
        allocationFailed = copy.allocationFailed;
    }
    return *this;
}

CTextString& CTextString::operator=(CTextString&& source) noexcept {
    MoveAssign(source);
    return *this;
}

CTextString::~CTextString() {
    Free();
}

void CTextString::Init() {
    Free();
    length = 0;
    inlineBuffer[0] = 0;
    inlineBuffer[inlineCapacity] = 0;
    text = inlineBuffer;
    std::strcpy(numberFormat, "%g");
    defaultFormat = true;
}

// Leaves an empty inline string that can be used at once. The number format and the failure flag
// are kept.
void CTextString::Free() {
    if (heapBlock) std::free(heapBlock);
    heapBlock = nullptr;
    heapCapacity = 0;
    text = inlineBuffer;
    inlineBuffer[0] = 0;
    length = 0;
}

void CTextString::MoveAssign(CTextString& source) {
    if (&source == this) return;
    Free();
    CopyConstructMove(source);
}

// On an empty, inline string (just constructed or freed).
void CTextString::CopyConstructMove(CTextString& source) {
    // A heap block simply changes owner, and the source's pointer is cleared below so that only
    // one string frees it. Inline text lives inside the object and has to be copied.
    if (source.heapBlock) {
        heapBlock = text = source.heapBlock;
        heapCapacity = source.heapCapacity;
    } else {
        std::memcpy(inlineBuffer, source.inlineBuffer, sizeof inlineBuffer);
    }
    length = source.length;
    std::memcpy(numberFormat, source.numberFormat, sizeof numberFormat);
    defaultFormat = source.defaultFormat;
    allocationFailed = false;
    source.heapBlock = nullptr;
    source.heapCapacity = 0;
    source.text = source.inlineBuffer;
    source.inlineBuffer[0] = 0;
    source.length = 0;
}

void CTextString::BecomeAllocationError() {
    // The old block goes too: the string must not keep describing room it no longer uses.
    if (heapBlock) std::free(heapBlock);
    heapBlock = nullptr;
    heapCapacity = 0;
    text = inlineBuffer;
    // The message goes into the inline buffer because that needs no allocation. The length stays 0
    // although text shows the message.
    std::strcpy(inlineBuffer, kAllocationErrorText);
    length = 0;
    allocationFailed = true;
}

// Returns true in every case, also after a failed allocation, so the callers check
// allocationFailed and Capacity() instead.
bool CTextString::Reserve(int n, bool clear) {
    if (!heapBlock && n < inlineCapacity) return true;
    // Small requests are raised to growStep, larger ones get one byte for the terminator. If
    // growStep were 256, n = 10 would ask for 256 bytes and n = 300 for 301.
    const int64_t want = n < growStep ? growStep : int64_t{n} + 1;
    if (heapCapacity >= want || (heapCapacity == 0 && want < inlineCapacity)) return true;
    const bool wasInline = heapBlock == nullptr;
    auto* block = want > INT32_MAX ? nullptr : static_cast<char*>(Internal::TextRealloc(heapBlock, want));
    if (!block) {
        BecomeAllocationError();
        return true;
    }
    heapBlock = text = block;
    heapCapacity = static_cast<int>(want);
    if (wasInline) {
        // A new block knows nothing of the inline text, so it is carried over, even when clear is
        // set.
        std::memcpy(block, inlineBuffer, std::strlen(inlineBuffer) + 1);
    } else if (clear || length == 0) {
        block[0] = 0;
        length = 0;
    }
    return true;
}

int CTextString::Repair() {
    // Block and capacity must be both set or both clear. A mismatch, a null text or a negative
    // capacity turns the string into an empty inline one.
    if ((heapCapacity != 0 && !heapBlock) || (heapCapacity == 0 && heapBlock) || !text || heapCapacity < 0) {
        heapCapacity = 0;
        heapBlock = nullptr;
        text = inlineBuffer;
        inlineBuffer[0] = 0;
        length = 0;
        return 0;
    }
    // The inline buffer has one byte more than inlineCapacity. The limit keeps the search for the
    // terminator inside the buffer in use.
    const int limit = heapBlock ? heapCapacity : inlineCapacity + 1;
    const void* end = std::memchr(text, 0, limit);
    if (end) {
        length = static_cast<int>(static_cast<const char*>(end) - text);
        return length;
    }
    text[limit - 1] = 0;
    length = limit - 1;
    return 0;
}

// Measures the text anew through Repair instead of returning the stored length, so characters
// written straight into the buffer are counted.
int CTextString::Length() {
    Repair();
    return length;
}

bool CTextString::GrowFor(int needed) {
    // Growth of the central append: inline -> a block of growStep + n, heap -> length + growStep + n.
    const int64_t n = int64_t{needed} - length;
    int64_t newCapacity = 0;
    if (!heapBlock && needed >= inlineCapacity) {
        newCapacity = growStep + n;
    } else if (heapBlock && needed >= heapCapacity) {
        // For a text of 300 bytes in a block of 340, adding 50 needs 350 and asks for 300 +
        // growStep + 50. The >= in the tests accounts for the terminator, which is not part of
        // needed.
        newCapacity = int64_t{length} + growStep + n;
    } else {
        return true;
    }
    const bool wasInline = heapBlock == nullptr;
    auto* block =
        newCapacity > INT32_MAX ? nullptr : static_cast<char*>(Internal::TextRealloc(heapBlock, newCapacity));
    if (!block) {
        BecomeAllocationError();
        return false;
    }
    // Reallocation carries over only a heap block, so the inline text is copied here together with
    // its terminator.
    if (wasInline) std::memcpy(block, inlineBuffer, length + 1);
    heapBlock = text = block;
    heapCapacity = static_cast<int>(newCapacity);
    return true;
}

void CTextString::AppendBytes(const char* source, int n) {
    // Measured again rather than taken from the member, which can be out of date after RemoveChar
    // or RemoveBlanks without a recount.
    length = static_cast<int>(std::strlen(text));
    // The source may lie inside this string's own heap block, which the growth can move.
    const bool inHeap = heapBlock && source >= heapBlock && source < heapBlock + heapCapacity;
    const ptrdiff_t offset = inHeap ? source - heapBlock : 0;
    if (!GrowFor(length + n)) return;
    // Restores the source's position in the block that may have moved. An inline source needs no
    // such step, since the inline buffer stays where it is.
    if (inHeap) source = heapBlock + offset;
    std::memmove(text + length, source, n);
    length += n;
    // When a string is appended to itself, the first copied byte overwrites the old terminator, so
    // a new one is written rather than copied.
    text[length] = 0;
}

CTextString& CTextString::operator+=(const char* source) {
    if (!source || !*source || allocationFailed) return *this;
    const size_t n = std::strlen(source);
    // A text beyond the limit is ignored as a whole, not cut.
    if (n > static_cast<size_t>(kMaxAppend)) return *this;
    AppendBytes(source, static_cast<int>(n));
    return *this;
}

// The text is emptied before the source is read, so the source must not lie in this string; Assign
// handles that case.
CTextString& CTextString::operator=(const char* source) {
    if (allocationFailed) return *this;
    length = 0;
    text[0] = 0;
    return *this += source;
}

CTextString& CTextString::Assign(const char* source) {
    if (source == text || allocationFailed) return *this;
    // Assigning the address of the fourth character of "abcdef" to the string itself leaves "def".
    if (source && source > text && source < text + Capacity()) {
        const std::string copy(source);  // a tail of our own text
        inlineBuffer[0] = 0;
        if (heapBlock) heapBlock[0] = 0;
        length = 0;
        return *this += copy.c_str();
    }
    inlineBuffer[0] = 0;
    if (heapBlock) heapBlock[0] = 0;
    length = 0;
    return *this += source;
}

CTextString& CTextString::AssignN(const char* source, int n) {
    if (allocationFailed) return *this;
    if (!source || !*source || n <= 0) {
        text[0] = 0;
        length = 0;
        return *this;
    }
    // Looks at no more than n bytes, so a source of that length needs no terminator.
    const size_t k = strnlen(source, static_cast<size_t>(n));
    const std::string copy(source, k);  // the source may be part of this string
    Reserve(static_cast<int>(k) + 1, true);
    if (allocationFailed) return *this;
    if (Capacity() <= static_cast<int>(k)) return *this;
    std::memcpy(text, copy.data(), k);
    text[k] = 0;
    length = static_cast<int>(k);
    return *this;
}

CTextString& CTextString::SetInt(int v) {
    if (allocationFailed) return *this;
    text[0] = 0;
    length = 0;
    return AppendInt(v);
}

const char* CTextString::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    VPrintf(format, args);
    va_end(args);
    return text;
}

const char* CTextString::VPrintf(const char* format, va_list args) {
    if (allocationFailed || !format) return text;
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, which is why it works on a copy
    // and the second pass on the original.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) return text;
    // Formatting into a separate buffer lets an argument be this string's own text. The extra byte
    // is for the terminator and is dropped again by the resize.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(needed);
    // The buffer never grows here: output beyond the capacity is cut, on a character boundary.
    const size_t room = static_cast<size_t>(Capacity() - 1);
    const size_t keep = Platform::Utf8BoundaryAtOrBefore(out.data(), out.size(), room);
    std::memcpy(text, out.data(), keep);
    text[keep] = 0;
    length = static_cast<int>(keep);
    return text;
}

CTextString& CTextString::Append(const CTextString& other) {
    return *this += other.text;
}

CTextString& CTextString::AppendChar(char c) {
    // A zero character makes this an empty text, so nothing is appended.
    const char one[2] = {c, 0};
    return *this += one;
}

CTextString& CTextString::AppendInt(int v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return *this += buffer;
}

CTextString& CTextString::AppendDouble(double x) {
    // Negative zero also compares equal to 0 and is written as "0", where "%g" would give "-0".
    if (x == 0 && defaultFormat) return *this += "0";
    char buffer[40];
    std::string longer;
    const char* out = buffer;
    const int needed = std::snprintf(buffer, sizeof buffer, numberFormat, x);
    if (needed < 0) return *this;
    // snprintf returns the full length without the terminator, so 40 or more means that the buffer
    // holds a cut text and the number is formatted again with enough room.
    if (needed >= static_cast<int>(sizeof buffer)) {
        longer.resize(static_cast<size_t>(needed) + 1);
        std::snprintf(longer.data(), longer.size(), numberFormat, x);
        out = longer.c_str();
    }
    if (defaultFormat && std::strchr(out, '.')) {
        std::string trimmed(out);
        while (trimmed.size() > 1 && trimmed.back() == '0' && trimmed[trimmed.size() - 2] != '.') {
            trimmed.pop_back();
        }
        return *this += trimmed.c_str();
    }
    return *this += out;
}

CTextString& CTextString::AppendN(const char* source, int n) {
    if (!source || !*source || n < 0 || allocationFailed) return *this;
    // An n of 0 means the whole source, not nothing.
    const size_t k = n == 0 ? std::strlen(source) : strnlen(source, static_cast<size_t>(n));
    if (k > static_cast<size_t>(kMaxAppend)) return *this;
    const std::string copy(source, k);  // the source may be part of this string
    length = static_cast<int>(std::strlen(text));
    const int64_t need = int64_t{length} + static_cast<int64_t>(k) + 1;
    // Leaves enough distance to the int limit for the rounding up to a growStep below.
    if (need > INT32_MAX - growStep) {
        BecomeAllocationError();
        return *this;
    }
    if (heapCapacity <= need) {
        const int step = growStep > 0 ? growStep : 1;
        int64_t ask;
        if (need < inlineCapacity) {
            ask = need;
        } else if (heapCapacity + need < step) {
            ask = step;
        } else {
            // Rounds up to a multiple of the step: with a step of 256, a need of 300 becomes (300
            // + 255) / 256 * 256 = 512.
            ask = (need + step - 1) / step * step;
            if (ask < step) ask = step;
        }
        Reserve(static_cast<int>(ask), false);
        if (allocationFailed || Capacity() < need) return *this;
    }
    std::memcpy(text + length, copy.data(), k);
    length += static_cast<int>(k);
    text[length] = 0;
    return *this;
}

CTextString& CTextString::AppendWide(const wchar_t* source) {
    if (!source || !*source || allocationFailed) return *this;
    const std::string utf8 = Platform::WideToUtf8(source);
    // The limit applies to the UTF-8 bytes after conversion, not to the wide characters.
    if (utf8.size() > static_cast<size_t>(kMaxAppend)) return *this;
    AppendBytes(utf8.data(), static_cast<int>(utf8.size()));
    return *this;
}

void CTextString::SetNumberFormat(const char* format) {
    char cut[sizeof numberFormat] = {};
    // An overlong format is cut to the field first, so the check below sees exactly what would be
    // stored. The zeroed last byte keeps it terminated.
    if (format) std::strncpy(cut, format, sizeof cut - 1);
    if (!format || !IsSingleDoubleFormat(cut)) {
        std::strcpy(numberFormat, "%g");
        defaultFormat = true;
        return;
    }
    std::memcpy(numberFormat, cut, sizeof numberFormat);
    defaultFormat = false;
}

CTextString& CTextString::LowerCase() {
    for (char* p = text; *p; ++p) {
        // Only ASCII letters change, so the bytes of UTF-8 sequences and the length stay as they
        // are.
        if (*p >= 'A' && *p <= 'Z') *p += 32;
    }
    return *this;
}

CTextString& CTextString::UpperCase() {
    for (char* p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p -= 32;
    }
    return *this;
}

void CTextString::SetTextInPlace(const std::string& value) {
    // Only for results no longer than the current text: they always fit the current buffer.
    std::memcpy(text, value.data(), value.size());
    text[value.size()] = 0;
    length = static_cast<int>(value.size());
}

CTextString& CTextString::Trim() {
    const size_t n = std::strlen(text);
    SetTextInPlace(TrimmedPart(text, text + n));
    return *this;
}

CTextString& CTextString::CollapseBlanks() {
    std::string out;
    const char* p = text;
    while (IsBlank(static_cast<unsigned char>(*p))) ++p;
    bool inRun = false;
    for (; *p; ++p) {
        if (IsBlank(static_cast<unsigned char>(*p))) {
            inRun = true;
            continue;
        }
        // The blank is written only when another character follows the run, so a trailing run
        // disappears: "a \t b  " becomes "a b".
        if (inRun) out += ' ';
        inRun = false;
        out += *p;
    }
    SetTextInPlace(out);
    return *this;
}

// Writes never overtake reads, so the text can be compacted in place. Without recount the stored
// length stays as it was until Length or an append measures it again.
CTextString& CTextString::RemoveChar(char c, bool recount) {
    if (c != 0) {
        char* out = text;
        for (const char* p = text; *p; ++p) {
            if (*p != c) *out++ = *p;
        }
        *out = 0;
    }
    if (recount) Repair();
    return *this;
}

CTextString& CTextString::RemoveBlanks(bool recount) {
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (!IsBlank(static_cast<unsigned char>(*p))) *out++ = *p;
    }
    *out = 0;
    if (recount) Repair();
    return *this;
}

CTextString& CTextString::StripQuoted(bool alsoSingle) {
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || (alsoSingle && *p == '\'')) {
            // The search is for the same kind of quote that opened the section, so a single quote
            // inside double quotes is removed with the rest: a"b'c"d becomes ad.
            const char* close = std::strchr(p + 1, *p);
            if (!close) break;  // an unterminated section takes the rest of the text
            p = close;
            continue;
        }
        *out++ = *p;
    }
    *out = 0;
    length = static_cast<int>(out - text);
    return *this;
}

CTextString& CTextString::StripSingleQuoted() {
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p == '\'') {
            const char* close = std::strchr(p + 1, '\'');
            // As in StripQuoted, an open section runs to the end. Double quotes mean nothing here,
            // so the apostrophe in "it's" cuts the text behind it.
            if (!close) break;
            p = close;
            continue;
        }
        *out++ = *p;
    }
    *out = 0;
    length = static_cast<int>(out - text);
    return *this;
}

CTextString& CTextString::ReplaceAll(const char* find, const char* replacement) {
    if (!find || !*find || allocationFailed) return *this;
    if (!replacement) replacement = "";
    const size_t findLength = std::strlen(find);
    std::string out;
    const char* done = text;
    bool replaced = false;
    // The search goes on behind each match in the old text, so a replacement is never searched
    // itself: "a" by "aa" turns "aba" into "aabaa".
    for (const char* end = FindTextNoCaseEnd(done, find); end; end = FindTextNoCaseEnd(done, find)) {
        const char* start = end - findLength;
        out.append(done, start);
        out.append(replacement);
        done = end;
        replaced = true;
        if (!*done) break;
    }
    if (!replaced) return *this;
    out.append(done);
    if (out.size() > static_cast<size_t>(INT32_MAX - 2 * growStep)) return *this;
    if (static_cast<int>(out.size()) >= Capacity()) {
        Reserve(static_cast<int>(out.size()), false);
        if (allocationFailed || static_cast<int>(out.size()) >= Capacity()) return *this;
    }
    // The text was left untouched while the result was built, so find and replacement may point
    // into this string.
    std::memcpy(text, out.data(), out.size());
    text[out.size()] = 0;
    length = static_cast<int>(out.size());
    return *this;
}

const char* CTextString::FindChar(char c, bool endIfMissing) const {
    const char* found = FindCharNoCase(text, static_cast<unsigned char>(c));
    if (found || !endIfMissing) return found;
    return text + std::strlen(text);
}

const char* CTextString::FindText(const char* find) const {
    return FindTextNoCase(text, find);
}

std::string CTextString::GetToken(const char* delimiters, int* tokenLength, bool emptyIfMissing) const {
    const char* q = FindAnyCharNoCase(text, delimiters);
    size_t n;
    if (q) {
        n = static_cast<size_t>(q - text);
    } else if (emptyIfMissing) {
        if (tokenLength) *tokenLength = 0;
        return {};
    } else {
        n = std::strlen(text);
    }
    // This is the length before trimming, so a caller can use it to step to the delimiter: " ab
    // ,c" with "," gives "ab" and the length 4.
    if (tokenLength) *tokenLength = static_cast<int>(n);
    if (n == 0) return {};
    return TrimmedPart(text, text + n);
}

std::vector<std::string> CTextString::Split(char separator) const {
    std::vector<std::string> parts;
    if (separator == 0) {
        // Without a separator the whole text is the single part, untrimmed and even when empty.
        parts.emplace_back(text);
        return parts;
    }
    if (!*text) return parts;
    const char* p = text;
    while (IsSpaceClass(static_cast<unsigned char>(*p))) ++p;
    const char* q = p;
    for (; *q; ++q) {
        if (*q != separator) continue;
        // Empty parts are left out, but one made of blanks is kept as an empty string: "a,,b"
        // gives two parts and "a, ,b" three.
        if (q > p) parts.push_back(TrimmedPart(p, q));
        p = q + 1;
    }
    if (q > p) parts.push_back(TrimmedPart(p, q));
    return parts;
}

std::string TextGetToken(const char* text, const char* delimiters, int* tokenLength, bool emptyIfMissing) {
    CTextString copy(text);
    return copy.GetToken(delimiters, tokenLength, emptyIfMissing);
}

CTextString ReadIdentifier(const char** cursor) {
    CTextString result;
    if (!cursor || !*cursor) return result;
    const char* p = *cursor;
    const auto c = static_cast<unsigned char>(*p);
    // A digit may follow but not begin an identifier. On a mismatch the cursor stays put, which
    // tells the caller that nothing was read.
    if (!Internal::IsAsciiLetter(c) && c != '_') return result;
    const char* start = p;
    while (Internal::IsAsciiLetter(static_cast<unsigned char>(*p)) ||
           Internal::IsAsciiDigit(static_cast<unsigned char>(*p)) || *p == '_') {
        ++p;
    }
    // The length is at least 1 after the check above, which matters because AppendN takes 0 as the
    // whole text. "_a1+b" gives "_a1" and leaves the cursor on the '+'.
    result.AppendN(start, static_cast<int>(p - start));
    *cursor = p;
    return result;
}

CTextString ReadIdentifier(char** cursor) {
    if (!cursor) return CTextString();
    // A char** does not convert to const char**, so the reading is done with a local pointer and
    // the caller's cursor is then advanced by the same distance.
    const char* p = *cursor;
    CTextString result = ReadIdentifier(&p);
    *cursor += p - *cursor;
    return result;
}

}  // namespace Corv
