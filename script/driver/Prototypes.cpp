/*
 * Turns the built-in prototype texts into function records of a program. AddBuiltinFunctions feeds
 * the table to AddUserFunc row by row, which reads name, parameters and result type from one token
 * stream, so each helper must leave the stream where the next step expects it. The parameters
 * become variables of the record's own scope, from which the count and the argument size are
 * computed at the end.
 */
#include "script/driver/Prototypes.h"

#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

// The name: Class.Member when the first token is a class name, else the first token's text (which
// is already the dotted name once a function of that name exists).
std::string ReadName(CToken& tokens) {
    TokenRecord& first = tokens.GetToken();
    std::string name = tokens.Text();
    if (first.kind != tClassName) return name;
    tokens.GetString();  // the point
    tokens.GetString();
    return name + "." + tokens.Text();
}

void ReadParameter(CompileContext& program, CToken& tokens, Scope& params) {
    int reference = 0;
    if (tokens.GetToken().kind == tAt) {
        reference = -1;
    } else {
        // This token already belongs to the type, so GetTypeString has to read it again.
        tokens.PushBack();
    }
    int level = 0;
    int type = GetTypeString(program.types, tokens, level);
    VariableRecord& parameter = params.AddVar("x", "x");
    const TypeRecord* record = program.types.Get(type);
    parameter.pointerLevel = level;
    parameter.reference = reference;
    // A pointer takes 4 bytes whatever it points to; a type without a record counts as 0.
    parameter.size = level != 0 ? 4 : (record != nullptr ? record->size : 0);
    parameter.offset = params.NextOffset();
    parameter.typeIndex = type;
    parameter.local = 0;
    // Offsets advance in whole 4-byte cells: a size of 5 gives (5 + 3) / 4 * 4 = 8.
    params.SetNextOffset(params.NextOffset() + (parameter.size + 3) / 4 * 4);
}

}  // namespace

void AddUserFunc(CompileContext& program, int code, const char* prototype) {
    Guarded<int>("AddUserFunc", 0, [&](cError& frame) {
        CToken tokens;
        tokens.Init(prototype, nullptr, &program);
        FunctionRecord& function = program.functions.AddPartialFunc(ReadName(tokens), program.code.Size());
        if (tokens.GetToken().kind != tLParen) RaiseScriptText(frame, "Expected '(' in prototype");
        function.params = Scope::MakePrototype(program.types, code);
        if (tokens.GetToken().kind == tRParen) {
            // An empty list keeps no scope, and the null pointer yields a paramCount of 0 below.
            function.params.reset();
        } else {
            tokens.PushBack();
            // Starting at tComma lets the first parameter in without a comma before it.
            for (int kind = tComma; kind == tComma; kind = tokens.GetToken().kind) {
                ReadParameter(program, tokens, *function.params);
            }
            if (tokens.LastToken().kind != tRParen) RaiseScriptText(frame, "Expected comma or ')'");
        }
        int resultType = -1;
        int resultLevel = 0;
        if (tokens.GetToken().kind == tColon) resultType = GetTypeString(program.types, tokens, resultLevel);
        function.paramCount = function.params != nullptr ? function.params->VarCount() : 0;
        function.returnType = resultType;
        function.returnPointerLevel = resultLevel;
        program.functions.SetBuiltinCode(function, code);
        // A by-reference argument is pushed as its address, whatever the parameter's type.
        function.argBlockSize = 4;
        for (int i = 0; i < function.paramCount; ++i) {
            const VariableRecord& parameter = function.params->Var(i);
            // With a by-reference parameter and a 2-byte one by value, the block is 4 + 4 + 4 = 12
            // bytes.
            function.argBlockSize += parameter.reference != 0 ? 4 : (parameter.size + 3) / 4 * 4;
        }
        return 0;
    });
}

void AddBuiltinFunctions(CompileContext& program) {
    // Class names go in first because ReadName joins Class.Member only when the first token is a
    // class name.
    for (int i = 0; i < kBuiltinClassNameCount; ++i) program.classNames.AddClassName(kBuiltinClassNames[i]);
    for (int i = 0; i < kBuiltinPrototypeCount; ++i) {
        AddUserFunc(program, kBuiltinPrototypes[i].code, kBuiltinPrototypes[i].text);
    }
}

}  // namespace Corv
