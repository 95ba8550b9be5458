/*
 * Links children to their parents and frees expression trees: nodes and holders delete one another
 * recursively, but an argument chain is walked in a loop.
 */
#include "script/tree/CTree.h"

namespace Corv {

CTree::~CTree() {
    if (token != nullptr) {
        FreeHolderChain(token->arguments);
        delete token;
    }
    delete left;
    delete right;
}

void CTree::SetLeft(CTree* child) {
    left = child;
    if (child != nullptr) child->parent = this;
}

void CTree::SetRight(CTree* child) {
    right = child;
    if (child != nullptr) child->parent = this;
}

ExpressionHolder::~ExpressionHolder() {
    delete root;
    FreeHolderChain(next);
}

void FreeHolderChain(ExpressionHolder* first) {
    while (first != nullptr) {
        ExpressionHolder* following = first->next;
        // Unlinked first, or the holder's destructor would free the rest of the chain and leave
        // `following` dangling.
        first->next = nullptr;
        delete first;
        first = following;
    }
}

}  // namespace Corv
