// Where statements meet the code area: trees go to the code generator, the parser's own test and
// jump words are written and patched here.
#include "script/code/CodeGenerator.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/parser/CompilerState.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

void GenerateTree(CompilerState& state, CTree& root, CErrorFrame& frame, const char* failure) {
    if (state.generator == nullptr) return;
    if (state.generator->GenerateCode(*state.program, root) < 0) RaiseScriptText(frame, failure);
}

int EmitInstruction(CompilerState& state, unsigned opcode, unsigned operand) {
    CodeArea& code = state.program->code;
    code.Emit(opcode);
    int at = code.Emit(operand);
    if (state.generator != nullptr) state.generator->ListInstructions(*state.program, 2);
    return at;
}

int CodePosition(const CompilerState& state) {
    return state.program->code.Size();
}

void PatchTarget(CompilerState& state, int operandOffset, int target) {
    state.program->code.Patch(operandOffset, static_cast<unsigned>(target));
}

}  // namespace Corv
