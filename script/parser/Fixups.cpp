/*
 * Checks and types a parsed tree in place. FixupTypes goes through the children before their
 * operator, so TypeNodeIn finds the operand types ready; for a binary operator TypeBinary then
 * declares an undeclared target, converts numbers, and looks for an overload before it falls back
 * to the plain type rules. The phantoms in CompilerState are shared with the parser: a declared
 * one is replaced by a variable of its scope and removed. Lvalue flags must be set before typing,
 * because typing may rewrite an assignment into a call.
 */
#include "script/parser/Fixups.h"

#include <algorithm>

#include "script/diagnostics/Guarded.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Overloads.h"
#include "script/symbols/CompileContext.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

bool IsPhantom(const CTree& node) {
    if (node.NodeType() != nVar || !node.IsLeaf()) return false;
    const VariableRecord* variable = VariableOf(*node.token);
    return variable != nullptr && variable->phantom != 0;
}

void TakeVariableType(CTree& leaf) {
    const VariableRecord* variable = VariableOf(*leaf.token);
    if (variable == nullptr) return;
    leaf.token->typeId = variable->typeIndex;
    leaf.token->pointerLevel = variable->pointerLevel;
    leaf.token->pointerAdjust = variable->reference;
}

void TypeOperand(CompilerState& state, CTree& child, cError& frame, const char* unknown) {
    if (!child.IsLeaf()) {
        FixupTypes(state, child);
        return;
    }
    switch (child.NodeType()) {
        case nVar:
            TakeVariableType(child);
            break;
        // These keep the type already on their token. A call counts as a leaf because its
        // arguments hang on its token, not on left and right.
        case nNum:
        case nFloat:
        case nFunc:
            break;
        default:
            RaiseScriptText(frame, unknown);
    }
}

void CopyType(TokenRecord& to, const TokenRecord& from) {
    to.typeId = from.typeId;
    to.pointerLevel = from.pointerLevel;
    to.pointerAdjust = from.pointerAdjust;
}

bool IsIntegerType(int type) {
    // Depends on the numbering of the types: whatever lies between these two is converted as an
    // integer.
    return type >= kTypeChar && type <= kTypeULong;
}

// Wraps one operand of `node` in a call of the named built-in (Real or Trunc).
void WrapInCall(CompilerState& state, CTree& node, bool left, const char* builtin) {
    CTree* operand = left ? node.left : node.right;
    CTree* call = WrapInBuiltinCall(*state.program, operand, builtin);
    if (call == operand) return;
    if (left) {
        node.SetLeft(call);
    } else {
        node.SetRight(call);
    }
    // The operand now sits among the call's arguments, so firstLeaf above it must move to the
    // call, which is a leaf of this tree.
    RefreshFirstLeaf(node);
}

// Float and integer values meet: the integer becomes a Float first (Real), and a Float assigned to
// an integer variable is truncated (Trunc). Without this the machine would mix the bit patterns.
void ConvertNumbers(CompilerState& state, CTree& node) {
    const TokenRecord& left = *node.left->token;
    const TokenRecord& right = *node.right->token;
    if (left.pointerLevel != 0 || right.pointerLevel != 0) return;
    bool leftFloat = left.typeId == kTypeFloat;
    bool rightFloat = right.typeId == kTypeFloat;
    if (node.NodeType() == nAssign) {
        // Only the right side of an assignment is converted, since the left one is the place
        // written to.
        if (IsIntegerType(left.typeId) && rightFloat) WrapInCall(state, node, false, "Trunc");
        if (leftFloat && IsIntegerType(right.typeId)) WrapInCall(state, node, false, "Real");
        return;
    }
    if (leftFloat && IsIntegerType(right.typeId)) WrapInCall(state, node, false, "Real");
    if (rightFloat && IsIntegerType(left.typeId)) WrapInCall(state, node, true, "Real");
    // a < b on two Floats is b > a, which has a floating-point comparison of its own.
    if (node.NodeType() == nLessThan && node.left->token->typeId == kTypeFloat &&
        node.right->token->typeId == kTypeFloat) {
        // With Real returning a Float, 1 < 2.5 first becomes Real(1) < 2.5 and then 2.5 > Real(1).
        // This has to happen before TypeBinary looks up overloads, where Float has a row for
        // nGreaterThan.
        std::swap(node.left, node.right);
        node.token->nodeType = nGreaterThan;
        RefreshFirstLeaf(node);
    }
}

