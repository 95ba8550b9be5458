// Runs script texts on a fresh engine chain (runner and engine) with the console captured, and
// reads the program's variables after the run.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// A program that runs to its end ("Ok."): what it prints, the global ints it leaves and the
// parameters it records.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* console;
    std::vector<std::pair<const char*, int>> ints;
    const char* params = "";
};

// Test names show the case's name.
void PrintTo(const ProgramCase& c, std::ostream* out);

// Runs the case and checks all of it.
void ExpectRunsToItsResults(const ProgramCase& c);

}  // namespace Corv
