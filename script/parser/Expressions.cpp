/*
 * Turns a run of tokens into one expression tree by precedence climbing, then has the fix-up
 * passes check and type it. ParseExpression2 joins the operands that GetValue reads, and GetValue
 * calls back into it for parentheses, so the two recurse through each other under the nesting
 * bound. The outermost entry resets the node count and finally drops leftover phantoms. Parsing
 * ends at a terminator, which is consumed, while an operator that binds too weakly is pushed back
 * for the caller.
 */
#include "script/parser/Expressions.h"

#include <string>

#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Fixups.h"
#include "script/symbols/CompileContext.h"
#include "script/symbols/Scope.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

using HolderPtr = std::unique_ptr<ExpressionHolder>;

constexpr const char* kExpectedValue = "Expected value";
constexpr const char* kStrayParenthesis = "Found ')' without a matching '('.";

HolderPtr Hold(std::unique_ptr<CTree> root) {
    return std::make_unique<ExpressionHolder>(root.release());
}

std::unique_ptr<CTree> MakeBinary(std::unique_ptr<CTree> op, std::unique_ptr<CTree> left,
                                  std::unique_ptr<CTree> right) {
    // Read before left is released: release() empties the pointer, and the new node's leftmost
    // leaf is that of its left operand.
    op->firstLeaf = left->firstLeaf;
    op->SetLeft(left.release());
    op->SetRight(right.release());
    return op;
}

int PrecedenceOf(int nodeType) {
    const NodeTypeInfo* info = NodeInfo(nodeType);
    return info != nullptr ? info->precedence : 0;
}

// Whether the next token is an operator that binds tighter than `precedence`; the token is pushed
// back either way.
bool NextBindsTighter(CompilerState& state, const ParserContext& context, int precedence) {
    CToken& tokens = *state.tokenizer;
    std::unique_ptr<TokenRecord> next = tokens.GetNewToken();
    tokens.PushBack();
    // Terminators are tested before operators, here and in ParseExpression2, so a ')' that ends a
    // parenthesised part is not taken for an operator.
    if (FindTokenInList(context.terminators, *next) != 0) return false;
    if (FindTokenInList(context.operators, *next) == 0) return false;
    // Strictly greater: in a - b - c the second minus is not tighter than the first, so a - b is
    // closed before c is read.
    return PrecedenceOf(NodeTypeOfKind(next->kind)) > precedence;
}

// A phantom: an undeclared name standing as a variable until FixupPhantoms declares it.
std::unique_ptr<CTree> MakePhantom(CompilerState& state, std::unique_ptr<TokenRecord> token, cError& frame) {
    const char* text = state.tokenizer->Text();
    if (CheckVarCriteria(text) == 0) {
        RaiseScriptText(frame, "Unrecognizable Text. Could not fit into variable name.");
    }
    auto phantom = std::make_unique<VariableRecord>();
    phantom->name = text;
    // Only ASCII a to z change, so total gives the name TOTAL while displayName keeps the spelling
    // of the text.
    for (char& c : phantom->name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    phantom->displayName = text;
    phantom->typeIndex = -1;
    phantom->phantom = 1;
    phantom->phantomScope = &state.CurrentScope();
    token->kind = tVarName;
    token->typeId = -1;
    // The token points at the record without owning it; state.phantoms owns it through a
    // unique_ptr, so its address stays the same when the vector grows.
    token->value.record = phantom.get();
    state.phantoms.push_back(std::move(phantom));
    return MakeNode(state, std::move(token), nVar);
}

// Inside a routine with a result, the routine's name is its result variable; followed by '(' it is
// a call of the routine itself (recursion).
bool CallsItself(CompilerState& state, const TokenRecord& token) {
    const CompileContext& program = *state.program;
    if (!program.inFunction || program.currentFunction == nullptr) return false;
    const VariableRecord* result = program.currentFunction->returnVar;
    // In a function Fact, the text Fact = n * Fact(n - 1) has both uses arrive as the result
    // variable; only the second has a '(' next and becomes a call.
    if (result == nullptr || VariableOf(token) != result) return false;
    CToken& tokens = *state.tokenizer;
    bool parenthesis = tokens.GetToken().kind == tLParen;
    tokens.PushBack();
    return parenthesis;
}

// The operand is one GetValue, not a whole expression, so a unary operator binds tighter than the
// binary ones: tNeg before a * b gives (neg a) * b.
std::unique_ptr<CTree> GetUnary(CompilerState& state, const ParserContext& context,
                                std::unique_ptr<TokenRecord> token, cError& frame) {
    int nodeType = NodeTypeOfKind(token->kind);
    frame.BeginTentative();
    std::unique_ptr<CTree> operand = GetValue(state, context);
    if (operand == nullptr) {
        std::string message = "Expected Value but found '";
        message += state.tokenizer->Text();
        message += "'";
        SetScriptMessage(message.c_str());
        RaiseScriptText(frame, message.c_str());
        return nullptr;
    }
    std::unique_ptr<CTree> node = MakeNode(state, std::move(token), nodeType);
    node->firstLeaf = operand->firstLeaf;
    node->SetLeft(operand.release());
    return node;
}

// Clears what one outermost expression left behind, however it ends.
class ExpressionScope {
public:
    explicit ExpressionScope(CompilerState& s) : state(s) {
        // Only the outermost expression starts the count again; one nested in it, such as a call
        // argument, adds to the same total, so splitting a text into nested parts does not raise
        // the bound.
        if (state.expressionDepth++ == 0) state.nodeCount = 0;
    }
    ~ExpressionScope() {
        if (--state.expressionDepth == 0) state.phantoms.clear();
    }
    ExpressionScope(const ExpressionScope&) = delete;
    ExpressionScope& operator=(const ExpressionScope&) = delete;

private:
    CompilerState& state;
};

HolderPtr FinishExpression(CompilerState& state, HolderPtr holder, cError& frame) {
    if (holder == nullptr) return nullptr;
    CTree& root = *holder->root;
    if (root.NodeType() == nVar && root.IsLeaf()) {
        auto* variable = static_cast<VariableRecord*>(root.token->value.record);
        if (variable != nullptr && variable->phantom != 0) {
            RaiseScriptText(frame, "Undeclared Var or Function or otherwise unrecognized text.");
        }
    }
    // The order matters. Lvalue flags come first, because typing can turn an assignment into an
    // overload call whose operands are no longer reached through left and right. The phantom check
    // comes last, because typing is what declares the targets of assignments.
    FixuplValues(state, root);
    FixupTypes(state, *holder->root);
    CheckNoPhantoms(*holder->root);
    return holder;
}

}  // namespace

