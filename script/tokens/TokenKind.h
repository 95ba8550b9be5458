// Token kinds of the script tokenizer. The numbers are fixed: the keyword and operator tables, the
// parser's statement lists and the kind-to-node map use them.
#pragma once

#include <cstdint>

namespace Corv {

enum TokenKind : int32_t {
    tUnknown = 0,
    tPlus = 1,
    tStar = 2,
    tMinus = 3,
    tSlash = 4,
    tAnd = 5,
    tOr = 6,
    tVarName = 7,
    tFuncName = 8,
    tNumber = 9,
    tFloat = 10,
    tAndIf = 11,
    tOrIf = 12,
    tCaret = 13,
    tMod = 14,
    tNeg = 15,
    tLParen = 16,
    tRParen = 17,
    tColon = 19,
    tSemicolon = 20,
    tAssign = 21,
    tPointer = 22,
    tAt = 23,
    tNot = 24,
    tEqual = 25,
    tGreater = 26,
    tLess = 27,
    tNotEqual = 29,
    tLessEqual = 30,
    tGreaterEqual = 31,
    tAddressOf = 32,
    tComma = 33,
    tClassName = 35,
    tEOF = 36,
    tInteger = 38,
    tShort = 39,
    tLong = 40,
    tChar = 41,
    tUnsigned = 42,
    tVar = 43,
    tFunction = 45,
    tOverload = 46,
    tThread = 47,
    tBegin = 48,
    tReturn = 49,
    tIf = 50,
    tThen = 51,
    tElse = 52,
    tFor = 53,
    tRepeat = 54,
    tUntil = 55,
    tTo = 56,
    tDo = 57,
    tStep = 58,
    tStopCompile = 59,
    tEnd = 60,
    tInclude = 61,
    tBreakCompile = 62,
    tRawString = 63,
    tStopCalc = 64,
};

// A row of a keyword table: the name in upper case behind a leading "!" marker that the matching
// skips. A table ends with a row whose name is null.
struct KeywordRow {
    const char* name;
    int32_t kind;
};

// A row of an operator table: a row matches a run of operator characters that starts with its
// text. Operator tables are passed with their row count.
struct OperatorRow {
    const char* text;
    int32_t kind;
};

}  // namespace Corv
