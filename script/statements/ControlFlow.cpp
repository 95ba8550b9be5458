// If, For and Repeat/Until: their conditions go to the code generator; the truth tests and jumps
// around them are written here and their forward targets patched when reached.
#include "script/code/Opcode.h"
#include "script/diagnostics/Guarded.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Expressions.h"
#include "script/parser/Fixups.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

using HolderPtr = std::unique_ptr<ExpressionHolder>;

HolderPtr ParseUpTo(CompilerState& state, const int* terminators) {
    ParserContext context;
    context.terminators = terminators;
    return ParseExpression(state, context);
}

// An expression read tentatively: an error of its own is stopped and reported as `stopped`.
HolderPtr ParseTentatively(CompilerState& state, const int* terminators, cError& frame, const char* stopped,
                           const char* empty) {
    // Cleared before parsing so that a nonzero value afterwards can be put down to this
    // expression. That choice picks the message when no tree comes back: for If, "Expected THEN"
    // after an error, and the "IF needs expression" text when nothing was there.
    frame.raised = 0;
    frame.BeginTentative();
    HolderPtr expression = ParseUpTo(state, terminators);
    if (expression == nullptr) RaiseScriptText(frame, frame.raised != 0 ? stopped : empty);
    return expression;
}

// cmpbool d(0); jz with a target to patch. Returns the target's offset.
int JumpIfFalse(CompilerState& state) {
    // Tests d(0), so the condition's code has to be generated immediately before this call.
    EmitInstruction(state, kOpCmpBool, DataRegister(0));
    return EmitInstruction(state, kOpJz, 0);
}

// The loop's test or increment: `nodeType` over a copy of the loop variable's leaf and `right`.
std::unique_ptr<CTree> OnLoopVariable(CompilerState& state, int kind, int nodeType, const CTree& variable,
                                      bool lvalue, std::unique_ptr<CTree> right) {
    const TokenRecord& at = *variable.token;
    // The new node takes ownership of its operands, while the original leaf stays in the start
    // tree; hence a fresh leaf for each use. The increment asks for an lvalue because it stores
    // back, the test does not.
    std::unique_ptr<CTree> copy = MakeVariableNode(state, at.value.record, at.line, at.column, lvalue);
    std::unique_ptr<CTree> node =
        MakeTypedBinary(state, kind, nodeType, std::move(copy), std::move(right), at.line);
    // Marks this hand-built root as ending an expression, as HandleReturn does for a converted
    // root.
    node->ended = 1;
    return node;
}

// The increment used when For has no STEP: an integer leaf with value 1.
std::unique_ptr<CTree> ConstantOne(CompilerState& state) {
    auto token = std::make_unique<TokenRecord>();
    token->kind = tNumber;
    token->value.integer = 1;
    token->typeId = kTypeInt;
    return MakeNode(state, std::move(token), nNum);
}

// The loop variable of For: a variable of at most 4 bytes that is neither a pointer nor a reference.
const CTree& LoopVariable(const CTree& start, cError& frame) {
    // The returned leaf belongs to `start`, so the caller keeps that tree alive while it uses the
    // reference.
    if (start.NodeType() != nAssign) {
        RaiseScriptText(
            frame,
            "FOR..TO must assign an int, long, short, etc. as firt parameter.  Otherwise use FOR..UNTIL.");
    }
    const CTree* target = start.left;
    // The node type is checked before the cast, because the token's record is taken for a
    // VariableRecord on the strength of nVar.
    const auto* variable = target != nullptr && target->NodeType() == nVar
                               ? static_cast<VariableRecord*>(target->token->value.record)
                               : nullptr;
    if (variable == nullptr || variable->pointerLevel != 0 || variable->reference != 0 ||
        variable->size > 4) {
        RaiseScriptText(frame, "FOR..TO must assign an int, long, short variable as first parameter.");
    }
    return *target;
}

}  // namespace

