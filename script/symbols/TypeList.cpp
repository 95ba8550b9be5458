/*
 * Keeps the types a program can name in one growing list, where a type's index is its position,
 * and fills that list with the built-in ones. Names are found by a search from the front, and
 * records are held by pointer, so references to them stay valid as the list grows. AddBuiltinTypes
 * must run on an empty list, because its row order has to produce the BuiltinType numbers.
 */
#include "script/symbols/TypeList.h"

#include "script/symbols/Names.h"

namespace Corv {

int TypeList::FindType(std::string_view name) const {
    for (const auto& type : types) {
        if (SameName(type->name, name)) return type->index;
    }
    return -1;
}

TypeRecord& TypeList::AddVarType(std::string_view name, int bits, bool isSigned, int extra,
                                 const std::vector<int>& dimensions, int strict) {
    auto type = std::make_unique<TypeRecord>();
    type->name = name;
    // Read before the push, so the count equals the position the record is about to take.
    type->index = Count();
    type->bits = bits;
    type->isSigned = isSigned;
    type->extra = extra;
    type->strict = strict;
    type->dimensions = dimensions;
    int elements = 0;
    for (int d : dimensions) elements += d;
    // Without dimensions the type counts as one element: int is 32 / 8 * 1 = 4 bytes, String 8 / 8
    // * 256 = 256.
    type->size = bits / 8 * (dimensions.empty() ? 1 : elements);
    type->simple = bits <= 32 && dimensions.empty() && strict == 0 && extra == 0;
    types.push_back(std::move(type));
    return *types.back();
}

void AddBuiltinTypes(TypeList& types) {
    struct Row {
        const char* name;
        int bits;
        bool isSigned;
        int dimension;  // 0: none
    };
    static constexpr Row kRows[] = {
        {"char", 8, true, 0},      {"uchar", 8, false, 0},        {"short", 16, true, 0},
        {"ushort", 16, false, 0},  {"int", 32, true, 0},          {"uint", 32, false, 0},
        {"long", 32, true, 0},     {"ulong", 32, false, 0},       {"String", 8, true, 256},
        {"Float", 32, true, 0},    {"WebDefaults", 32, true, 0},  {"Color", 32, true, 0},
        {"RgbColor", 32, true, 0}, {"WindowHandle", 32, true, 0}, {"WinSettings", 32, true, 0},
    };
    for (const Row& row : kRows) {
        std::vector<int> dimensions;
        if (row.dimension != 0) dimensions.push_back(row.dimension);
        types.AddVarType(row.name, row.bits, row.isSigned, 0, dimensions, 0);
    }
}

}  // namespace Corv
