// The expression walk of the code generator: operands, then the operator's instructions.
#include <memory>

#include "script/code/CodeEmitter.h"
#include "script/code/ScriptCodeGenerator.h"
#include "script/diagnostics/Guarded.h"
#include "script/symbols/CompileContext.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

bool IsValueClass(int nodeType) {
    const NodeTypeInfo* info = NodeInfo(nodeType);
    return info != nullptr && info->nodeClass == kClassValue;
}

int OperationOf(int nodeType) {
    const NodeTypeInfo* info = NodeInfo(nodeType);
    return info != nullptr ? info->operation : kOpNone;
}

// An unknown type counts as one cell of 4 bytes.
int TypeSize(const CompileContext& program, int typeIndex) {
    const TypeRecord* type = program.types.Get(typeIndex);
    return type != nullptr ? type->size : 4;
}

bool HasDimensions(const CompileContext& program, int typeIndex) {
    const TypeRecord* type = program.types.Get(typeIndex);
    return type != nullptr && !type->dimensions.empty();
}

}  // namespace

int CodeEmitter::Emit(Opcode opcode, std::initializer_list<uint32_t> operands) {
    CodeArea& code = program.code;
    int at = code.Emit(opcode);
    int first = at;
    for (uint32_t operand : operands) {
        int written = code.Emit(operand);
        // True only for the first operand: an opcode at 40 with operands at 44 and 48 returns 44.
        if (first == at) first = written;
    }
    // Must follow the last operand, because the listing counts its words back from the end of the
    // code.
    generator.ListInstructions(program, 1 + static_cast<int>(operands.size()));
    return first;
}

void CodeEmitter::Operand(CTree& node, int J, int G, std::vector<int>* patches, bool right,
                          CErrorFrame& frame) {
    int type = node.NodeType();
    // A leaf or a value-class node is loaded from its own token; other nodes are walked by
    // Generate.
    if (node.IsLeaf() || IsValueClass(type)) {
        switch (type) {
            case nNum:
                LoadConstant(J, static_cast<uint32_t>(node.token->value.integer));
                return;
            case nFloat: {
                float real = node.token->value.real;
                uint32_t bits = 0;
                static_assert(sizeof bits == sizeof real);
                // The bits are kept, not converted: 1.0 is loaded as 0x3F800000.
                __builtin_memcpy(&bits, &real, sizeof bits);
                LoadConstant(J, bits);
                return;
            }
            case nVar:
                LoadVariable(node, G, J);
                return;
            case nFunc:
                EmitCall(node, G, J, frame);
                return;
            case nSubExp:
            case nUsed:
                return;
            default:
                if (right) RaiseScriptText(frame, "Unknown type on Right.");
                // Stops an endless loop: Generate hands a node without a left child straight back
                // to Operand.
                if (node.IsLeaf()) RaiseScriptText(frame, "Couldn't find operation.");
        }
    }
    Generate(node, J, G, patches);
}

// Leaves the node's value in d(J), with the left operand in d(J) and the right in d(J+1). For
// (2+3)*4 at J = 0, 2 and 3 go to d0 and d1, add leaves 5 in d0, 4 goes to d1 and mul leaves 20 in
// d0.
void CodeEmitter::Generate(CTree& node, int J, int G, std::vector<int>* patches) {
    cError frame("GenerateCode");
    // The forward jumps of a logical operator land right after it, where its value is in d(J):
    // a jump past an enclosing assignment would leave the target unassigned.
    std::vector<int> own;
    // EmitCall passes a null list. Logical nodes switch to their own here, so the push below does
    // not meet the null.
    if (node.ended != 0 || node.NodeType() == nLogAnd || node.NodeType() == nLogOr) patches = &own;
    CTree* left = node.left != nullptr ? node.left : &node;
    if (left == &node) {
        Operand(node, J, G, patches, false, frame);
    } else {
        Operand(*left, J, G, patches, false, frame);
        // An assignment target took a(G), not a data register. G moves on, so the operator finds
        // the address at G - 1, while J stays and the right value lands in d(J).
        bool leftIsAddress = left->token->lvalue != 0;
        if (leftIsAddress) ++G;
        if (node.right != nullptr) {
            // A logical operator keeps J, so its right value replaces the left one in d(J) and
            // both paths end in the same register.
            if (!leftIsAddress && OperationOf(node.NodeType()) != kOpLogical) ++J;
            if (node.NodeType() == nLogOr || node.NodeType() == nLogAnd) {
                Emit(kOpCmpBool, {DataRegister(J)});
                // Or skips the right operand when the left is nonzero, And when it is zero. The 0
                // holds the place of the target until the patch below.
                patches->push_back(Emit(node.NodeType() == nLogOr ? kOpJnz : kOpJz, {0}));
            }
            Operand(*node.right, J, G, patches, true, frame);
        }
        Operator(node, J, G, frame);
    }
    if (patches == &own) {
        // Size() is the offset of the next word to be written: after 12 words the jumps go to 48.
        for (int at : own) program.code.Patch(at, static_cast<uint32_t>(program.code.Size()));
    }
}

