// The node types of the expression tree, their classes and precedences, and the map from token
// kinds to node types.
#pragma once

#include <cstdint>

namespace Corv {

enum NodeType : int32_t {
    nNull = 0,
    nNum = 1,
    nFloat = 2,
    nVar = 3,
    nFunc = 4,
    nAdd = 5,
    nSub = 6,
    nMul = 7,
    nDiv = 8,
    nAnd = 9,
    nOr = 10,
    nLogAnd = 11,
    nLogOr = 12,
    nXor = 13,
    nMod = 14,
    nNeg = 15,
    nAssign = 16,
    nPtr = 17,
    nTakeAddr = 18,
    nNot = 19,
    nEqualTo = 20,
    nGreaterThan = 21,
    nLessThan = 22,
    nPlusEqual = 23,
    nNotEqualTo = 24,
    nLParen = 25,
    nRParen = 26,
    nFAdd = 27,
    nFSub = 28,
    nFMul = 29,
    nFDiv = 30,
    nFNeg = 31,
    nFGreaterThan = 32,  // also named "nFneg" in the table
    nSubExp = 34,
    nUsed = 35,
};

enum NodeClass : int32_t { kClassParen = 0, kClassBinary = 1, kClassValue = 2, kClassUnary = 3 };
enum OperationClass : int32_t { kOpNone = 0, kOpLogical = 1, kOpArithmetic = 2, kOpAssignment = 3 };

struct NodeTypeInfo {
    const char* name;
    int32_t nodeClass;
    int32_t operation;
    int32_t third;       // 2 in every row
    int32_t precedence;  // higher binds tighter
};

// The row of a node type, or null for a type outside the table (33, and 36 upwards).
const NodeTypeInfo* NodeInfo(int nodeType);

// The node type of a token kind, or -1 for a kind outside the map (kinds 19 and 20 map to 36 and
// kind 18 to 37, which lie outside the table).
int NodeTypeOfKind(int kind);

// The token kind given to the increment node that For builds.
constexpr int32_t kPlusEqualKind = 28;

}  // namespace Corv
