// The top-level loop of a program: Var sections, automatic globals (name = value;), routine
// declarations with their bodies, include files, and the main block that ends the program.
#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Expressions.h"
#include "script/parser/Fixups.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/symbols/Names.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

const int kTopLevelItems[] = {tVar, tBegin, 44, tFunction, tInclude, tThread, tOverload, 0};

std::unique_ptr<CTree> Assignment(CompilerState& state, VariableRecord& variable,
                                  std::unique_ptr<CTree> value) {
    int line = value->token->line;
    std::unique_ptr<CTree> assign = MakeTypedBinary(
        state, tAssign, nAssign, MakeVariableNode(state, &variable, line, 0, true), std::move(value), line);
    assign->ended = 1;
    return assign;
}

// Total = 0; declares Total in the current scope with the value's type and sets it when the main
// block starts. A name declared there already is assigned again rather than declared twice.
void AutomaticGlobal(CompilerState& state, const TokenRecord& token, cError& frame) {
    CToken& tokens = *state.tokenizer;
    CompileContext& program = *state.program;
    std::string name = tokens.Text();
    int line = token.line;
    if (CheckVarCriteria(name) == 0) frame.Raise(kErrWbInitialToken);
    Scope& scope = *program.currentScope;
    VariableRecord* variable = scope.FindHere(UpperName(name));
    bool declared = variable != nullptr;
    if (!declared) variable = &scope.AddVar(name, name);
    if (tokens.GetToken().kind != tAssign) RaiseScriptText(frame, "Unrecognized Auto-Variable assignment");
    std::unique_ptr<ExpressionHolder> value = ParseExpression(state, ParserContext{});
    if (value == nullptr) RaiseScriptText(frame, "Expected value");
    if (!declared) {
        const TokenRecord& typed = *value->root->token;
        scope.SetVarType(*variable, typed.typeId >= 0 ? typed.typeId : kTypeInt, typed.pointerLevel & 0xFF,
                         line);
    }
    auto& queue = scope.GrowsDown() ? program.localInitializers : program.globalInitializers;
    queue.push_back(Assignment(state, *variable, std::unique_ptr<CTree>(value->ReleaseRoot())));
}

void StartRoutine(CompilerState& state, cError& frame) {
    CompileContext& program = *state.program;
    // A header must be followed by its body before the next routine starts.
    if (program.inFunction) RaiseScriptText(frame, "Expected Begin to start the function's body.");
    state.tokenizer->PushBack();
    HandleNewFunctionDecl(state);
    program.currentScope = program.currentFunction->params.get();
    state.tokenizer->SetScope(program.currentScope);
    program.inFunction = true;
    program.currentFunction->localsSize = 0;
    program.localInitializers.clear();
}

void RoutineBody(CompilerState& state) {
    CompileContext& program = *state.program;
    FunctionRecord& function = *program.currentFunction;
    // The frame holds every variable declared after the parameters, the result included.
    Scope& scope = *function.params;
    function.localsSize = 0;
    for (int i = function.paramCount; i < scope.VarCount(); ++i)
        function.localsSize += (scope.Var(i).size + 3) / 4 * 4;
    HandleNewFunctionBlock(state, false, false);
    program.currentScope = program.globalScope.get();
    state.tokenizer->SetScope(program.currentScope);
    program.inFunction = false;
    program.currentFunction = nullptr;
}

void MainBlock(CompilerState& state, cError& frame) {
    CompileContext& program = *state.program;
    program.entryOffset = program.code.Size();
    for (auto& initializer : program.globalInitializers)
        GenerateTree(state, *initializer, frame, "ERR_TEMP4");
    HandleNewFunctionBlock(state, false, false);
}

void Include(CompilerState& state, cError& frame) {
    CToken& tokens = *state.tokenizer;
    tokens.SetRawString(true);
    int kind = tokens.GetToken().kind;
    tokens.SetRawString(false);
    if (kind != tRawString) {
        RaiseScriptText(frame, "include filenames need to be surrounded by quotes, e.g. \"file.inc\"");
    }
    std::string file = tokens.Text();
    if (tokens.GetToken().kind != tSemicolon)
        RaiseScriptText(frame, "Expected ';' after the include file name.");
    tokens.InsertFile(file.c_str());
}

}  // namespace

void RunProgram(CompilerState& state, cError& frame) {
    CToken& tokens = *state.tokenizer;
    CompileContext& program = *state.program;
    for (;;) {
        // A tokenizer error that is not fatal does not end the program here: the token then comes
        // back unknown and is checked as a name.
        frame.BeginTentative();
        TokenRecord& token = tokens.GetToken();
        if (token.kind == tEOF) RaiseScriptText(frame, "*");
        switch (FindTokenInList(kTopLevelItems, token)) {
            case 0:
                AutomaticGlobal(state, token, frame);
                break;
            case tVar:
                while (HandleVarDecl(state, *program.currentScope, kStatementEnd, true) != 0) {
                }
                break;
            case tFunction:
            case tThread:
                StartRoutine(state, frame);
                break;
            case tOverload:
                if (tokens.GetToken().kind != tFunction) {
                    RaiseScriptText(
                        frame,
                        "\"Overload\" can only be used in the context \"Overload Function <funcname>\".");
                }
                StartRoutine(state, frame);
                break;
            case tInclude:
                Include(state, frame);
                break;
            case tBegin:
                if (program.inFunction) {
                    RoutineBody(state);
                    break;
                }
                MainBlock(state, frame);
                return;
            default:
                RaiseScriptText(frame, "WebDriver_Error -> Not ready to handle anything else");
        }
    }
}

}  // namespace Corv
