/*
 * Two constant tables, indexed directly, take a token kind to a node type and a node type to its
 * class and precedence.
 */
#include "script/tree/NodeTypes.h"

#include <iterator>

namespace Corv {
namespace {

// Row order must match the NodeType values, so the null-named row 33 keeps "subExp" at 34.
// Precedences need not follow C: "and" and "or" (30) rank above "add" (20).
constexpr NodeTypeInfo kNodeTypes[] = {
    {"<null>", 0, 0, 2, 0},       {"num", 2, 0, 2, 0},       {"float", 2, 0, 2, 0},
    {"var", 2, 0, 2, 0},          {"func", 2, 0, 2, 1},      {"add", 1, 2, 2, 20},
    {"sub", 1, 2, 2, 20},         {"mul", 1, 2, 2, 40},      {"div", 1, 2, 2, 40},
    {"and", 1, 2, 2, 30},         {"or", 1, 2, 2, 30},       {"logAnd", 1, 1, 2, 15},
    {"logOr", 1, 1, 2, 15},       {"xor", 1, 2, 2, 3},       {"mod", 3, 2, 2, 0},
    {"neg", 3, 2, 2, 0},          {"Assign", 1, 3, 2, 10},   {"Ptr", 3, 0, 2, 0},
    {"TakeAddr", 3, 0, 2, 0},     {"not", 3, 2, 2, 0},       {"Equalto", 1, 2, 2, 16},
    {"GreaterThan", 1, 2, 2, 16}, {"LessThan", 1, 2, 2, 16}, {"PlusEqual", 1, 2, 2, 0},
    {"NotEqualto", 1, 2, 2, 0},   {"lparen", 0, 0, 2, 0},    {"rparen", 0, 0, 2, 0},
    {"nFadd", 1, 0, 2, 0},        {"nFsub", 1, 0, 2, 0},     {"nFmul", 1, 0, 2, 0},
    {"nFdiv", 1, 0, 2, 0},        {"nFneg", 1, 0, 2, 0},     {"nFneg", 1, 0, 2, 0},
    {nullptr, 0, 0, 0, 0},        {"subExp", 2, 0, 2, 0},    {"used", 2, 0, 2, 0},
};

// Token kind -> node type, for kinds 0 to 29.
constexpr int kKindToNode[] = {0,  5,  7,  6,  8,  9,  10, 3,  4,  1,  2,  11, 12, 13, 14,
                               15, 25, 26, 37, 36, 36, 16, 17, 18, 19, 20, 21, 22, 23, 24};

}  // namespace

const NodeTypeInfo* NodeInfo(int nodeType) {
    if (nodeType < 0 || nodeType >= static_cast<int>(std::size(kNodeTypes))) return nullptr;
    const NodeTypeInfo& info = kNodeTypes[nodeType];
    // The filler row is reported as null, just like an index out of range.
    return info.name != nullptr ? &info : nullptr;
}

int NodeTypeOfKind(int kind) {
    if (kind < 0 || kind >= static_cast<int>(std::size(kKindToNode))) return -1;
    // A result other than -1 may still have no row: kind 2 gives 7, "mul", but kind 18 gives 37,
    // for which NodeInfo returns null.
    return kKindToNode[kind];
}

}  // namespace Corv
