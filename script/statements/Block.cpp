// Statement blocks: Begin ... End of a routine body, of the main block or nested, and the Return
// statement.
#include "script/code/CodeGenerator.h"
#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Expressions.h"
#include "script/parser/TypeCheck.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

const int kBlockStatements[] = {tEnd, tIf, tReturn, tBegin, tFor, tRepeat, tUntil, 0};

FunctionRecord* RoutineOf(const CompilerState& state) {
    return state.program->inFunction ? state.program->currentFunction : nullptr;
}

// The start of a routine body: its entry sequence, then the initial values of its locals.
void EnterRoutine(CompilerState& state, cError& frame) {
    CompileContext& program = *state.program;
    if (state.generator != nullptr) state.generator->EmitFunctionEntry(program, *program.currentFunction);
    auto initializers = std::move(program.localInitializers);
    program.localInitializers.clear();
    for (auto& tree : initializers) GenerateTree(state, *tree, frame, "ERR_TEMP4");
}

void ExpressionStatement(CompilerState& state, cError& frame) {
    std::unique_ptr<ExpressionHolder> statement = ParseExpression(state, ParserContext{});
    if (statement != nullptr) GenerateTree(state, *statement->root, frame, "ERR_TEMP4");
}

// End: a nested block ends (its ';' is the caller's); a body or the main block ends with its exit
// sequence and a ';'. True when the block is over.
void EndBlock(CompilerState& state, bool nested, cError& frame) {
    if (nested) return;
    if (state.generator != nullptr) state.generator->EmitFunctionEnd(*state.program, RoutineOf(state));
    if (state.tokenizer->GetToken().kind != tSemicolon) RaiseScriptText(frame, "Expected ';' after End.");
}

// One statement; true when it was the End of the block.
bool Statement(CompilerState& state, bool nested, cError& frame) {
    CToken& tokens = *state.tokenizer;
    TokenRecord& token = tokens.GetToken();
    switch (FindTokenInList(kBlockStatements, token)) {
        case 0:
            // The end of the text inside a block: the block was never closed.
            if (token.kind == tEOF) frame.Raise(kErrPrematureEof);
            tokens.PushBack();
            ExpressionStatement(state, frame);
            return false;
        case tEnd:
            EndBlock(state, nested, frame);
            return true;
        case tBegin:
            HandleNewFunctionBlock(state, true, false);
            return false;
        case tReturn:
            HandleReturn(state);
            return false;
        case tIf:
            HandleIf(state);
            return false;
        case tFor:
            HandleFor(state);
            return false;
        case tRepeat:
            HandleRepeat(state);
            return false;
        case tUntil:
            RaiseScriptText(frame, "Found Until without repeat");
            return false;
        default:
            RaiseScriptText(frame, "Can't do anything but tEnd right now.");
            return false;
    }
}

// The value of a Return, or null for none: Return(); has none, Return; an empty one.
std::unique_ptr<ExpressionHolder> ReturnValue(CompilerState& state, cError& frame) {
    CToken& tokens = *state.tokenizer;
    if (tokens.GetToken().kind != tLParen) {
        tokens.PushBack();
        return ParseExpression(state, ParserContext{});
    }
    if (tokens.GetToken().kind == tRParen) {
        if (tokens.GetToken().kind != tSemicolon) RaiseScriptText(frame, "Expected ';' after Return.");
        return nullptr;
    }
    tokens.PushBack();
    return ParseExpressionFrom(state, ParserContext{}, ParseParenthesised(state));
}

}  // namespace

void HandleNewFunctionBlock(CompilerState& state, bool nested, bool single) {
    Guarded<int>("HandleNewFunctionBlock", 0, [&](cError& frame) {
        NestingGuard nesting(state, frame);
        if (!nested && state.program->inFunction) EnterRoutine(state, frame);
        for (;;) {
            bool ended = Statement(state, nested, frame);
            if (ended || single) return 0;
        }
    });
}

void HandleReturn(CompilerState& state) {
    Guarded<int>("HandleReturn", 0, [&](cError& frame) {
        CompileContext& program = *state.program;
        FunctionRecord* function = RoutineOf(state);
        std::unique_ptr<ExpressionHolder> value = ReturnValue(state, frame);
        if (value != nullptr) {
            if (function != nullptr && function->returnType < 0) {
                RaiseScriptText(frame, "Function does not have a return type.");
            }
            if (function != nullptr) {
                CheckTypes(program, function->returnType, function->returnPointerLevel, *value);
            } else {
                CheckTypes(program, kTypeInt, 0, *value);
            }
            // A conversion makes a new root, which ends the statement's expression in its place.
            value->root->ended = 1;
            GenerateTree(state, *value->root, frame, "Code Generation Problem with tReturn");
        } else if (function != nullptr && function->returnType >= 0) {
            RaiseScriptText(frame, "Function must return a value");
        }
        if (state.generator != nullptr) state.generator->EmitReturn(program, function, value != nullptr);
        return 0;
    });
}

}  // namespace Corv
