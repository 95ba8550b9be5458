// The token record that the tokenizer fills and the compiler's trees carry.
#pragma once

#include <cstdint>

namespace Corv {

struct ExpressionHolder;

struct TokenValue {
    int32_t integer = 0;     // tNumber; the integer part of a tFloat; a character constant's code
    int32_t second = 0;      // 0 for character constants
    float real = 0;          // tFloat
    void* record = nullptr;  // tVarName, tFuncName, tClassName: the symbol record found
};

struct TokenRecord {
    int32_t nodeType = 0;  // set by the expression parser from the kind
    int32_t kind = 0;      // TokenKind
    TokenValue value;
    int32_t line = 0;  // where the token's scan began
    int32_t column = 0;
    int32_t lvalue = 0;
    int32_t typeId = -1;  // index into the type list; -1 unknown
    int32_t pointerLevel = 0;
    int32_t pointerAdjust = 0;
    ExpressionHolder* arguments = nullptr;  // a call token's first argument
};

}  // namespace Corv
