#include "python/module/OptionText.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "core/TextHelpers.h"
#include "python/module/Convert.h"
#include "python/module/PythonReads.h"

namespace Corv {

namespace {

constexpr size_t kOutputLimit = 999;
constexpr size_t kReplacementLimit = 255;
constexpr size_t kArgumentLimit = 200;

struct TranslationRow {
    const char* word;
    int arguments;
    const char* replacement;  // each '%' stands for one argument
};

constexpr TranslationRow kTranslationRows[] = {
    {"range", 2, "MinValue=%,MaxValue=%"},
    {"Font", 1, "Font=%"},
    {"Default", 1, "Default=%"},
    {"Title", 1, "Title=%"},
    {"fgColor", 1, "fgColor=%"},
    {"bgColor", 1, "bgColor=%"},
    {"Color", 1, "fgColor=%"},
    {"TextColor", 1, "fgColor=%"},
};

thread_local std::string translationBuffer;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}
bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}
const char* SkipSeparators(const char* p) {
    while (IsSeparator(*p)) ++p;
    return p;
}

// The word matched at p without case, separators after any matched character skipped, followed
// (after separators) by "(": the position after the "(", else null.
const char* MatchWord(const char* p, const char* word) {
    for (const char* w = word; *w != 0; ++w) {
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*w)))
            return nullptr;
        p = SkipSeparators(p + 1);
    }
    return *p == '(' ? p + 1 : nullptr;
}

// Cuts text to at most limit bytes on a character boundary.
void CutText(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    std::vector<char> copy(limit + 1);
    CopyTextN(text.c_str(), copy.data(), static_cast<int>(limit) + 1);
    text = copy.data();
}

struct Argument {
    std::string text;
    bool quoted = false;
    bool endedByParen = false;  // the list ended here
    bool tooLong = false;
};

// The closing quote of a quoted argument whose opening quote is at open: the first quote of the
// same kind followed, after separators, by ")" or by the same quote (the next quoted argument), so
// that a quote inside the text (an apostrophe) does not end it. A doubled quote stands for one
// inside the text, as the option reader takes it. Null when there is none.
const char* ClosingQuote(const char* open) {
    const char quote = *open;
    for (const char* p = open + 1; *p != 0; ++p) {
        if (*p != quote) continue;
        if (p[1] == quote) {
            ++p;
            continue;
        }
        const char* next = SkipSeparators(p + 1);
        if (*next == ')' || *next == quote) return p;
    }
    return nullptr;
}

// Reads one argument at p (blanks before it skipped); p moves past its terminator.
Argument ReadArgument(const char*& p, bool last) {
    Argument argument;
    while (IsBlankOrTab(*p)) ++p;
    const char* start = p;
    if (*p == '\'' || *p == '"') {
        argument.quoted = true;
        const char* close = ClosingQuote(p);
        if (close == nullptr) {
            // No closing quote: the argument runs to the end of the text.
            p += strlen(p);
            argument.text.assign(start, static_cast<size_t>(p - start));
            while (!argument.text.empty() && IsBlankOrTab(argument.text.back())) argument.text.pop_back();
        } else {
            argument.text.assign(start, static_cast<size_t>(close + 1 - start));
            p = SkipSeparators(close + 1);
            if (*p == ')') {
                argument.endedByParen = true;
                ++p;
            }
            // Else p is at the next argument's opening quote, which that argument reads.
        }
    } else {
        while (*p != 0 && *p != ')' && (last || *p != ',')) ++p;
        argument.text.assign(start, static_cast<size_t>(p - start));
        if (*p == ')') {
            argument.endedByParen = true;
            ++p;
        } else if (*p == ',') {
            ++p;
        }
        while (!argument.text.empty() && IsBlankOrTab(argument.text.back())) argument.text.pop_back();
    }
    if (argument.text.size() >= kArgumentLimit) argument.tooLong = true;
    return argument;
}

