// What the machine hands to the built-in executor for one call with a negative target, and what
// the executor hands back. Arguments lie on the current thread's stack as the caller pushed them,
// first argument first: the last one starts at SP.
#pragma once

#include <cstdint>

namespace Corv {

class CErrorFrame;
class MachineMemory;

// Result codes of a built-in (`result`): what the machine does after it.
enum BuiltinResult : int {
    kBuiltinContinue = 0,
    kBuiltinRangeError = 1,  // ends the run with "Range Error on User Function"
    kBuiltinEndRun = 2,      // ends the run ("Exit... not sure.")
    kBuiltinSetMaxThreads = 4,
    kBuiltinStop = 5,
    kBuiltinNothing = 6,
};

struct BuiltinCall {
    MachineMemory& memory;
    CErrorFrame& frame;  // the run's frame: a raised error ends the run
    int code;
    uint32_t SP;
    uint32_t& RS;
    int slotNumber;
    int runningThreads;
    bool yield = false;
    int result = kBuiltinContinue;
    int value = 0;
};

class IBuiltinExecutor {
public:
    virtual ~IBuiltinExecutor() = default;
    // Runs the built-in of `call.code`; returns the number of argument bytes to drop.
    virtual uint32_t ExecBuiltin(BuiltinCall& call) = 0;
};

}  // namespace Corv
