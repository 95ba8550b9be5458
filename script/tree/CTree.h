// The expression tree: CTree nodes carrying token records, and the expression holder that the
// parser returns and that chains the arguments of a call.
//
// Ownership: a node owns its children, its token and the token's argument chain; a holder owns its
// root and the holders chained after it. Parent and first-leaf links do not own. Trees are at most
// a few thousand nodes deep (the parser refuses larger ones), so the recursive frees are safe.
#pragma once

#include <cstdint>
#include <memory>

#include "script/tokens/TokenRecord.h"

namespace Corv {

struct FunctionRecord;
struct VariableRecord;

// The symbol record a token is bound to: the variable of a tVarName token (string constants and
// declared variables alike), the function of a tFuncName token (a call).
inline VariableRecord* VariableOf(const TokenRecord& token) {
    return static_cast<VariableRecord*>(token.value.record);
}
inline FunctionRecord* FunctionOf(const TokenRecord& token) {
    return static_cast<FunctionRecord*>(token.value.record);
}

struct CTree {
    CTree* left = nullptr;   // the operand of a unary node, the left operand of a binary one
    CTree* right = nullptr;  // the right operand of a binary node
    CTree* parent = nullptr;
    // The node where the value of this (sub)expression starts: FixuplValues walks up from it.
    CTree* firstLeaf = nullptr;
    TokenRecord* token = nullptr;
    int ended = 0;  // set on a root whose expression ended at one of the caller's terminators

    CTree() = default;
    explicit CTree(std::unique_ptr<TokenRecord> owned) : token(owned.release()) { firstLeaf = this; }
    ~CTree();
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    int NodeType() const { return token != nullptr ? token->nodeType : 0; }
    bool IsLeaf() const { return left == nullptr && right == nullptr; }

    // Makes `child` the left (or right) child: its parent becomes this node.
    void SetLeft(CTree* child);
    void SetRight(CTree* child);
};

struct ExpressionHolder {
    CTree* root = nullptr;
    CTree* current = nullptr;
    ExpressionHolder* next = nullptr;  // the next argument of a call

    ExpressionHolder() = default;
    explicit ExpressionHolder(CTree* owned) : root(owned), current(owned) {}
    ~ExpressionHolder();
    ExpressionHolder(const ExpressionHolder&) = delete;
    ExpressionHolder& operator=(const ExpressionHolder&) = delete;

    // Takes the root out of the holder (the holder no longer frees it).
    CTree* ReleaseRoot() {
        CTree* taken = root;
        root = current = nullptr;
        return taken;
    }
};

// Frees a chain of holders (the argument list of a call) without recursing along it.
void FreeHolderChain(ExpressionHolder* first);

}  // namespace Corv
