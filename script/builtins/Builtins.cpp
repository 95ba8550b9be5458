#include "script/builtins/Builtins.h"

#include "script/builtins/internal/BuiltinFamilies.h"
#include "script/symbols/FunctionList.h"

namespace Corv {

uint32_t ExecuteBuiltin(BuiltinCall& call, const BuiltinServices& services) {
    int dropped = ExecParamBuiltin(call, services.runner);
    if (dropped < 0) dropped = ExecMathBuiltin(call);
    if (dropped < 0) dropped = ExecSystemBuiltin(call, services.console);
    if (dropped < 0) dropped = ExecTextBuiltin(call);
    if (dropped >= 0) return static_cast<uint32_t>(dropped);
    // A prototype without an implementation does nothing; dropping what its call pushed keeps
    // the stack balanced however often it is called.
    const FunctionRecord* prototype =
        services.prototypes != nullptr ? services.prototypes->FindBuiltin(call.code) : nullptr;
    if (prototype != nullptr) return static_cast<uint32_t>(prototype->argBlockSize - 4);
    // A code no prototype has: the code is not one the compiler writes.
    call.result = kBuiltinRangeError;
    return 0;
}

}  // namespace Corv
