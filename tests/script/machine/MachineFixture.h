// Runs script texts on a fresh engine chain (runner and engine) with the console captured, and
// reads the program's variables after the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"

namespace Corv {

struct ScriptRun {
    std::unique_ptr<CScriptRunner> runner;
    bool compiled = false;
    std::string console;
    std::string status;
    std::string message;  // the engine's message text after the run

    CWebDriver& Engine() { return runner->Engine(); }
    // A global variable's value: an int cell, a Float, a String's text.
    int32_t Int(const char* name);
    float Float(const char* name);
    std::string Text(const char* name);
    // "name=value" for each recorded parameter, joined with ';'.
    std::string Params() const;
};

// Compiles and runs `text`; a non-zero budget bounds the instructions of the run.
ScriptRun RunScript(const std::string& text, uint64_t budget = 0);

}  // namespace Corv
