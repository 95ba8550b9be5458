/*
 * Looks up the current scope and counts parser nesting; the check precedes the increment, so a
 * refused level leaves depth unchanged.
 */
#include "script/parser/CompilerState.h"

#include "script/diagnostics/ErrorFrame.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

Scope& CompilerState::CurrentScope() const {
    return *program->currentScope;
}

NestingGuard::NestingGuard(CompilerState& owner, CErrorFrame& frame) : state(owner) {
    if (state.depth >= CompilerState::kMaxNesting) RaiseScriptText(frame, "Program nested too deeply.");
    ++state.depth;
}

}  // namespace Corv
