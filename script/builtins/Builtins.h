// The built-in functions of the script language: what a call with a negative code does. Options
// go into the runner's parameter list; math, random numbers and time, thread control, console
// output and text building are done here. A prototype without an implementation does nothing:
// the call's arguments are dropped and RS is left as it was. A code that no prototype has ends the
// run with "Range Error on User Function".
#pragma once

#include <cstdint>
#include <string>

#include "script/machine/BuiltinCall.h"

namespace Corv {

class CScriptRunner;
class FunctionList;

struct BuiltinServices {
    CScriptRunner* runner = nullptr;  // null: the option built-ins record nothing
    std::string* console = nullptr;   // null: console output goes to standard output
    // The running program's functions, where a built-in without an implementation finds how many
    // argument bytes its call pushed; null: no code without an implementation is known.
    const FunctionList* prototypes = nullptr;
};

// Runs the built-in of `call.code`; returns the argument bytes to drop from the stack.
uint32_t ExecuteBuiltin(BuiltinCall& call, const BuiltinServices& services);

}  // namespace Corv
