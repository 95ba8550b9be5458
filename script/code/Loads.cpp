// Variable loads and calls: where a value lives (a frame cell, a global cell, or behind a pointer)
// decides the load; a call pushes its arguments, calls and fetches its result.
#include "script/code/CodeEmitter.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

int TypeSize(const CompileContext& program, int typeIndex) {
    const TypeRecord* type = program.types.Get(typeIndex);
    return type != nullptr ? type->size : 4;
}

}  // namespace

void CodeEmitter::LoadVariable(const CTree& node, int G, int J) {
    const TokenRecord& token = *node.token;
    const VariableRecord& variable = *VariableOf(token);
    uint32_t offset = static_cast<uint32_t>(variable.offset);
    bool local = variable.local != 0;
    // A string constant is a text in the global data: its value is always its address.
    int level = variable.reference == -2 ? -1 : token.pointerAdjust - (variable.size > 4 ? 1 : 0);
    if (token.lvalue != 0) {
        uint32_t a = AddressRegister(G);
        if (level <= 0) {
            Emit(local ? kOpLeaBp : kOpGMovr, {a, offset});
        } else {
            Emit(local ? kOpMovRbpi : kOpGMovRmi, {a, offset});
        }
        return;
    }
    uint32_t d = DataRegister(J);
    if (level < 0) {
        Emit(local ? kOpLeaBp : kOpGMovr, {d, offset});
        return;
    }
    // Narrow variables load only their own bytes.
    Opcode load = local ? kOpMovRbpi : kOpGMovRmi;
    if (level == 0 && variable.size == 2) load = local ? kOpMovRbpiW : kOpGMovRmiW;
    if (level == 0 && variable.size == 1) load = local ? kOpMovRbpiB : kOpGMovRmiW2;
    Emit(load, {d, offset});
    if (level > 0) Emit(kOpMovRri, {d, d});
}

void CodeEmitter::EmitCall(const CTree& node, int G, int J, CErrorFrame&) {
    const FunctionRecord& function = *FunctionOf(*node.token);
    uint32_t d = DataRegister(J);
    int index = 0;
    for (ExpressionHolder* argument = node.token->arguments; argument != nullptr;
         argument = argument->next, ++index) {
        Generate(*argument->root, J, G, nullptr);
        const TokenRecord& value = *argument->root->token;
        const VariableRecord* param = function.Param(index);
        int reference = param != nullptr ? param->reference : 0;
        int size = TypeSize(program, value.typeId);
        if (value.pointerAdjust + value.pointerLevel + reference < 0 || value.pointerLevel > 0 || size <= 4) {
            Emit(kOpPushr, {d});
            continue;
        }
        uint32_t scratch = DataRegister(J + 1);
        Emit(kOpMovr, {scratch, static_cast<uint32_t>(size)});
        Emit(kOpSub, {kRegisterSP, scratch});
        Emit(kOpMovRR, {scratch, kRegisterSP});
        Emit(kOpQuickCopy, {scratch, d, static_cast<uint32_t>(size)});
    }
    uint32_t target = static_cast<uint32_t>(function.code);
    int argumentBytes = function.argBlockSize - 4;
    if (function.code >= 0 && function.thread != 0) {
        Emit(kOpCallThr, {target, static_cast<uint32_t>(argumentBytes)});
    } else {
        Emit(kOpCall, {target});
    }
    if (function.code >= 0 && argumentBytes > 0) Emit(kOpAddSp, {static_cast<uint32_t>(argumentBytes)});
    Emit(kOpMovRRs, {d});
}

}  // namespace Corv