// Code order is condition, jz to else, THEN statement, jmp to end, ELSE statement. Without ELSE
// the jmp is left out and the jz lands just after the THEN statement.
void HandleIf(CompilerState& state) {
    Guarded<int>("HandleIf", 0, [&](cError& frame) {
        NestingGuard nesting(state, frame);
        HolderPtr condition = ParseTentatively(state, kThenEnd, frame, "Expected THEN",
                                               "IF needs expression - Expected form IF <exp> then");
        GenerateTree(state, *condition->root, frame, "ERR_TEMP4");
        int toElse = JumpIfFalse(state);
        // Reads a single statement; several need Begin ... End.
        HandleNewFunctionBlock(state, true, true);
        CToken& tokens = *state.tokenizer;
        TokenRecord& next = tokens.GetToken();
        if (next.kind == tElse) {
            // The jmp is emitted before the else target is patched, so a false condition lands
            // past it, on the ELSE statement.
            int toEnd = EmitInstruction(state, kOpJmp, 0);
            PatchTarget(state, toElse, CodePosition(state));
            HandleNewFunctionBlock(state, true, true);
            PatchTarget(state, toEnd, CodePosition(state));
            return 0;
        }
        tokens.PushBack();
        PatchTarget(state, toElse, CodePosition(state));
        // A nested End leaves its ';' unread, so "THEN Begin ... End;" without ELSE ends up here.
        if (next.kind == tSemicolon) RaiseScriptText(frame, "End cannot end with ';' with IF expressions.");
        return 0;
    });
}

// The header is parsed in source order, but the code is laid out as start, jmp to test, body,
// increment, test, jz to body. With start 1, end 3 and step 1 the body runs for 1, 2 and 3, and
// the loop ends when the variable is 4. With start 5 and end 3 the first test already ends it.
void HandleFor(CompilerState& state) {
    Guarded<int>("HandleFor", 0, [&](cError& frame) {
        NestingGuard nesting(state, frame);
        HolderPtr start =
            ParseTentatively(state, kToEnd, frame, "Expected TO",
                             "For loop needs start expression - Expected for <exp> to <exp> do ...");
        const CTree& variable = LoopVariable(*start->root, frame);
        HolderPtr end = ParseUpTo(state, kStepOrDoEnd);
        if (end == nullptr) RaiseScriptText(frame, "For loop needs start expression");
        // Must be read before more tokens are consumed: the last token is the terminator that
        // stopped the end expression, STEP or DO.
        bool hasStep = state.tokenizer->LastToken().kind == tStep;
        // The end expression's tree moves into the test, so its code runs again on each pass, not
        // once before the loop.
        std::unique_ptr<CTree> test = OnLoopVariable(state, tGreater, nGreaterThan, variable, false,
                                                     std::unique_ptr<CTree>(end->ReleaseRoot()));
        std::unique_ptr<CTree> step;
        if (hasStep) {
            HolderPtr stepValue = ParseUpTo(state, kDoEnd);
            if (stepValue == nullptr) RaiseScriptText(frame, "Couldn't understand STEP expression");
            step.reset(stepValue->ReleaseRoot());
        } else {
            step = ConstantOne(state);
        }
        std::unique_ptr<CTree> increment =
            OnLoopVariable(state, kPlusEqualKind, nPlusEqual, variable, true, std::move(step));
        GenerateTree(state, *start->root, frame, "ERR_TEMP4");
        // The first pass skips both body and increment, so the start value is tested unchanged.
        int toTest = EmitInstruction(state, kOpJmp, 0);
        int body = CodePosition(state);
        HandleNewFunctionBlock(state, true, true);
        GenerateTree(state, *increment, frame, "ERR_TEMP4");
        PatchTarget(state, toTest, CodePosition(state));
        GenerateTree(state, *test, frame, "ERR_TEMP4");
        // A backward jump: the body's offset is already known and needs no patching.
        EmitInstruction(state, kOpJz, static_cast<unsigned>(body));
        return 0;
    });
}

void HandleRepeat(CompilerState& state) {
    Guarded<int>("HandleFor", 0, [&](cError& frame) {
        NestingGuard nesting(state, frame);
        CToken& tokens = *state.tokenizer;
        // Taken before the body is generated, as both backward jumps below return here.
        int start = CodePosition(state);
        // An empty body is allowed. Until has to be caught here, since the block parser would
        // reject it with "Found Until without repeat".
        if (tokens.GetToken().kind != tUntil) {
            tokens.PushBack();
            HandleNewFunctionBlock(state, true, true);
            if (tokens.GetToken().kind != tUntil) {
                RaiseScriptText(frame, "Expected \"Until\" to end Repeat/Until block.");
            }
        }
        HolderPtr condition = ParseUpTo(state, kStatementEnd);
        // Without a condition the loop jumps back unconditionally, so leaving it takes something
        // in the body, such as a Return.
        if (condition == nullptr) {
            EmitInstruction(state, kOpJmp, static_cast<unsigned>(start));
            return 0;
        }
        GenerateTree(state, *condition->root, frame, "ERR_TEMP4");
        EmitInstruction(state, kOpCmpBool, DataRegister(0));
        // Jumps back while the condition is false; the test follows the body, which therefore runs
        // at least once.
        EmitInstruction(state, kOpJz, static_cast<unsigned>(start));
        return 0;
    });
}

}  // namespace Corv