void TypeBinary(CompilerState& state, CTree& node, cError& frame) {
    // The declaration comes first, or the target would have no type for the conversion and the
    // overload look-up. The references below are taken only after ConvertNumbers, which may wrap
    // or swap the operands.
    FixupPhantoms(state, node);
    if (node.left->NodeType() == nVar && node.left->IsLeaf()) TakeVariableType(*node.left);
    if (node.right->NodeType() == nVar && node.right->IsLeaf()) TakeVariableType(*node.right);
    ConvertNumbers(state, node);
    const TokenRecord& left = *node.left->token;
    const TokenRecord& right = *node.right->token;
    if (const TypeRecord* type = state.program->types.Get(left.typeId)) {
        for (const OverloadRecord& record : type->overloads) {
            // The match is exact in operation, right type and both pointer levels; String + int
            // finds the row for int, not the one for char *.
            if (record.operation != node.NodeType() || record.leftPointerLevel != left.pointerLevel ||
                record.rightType != right.typeId || record.rightPointerLevel != right.pointerLevel) {
                continue;
            }
            if (record.handler == nullptr || *record.handler == nullptr) break;
            (*record.handler)->OverloadFunction(&node, record.id);
            // The handler has typed the node and may have moved its operands into a call, so
            // nothing here may read them through node again.
            return;
        }
    }
    if (left.pointerLevel != right.pointerLevel) {
        RaiseScriptText(frame, "Can't perform operation because of pointer depth differences.");
    }
    const TypeList& types = state.program->types;
    if ((types.IsSimple(left.typeId) && types.IsSimple(right.typeId)) || left.typeId == right.typeId) {
        // When two simple types differ, the result takes the left one's type.
        CopyType(*node.token, left);
        return;
    }
    RaiseScriptText(frame, "Left or Right Type is a strict type");
}

void TypeNodeIn(CompilerState& state, CTree& node, cError& frame) {
    if (node.IsLeaf()) {
        if (node.NodeType() == nVar) TakeVariableType(node);
        return;
    }
    TokenRecord& self = *node.token;
    if (node.right == nullptr) {
        TokenRecord& operand = *node.left->token;
        switch (node.NodeType()) {
            case nPtr:
                if (operand.pointerLevel == -1) RaiseScriptText(frame, "Couldn't de-reference value.");
                CopyType(self, operand);
                // One level fewer: for an int x, &x has level 1 and *&x is back at 0.
                self.pointerLevel = operand.pointerLevel - 1;
                return;
            case nTakeAddr:
                if (operand.pointerAdjust != 0) RaiseScriptText(frame, "Can't Take Address of reference");
                if (node.left->NodeType() != nVar)
                    RaiseScriptText(frame, "Can't take address of non-variable");
                // The node's level is computed before the operand's is overwritten with -1. The
                // operand's token is changed as well, so typing this node again without typing its
                // leaf afresh would raise.
                self.typeId = operand.typeId;
                self.pointerLevel = operand.pointerLevel + 1;
                operand.pointerLevel = -1;
                --operand.pointerAdjust;
                self.pointerAdjust = operand.pointerAdjust;
                return;
            default:
                CopyType(self, operand);
                return;
        }
    }
    const NodeTypeInfo* info = NodeInfo(node.NodeType());
    if (info != nullptr && info->operation >= kOpLogical && info->operation <= kOpAssignment) {
        TypeBinary(state, node, frame);
    }
}

void WalkLValues(CTree& node, cError& frame) {
    const NodeTypeInfo* info = NodeInfo(node.NodeType());
    if (info != nullptr && info->operation == kOpAssignment && node.left != nullptr) {
        switch (node.left->NodeType()) {
            case nVar:
            case nPtr:
                // The flag goes on the node directly under the assignment: in *p = 3 the
                // dereference gets it, not p.
                node.left->token->lvalue = 1;
                break;
            case nNum:
                RaiseScriptText(frame, "Cannot assign to a number");
                break;
            default:
                RaiseScriptText(frame, "Cannot make an assignment to this type");
        }
    }
    if (node.left != nullptr) WalkLValues(*node.left, frame);
    if (node.right != nullptr) WalkLValues(*node.right, frame);
}

