// CheckTypes: whether a value can be passed to a parameter or returned as a result of a type and
// pointer level, inserting the registered conversion call where there is one.
#pragma once

namespace Corv {

class CompileContext;
class TypeList;
struct ExpressionHolder;
struct OverloadRecord;
struct TokenRecord;

struct TypeMatch {
    const OverloadRecord* conversion = nullptr;  // the conversion to apply, when there is one
    const char* failure = nullptr;               // the error text when the value does not fit
    bool Fits() const { return failure == nullptr; }
};

// The verdict alone: nothing is changed or raised.
TypeMatch MatchType(const TypeList& types, int targetType, int targetLevel, const TokenRecord& value);

// Checks the holder's value against the target; a conversion replaces the holder's root by its
// call, and a Float meeting an integer target (or the reverse) is converted by Trunc (or Real). A value that
// does not fit raises its -2 text; true when it fits (false only when the error stopped here).
bool CheckTypes(CompileContext& program, int targetType, int targetLevel, ExpressionHolder& holder);

}  // namespace Corv