std::unique_ptr<CTree> MakeNode(CompilerState& state, std::unique_ptr<TokenRecord> token, int nodeType) {
    // Bounds the depth of the tree as well as its size: 1+1+1+... is built by a loop without
    // nesting the parser, yet each operator makes the tree one level deeper, and the fix-up passes
    // recurse over it. Node 1000 is accepted and node 1001 raises.
    if (++state.nodeCount > CompilerState::kMaxExpressionNodes) {
        cError frame("MakeNode");
        RaiseScriptText(frame, "Expression too long.");
    }
    token->nodeType = nodeType;
    return std::make_unique<CTree>(std::move(token));
}

std::unique_ptr<CTree> MakeVariableNode(CompilerState& state, void* variable, int line, int column,
                                        bool lvalue) {
    auto token = std::make_unique<TokenRecord>();
    token->kind = tVarName;
    token->value.record = variable;
    token->line = line;
    token->column = column;
    token->lvalue = lvalue ? 1 : 0;
    std::unique_ptr<CTree> leaf = MakeNode(state, std::move(token), nVar);
    TypeNode(state, *leaf);
    return leaf;
}

std::unique_ptr<CTree> MakeTypedBinary(CompilerState& state, int kind, int nodeType,
                                       std::unique_ptr<CTree> left, std::unique_ptr<CTree> right, int line) {
    auto token = std::make_unique<TokenRecord>();
    token->kind = kind;
    token->line = line;
    std::unique_ptr<CTree> node =
        MakeBinary(MakeNode(state, std::move(token), nodeType), std::move(left), std::move(right));
    TypeNode(state, *node);
    return node;
}

HolderPtr ParseExpression(CompilerState& state, const ParserContext& context) {
    // Declared outside Guarded, so the phantoms outlive the trees that the body builds and drops.
    ExpressionScope scope(state);
    return Guarded<HolderPtr>("ParseExpression", nullptr, [&](cError& frame) {
        return FinishExpression(state, ParseExpression2(state, context, nullptr, -1), frame);
    });
}

HolderPtr ParseExpressionFrom(CompilerState& state, const ParserContext& context,
                              std::unique_ptr<CTree> left) {
    ExpressionScope scope(state);
    return Guarded<HolderPtr>("ParseExpression", nullptr, [&](cError& frame) {
        return FinishExpression(state, ParseExpression2(state, context, std::move(left), -1), frame);
    });
}

