// Token lists: 0-terminated lists of token kinds that the parser matches tokens against. An entry
// of 4096 or more stands for a group of kinds; a kind in no entry is tried again through its alias
// (a minus in value position is a negation, a star or caret a pointer mark, & an address-of).
#pragma once

#include <cstdint>

namespace Corv {

struct TokenRecord;

enum TokenGroup : int {
    kGroupOperators = 4096,    // + - * / & OR ^ MOD
    kGroupComparisons = 4097,  // ANDIF ORIF < > == <>
    kGroupValues = 4098,       // variables, numbers, floating-point numbers
    kGroupUnary = 4099,        // negation, NOT, pointer mark, @
};

// The kind when the token's kind or its alias is in the list (an alias match stores the alias kind
// into the token), else 0.
int FindTokenInList(const int* list, TokenRecord& token);

// What may start an operand, and what may continue an expression.
extern const int kValueStartList[];
extern const int kOperatorList[];

// Terminator lists.
extern const int kStatementEnd[];    // ;
extern const int kThenEnd[];         // THEN
extern const int kToEnd[];           // TO
extern const int kStepOrDoEnd[];     // STEP DO
extern const int kDoEnd[];           // DO
extern const int kParameterEnd[];    // ) ,
extern const int kParenthesisEnd[];  // )

}  // namespace Corv
