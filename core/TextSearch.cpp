/*
 * Searches zero-terminated text for characters and substrings by plain scanning, comparing bytes
 * through SameNoCase. The writable overloads call the const versions and cast the result back,
 * which is sound because it points into the caller's own writable text. SkipWhite stands apart: it
 * compares directly and does not return null.
 */
#include "core/TextSearch.h"

#include "core/internal/CharClass.h"

namespace Corv {

using Internal::FoldAscii;

namespace {

bool SameNoCase(char a, char b) {
    // The casts keep bytes above 127 from being passed on as negative numbers.
    return FoldAscii(static_cast<unsigned char>(a)) == FoldAscii(static_cast<unsigned char>(b));
}

}  // namespace

const char* FindCharNoCase(const char* text, int c) {
    if (!text || c == 0) return nullptr;
    const char wanted = static_cast<char>(c);
    for (; *text; ++text) {
        if (SameNoCase(*text, wanted)) return text;
    }
    return nullptr;
}

char* FindCharNoCase(char* text, int c) {
    return const_cast<char*>(FindCharNoCase(static_cast<const char*>(text), c));
}

const char* FindTextNoCase(const char* text, const char* find) {
    if (!text || !find || !*find) return nullptr;
    for (; *text; ++text) {
        const char* t = text;
        const char* f = find;
        // A failed attempt restarts one character later: "aab" in "aaab" fails on its third letter
        // and then matches from the second.
        while (*t && *f && SameNoCase(*t, *f)) {
            ++t;
            ++f;
        }
        if (!*f) return text;
        if (!*t) return nullptr;  // the rest of the text is shorter than the pattern
    }
    return nullptr;
}

char* FindTextNoCase(char* text, const char* find) {
    return const_cast<char*>(FindTextNoCase(static_cast<const char*>(text), find));
}

const char* FindTextNoCaseEnd(const char* text, const char* find) {
    if (!text || !*text || !find || !*find) return nullptr;
    const char* start = FindTextNoCase(text, find);
    if (!start) return nullptr;
    const char* end = start;
    // The match is compared byte by byte, so it is exactly as long as the pattern: "BC" in "abcd"
    // gives the address of the 'd'.
    for (const char* f = find; *f; ++f) ++end;
    return end;
}

char* FindTextNoCaseEnd(char* text, const char* find) {
    return const_cast<char*>(FindTextNoCaseEnd(static_cast<const char*>(text), find));
}

const char* FindAnyCharNoCase(const char* text, const char* set) {
    if (!text || !set || !*set) return nullptr;
    for (; *text; ++text) {
        for (const char* s = set; *s; ++s) {
            if (SameNoCase(*text, *s)) return text;
        }
    }
    return nullptr;
}

char* FindAnyCharNoCase(char* text, const char* set) {
    return const_cast<char*>(FindAnyCharNoCase(static_cast<const char*>(text), set));
}

const char* FindAnyCharOrEnd(const char* text, const char* set, bool endIfMissing) {
    const char* found = FindAnyCharNoCase(text, set);
    // A null or empty set also ends up here, and the result is then the terminator if the caller
    // asked for the end.
    if (found || !endIfMissing || !text) return found;
    while (*text) ++text;
    return text;
}

const char* SkipWhite(const char* text, bool alsoLineFeed) {
    if (!text) return "";
    for (;; ++text) {
        const char c = *text;
        // The terminator is not among the skipped characters, so the loop stops at the end of the
        // text.
        if (c == '\t' || c == '\r' || c == ' ' || c == '\v' || c == '\f') continue;
        if (c == '\n' && alsoLineFeed) continue;
        return text;
    }
}

}  // namespace Corv