void CodeEmitter::Assign(const CTree& node, int J, int G) {
    const TokenRecord& target = *node.left->token;
    uint32_t A = AddressRegister(G - 1);
    bool pointer = target.pointerLevel > 0;
    // The pointer test comes first: a pointer to a type with dimensions is still one cell and is
    // stored by a single move. Only the value of such a type is copied as a block.
    if (pointer || !HasDimensions(program, target.typeId)) {
        int size = TypeSize(program, target.typeId);
        Opcode store = pointer || size == 4 ? kOpMovRir : size == 2 ? kOpMovRirW : kOpMovRirB;
        Emit(store, {A, DataRegister(J)});
        return;
    }
    Emit(kOpQuickCopy, {A, DataRegister(J), static_cast<uint32_t>(TypeSize(program, target.typeId))});
    Emit(kOpMovRRs, {DataRegister(J)});
}

// Two-operand nodes arrive with J already raised, so L is the left value and receives the result.
// Nodes with one operand, and assignments, use only R; at J = 0 their L names no register.
void CodeEmitter::Operator(const CTree& node, int J, int G, CErrorFrame& frame) {
    uint32_t L = DataRegister(J - 1);
    uint32_t R = DataRegister(J);
    switch (node.NodeType()) {
        case nAdd:
            Emit(kOpAdd, {L, R});
            return;
        case nSub:
            Emit(kOpSub, {L, R});
            return;
        case nMul:
            Emit(kOpMul, {L, R});
            return;
        case nDiv:
            Emit(kOpDiv, {L, R});
            return;
        case nMod:
            Emit(kOpMod, {L, R});
            return;
        case nXor:
            Emit(kOpXor, {L, R});
            return;
        case nEqualTo:
            Emit(kOpCmpEq, {L, R});
            return;
        case nGreaterThan:
            Emit(kOpCmpGt, {L, R});
            return;
        case nLessThan:
            Emit(kOpCmpLt, {L, R});
            return;
        case nNotEqualTo:
            Emit(kOpCmpNeq, {L, R});
            return;
        case nFGreaterThan:
            Emit(kOpFCmpGt, {L, R});
            return;
        case nFAdd:
            Emit(kOpFAdd, {L, R});
            return;
        case nFSub:
            Emit(kOpFSub, {L, R});
            return;
        case nFMul:
            Emit(kOpFMul, {L, R});
            return;
        case nFDiv:
            Emit(kOpFDiv, {L, R});
            return;
        case nNeg:
            // The operand's type picks the instruction, since the node type alone does not tell
            // float from integer.
            Emit(node.left->token->typeId == kTypeFloat ? kOpFNeg : kOpNeg, {R});
            return;
        case nFNeg:
            Emit(kOpFNeg, {R});
            return;
        case nNot:
            Emit(kOpNot, {R});
            return;
        case nPlusEqual:
            Emit(kOpPlusEqual, {AddressRegister(G - 1), R});
            return;
        case nAssign:
            Assign(node, J, G);
            return;
        case nPtr: {
            const TokenRecord& self = *node.token;
            if (self.lvalue != 0) {
                // For a target such as *p, the pointer's value moves into a(G), where the
                // enclosing assignment looks for its address.
                Emit(kOpMovRR, {AddressRegister(G), R});
            } else if (!(TypeSize(program, self.typeId) > 4 && self.pointerLevel == 0)) {
                // A value over 4 bytes does not fit a register, so it stays as its address, the
                // form LoadVariable and EmitCall also use.
                Emit(kOpMovRri, {R, R});
            }
            return;
        }
        // Nothing is left to combine for And and Or: Generate has written the test and jump, and
        // d(J) holds the operand that decided.
        case nTakeAddr:
        case nLogAnd:
        case nLogOr:
            return;
        default:
            RaiseScriptText(frame, "Couldn't find operation.");
    }
}

int CScriptCodeGenerator::GenerateCode(CompileContext& program, CTree& root) {
    return Guarded<int>("GenerateCode", -1, [&](cError&) {
        CodeEmitter emitter(*this, program);
        // The root carries the ended flag, so Generate uses a list of its own and this one stays
        // empty.
        std::vector<int> patches;
        emitter.Generate(root, 0, 0, &patches);
        return 1;
    });
}

}  // namespace Corv
