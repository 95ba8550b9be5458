/*
 * Converts between UTF-8 bytes and wide characters, for the layer's own callers and for the
 * Windows-style functions at the end. Decoding goes through DecodeOne, which accepts or rejects
 * one sequence; its callers count a rejected byte as one character, so the counting and cutting
 * helpers agree with what Utf8ToWide produces. Encoding goes through AppendUtf8, one code point at
 * a time. The Windows-style functions build the whole result in a temporary string, then report
 * its size, fail, or copy it out.
 */
#include "platform/base/Text.h"

#include <cstring>
#include <cwchar>

#include "platform/base/LastError.h"

namespace Corv::Platform {
namespace {

// Windows-1252 for 0x80..0x9F; the undefined positions map to the C1 control of the same value.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F a byte is its own code point: 0xE9 gives U+00E9, while 0x80 gives U+20AC from
// the table.
char32_t Cp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

// Decodes one valid UTF-8 sequence at text; returns its length, or 0 when it is not valid.
size_t DecodeOne(const unsigned char* text, size_t available, char32_t* out) {
    unsigned char lead = text[0];
    if (lead < 0x80) {
        *out = lead;
        return 1;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // Continuation bytes (0x80..0xBF) and 0xF8..0xFF cannot start a sequence.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a truncated sequence.
    if (length > available) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (text[i] & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *out = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch and comes out as
    // EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    // Every character uses up at least one byte, so this room is enough for any input.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        size_t n = DecodeOne(p + i, text.size() - i, &c);
        if (n == 0) {
            // Only the first byte is consumed; the next one is tried as a new start. E9 41 gives
            // U+00E9 and then 'A'.
            c = Cp1252(p[i]);
            n = 1;
        }
        out.push_back(static_cast<wchar_t>(c));
        i += n;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    // Enough for ASCII only; other characters take two to four bytes and may make the string grow.
    out.reserve(text.size());
    for (wchar_t w : text) AppendUtf8(out, static_cast<char32_t>(static_cast<uint32_t>(w)));
    return out;
}

size_t Utf8SequenceLength(const char* text, size_t available) {
    if (available == 0) return 0;
    char32_t c;
    size_t n = DecodeOne(reinterpret_cast<const unsigned char*>(text), available, &c);
    // An invalid byte counts as 1, never 0, so loops that step by this length keep advancing.
    return n == 0 ? 1 : n;
}

size_t Utf8BoundaryAtOrBefore(const char* text, size_t length, size_t cut) {
    if (cut >= length) return length;
    size_t i = 0;
    // Walks from the start, because whether a byte begins a character depends on how those before
    // it decoded. With 'a' followed by E2 82 AC and a cut of 2, the second step would reach 4, so
    // the result is 1.
    while (i < length) {
        size_t n = Utf8SequenceLength(text + i, length - i);
        if (i + n > cut) break;
        i += n;
    }
    return i;
}

size_t Utf8CharCount(const char* text, size_t length) {
    size_t count = 0;
    for (size_t i = 0; i < length; i += Utf8SequenceLength(text + i, length - i)) ++count;
    return count;
}

}  // namespace Corv::Platform

using Corv::Platform::SetLastErrorCode;

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR out, int outSize) {
    if (!text || length < -1 || length == 0 || outSize < 0 || (outSize > 0 && !out)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the zero is converted like any other character and counted; with an explicit length
    // none is added to the output.
    size_t bytes = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    std::wstring wide = Corv::Platform::Utf8ToWide(std::string_view(text, bytes));
    if (outSize == 0) return static_cast<int>(wide.size());
    // Checked before copying, so a buffer that is too small is left untouched.
    if (wide.size() > static_cast<size_t>(outSize)) {
        SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(out, wide.data(), wide.size());
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR,
                        LPBOOL usedDefault) {
    // Cleared before the argument checks, so the flag has a value on failure as well.
    if (usedDefault) *usedDefault = FALSE;
    if (!text || length < -1 || length == 0 || outSize < 0 || (outSize > 0 && !out)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t units = length == -1 ? std::wcslen(text) + 1 : static_cast<size_t>(length);
    std::string narrow = Corv::Platform::WideToUtf8(std::wstring_view(text, units));
    if (outSize == 0) return static_cast<int>(narrow.size());
    if (narrow.size() > static_cast<size_t>(outSize)) {
        SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, narrow.data(), narrow.size());
    return static_cast<int>(narrow.size());
}

int lstrlenW(LPCWSTR text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }
int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
