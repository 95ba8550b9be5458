#include "script/builtins/Builtins.h"

#include "script/builtins/internal/BuiltinFamilies.h"

namespace Corv {

uint32_t ExecuteBuiltin(BuiltinCall& call, const BuiltinServices& services) {
    int dropped = ExecParamBuiltin(call, services.runner);
    if (dropped < 0) dropped = ExecMathBuiltin(call);
    if (dropped < 0) dropped = ExecSystemBuiltin(call, services.console);
    if (dropped < 0) dropped = ExecTextBuiltin(call);
    if (dropped >= 0) return static_cast<uint32_t>(dropped);
    // A prototype without an implementation, or a code no prototype has.
    call.result = kBuiltinRangeError;
    return 0;
}

}  // namespace Corv
