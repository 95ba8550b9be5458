/*
 * Matches a token's kind against 0-terminated lists whose entries are single kinds or groups.
 * FindTokenInList tries the kind as read, then its alias, so the list given decides how an
 * ambiguous sign is taken. An alias match changes the caller's token, and later code sees the new
 * kind.
 */
#include "script/parser/TokenLists.h"

#include "script/tokens/TokenKind.h"
#include "script/tokens/TokenRecord.h"

namespace Corv {
namespace {

bool InGroup(int group, int kind) {
    switch (group) {
        case kGroupOperators:
            return kind == tPlus || kind == tMinus || kind == tStar || kind == tSlash || kind == tAnd ||
                   kind == tOr || kind == tCaret || kind == tMod;
        case kGroupComparisons:
            return kind == tAndIf || kind == tOrIf || kind == tLess || kind == tGreater || kind == tEqual ||
                   kind == tNotEqual;
        case kGroupValues:
            return kind == tVarName || kind == tNumber || kind == tFloat;
        case kGroupUnary:
            return kind == tNeg || kind == tNot || kind == tPointer || kind == tAt;
        default:
            return false;
    }
}

// Kind 0 is refused at once because 0 ends the lists and means "no match" to callers.
bool InList(const int* list, int kind) {
    if (kind == 0) return false;
    for (; *list != 0; ++list) {
        if (*list == kind || (*list >= kGroupOperators && InGroup(*list, kind))) return true;
    }
    return false;
}

int AliasOf(int kind) {
    switch (kind) {
        case tMinus:
            return tNeg;
        case tStar:
        case tCaret:
            return tPointer;
        case tAnd:
            return tAddressOf;
        default:
            return 0;
    }
}

}  // namespace

int FindTokenInList(const int* list, TokenRecord& token) {
    // The unchanged kind goes first: against kOperatorList a tMinus matches kGroupOperators and
    // stays tMinus. Against kValueStartList it fails, its alias tNeg matches kGroupUnary, and the
    // token becomes tNeg.
    if (InList(list, token.kind)) return token.kind;
    int alias = AliasOf(token.kind);
    if (alias != 0 && InList(list, alias)) {
        token.kind = alias;
        return alias;
    }
    return 0;
}

const int kValueStartList[] = {kGroupValues, kGroupUnary, tFuncName, tLParen, tRParen, tSemicolon, 0};
const int kOperatorList[] = {kGroupOperators, kGroupComparisons, tRParen, tAssign, 0};
const int kStatementEnd[] = {tSemicolon, 0};
const int kThenEnd[] = {tThen, 0};
const int kToEnd[] = {tTo, 0};
const int kStepOrDoEnd[] = {tStep, tDo, 0};
const int kDoEnd[] = {tDo, 0};
const int kParameterEnd[] = {tRParen, tComma, 0};
const int kParenthesisEnd[] = {tRParen, 0};

}  // namespace Corv