// Declares the phantom `target` in the scope it was met in, typed like `value`.
void DeclarePhantom(CompilerState& state, CTree& target, const TokenRecord& value, cError& frame) {
    VariableRecord* phantom = VariableOf(*target.token);
    Scope& scope = *phantom->phantomScope;
    // A routine's frame size is fixed when its body starts; a variable added during the body would
    // lie outside the frame.
    if (scope.GrowsDown()) {
        RaiseScriptText(frame,
                        "Can't automatically declare a variable inside a function; declare it with Var.");
    }
    VariableRecord& variable = scope.AddVar(phantom->name, phantom->displayName);
    // In x = 2.5 the value was typed first, so x becomes a Float; a value without a type gives
    // int.
    int type = value.typeId >= 0 ? value.typeId : kTypeInt;
    scope.SetVarType(variable, type, value.pointerLevel & 0xFF, target.token->line);
    // The leaf has to point at the new variable before the phantom is erased below, which frees
    // the record it held.
    target.token->value.record = &variable;
    TakeVariableType(target);
    auto& pool = state.phantoms;
    pool.erase(std::remove_if(pool.begin(), pool.end(), [&](const auto& p) { return p.get() == phantom; }),
               pool.end());
}

void FindPhantom(const CTree& node, cError& frame) {
    if (IsPhantom(node)) RaiseScriptText(frame, "Undeclared Var or Function or otherwise unrecognized text.");
    if (node.left != nullptr) FindPhantom(*node.left, frame);
    if (node.right != nullptr) FindPhantom(*node.right, frame);
}

}  // namespace

void FixuplValues(CompilerState&, CTree& node) {
    Guarded<int>("FixuplValues", 0, [&](cError& frame) {
        WalkLValues(node, frame);
        return 0;
    });
}

void FixupTypes(CompilerState& state, CTree& node) {
    Guarded<int>("FixupTypes", 0, [&](cError& frame) {
        if (node.left != nullptr) TypeOperand(state, *node.left, frame, "Unknown Type on Left");
        if (node.right != nullptr) TypeOperand(state, *node.right, frame, "Unknown Type on Right");
        TypeNodeIn(state, node, frame);
        return 0;
    });
}

void TypeNode(CompilerState& state, CTree& node) {
    Guarded<int>("FixupTypes", 0, [&](cError& frame) {
        TypeNodeIn(state, node, frame);
        return 0;
    });
}

void FixupPhantoms(CompilerState& state, CTree& node) {
    Guarded<int>("FixupPhantoms", 0, [&](cError& frame) {
        // Inner nodes are searched too, because a phantom under a unary operator has not met this
        // check yet.
        if (node.left != nullptr && !node.left->IsLeaf()) FixupPhantoms(state, *node.left);
        if (node.left != nullptr && IsPhantom(*node.left)) {
            if (node.NodeType() != nAssign) RaiseScriptText(frame, "Unrecognized Variable or Function");
            if (node.right == nullptr) {
                RaiseScriptText(
                    frame, "Can't automatically assign variable that is not directly assigned to a value.");
            }
            if (IsPhantom(*node.right)) RaiseScriptText(frame, "Can't assign two undeclared variables.");
            // For a = b = 3 with both undeclared, FixupTypes handles b = 3 first, declares b and
            // types that node, and a then takes the node's type.
            DeclarePhantom(state, *node.left, *node.right->token, frame);
        }
        if (node.right != nullptr && !node.right->IsLeaf()) FixupPhantoms(state, *node.right);
        if (node.right != nullptr && IsPhantom(*node.right)) {
            RaiseScriptText(frame, "Could not assign variable (on right)");
        }
        return 0;
    });
}

void CheckNoPhantoms(CTree& node) {
    Guarded<int>("CheckNoPhantoms", 0, [&](cError& frame) {
        // TypeBinary is what runs FixupPhantoms, so a unary operator over an undeclared name, with
        // no binary one above it, is caught here.
        FindPhantom(node, frame);
        return 0;
    });
}

}  // namespace Corv
