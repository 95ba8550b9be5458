#include "script/symbols/CompileContext.h"

namespace Corv {

CompileContext::CompileContext() : globalScope(Scope::MakeGlobal(types)), currentScope(globalScope.get()) {}

// Trees point into the scopes and the function list: they go first.
CompileContext::~CompileContext() {
    localInitializers.clear();
    globalInitializers.clear();
}

}  // namespace Corv
