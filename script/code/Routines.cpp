// Routine entry, end and return sequences. Frame of a routine, from high addresses to low: the
// arguments (the first one highest), the return position, the caller's BP, the locals. After the
// entry sequence BP addresses the highest cell of the argument area.
#include "script/code/CodeEmitter.h"
#include "script/code/ScriptCodeGenerator.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

void CodeEmitter::LeaveRoutine(const FunctionRecord& function, bool loadResult) {
    if (function.localsSize != 0) Emit(kOpAddr, {kRegisterSP, static_cast<uint32_t>(function.localsSize)});
    if (loadResult && function.returnVar != nullptr) {
        const VariableRecord& result = *function.returnVar;
        uint32_t offset = static_cast<uint32_t>(result.offset);
        Emit(result.size <= 4 ? kOpMovRbpi : kOpLeaBp, {DataRegister(0), offset});
        Emit(kOpMovRsR, {DataRegister(0)});
    }
    Emit(kOpPopReg, {kRegisterBP});
    Emit(kOpRet);
}

void CScriptCodeGenerator::EmitFunctionEntry(CompileContext& program, FunctionRecord& function) {
    CodeEmitter emitter(*this, program);
    emitter.Emit(kOpPushr, {kRegisterBP});
    emitter.Emit(kOpMovRR, {kRegisterBP, kRegisterSP});
    emitter.Emit(kOpAddr, {kRegisterBP, static_cast<uint32_t>(function.argBlockSize)});
    if (function.localsSize != 0)
        emitter.Emit(kOpSubr, {kRegisterSP, static_cast<uint32_t>(function.localsSize)});
}

void CScriptCodeGenerator::EmitFunctionEnd(CompileContext& program, FunctionRecord* function) {
    CodeEmitter emitter(*this, program);
    if (function == nullptr) {
        emitter.Emit(kOpRet);
        return;
    }
    emitter.LeaveRoutine(*function, true);
}

// The value (when there is one) is already in d(0). Inside a routine a Return always leaves it: a
// value goes to RS, and a Return without one takes the routine's end sequence without its result.
void CScriptCodeGenerator::EmitReturn(CompileContext& program, FunctionRecord* function, bool hasValue) {
    CodeEmitter emitter(*this, program);
    if (function == nullptr) {
        emitter.Emit(kOpRet);
        return;
    }
    if (!hasValue) {
        emitter.LeaveRoutine(*function, false);
        return;
    }
    if (function->localsSize != 0) {
        emitter.Emit(kOpAddr, {kRegisterSP, static_cast<uint32_t>(function->localsSize)});
    }
    emitter.Emit(kOpMovRsR, {DataRegister(0)});
    emitter.Emit(kOpPopReg, {kRegisterBP});
    emitter.Emit(kOpRet);
}

}  // namespace Corv
