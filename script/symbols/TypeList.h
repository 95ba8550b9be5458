// The compiler's type list: the types a program can name, each with its size and the overload
// records of the operators and conversions whose left operand (or target) is of that type.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/CorvScript.h"

namespace Corv {

// The indices of the built-in types, in the order the compile driver registers them.
enum BuiltinType : int {
    kTypeChar = 0,
    kTypeUChar = 1,
    kTypeShort = 2,
    kTypeUShort = 3,
    kTypeInt = 4,
    kTypeUInt = 5,
    kTypeLong = 6,
    kTypeULong = 7,
    kTypeString = 8,
    kTypeFloat = 9,
    kTypeWebDefaults = 10,
    kTypeColor = 11,
    kTypeRgbColor = 12,
    kTypeWindowHandle = 13,
    kTypeWinSettings = 14,
};

// One operator or conversion that a helper call or a floating-point node carries out. The left
// operand's type (or, for a conversion, the target's type) owns the record.
struct OverloadRecord {
    int leftPointerLevel = 0;
    int rightType = -1;
    int rightPointerLevel = 0;
    int resultType = -1;  // -1: none
    int resultPointerLevel = 0;
    int operation = 0;  // the node type it applies to; 0 for a conversion on assignment or passing
    // The engine's slot holding the rewriter; the engine outlives every program compiled by it.
    const std::unique_ptr<CCorvScript::COverload>* handler = nullptr;
    int id = 0;  // the record's position in its type's list
};

struct TypeRecord {
    std::string name;
    int index = 0;
    bool simple = false;  // at most 32 bits, no dimensions, no strict or extra attribute
    int bits = 0;
    bool isSigned = false;
    int extra = 0;
    int size = 0;  // bits / 8, times the sum of the dimensions when there are any
    int strict = 0;
    std::vector<int> dimensions;
    std::vector<OverloadRecord> overloads;
};

class TypeList {
public:
    // The index of the type of that name (compared without case), or -1.
    int FindType(std::string_view name) const;

    // Appends a type; its index is its position.
    TypeRecord& AddVarType(std::string_view name, int bits, bool isSigned, int extra,
                           const std::vector<int>& dimensions, int strict);

    // The type of an index, or null for -1 and every other index outside the list.
    TypeRecord* Get(int index) const {
        return index >= 0 && index < static_cast<int>(types.size()) ? types[index].get() : nullptr;
    }
    int Count() const { return static_cast<int>(types.size()); }

    // True when the index names a simple type.
    bool IsSimple(int index) const {
        const TypeRecord* type = Get(index);
        return type != nullptr && type->simple;
    }

private:
    std::vector<std::unique_ptr<TypeRecord>> types;
};

// The built-in types in index order.
void AddBuiltinTypes(TypeList& types);

}  // namespace Corv
