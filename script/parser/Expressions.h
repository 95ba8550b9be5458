// The expression parser: one expression of tokens into a typed CTree. Precedence comes from the
// node-type table (higher binds tighter); assignment takes everything up to the terminator and
// groups to the right; equal precedences group to the left.
#pragma once

#include <memory>

#include "script/parser/TokenLists.h"
#include "script/tree/CTree.h"

namespace Corv {

struct CompilerState;

// The token lists of one expression: every statement passes the same value-start and operator lists
// and its own terminators.
struct ParserContext {
    const int* terminators = kStatementEnd;
    const int* valueStart = kValueStartList;
    const int* operators = kOperatorList;
};

// One complete expression, checked and typed (lvalues, automatic declarations, overloads). Null
// when the expression is empty (its first token is a terminator). The terminator is consumed.
std::unique_ptr<ExpressionHolder> ParseExpression(CompilerState& state, const ParserContext& context);

// The same, continuing after an operand already read (a parenthesised start).
std::unique_ptr<ExpressionHolder> ParseExpressionFrom(CompilerState& state, const ParserContext& context,
                                                      std::unique_ptr<CTree> left);

// The precedence parser without the fix-ups: continues after `left` (or reads the first operand) and
// stops before an operator whose precedence is not above `limit`, or at a terminator.
std::unique_ptr<ExpressionHolder> ParseExpression2(CompilerState& state, const ParserContext& context,
                                                   std::unique_ptr<CTree> left, int limit);

// One operand: a value, a unary operator with its operand, a parenthesised sub-expression or a
// function call. Null for an empty operand (a terminator, which is consumed).
std::unique_ptr<CTree> GetValue(CompilerState& state, const ParserContext& context);

// The sub-expression after an opening parenthesis, up to its closing one.
std::unique_ptr<CTree> ParseParenthesised(CompilerState& state);

// A call of the function record that `callToken` holds: its arguments, the overload chosen by
// count and by types, and the call node (script/parser/Calls.cpp).
std::unique_ptr<CTree> ParseCall(CompilerState& state, std::unique_ptr<TokenRecord> callToken);

// A node of the current expression; past the expression's node bound it raises -2 "Expression too
// long.".
std::unique_ptr<CTree> MakeNode(CompilerState& state, std::unique_ptr<TokenRecord> token, int nodeType);

// Typed nodes the statements build without reading text, on `line`: a leaf of the variable record
// `variable` (an assignment's target when `lvalue`), and a node of `nodeType` over two operands
// with a token of `kind`.
std::unique_ptr<CTree> MakeVariableNode(CompilerState& state, void* variable, int line, int column,
                                        bool lvalue);
std::unique_ptr<CTree> MakeTypedBinary(CompilerState& state, int kind, int nodeType,
                                       std::unique_ptr<CTree> left, std::unique_ptr<CTree> right, int line);

}  // namespace Corv
