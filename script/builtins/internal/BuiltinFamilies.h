// The families of built-ins: each runs the codes it owns and returns the argument bytes to drop,
// or -1 for a code it does not own.
#pragma once

#include <string>

#include "script/machine/BuiltinCall.h"

namespace Corv {

class CScriptRunner;

int ExecParamBuiltin(BuiltinCall& call, CScriptRunner* runner);
int ExecMathBuiltin(BuiltinCall& call);
int ExecSystemBuiltin(BuiltinCall& call, std::string* console);
int ExecTextBuiltin(BuiltinCall& call);

}  // namespace Corv