// In 2 + 3 * 4; the loop reads 2 and +, then 3 as the right operand. As * binds tighter, a nested
// call with left 3 and the precedence of + as limit builds 3 * 4 and stops at the semicolon, which
// is pushed back and read again: 2 + (3 * 4). In 2 * 3 + 4 nothing tighter follows 3, so 2 * 3
// becomes the root and the loop goes on.
HolderPtr ParseExpression2(CompilerState& state, const ParserContext& context, std::unique_ptr<CTree> left,
                           int limit) {
    return Guarded<HolderPtr>("ParseExpression2", nullptr, [&](cError& frame) -> HolderPtr {
        NestingGuard nesting(state, frame);
        CToken& tokens = *state.tokenizer;
        std::unique_ptr<CTree> root = left != nullptr ? std::move(left) : GetValue(state, context);
        if (root == nullptr) return nullptr;
        for (;;) {
            std::unique_ptr<TokenRecord> op = tokens.GetNewToken();
            if (FindTokenInList(context.terminators, *op) != 0) {
                root->ended = 1;
                return Hold(std::move(root));
            }
            if (FindTokenInList(context.operators, *op) == 0) {
                RaiseScriptText(frame, "Expected Operation to continue or Semicolon to end expression.");
            }
            // A closing parenthesis that closes nothing is an error, not an operator.
            if (op->kind == tRParen) RaiseScriptText(frame, kStrayParenthesis);
            int nodeType = NodeTypeOfKind(op->kind);
            int precedence = PrecedenceOf(nodeType);
            if (precedence <= limit) {
                tokens.PushBack();
                return Hold(std::move(root));
            }
            std::unique_ptr<CTree> opNode = MakeNode(state, std::move(op), nodeType);
            if (NodeInfo(nodeType)->operation == kOpAssignment) {
                // The right side is parsed with limit -1 up to and including the terminator, so
                // this call has to return rather than loop for another operator. In a = b = 3 the
                // nested call returns b = 3 as the right operand of the first =.
                HolderPtr right = ParseExpression2(state, context, nullptr, -1);
                if (right == nullptr) RaiseScriptText(frame, kExpectedValue);
                std::unique_ptr<CTree> assign = MakeBinary(std::move(opNode), std::move(root),
                                                           std::unique_ptr<CTree>(right->ReleaseRoot()));
                assign->ended = 1;
                return Hold(std::move(assign));
            }
            std::unique_ptr<CTree> right = GetValue(state, context);
            if (right == nullptr) RaiseScriptText(frame, kExpectedValue);
            while (NextBindsTighter(state, context, precedence)) {
                HolderPtr extended = ParseExpression2(state, context, std::move(right), precedence);
                right.reset(extended->ReleaseRoot());
                tokens.PushBack();  // the token that stopped it is read again here
            }
            root = MakeBinary(std::move(opNode), std::move(root), std::move(right));
        }
    });
}

std::unique_ptr<CTree> GetValue(CompilerState& state, const ParserContext& context) {
    return Guarded<std::unique_ptr<CTree>>("GetValue", nullptr, [&](cError& frame) -> std::unique_ptr<CTree> {
        // Each '(' takes two levels, one here and one in ParseExpression2, so from depth 0 at most
        // 127 nested pairs fit into kMaxNesting: 2 + 2 * 127 = 256.
        NestingGuard nesting(state, frame);
        std::unique_ptr<TokenRecord> token = state.tokenizer->GetNewToken();
        if (FindTokenInList(context.terminators, *token) != 0) return nullptr;
        if (token->kind == tUnknown) return MakePhantom(state, std::move(token), frame);
        if (FindTokenInList(context.valueStart, *token) == 0) frame.Raise(kErrTokenBadToken);
        switch (token->kind) {
            case tRParen:
                RaiseScriptText(frame, kStrayParenthesis);
                return nullptr;
            case tSemicolon:
                RaiseScriptText(frame, kExpectedValue);
                return nullptr;
            case tLParen:
                return ParseParenthesised(state);
            case tNeg:
            case tNot:
            case tPointer:
            case tAt:
                return GetUnary(state, context, std::move(token), frame);
            case tFuncName:
                return ParseCall(state, std::move(token));
            case tVarName:
                if (CallsItself(state, *token)) {
                    token->kind = tFuncName;
                    token->value.record =
                        state.program->functions.Find(state.program->currentFunction->upperName);
                    return ParseCall(state, std::move(token));
                }
                return MakeNode(state, std::move(token), nVar);
            default: {
                // Computed in its own statement: as an argument beside std::move(token) it could
                // be evaluated after token was emptied.
                int nodeType = NodeTypeOfKind(token->kind);
                return MakeNode(state, std::move(token), nodeType);
            }
        }
    });
}

std::unique_ptr<CTree> ParseParenthesised(CompilerState& state) {
    return Guarded<std::unique_ptr<CTree>>("GetValue", nullptr, [&](cError& frame) -> std::unique_ptr<CTree> {
        CToken& tokens = *state.tokenizer;
        if (tokens.GetNewToken()->kind == tRParen) frame.Raise(kErrEmptyParens);
        tokens.PushBack();
        ParserContext inside;
        inside.terminators = kParenthesisEnd;
        // ParseExpression2 rather than ParseExpression: the fix-ups run later over the whole tree,
        // and in (x) = 5 an undeclared x would be refused before its assignment was seen.
        HolderPtr sub = ParseExpression2(state, inside, nullptr, -1);
        if (sub == nullptr) frame.Raise(kErrEmptySubExpression);
        return std::unique_ptr<CTree>(sub->ReleaseRoot());
    });
}

}  // namespace Corv
