// CompilerState: what the parser and the statement routines share while one text compiles: the
// tokenizer, the program being built, the engine with its code generator, and the bounds that keep
// a hostile text from exhausting the C++ stack (nesting depth, nodes per expression).
#pragma once

#include <memory>
#include <vector>

#include "script/symbols/Variable.h"

namespace Corv {

class CCorvScript;
class CErrorFrame;
class CToken;
class CompileContext;
class ICodeGenerator;
class Scope;

struct CompilerState {
    static constexpr int kMaxNesting = 256;           // nested routines of the parser at once
    static constexpr int kMaxExpressionNodes = 1000;  // nodes of one statement's expression

    CToken* tokenizer = nullptr;
    CCorvScript* engine = nullptr;
    CompileContext* program = nullptr;
    ICodeGenerator* generator = nullptr;  // null: trees are checked, no code is generated

    int depth = 0;            // nesting of the parser's recursive routines
    int expressionDepth = 0;  // ParseExpression calls in progress (call arguments nest)
    int nodeCount = 0;        // nodes made since the outermost ParseExpression began
    // Undeclared names met in the expression being parsed; freed when it is done.
    std::vector<std::unique_ptr<VariableRecord>> phantoms;

    Scope& CurrentScope() const;
};

// Counts one level of nesting for the routine that owns `frame`; past kMaxNesting it raises -2
// "Program nested too deeply." instead of letting the recursion reach the end of the stack.
class NestingGuard {
public:
    NestingGuard(CompilerState& state, CErrorFrame& frame);
    ~NestingGuard() { --state.depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    CompilerState& state;
};

}  // namespace Corv
