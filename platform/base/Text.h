// Text conversion of the platform layer: narrow text is UTF-8, wide text is wchar_t (UTF-32 here).
// Never depends on the process locale.
//
// Decoding: a byte sequence that is not valid UTF-8 (stray continuation bytes, overlong forms,
// surrogates, truncated sequences) decodes byte by byte as Windows-1252, so 8-bit text written by
// older programs still reads sensibly. Encoding: a wchar_t that is not a Unicode scalar value
// becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

namespace Corv::Platform {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Length in bytes of the UTF-8 sequence starting at text[0] (1 for invalid bytes); never beyond
// `available`.
size_t Utf8SequenceLength(const char* text, size_t available);
// The largest character boundary <= cut in text[0..length), so a cut never splits a character.
size_t Utf8BoundaryAtOrBefore(const char* text, size_t length, size_t cut);
// Number of characters (as Utf8ToWide would produce) in text[0..length).
size_t Utf8CharCount(const char* text, size_t length);

}  // namespace Corv::Platform

// Code pages accepted by the conversion functions: every one of them means UTF-8 here.
#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_THREAD_ACP 3u
#define CP_UTF8 65001u

// Counts and lengths are in units of the output (bytes or wchar_t). A length of -1 means "up to
// and including the terminating zero". With an output size of 0 the required size is returned.
// Returns 0 with ERROR_INSUFFICIENT_BUFFER when the output is too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefault);
int lstrlenW(LPCWSTR text);
int lstrlenA(LPCSTR text);
