/*
 * Decides whether a value suits a target type and pointer level, and adapts its tree when a
 * conversion is needed. MatchType gives the verdict from the types alone; CheckTypes raises the
 * failure, applies the registered conversion, or wraps the value in a numeric built-in.
 */
#include "script/parser/TypeCheck.h"

#include "script/diagnostics/Guarded.h"
#include "script/parser/Overloads.h"
#include "script/symbols/CompileContext.h"
#include "script/tree/CTree.h"

namespace Corv {
namespace {

// Relies on the integer type ids being contiguous from kTypeChar to kTypeULong.
bool IsIntegerType(int type) {
    return type >= kTypeChar && type <= kTypeULong;
}

}  // namespace

TypeMatch MatchType(const TypeList& types, int targetType, int targetLevel, const TokenRecord& value) {
    TypeMatch match;
    int valueType = value.typeId;
    int valueLevel = value.pointerLevel;
    if (const TypeRecord* type = types.Get(targetType)) {
        for (const OverloadRecord& record : type->overloads) {
            // Operation 0 marks a conversion, with the target on the left and the value on the
            // right. Both handler tests matter, since CheckTypes dereferences the pointer and its
            // slot without testing again.
            if (record.operation == 0 && record.leftPointerLevel == targetLevel &&
                record.rightType == valueType && record.rightPointerLevel == valueLevel &&
                record.handler != nullptr && *record.handler != nullptr) {
                // Points into the type's overload list, so the match must not outlive that record.
                match.conversion = &record;
                return match;
            }
        }
    }
    // Reached without a conversion: levels must agree, pointers need identical types, and plain
    // values may differ in type if both are simple.
    if (valueLevel != targetLevel) {
        match.failure = "Could not assign variable (or function parameter) due to pointer level differences";
    } else if (targetLevel != 0) {
        if (targetType != valueType) match.failure = "Pointer Operations must be of the same type";
    } else if (!(types.IsSimple(targetType) && types.IsSimple(valueType)) && targetType != valueType) {
        match.failure = "Couldn't perform operation on var or function parameter due to different types";
    }
    return match;
}

bool CheckTypes(CompileContext& program, int targetType, int targetLevel, ExpressionHolder& holder) {
    return Guarded<bool>("CheckTypes", false, [&](cError& frame) {
        TypeMatch match = MatchType(program.types, targetType, targetLevel, *holder.root->token);
        if (!match.Fits()) {
            RaiseScriptText(frame, match.failure);
            return false;
        }
        if (match.conversion != nullptr) {
            CTree* converted =
                (*match.conversion->handler)->OverloadFunction(holder.root, match.conversion->id);
            // The new call owns the old root, so the holder must move on to the call.
            holder.root = holder.current = converted;
            return true;
        }
        // A Float and an integer meet: the value is converted rather than its bits reinterpreted.
        const TokenRecord& value = *holder.root->token;
        // An int value for a Float target becomes Real(value), and a Float for an int target
        // Trunc(value); pointers are left alone.
        if (targetLevel == 0 && value.pointerLevel == 0) {
            const char* builtin = nullptr;
            if (targetType == kTypeFloat && IsIntegerType(value.typeId)) builtin = "Real";
            if (IsIntegerType(targetType) && value.typeId == kTypeFloat) builtin = "Trunc";
            if (builtin != nullptr)
                holder.root = holder.current = WrapInBuiltinCall(program, holder.root, builtin);
        }
        return true;
    });
}

}  // namespace Corv
