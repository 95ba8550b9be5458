/*
 * Checks the conversions between UTF-8 and wide strings, and the Win32 calls that do the same job
 * through caller-supplied buffers. The helpers must give a result even for malformed input, while
 * the Win32 calls return zero and leave the reason in GetLastError. No test builds on the result
 * of another.
 */
#include <gtest/gtest.h>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"

using namespace Corv::Platform;

TEST(Text, Utf8ToWideDecodesValidTextAndFallsBackToCp1252PerBadByte) {
    struct Case {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"Caf\xC3\xA9", L"Caf\u00e9"},
        {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"Caf\xE9", L"Caf\u00e9"},                 // Latin-1/1252 byte alone
        {"\x80", L"\u20ac"},                        // 1252 euro sign
        {"\xC0\xAF", L"\u00c0\u00af"},              // overlong form is not UTF-8
        {"\xED\xA0\x80", L"\u00ed\u00a0\u20ac"},    // encoded surrogate is not UTF-8
        {"\xE2\x82", L"\u00e2\u201a"},              // truncated sequence
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.in;
}

TEST(Text, WideToUtf8RoundTripsAndReplacesNonScalars) {
    std::wstring w = L"x\u00e9\u4e2d";
    w.push_back(static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(Utf8ToWide(WideToUtf8(w)), w);
    // 0xD800 is a surrogate and 0x110000 is one past the last code point. Each becomes U+FFFD,
    // three bytes in UTF-8, so the two give six bytes.
    std::wstring bad(1, static_cast<wchar_t>(0xD800));
    bad.push_back(static_cast<wchar_t>(0x110000));
    EXPECT_EQ(WideToUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Text, CutsFallOnCharacterBoundaries) {
    const std::string s = "a\xC3\xA9z";  // a, e-acute (2 bytes), z
    EXPECT_EQ(Utf8BoundaryAtOrBefore(s.data(), s.size(), 0), 0u);
    // Offset 2 lies between the two bytes of the e-acute, so the cut moves back to 1, where that
    // character starts.
    EXPECT_EQ(Utf8BoundaryAtOrBefore(s.data(), s.size(), 2), 1u);
    EXPECT_EQ(Utf8BoundaryAtOrBefore(s.data(), s.size(), 3), 3u);
    // An offset past the end is held to the length, 4.
    EXPECT_EQ(Utf8BoundaryAtOrBefore(s.data(), s.size(), 99), 4u);
    EXPECT_EQ(Utf8CharCount(s.data(), s.size()), 3u);
}

TEST(Text, ConversionFunctionsReportSizesAndShortBuffers) {
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, nullptr, 0), 3);  // incl. terminator
    wchar_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char out[8];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00e9", 1, out, 8, nullptr, nullptr), 2);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
