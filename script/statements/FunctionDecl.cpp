// The header of a Function, Procedure or Thread: its name, parameters and result type.
#include "script/diagnostics/Guarded.h"
#include "script/parser/CompilerState.h"
#include "script/parser/TokenLists.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

void ReadParameters(CompilerState& state, Scope& scope, cError& frame) {
    CToken& tokens = *state.tokenizer;
    if (tokens.GetToken().kind != tLParen) {
        tokens.PushBack();
        return;
    }
    if (tokens.GetToken().kind == tRParen) RaiseScriptText(frame, "Found empty () in Function declaration");
    tokens.PushBack();
    for (;;) {
        // The declaration ends at its ',' or ')', which is the token read last.
        if (HandleVarDecl(state, scope, kParameterEnd, false) == 0)
            RaiseScriptText(frame, "Expected comma or ')'");
        int kind = tokens.LastToken().kind;
        if (kind == tRParen) return;
        if (kind != tComma) RaiseScriptText(frame, "Expected comma or ')'");
    }
}

void CompleteRecord(FunctionRecord& function, Scope& scope, int resultType, int resultLevel) {
    function.paramCount = scope.VarCount();
    function.returnType = resultType;
    function.returnPointerLevel = resultLevel;
    function.argBlockSize = 4;
    for (int i = 0; i < function.paramCount; ++i) function.argBlockSize += (scope.Var(i).size + 3) / 4 * 4;
    // The return position and the caller's frame pointer lie between the parameters and the locals.
    scope.SetNextOffset(scope.NextOffset() - 8);
    if (resultType >= 0) {
        VariableRecord& result = scope.AddVar(function.name, function.name);
        scope.SetVarType(result, resultType, resultLevel, 0);
        function.returnVar = &result;
    }
}

}  // namespace

void HandleNewFunctionDecl(CompilerState& state) {
    CToken& tokens = *state.tokenizer;
    CompileContext& program = *state.program;
    Guarded<int>("HandleNewFunctionDecl", 0, [&](cError& frame) {
        // The scope that names resolve in goes back to the compiler's current scope however this ends.
        struct RestoreScope {
            CToken& tokens;
            CompileContext& program;
            ~RestoreScope() { tokens.SetScope(program.currentScope); }
        } restore{tokens, program};
        bool thread = tokens.GetToken().kind == tThread;
        tokens.GetToken();
        std::string name = tokens.Text();
        if (program.currentScope->Lookup(name) != nullptr)
            RaiseScriptText(frame, "Function Name is already var");
        FunctionRecord& function = program.functions.AddPartialFunc(name, program.code.Size());
        function.thread = thread ? 1 : 0;
        function.params = Scope::MakeFrame(*program.currentScope);
        Scope& scope = *function.params;
        tokens.SetScope(&scope);
        ReadParameters(state, scope, frame);
        int resultType = -1;
        int resultLevel = 0;
        TokenRecord& next = tokens.GetToken();
        if (next.kind == tColon) {
            resultType = GetTypeString(program.types, tokens, resultLevel);
            next = tokens.GetToken();
        }
        // The ';' that ends the header; anything else is left for what follows.
        if (next.kind != tSemicolon) tokens.PushBack();
        CompleteRecord(function, scope, resultType, resultLevel);
        program.currentFunction = &function;
        return 0;
    });
}

}  // namespace Corv
