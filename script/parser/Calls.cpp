// A call of a built-in or a script routine: its argument list, the overload picked by the number
// and the types of the arguments (in declaration order), and the call node.
#include <vector>

#include "script/diagnostics/Guarded.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Expressions.h"
#include "script/parser/TypeCheck.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

using HolderPtr = std::unique_ptr<ExpressionHolder>;

// The arguments of a call, in order; the chain is handed to the call token at the end.
class ArgumentList {
public:
    ~ArgumentList() { FreeHolderChain(first); }
    void Append(HolderPtr holder) {
        ExpressionHolder* added = holder.release();
        *link = added;
        link = &added->next;
        all.push_back(added);
    }
    ExpressionHolder* Release() {
        ExpressionHolder* taken = first;
        first = nullptr;
        return taken;
    }
    int Count() const { return static_cast<int>(all.size()); }
    ExpressionHolder& At(int i) const { return *all[i]; }

private:
    ExpressionHolder* first = nullptr;
    ExpressionHolder** link = &first;
    std::vector<ExpressionHolder*> all;
};

void ParseArgument(CompilerState& state, const int* terminators, ArgumentList& arguments, cError& frame) {
    ParserContext context;
    context.terminators = terminators;
    HolderPtr argument = ParseExpression(state, context);
    if (argument == nullptr) RaiseScriptText(frame, "Expected value");
    arguments.Append(std::move(argument));
}

// (a, b, ...) after the opening parenthesis; the closing one ends the list.
void ParseParenthesisedArguments(CompilerState& state, ArgumentList& arguments, cError& frame) {
    do {
        ParseArgument(state, kParameterEnd, arguments, frame);
    } while (state.tokenizer->LastToken().kind == tComma);
}

// What follows the function's name: (), (list), = (list), = value, or nothing.
void ParseArguments(CompilerState& state, ArgumentList& arguments, cError& frame) {
    CToken& tokens = *state.tokenizer;
    int next = tokens.GetToken().kind;
    if (next == tLParen) {
        if (tokens.GetToken().kind == tRParen) return;
        tokens.PushBack();
        ParseParenthesisedArguments(state, arguments, frame);
        return;
    }
    if (next != tAssign) {
        tokens.PushBack();
        return;
    }
    // Width = 200; calls Width(200): one argument up to the statement's end, which stays unread.
    if (tokens.GetToken().kind == tLParen) {
        ParseParenthesisedArguments(state, arguments, frame);
        return;
    }
    tokens.PushBack();
    ParseArgument(state, kStatementEnd, arguments, frame);
    tokens.PushBack();
}

bool ArgumentsFit(const CompileContext& program, const FunctionRecord& function,
                  const ArgumentList& arguments) {
    for (int i = 0; i < arguments.Count(); ++i) {
        const VariableRecord* param = function.Param(i);
        if (param == nullptr) return false;
        if (!MatchType(program.types, param->typeIndex, param->pointerLevel, *arguments.At(i).root->token)
                 .Fits()) {
            return false;
        }
    }
    return true;
}

// The overload with the argument count, then the first of that count whose parameters take the
// arguments; records are tried from `called` on in declaration order.
FunctionRecord* ChooseOverload(CompilerState& state, FunctionRecord* called, const ArgumentList& arguments,
                               cError& frame) {
    const auto& records = state.program->functions.Overloads(called->upperName);
    std::vector<FunctionRecord*> candidates;
    for (FunctionRecord* record : records) {
        if (record->order >= called->order && record->paramCount == arguments.Count())
            candidates.push_back(record);
    }
    if (candidates.empty())
        RaiseScriptText(frame, "Function takes different number of parameters than given.");
    for (FunctionRecord* candidate : candidates) {
        if (ArgumentsFit(*state.program, *candidate, arguments)) return candidate;
    }
    return candidates.back();  // its check below raises the failure
}

void CheckArguments(CompilerState& state, FunctionRecord& function, ArgumentList& arguments, cError& frame) {
    for (int i = 0; i < arguments.Count(); ++i) {
        VariableRecord* param = function.Param(i);
        ExpressionHolder& argument = arguments.At(i);
        CheckTypes(*state.program, param->typeIndex, param->pointerLevel, argument);
        if (param->reference == 0) continue;
        TokenRecord& value = *argument.root->token;
        bool isVariable = argument.root->NodeType() == nVar && argument.root->IsLeaf();
        if (!isVariable && value.pointerLevel == 0) continue;
        // A by-reference parameter's own slot holds the address of the caller's variable: passing
        // it on passes that address (its value), not the slot's.
        auto* variable = isVariable ? static_cast<const VariableRecord*>(value.value.record) : nullptr;
        value.pointerAdjust = variable != nullptr && variable->reference > 0 ? 0 : -1;
        // A script routine's by-reference parameter holds the value of a wide argument, not its
        // address: such an argument cannot be passed by reference.
        const TypeRecord* type = state.program->types.Get(value.typeId);
        if (param->reference > 0 && value.pointerLevel == 0 && type != nullptr && type->size > 4) {
            RaiseScriptText(frame, "Can't pass a value wider than 4 bytes by reference.");
        }
    }
}

}  // namespace

std::unique_ptr<CTree> ParseCall(CompilerState& state, std::unique_ptr<TokenRecord> callToken) {
    return Guarded<std::unique_ptr<CTree>>("GetValue", nullptr, [&](cError& frame) {
        auto* called = static_cast<FunctionRecord*>(callToken->value.record);
        ArgumentList arguments;
        ParseArguments(state, arguments, frame);
        FunctionRecord* function = ChooseOverload(state, called, arguments, frame);
        CheckArguments(state, *function, arguments, frame);
        callToken->value.record = function;
        callToken->typeId = function->returnType;
        callToken->pointerLevel = function->returnPointerLevel;
        callToken->pointerAdjust = 0;
        std::unique_ptr<CTree> node = MakeNode(state, std::move(callToken), nFunc);
        node->token->arguments = arguments.Release();
        return node;
    });
}

}  // namespace Corv