// Parses the arguments of a matched row from p (just after "("). Returns whether the word is
// replaced; p then points after the consumed text.
bool TranslateWord(const TranslationRow& row, const char*& p, std::string& replacement) {
    p = SkipSeparators(p);
    const char* pattern = row.replacement;
    int taken = 0;
    for (int j = 0; j < row.arguments; ++j) {
        const bool last = j == row.arguments - 1;
        Argument argument = ReadArgument(p, last);
        if (argument.tooLong) return true;  // what was built so far replaces the word
        if (j == 0 && argument.text.empty()) return false;
        const char* marker = std::strchr(pattern, '%');
        replacement.append(pattern,
                           marker != nullptr ? static_cast<size_t>(marker - pattern) : strlen(pattern));
        replacement += argument.text;
        if (argument.quoted || !argument.endedByParen) replacement += ',';
        pattern = marker == nullptr ? pattern + strlen(pattern) : (marker[1] != 0 ? marker + 2 : marker + 1);
        ++taken;
        if (argument.endedByParen || *p == 0) break;
    }
    CutText(replacement, kReplacementLimit);
    return taken > 0;
}

bool IsBuiltinWithoutOptions(PyObject* object) {
    return PyLong_CheckExact(object) || PyFloat_CheckExact(object) || PyUnicode_CheckExact(object) ||
           PyTuple_CheckExact(object) || PyList_CheckExact(object) || PyBool_Check(object) ||
           PyDict_CheckExact(object) || object == Py_None;
}

}  // namespace

std::string RemoveUnderscores(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != 0;) {
        if (*p == '\'' || *p == '"') {
            const char quote = *p;
            const char* end = std::strchr(p + 1, quote);
            const char* stop = end != nullptr ? end + 1 : p + strlen(p);
            out.append(p, static_cast<size_t>(stop - p));
            p = stop;
            continue;
        }
        if (*p != '_') out += *p;
        ++p;
    }
    return out;
}

void RemoveUnderscores(CTextString& text) {
    const std::string cleaned = RemoveUnderscores(text.GetText());
    text = cleaned.c_str();
}

bool TranslateOptText(const char* text) {
    std::string& output = translationBuffer;
    output.clear();
    if (text == nullptr || text[0] == 0) return false;
    const char* p = SkipSeparators(text);
    const char* runStart = p;
    while (*p != 0) {
        bool replaced = false;
        for (const TranslationRow& row : kTranslationRows) {
            const char* afterParen = MatchWord(p, row.word);
            if (afterParen == nullptr) continue;
            const char* consumed = afterParen;
            std::string replacement;
            if (TranslateWord(row, consumed, replacement)) {
                output.append(runStart, static_cast<size_t>(p - runStart));
                output += replacement;
                runStart = consumed;
                p = SkipSeparators(consumed);
                replaced = true;
            }
            break;  // the first row whose word matches decides
        }
        if (replaced) continue;
        while (*p != 0 && !IsSeparator(*p)) ++p;
        p = SkipSeparators(p);
    }
    output += runStart;
    CutText(output, kOutputLimit);
    return true;
}

const char* TranslatedOptText() {
    return translationBuffer.c_str();
}

CTextString CollectOptText(PyObject* const* args, int count) {
    CTextString text;
    static PyObject* attributeName = PyUnicode_InternFromString("_opt__text");
    for (int i = 0; i < count && args[i] != nullptr; ++i) {
        if (IsBuiltinWithoutOptions(args[i])) continue;
        bool failed = false;
        const CHeldRef value = ReadAttribute(args[i], attributeName, failed);
        if (failed) return CTextString();
        if (!value) continue;
        if (const char* utf8 = PyTextUtf8(value.Get())) text += utf8;
    }
    if (!text.IsEmpty()) {
        RemoveUnderscores(text);
        if (TranslateOptText(text.GetText())) text = TranslatedOptText();
    }
    return text;
}

void ForEachKeyword(PyObject* keywords, const char* const* names, const KeywordHandler& handler) {
    if (names == nullptr || keywords == nullptr || !PyDict_Check(keywords)) return;
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(keywords, &position, &key, &value)) {
        const char* text = PyTextUtf8(key);
        if (text == nullptr) continue;
        const std::string cleaned = RemoveUnderscores(text);
        for (int i = 0; names[i] != nullptr; ++i)
            if (strcasecmp(cleaned.c_str(), names[i]) == 0) handler(i, cleaned.c_str(), value);
    }
}

}  // namespace Corv
