/*
 * Splits source text into tokens for two builds that share one scan: a strict one that raises
 * errors and a lenient one that stops them and goes on. ReadToken is the entry; Scan takes a run
 * of characters from GetString and picks a scanner by its first character, and that scanner may
 * move the position back or read further. The position, counters and token texts are shared state,
 * so a look-ahead that fails has to restore them. Included texts form a stack: when one ends, Scan
 * pops back to the text around it.
 */
#include "script/tokens/TokenScanner.h"

#include <array>
#include <charconv>
#include <cstring>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/tokens/ScriptSymbols.h"

namespace Corv {
namespace {

enum CharClass : uint8_t { kNoClass = 0, kBlank = 1, kNameChar = 2, kOperatorChar = 3 };

// Looked up by the 8-bit code: bytes of 128 and above belong to no class.
constexpr std::array<uint8_t, 256> MakeClassTable() {
    // Codes that no rule below sets, such as "!", "?", the backslash and the backquote, stay
    // without a class.
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 33; ++c) table[c] = kBlank;
    for (int c = '0'; c <= '9'; ++c) table[c] = kNameChar;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = kNameChar;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = kNameChar;
    table['_'] = kNameChar;
    for (char c : "\"#$%&'()*+,-./:;<=>@[]^{|}~") {
        // The loop also visits the literal's closing NUL, which must stay a blank.
        if (c != 0) table[static_cast<unsigned char>(c)] = kOperatorChar;
    }
    return table;
}
constexpr std::array<uint8_t, 256> kCharClass = MakeClassTable();

constexpr KeywordRow kDefaultKeywords[] = {
    {"!VAR", tVar},
    {"!VARS", tVar},
    {"!PROCEDURE", tFunction},
    {"!OVERLOAD", tOverload},
    {"!THREAD", tThread},
    {"!FUNCTION", tFunction},
    {"!STOPCOMPILE", tStopCompile},
    {"!BREAKCOMPILE", tBreakCompile},
    {"!BEGIN", tBegin},
    {"!RETURN", tReturn},
    {"!DIV", tSlash},
    {"!FOR", tFor},
    {"!REPEAT", tRepeat},
    {"!UNTIL", tUntil},
    {"!TO", tTo},
    {"!DO", tDo},
    {"!IF", tIf},
    {"!THEN", tThen},
    {"!ELSE", tElse},
    {"!STEP", tStep},
    {"!END", tEnd},
    {"!STOPCALC", tStopCalc},
    {"!INTEGER", tInteger},
    {"!INT", tInteger},
    {"!LONG", tLong},
    {"!UNSIGNED", tUnsigned},
    {"!CHAR", tChar},
    {"!BEGIN", tBegin},
    {"!MOD", tMod},
    {"!NOT", tNot},
    {"!END", tEnd},
    {"!INCLUDE", tInclude},
    {"!OR", tOr},
    {"!AND", tAnd},
    {"!ORIF", tOrIf},
    {"!ANDIF", tAndIf},
    {nullptr, 0},
};

// First matching row wins, not the longest: "&&", "==", "<=" and ">=" read as two tokens, and
// the rows made of "!" never match since "!" is no operator character. The two builds differ only
// in the text of assignment: the lenient one assigns with ":=" in place of "=".
constexpr int kDefaultOperatorCount = 27;
// The assignment row has to stand before ":", or the lenient ":=" would read as a colon, and "<>"
// before "<". In the lenient table "==" does reach its own row, since no plain "=" stands ahead of
// it.
constexpr std::array<OperatorRow, kDefaultOperatorCount> OperatorTable(const char* assign) {
    return {{
        {"-", tMinus},     {"+", tPlus},      {"*", tStar},    {"/", tSlash},      {"&", tAnd},
        {"&&", tAndIf},    {"||", tOrIf},     {"^", tCaret},   {"%", tMod},        {"(", tLParen},
        {")", tRParen},    {"-", tNeg},       {"{", tBegin},   {"}", tEnd},        {assign, tAssign},
        {":", tColon},     {";", tSemicolon}, {"==", tEqual},  {"!=", tNotEqual},  {"!", tNot},
        {"<>", tNotEqual}, {"<", tLess},      {">", tGreater}, {"<=", tLessEqual}, {">=", tGreaterEqual},
        {"@", tAt},        {",", tComma},
    }};
}
constexpr auto kStrictOperators = OperatorTable("=");
constexpr auto kLenientOperators = OperatorTable(":=");

constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetterOrUnderscore(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

bool IsOperatorChar(unsigned char c) {
    return kCharClass[c] == kOperatorChar;
}

// `counters` is a reference, bound once: to the shared set when one is given, else to this
// object's own. The empty text gives the pointers valid values before a source is set.
CTokenScanner::CTokenScanner(Build kind, TokenCounters* shared)
    : build(kind), counters(shared != nullptr ? *shared : ownCounters) {
    SetText("", 0);
}

CTokenScanner::~CTokenScanner() {
    ClearIncludes();
}

ErrorStack& CTokenScanner::Errors() const {
    return build == Build::kStrict ? EngineErrorStack() : TraceErrorStack();
}

// The text is not copied and must stay alive while it is read. It ends at its first NUL: five
// bytes with a NUL in third place leave two characters to read.
void CTokenScanner::SetText(const char* source, size_t size) {
    if (source == nullptr) {
        source = "";
        size = 0;
    }
    const void* nul = memchr(source, 0, size);
    start = source;
    position = source;
    scanStart = source;
    runStart = source;
    end = nul != nullptr ? static_cast<const char*>(nul) : source + size;
}

// Drops the saved positions without restoring them, so the current position may point into freed
// text until SetText gives a new one.
void CTokenScanner::ClearIncludes() {
    // Unlinked one by one: a deep include chain must not recurse in the destructors.
    while (includes) includes = std::move(includes->next);
    includeDepth = 0;
}

// A later call with overLong false replaces the code but leaves the failed mark, which lasts until
// the reader's next Init.
void CTokenScanner::NoteError(int code, bool overLong) {
    lastError = code;
    if (overLong) failed = true;
}

bool CTokenScanner::IsWordByte(unsigned char c) const {
    // The lenient copy reads UTF-8 face names: its words may hold bytes of 128 and above.
    return kCharClass[c] == kNameChar || (build == Build::kLenient && c >= 128);
}

int CTokenScanner::TypeIdOf(const char* typeName, int without) const {
    return scope != nullptr ? scope->FindTypeId(typeName) : without;
}

void CTokenScanner::Advance(size_t n) {
    position += n;
    counters.column += static_cast<int>(n);
}

// Returns 0 at the end of the current text, which may be an included one, so the caller decides
// whether to pop. The cast keeps bytes of 128 and above from turning negative and passing as
// blanks where char is signed.
int CTokenScanner::SkipBlanks() {
    while (position < end && static_cast<unsigned char>(*position) < 33) {
        if (*position == '\n') {
            ++counters.line;
            counters.column = 0;
        } else {
            ++counters.column;
        }
        ++position;
    }
    return position < end ? 1 : 0;
}

// Skips one comment at the position; false when none starts there. An unterminated comment moves
// the position to the end of the text before 4098 is raised, so a lenient reader never sees it again.
bool CTokenScanner::SkipComment(CErrorFrame& frame) {
    if (end - position < 2 || position[0] != '/' || (position[1] != '*' && position[1] != '/')) return false;
    bool block = position[1] == '*';
    Advance(2);
    for (;;) {
        if (position >= end) {
            frame.Raise(kErrTokenEolInt);
            return true;
        }
        if (block && end - position >= 2 && position[0] == '*' && position[1] == '/') {
            Advance(2);
            return true;
        }
        char c = *position++;
        if (c == '\n') {
            ++counters.line;
            counters.column = 0;
            if (!block) return true;
        } else {
            ++counters.column;
        }
    }
}

// Cuts at kMaxRun, so the texts can be shorter than `length`. upperText gets the characters as
// written; ReadToken turns them to upper case at the end.
void CTokenScanner::SetTokenText(const char* from, size_t n) {
    if (n > static_cast<size_t>(kMaxRun)) n = kMaxRun;
    memcpy(text, from, n);
    text[n] = 0;
    memcpy(upperText, from, n);
    upperText[n] = 0;
}

// Puts the next run, past blanks and comments, into the token texts and returns its full length; 0
// means the end of the current text or an error that did not leave. An operator run may hold more
// than one token, and ScanOperator and ScanString hand back what is not theirs.
int CTokenScanner::GetString() {
    CErrorFrame frame(Errors(), "GetString");
    try {
        for (;;) {
            if (SkipBlanks() == 0) return 0;
            if (!SkipComment(frame)) break;
        }
        unsigned char first = static_cast<unsigned char>(*position);
        const char* run = position;
        // A single quote is taken alone, so for '(' the position stands right after the opening
        // quote and not behind a run of three operator characters.
        if (first == '\'') {
            ++run;
        } else if (IsWordByte(first)) {
            while (run < end && IsWordByte(static_cast<unsigned char>(*run))) ++run;
        } else if (kCharClass[first] == kOperatorChar) {
            while (run < end && kCharClass[static_cast<unsigned char>(*run)] == kOperatorChar) ++run;
        } else if (build == Build::kLenient) {
            ++run;  // a character of no class is a token of its own
        } else {
            frame.Raise(kErrTokenUnknownChar);
            return 0;
        }
        size_t n = static_cast<size_t>(run - position);
        runStart = position;
        runColumn = counters.column;
        Advance(n);
        length = static_cast<int>(n);
        SetTokenText(runStart, n);
        if (n > static_cast<size_t>(kMaxRun)) {
            // Noted before the raise: the error ends in OnScanError, which records the code but
            // does not set the failed mark.
            if (build == Build::kLenient) NoteError(kErrTokenTooLarge, true);
            frame.Raise(kErrTokenTooLarge);
        }
        return length;
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    } catch (const ErrType&) {
        frame.PassUp();
    }
    return 0;
}

// The result comes back through `value`, which stays 0 after an error; the return value is 0 on
// every path and tells nothing.
int CTokenScanner::GetNumber(int32_t& value) {
    CErrorFrame frame(Errors(), "GetNumber");
    value = 0;
    try {
        if (length > kMaxNumber) {
            if (build == Build::kLenient) NoteError(kErrTokenNotNumber, true);
            frame.Raise(kErrTokenNotNumber);
            return 0;
        }
        std::string_view digits(text, static_cast<size_t>(length));
        int base = 10;
        bool kilo = false;
        if (digits.size() >= 2) {
            if (digits.substr(0, 2) == "0x") {
                base = 16;
                digits.remove_prefix(2);
            }
            // Suffixes come off the end in the fixed order L, k, U, b, each at most once and in
            // this letter case. So "4kL" loses both and gives 4096, while "4Lk" keeps an L among
            // its digits, which the strict build rejects.
            if (!digits.empty() && digits.back() == 'L') digits.remove_suffix(1);
            if (!digits.empty() && digits.back() == 'k') {
                kilo = true;
                digits.remove_suffix(1);
            }
            if (!digits.empty() && digits.back() == 'U') digits.remove_suffix(1);
            if (!digits.empty() && digits.back() == 'b') {
                base = 2;
                digits.remove_suffix(1);
            }
        }
        uint64_t result = 0;
        bool tooLarge = false;
        int significant = 0;
        for (char c : digits) {
            int digit = base == 16 && !IsDigit(c) ? ToUpper(c) - 'A' + 10 : c - '0';
            if (build == Build::kLenient) {
                // The lenient copy validates nothing: digits accumulate as they come and wrap.
                result = static_cast<uint32_t>(result * static_cast<unsigned>(base) +
                                               static_cast<uint32_t>(digit));
                continue;
            }
            if (base == 10 && c > '9') frame.Raise(kErrTokenNotNumber);
            if (base == 16 && (digit > 15 || digit < 0)) frame.Raise(kErrTokenNotHexNumber);
            if (base == 2 && c > '1') frame.Raise(kErrTokenNotBinaryNumber);
            // Hexadecimal digits count with their leading zeros, so more than eight are too many
            // whatever the value; binary digits count from the first 1.
            if (base != 10 && (significant > 0 || base == 16 || digit != 0)) ++significant;
            if ((base == 16 && significant > 8) || (base == 2 && significant > 32)) {
                frame.Raise(kErrTokenNumberTooLarge);
            }
            // Stopping once past 32 bits keeps the 64-bit result from overflowing, while the loop
            // goes on to check the remaining characters.
            if (!tooLarge) {
                result = result * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
                tooLarge = result > 0xFFFFFFFFull;
            }
        }
        if (kilo) {
            // 4194303k is 4294966272 and fits; 4194304k is 2 to the power 32 and does not. The
            // lenient build wraps instead.
            if (build == Build::kStrict && (result << 10) > 0xFFFFFFFFull) tooLarge = true;
            result = static_cast<uint32_t>(result << 10);
        }
        if (tooLarge) frame.Raise(kErrTokenNumberTooLarge);
        // The full unsigned range is accepted and stored by its bits: 4294967295 becomes -1.
        value = static_cast<int32_t>(static_cast<uint32_t>(result));
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    } catch (const ErrType&) {
        frame.PassUp();
    }
    return 0;
}

// Only files still on the stack count, so a file that has ended may be included again.
bool CTokenScanner::IncludeIsOpen(uint64_t device, uint64_t inode) const {
    for (const TokenInsert_t* open = includes.get(); open != nullptr; open = open->next.get()) {
        if (open->device == device && open->inode == inode) return true;
    }
    return false;
}

void CTokenScanner::PushInclude(std::string source, uint64_t device, uint64_t inode) {
    auto insert = std::make_unique<TokenInsert_t>();
    insert->device = device;
    insert->inode = inode;
    insert->savedLine = counters.line;
    insert->savedColumn = counters.column;
    insert->savedPosition = position;
    insert->savedEnd = end;
    // The text moves into the record before pointers into it are taken, because the characters of
    // a short string can change address in a move. The record itself stays in place on the heap
    // until it is unlinked.
    insert->text = std::move(source);
    insert->next = std::move(includes);
    includes = std::move(insert);
    ++includeDepth;
    counters.line = 1;
    counters.column = 0;
    const std::string& included = includes->text;
    const void* nul = memchr(included.data(), 0, included.size());
    position = included.data();
    end = nul != nullptr ? static_cast<const char*>(nul) : included.data() + included.size();
}

void CTokenScanner::PopInclude() {
    counters.line = includes->savedLine;
    counters.column = includes->savedColumn;
    position = includes->savedPosition;
    end = includes->savedEnd;
    // Comes last, because it frees the record whose saved values are read above, along with its
    // text.
    includes = std::move(includes->next);
    --includeDepth;
}

void CTokenScanner::ReadToken(TokenRecord& result) {
    CErrorFrame frame(Errors(), "GetToken");
    counters.errorColumn = counters.column;
    // Taken before blanks and comments are skipped, so a token's place is where the previous one
    // ended.
    result.line = counters.line;
    result.column = counters.column;
    result.kind = tUnknown;
    result.typeId = -1;
    result.pointerLevel = 0;
    result.pointerAdjust = 0;
    result.lvalue = 0;
    scanStart = position;
    if (pushBack) {
        pushBack = false;
        // The whole last record is copied, so its line and column replace those just set, and
        // nothing is scanned.
        result = last;
        return;
    }
    try {
        Scan(result, frame);
    } catch (const CCorvScript::ErrType&) {
        OnScanError(frame, result);
    } catch (const ErrType&) {
        OnScanError(frame, result);
    }
    literal.clear();
    literal.shrink_to_fit();
    // Set after the scan, because a nested read for a fraction has stored its own token here.
    last = result;
    if (build == Build::kStrict && result.kind == tStopCompile) {
        AppendScriptMessage("HardExit: ");
        AppendScriptMessage("Compile Stopped");
    }
    for (char* c = upperText; *c != 0; ++c) *c = ToUpper(*c);
}

// The lenient copy stops every error here: the token comes back with kind 0. The engine's build
// hands the error on as its frames decide.
void CTokenScanner::OnScanError(CErrorFrame& frame, TokenRecord& result) {
    result.kind = tUnknown;
    if (build == Build::kLenient) {
        NoteError(frame.code, false);
        frame.StopHere();
        return;
    }
    frame.PassUp();
}

void CTokenScanner::Scan(TokenRecord& result, CErrorFrame& frame) {
    for (;;) {
        int n = SkipBlanks() != 0 ? GetString() : 0;
        if (n == 0) {
            if (!includes) {
                result.kind = tEOF;
                return;
            }
            // The end of an included text is not the end of the input: the outer text goes on, and
            // includes that end together are popped one per turn.
            PopInclude();
            continue;
        }
        char first = text[0];
        if (IsDigit(first)) {
            ScanNumber(result, frame);
        } else if (IsLetterOrUnderscore(first)) {
            ScanName(result);
        } else if (first == '\'' && build == Build::kLenient) {
            ScanCharConstant(result);
        } else if (first == '"' || first == '\'') {
            ScanString(result, frame);
        } else {
            // A lenient word that starts with a byte of 128 or above also comes here; no default
            // row matches it, so it keeps kind 0 and its text.
            ScanOperator(result, frame);
        }
        CheckSuffix(result);
        if (build == Build::kStrict && result.kind == tBreakCompile) {
            // The word is read over as if absent. The kind has to be cleared, since an unknown
            // name coming next would leave it as it is.
            result.kind = tUnknown;
            continue;
        }
        return;
    }
}

// Reads an integer, or a float when a point follows at once. "12.5" takes three steps: the integer
// 12, the point, and a nested ReadToken for the 5; the float is then converted from the source
// characters themselves.
void CTokenScanner::ScanNumber(TokenRecord& result, CErrorFrame& frame) {
    int32_t integer = 0;
    GetNumber(integer);
    const char* numberStart = runStart;
    int numberLength = length;
    if (position >= end || *position != '.') {
        result.kind = tNumber;
        result.value.integer = integer;
        result.typeId = TypeIdOf("int", -1);
        return;
    }
    // A point right after the number: the fraction is the next token, read in a record of its own
    // (blanks and comments after the point are skipped as before any token).
    const char* point = position;
    TokenCounters saved = counters;
    int depth = includeDepth;
    Advance(1);
    TokenRecord fraction;
    // A second point makes the fraction itself a float: in "1.2.3" it is 2.3 and not a tNumber, so
    // the whole is refused below.
    ReadToken(fraction);
    // A fraction from beyond the end of an include file cannot belong to this number.
    if (fraction.kind != tNumber || includeDepth != depth) {
        if (build == Build::kLenient) {
            // The number ends at the point, which is read again as the next token.
            position = point;
            counters = saved;
            // The nested read has overwritten the length, run start and texts, which must describe
            // the integer again.
            length = numberLength;
            runStart = numberStart;
            SetTokenText(numberStart, static_cast<size_t>(numberLength));
            NoteError(kErrCustom, false);
            lastMessage = "Couldn't convert number to float";
            result.kind = tNumber;
            result.value.integer = integer;
            result.typeId = TypeIdOf("int", -1);
            return;
        }
        SetCustomMessage("Couldn't convert number to float");
        frame.Raise(kErrCustom);
        return;
    }
    // Measured in the source, so blanks and comments after the point count toward the limit.
    size_t n = static_cast<size_t>(position - numberStart);
    if (n > static_cast<size_t>(kMaxNumber)) {
        static constexpr const char* kTooLong =
            "Programmer fault: found a number of more than 99 characters.";
        if (build == Build::kLenient) {
            NoteError(kErrCustom, true);
            lastMessage = kTooLong;
        } else {
            SetCustomMessage(kTooLong);
        }
        frame.Raise(kErrCustom);
        return;
    }
    // Locale-free conversion; it stops at the first character that cannot belong to the number.
    double real = 0;
    std::from_chars(numberStart, numberStart + n, real);
    // Casting a double beyond the float range would be undefined. Strict integers stop at 32 bits,
    // but a lenient one may have 40 digits before the point.
    if (real > 3.4028234663852886e38) real = 3.4028234663852886e38;
    result.kind = tFloat;
    result.value.integer = integer;
    result.value.real = static_cast<float>(real);
    result.typeId = TypeIdOf("float", -2);
}

// Resolves a word in a fixed order: keyword, variable, function, class name. The first hit wins,
// so a variable hides a function of the same name, and a keyword hides both. A word found nowhere
// keeps kind 0 with its text.
void CTokenScanner::ScanName(TokenRecord& result) {
    const KeywordRow* rows = keywords != nullptr ? keywords : kDefaultKeywords;
    for (const KeywordRow* row = rows; row->name != nullptr; ++row) {
        const char* name = row->name[0] == '!' ? row->name + 1 : row->name;
        // Equal lengths make this a whole-word match and keep the comparison inside the row's
        // name. Only the script's word is turned to upper case, so a row in lower case never
        // matches.
        if (strlen(name) != static_cast<size_t>(length)) continue;
        int i = 0;
        while (i < length && ToUpper(text[i]) == name[i]) ++i;
        if (i == length) {
            result.kind = row->kind;
            return;
        }
    }
    if (scope != nullptr) {
        if (void* variable = scope->FindVar(text)) {
            result.kind = tVarName;
            result.value.record = variable;
            return;
        }
    }
    if (compiler == nullptr) return;
    if (void* function = compiler->FindFunction(text)) {
        result.kind = tFuncName;
        result.value.record = function;
        return;
    }
    if (compiler->HasClassNames()) {
        if (void* className = compiler->FindClassName(text)) {
            result.kind = tClassName;
            result.value.record = className;
            ScanClassMember(result);
        }
    }
}

// A class name right before "." may name a member variable or function: Window.Cls.
void CTokenScanner::ScanClassMember(TokenRecord& result) {
    if (position >= end || *position != '.') return;
    const char* afterName = position;
    TokenCounters saved = counters;
    std::string className(text, static_cast<size_t>(length));
    // Undoes the look-ahead; the kind and record set by ScanName still describe the class. The
    // counters go back too, as GetString may have crossed lines.
    auto goBack = [&] {
        position = afterName;
        counters = saved;
        length = static_cast<int>(className.size());
        SetTokenText(className.data(), className.size());
    };
    Advance(1);
    int n = GetString();
    if (n == 0) {
        goBack();
        return;
    }
    std::string dotted = className + "." + std::string(text, static_cast<size_t>(length));
    if (dotted.size() > static_cast<size_t>(kMaxDotted)) {
        goBack();
        result.kind = tUnknown;
        return;
    }
    void* found = nullptr;
    if (scope != nullptr && (found = scope->FindVar(dotted.c_str())) != nullptr) {
        result.kind = tVarName;
    } else if (compiler != nullptr) {
        std::string upper = dotted;
        for (char& c : upper) c = ToUpper(c);
        if ((found = compiler->FindFunction(upper.c_str())) != nullptr) result.kind = tFuncName;
    }
    if (found == nullptr) {
        goBack();
        return;
    }
    result.value.record = found;
    length = static_cast<int>(dotted.size());
    SetTokenText(dotted.data(), dotted.size());
}

void CTokenScanner::ScanOperator(TokenRecord& result, CErrorFrame& frame) {
    const OperatorRow* rows = operators;
    int count = operatorCount;
    if (rows == nullptr) {
        rows = build == Build::kStrict ? kStrictOperators.data() : kLenientOperators.data();
        count = kDefaultOperatorCount;
    }
    std::string_view run(text, static_cast<size_t>(length));
    for (int i = 0; i < count; ++i) {
        const char* rowText = rows[i].text;
        if (rowText == nullptr || rowText[0] == 0) continue;
        if (run.substr(0, strlen(rowText)) != rowText) continue;
        result.kind = rows[i].kind;
        // The rest of the run is read again by the next token; the texts keep the whole run.
        size_t back = run.size() - strlen(rowText);
        // For ")+(" the row ")" leaves 2 of 3 characters, so position and column step back by 2. A
        // run holds no line feed, so the line counter stands.
        position -= back;
        counters.column -= static_cast<int>(back);
        return;
    }
    if (build == Build::kStrict) frame.Raise(kErrTokenBadToken);
}

void CTokenScanner::ScanString(TokenRecord& result, CErrorFrame& frame) {
    const bool strict = build == Build::kStrict;
    const char delimiter = text[0];
    // GetString may have taken operator characters along with the delimiter: for "(a)" the run is
    // the quote and the bracket. The scan restarts right after the delimiter, so the bracket
    // becomes part of the literal.
    position = runStart + 1;
    counters.column = runColumn + 1;
    literal.clear();
    for (;;) {
        if (position >= end) {
            if (strict) SetCustomMessage("Found EOF while looking for string.");
            frame.Raise(strict ? kErrCustom : kErrTokenSquoteMismatch);
            return;
        }
        char c = *position;
        if (c == '\r' || c == '\n') {
            if (strict) SetCustomMessage("Found CR or LF while looking for string");
            frame.Raise(strict ? kErrCustom : kErrBarBadVarstring);
            return;
        }
        if (c == delimiter) {
            // Adjacent literals are joined, also across lines.
            Advance(1);
            // So "ab" "cd" gives abcd, and a doubled delimiter adds no quote character: "it""s"
            // gives its. Blanks may stand between the parts, comments may not.
            if (SkipBlanks() != 0 && *position == delimiter) {
                Advance(1);
                continue;
            }
            break;
        }
        if (literal.size() >= static_cast<size_t>(kMaxLiteral)) {
            if (strict) {
                SetCustomMessage("Exceeded static char array bounds");
                frame.Raise(kErrCustom);
                return;
            }
            // The lenient copy reads on to the closing quote but keeps nothing more.
            if (!failed) lastMessage = "Exceeded static char array bounds";
            NoteError(kErrCustom, true);
        } else {
            literal.push_back(c);
        }
        Advance(1);
    }
    if (rawString || scope == nullptr) {
        // Without a scope to declare it in, the literal comes back as text of an unknown token.
        result.kind = rawString ? tRawString : tUnknown;
        length = static_cast<int>(literal.size() < kMaxRun ? literal.size() : kMaxRun);
        SetTokenText(literal.data(), literal.size());
        return;
    }
    result.kind = tVarName;
    result.value.record = scope->DeclareGlobalString(literal.c_str());
}

// The lenient copy reads 'c' as the character's code; the closing quote is skipped unchecked, but
// never past the end of the text.
void CTokenScanner::ScanCharConstant(TokenRecord& result) {
    auto step = [&] {
        if (*position == '\n') {
            ++counters.line;
            counters.column = 0;
        } else {
            ++counters.column;
        }
        ++position;
    };
    int32_t code = 0;
    if (position < end) {
        if (*position == '\'') {
            step();
        } else {
            // Unsigned, so a byte of 128 or above gives 128 to 255 and not a negative code; 'A'
            // gives 65, and an empty pair of quotes keeps 0.
            code = static_cast<unsigned char>(*position);
            step();
            if (position < end) {
                if (*position != '\'') lastMessage = "Invalid character.";
                step();
            }
        }
    }
    result.kind = tNumber;
    result.value.integer = code;
    result.value.second = 0;
    result.typeId = TypeIdOf("char", -1);
}

// OR IF and AND IF (also across blanks and lines) read as one token.
void CTokenScanner::CheckSuffix(TokenRecord& result) {
    // This lets "&" through as well, which the default table reads as tAnd.
    if (result.kind != tOr && result.kind != tAnd) return;
    const char* saved = position;
    TokenCounters savedCounters = counters;
    SkipBlanks();
    if (end - position >= 2 && ToUpper(position[0]) == 'I' && ToUpper(position[1]) == 'F') {
        result.kind = result.kind == tOr ? tOrIf : tAndIf;
        Advance(2);
        return;
    }
    // Without IF the blanks are given back together with their line count, so the next token's
    // line and column start where this one ended.
    position = saved;
    counters = savedCounters;
}

}  // namespace Corv
